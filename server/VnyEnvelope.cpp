#include "server/VnyEnvelope.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "compat/foundation/Crypto.h"
#include "sources/common/model/common.h"
#include "sources/common/utils/AnaWyzStream.h"

namespace zeltest {

const char* const kVnyReportPath = "/analytics/upload";

namespace {

using Reader = analyticsoyb::VnyReader;
using Writer = analyticsoyb::VnyWriter;
using Attributes = std::map<std::string, std::map<std::string, std::vector<char>>>;

const char* const kRequestType = "common.RequestPackage";
const char* const kResponseType = "common.ResponsePackage";
const char* const kAttribute = "detail";
const int kNoStep = -1;
const int kDes = 1;
const int kGzip = 2;
// The commands whose bodies are a mixed package.
bool isMixCommand(int cmd) { return cmd == 200 || cmd == 204 || cmd == 207; }

std::string bytesText(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }
std::string writtenText(const Writer& os) {
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

uint32_t prefixOf(const std::string& bytes) {
  return uint32_t(uint8_t(bytes[0])) << 24 | uint32_t(uint8_t(bytes[1])) << 16 |
         uint32_t(uint8_t(bytes[2])) << 8 | uint32_t(uint8_t(bytes[3]));
}

std::string withPrefix(const std::string& packet, int delta = 0) {
  uint32_t n = uint32_t(packet.size() + 4 + delta);
  std::string out;
  out += char(n >> 24);
  out += char(n >> 16);
  out += char(n >> 8);
  out += char(n);
  return out + packet;
}

// The envelope the client sends and the server answers: its ten fields in
// tag order around the encoded attribute map.
std::string envelope(int requestId, const std::string& service, const std::string& func,
                     const Attributes& attributes, int lengthDelta = 0) {
  Writer map;
  map.write(attributes, 0);
  Writer os;
  os.write(short(2), 1);
  os.write(char(0), 2);
  os.write(int(0), 3);
  os.write(requestId, 4);
  os.write(service, 5);
  os.write(func, 6);
  std::vector<char> packed(map.getBuffer(), map.getBuffer() + map.getLength());
  os.write(packed, 7);
  os.write(int(0), 8);
  std::map<std::string, std::string> empty;
  os.write(empty, 9);
  os.write(empty, 10);
  return withPrefix(writtenText(os), lengthDelta);
}

fnd::Bytes asBytes(const std::string& s) { return fnd::Bytes(s.begin(), s.end()); }

}  // namespace

bool openVnyUpload(const std::string& bytes, const std::string& requestKey, VnyUpload& upload) {
  upload.bodyBytes = bytes.size();
  try {
    if (bytes.size() < 4) throw std::runtime_error("packet length too short");
    if (prefixOf(bytes) != bytes.size()) throw std::runtime_error("length prefix does not match");
    Reader is;
    is.setBuffer(bytes.data() + 4, bytes.size() - 4);
    short version = 0;
    is.read(version, 1, true);
    is.read(upload.requestId, 4, true);
    is.read(upload.service, 5, true);
    is.read(upload.func, 6, true);
    std::vector<char> packed;
    is.read(packed, 7, true);
    Reader attrs;
    attrs.setBuffer(packed.data(), packed.size());
    Attributes map;
    attrs.read(map, 0, true);
    if (map.size() != 1) throw std::runtime_error("not one attribute");
    upload.attribute = map.begin()->first;
    auto typed = map.begin()->second.find(kRequestType);
    if (typed == map.begin()->second.end()) throw std::runtime_error("no common.RequestPackage");
    Reader pkgIn;
    pkgIn.setBuffer(typed->second.data(), typed->second.size());
    common::RequestPackage pkg;
    pkgIn.read(pkg, 0, true);
    upload.platformId = pkg.platformId;
    upload.productId = pkg.productId;
    upload.productVersion = pkg.productVersion;
    upload.sdkId = pkg.sdkId;
    upload.sdkVersion = pkg.sdkVersion;
    upload.cmd = pkg.cmd;
    upload.hardwareOs = pkg.hardwareOs;
    upload.lumoua = pkg.lumoua;
    upload.encryType = pkg.encryType;
    upload.zipType = pkg.zipType;
    upload.appVerBuild = pkg.appVerBuild;
    upload.reserved = pkg.reserved;
    upload.bundleId = pkg.bundleId;
    fnd::Bytes body = std::move(pkg.sBuffer);
    if (!body.empty()) {
      if (pkg.encryType != kDes || pkg.zipType != kGzip)
        throw std::runtime_error("body neither DES nor gzip");
      auto plain = fnd::desDecrypt(body, requestKey);
      if (!plain) throw std::runtime_error("body does not decipher");
      fnd::Inflated inflated = fnd::gunzip(*plain);
      if (!inflated.ended || inflated.error) throw std::runtime_error("body does not inflate");
      body = inflated.bytes;
    }
    upload.body.assign(body.begin(), body.end());
    if (isMixCommand(upload.cmd) && !body.empty()) {
      Reader mixIn;
      mixIn.setBuffer(upload.body.data(), upload.body.size());
      std::map<int, std::vector<char>> mix;
      mixIn.read(mix, 0, true);
      for (const auto& kv : mix) upload.mix[kv.first] = bytesText(kv.second);
    }
    if (upload.cmd == kVnyLogUploadCmd) upload.logLines = readVnyLogUpload(upload.body);
    upload.opened = true;
    return true;
  } catch (const std::exception& e) {
    upload.error = e.what();
    return false;
  }
}

std::string vnyMixBody(const std::map<int, std::string>& entries) {
  std::map<int, fnd::Bytes> mix;
  for (const auto& kv : entries) mix[kv.first] = asBytes(kv.second);
  Writer os;
  os.write(mix, 0);
  return writtenText(os);
}

std::string encodeVnyAnswer(const VnyAnswer& answer, const std::string& replyKey, bool omitAlgorithms) {
  common::ResponsePackage pkg;
  pkg.result = char(answer.result);
  pkg.cmd = answer.cmd;
  pkg.gateWayIp = answer.gateWayIp;
  pkg.serverTime = answer.serverTime;
  pkg.encryType = char(kNoStep);
  pkg.zipType = char(kNoStep);
  if (!answer.body.empty()) {
    if (answer.plainBody) {
      pkg.sBuffer = asBytes(answer.body);
    } else {
      auto zipped = fnd::gzip(asBytes(answer.body));
      auto sealed = zipped ? fnd::desEncrypt(*zipped, replyKey) : std::nullopt;
      if (sealed) pkg.sBuffer = std::move(*sealed);
      pkg.encryType = char(kDes);
      pkg.zipType = char(kGzip);
    }
  }
  Writer os;
  if (omitAlgorithms) {
    // A package of the server's older form: tags 4 and 5 left out.
    Writer fields;
    fields.write(pkg.result, 0);
    fields.write(pkg.cmd, 1);
    fields.write(pkg.sBuffer, 2);
    fields.write(pkg.gateWayIp, 3);
    fields.write(pkg.serverTime, 6);
    std::string inner = writtenText(fields);
    os.writeHead(oyb::kWyzStructBegin, 0);
    os.append(inner.data(), inner.size());
    os.writeHead(oyb::kWyzStructEnd, 0);
  } else {
    os.write(pkg, 0);
  }
  Attributes attributes;
  attributes[kAttribute][kResponseType] = std::vector<char>(os.getBuffer(), os.getBuffer() + os.getLength());
  return envelope(0, "upload", "access", attributes);
}

std::string readVnyLogUpload(const std::string& body) {
  if (body.empty()) throw std::runtime_error("log upload without lines");
  Reader is;
  is.setBuffer(body.data(), body.size());
  std::string lines;
  is.read(lines, 0, true);
  return lines;
}

}  // namespace zeltest
