#include "support/vnypeer/VnyPeerEvents.h"

#include <exception>

#include "compat/foundation/Text.h"
#include "server/VnyAnswers.h"
#include "sources/common/utils/AnaWyzStream.h"

namespace zeltest {

namespace {

const int kCmdRealTime = 11;
const int kCmdMixUpload = 207;
const int kMixEventEntry = 1;

using Reader = analyticsoyb::VnyReader;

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
  return vnyOltanRequest(upload, request);
}

std::string vnyPeerOltanFor(const oltan::IOSOLTanPackage& request) { return vnyOltanFor(request); }

bool vnyPeerEventAnswer(const VnyPeerUpload& upload, VnyPeerAnswer* answer) {
  return vnyOltanAnswer(upload, answer);
}

std::string vnyPeerCommonStrategyBody(int uploadMode, const std::vector<int>& modules, bool needDetail) {
  return vnyCommonStrategyBody(uploadMode, modules, needDetail);
}

std::string vnyPeerEventStrategyBody(int maxSize, int realDelay, int realMax) {
  return vnyEventStrategyBody(maxSize, realDelay, realMax);
}

std::string vnyPeerOltanBody(const std::string& oltan) { return vnyOltanBody(oltan); }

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
