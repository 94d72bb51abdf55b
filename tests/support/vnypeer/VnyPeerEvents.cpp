#include "support/vnypeer/VnyPeerEvents.h"

#include <exception>
#include <functional>

#include "compat/foundation/Text.h"
#include "sources/analytics/strategy/strategy.h"
#include "sources/common/utils/AnaWyzStream.h"
#include "sources/eventrecord/strategy/eventstrategy.h"

namespace zeltest {

namespace {

const int kCmdRealTime = 11;
const int kCmdOltan = 15;
const int kCmdMixUpload = 207;
const int kMixEventEntry = 1;

using Reader = analyticsoyb::VnyReader;
using Writer = analyticsoyb::VnyWriter;

std::string written(const Writer& os) { return std::string(os.getBuffer(), os.getBuffer() + os.getLength()); }

std::vector<eventrecord::EventRecord> listOf(const std::string& body) {
  std::vector<eventrecord::EventRecord> list;
  try {
    Reader is;
    is.setBuffer(body.data(), body.size());
    is.read(list, 0, true);
  } catch (const std::exception&) {
    list.clear();
  }
  return list;
}

}  // namespace

std::vector<eventrecord::EventRecord> vnyPeerEventRecords(const VnyPeerUpload& upload) {
  if (!upload.opened) return {};
  if (upload.cmd == kCmdRealTime) return listOf(upload.body);
  if (upload.cmd == kCmdMixUpload) {
    auto entry = upload.mix.find(kMixEventEntry);
    if (entry != upload.mix.end()) return listOf(entry->second);
  }
  return {};
}

bool vnyPeerOltanRequest(const VnyPeerUpload& upload, oltan::IOSOLTanPackage* request) {
  if (!upload.opened || upload.cmd != kCmdOltan) return false;
  try {
    Reader is;
    is.setBuffer(upload.body.data(), upload.body.size());
    request->readFrom(is);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::string vnyPeerOltanFor(const oltan::IOSOLTanPackage& request) {
  if (!request.oLTAN.empty() && request.oLTAN != "unknown") return request.oLTAN;
  size_t h = std::hash<std::string>()(request.openuuid + "|" + request.vendorId + "|" + request.mac);
  return "OL" + std::to_string(h % 1000000007ull);
}

bool vnyPeerEventAnswer(const VnyPeerUpload& upload, VnyPeerAnswer* answer) {
  oltan::IOSOLTanPackage request;
  if (!vnyPeerOltanRequest(upload, &request)) return false;
  *answer = VnyPeerAnswer();
  answer->cmd = kCmdOltan;
  answer->body = vnyPeerOltanBody(vnyPeerOltanFor(request));
  return true;
}

std::string vnyPeerCommonStrategyBody(int uploadMode, const std::vector<int>& modules, bool needDetail) {
  strategy::CommonStrategy s;
  s.uploadStrategy = uploadMode;
  s.queryInterval = 6;
  s.security.encKey = "%~=Q&Z+?";
  s.security.encPubKey = "R[+W-J=]";
  s.security.encAlg = 1;
  s.security.zipAlg = 2;
  for (int key : modules) {
    strategy::ModuleStrategy m;
    m.moduleKey = key;
    m.needDetail = needDetail;
    s.moduleList.push_back(m);
  }
  Writer os;
  s.writeTo(os);
  return written(os);
}

std::string vnyPeerEventStrategyBody(int maxSize, int realDelay, int realMax) {
  strategy::EventStrategy s;
  s.maxSize = maxSize;
  s.realDelay = realDelay;
  s.realMax = realMax;
  Writer os;
  s.writeTo(os);
  return written(os);
}

std::string vnyPeerOltanBody(const std::string& oltan) {
  oltan::IOSOLTanPackage p;
  p.oLTAN = oltan;
  Writer os;
  p.writeTo(os);
  return written(os);
}

std::vector<std::pair<std::string, std::string>> vnyPeerEventPairs(const std::string& eventValue) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t at = 0;
  while (at < eventValue.size()) {
    size_t end = eventValue.find('&', at);
    if (end == std::string::npos) end = eventValue.size();
    std::string pair = eventValue.substr(at, end - at);
    size_t eq = pair.find('=');
    std::string key = pair.substr(0, eq);
    std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
    pairs.emplace_back(fnd::percentUnescape(key).value_or(key), fnd::percentUnescape(value).value_or(value));
    at = end + 1;
  }
  return pairs;
}

}  // namespace zeltest
