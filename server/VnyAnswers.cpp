#include "server/VnyAnswers.h"

#include <exception>
#include <functional>

#include "sources/analytics/strategy/strategy.h"
#include "sources/common/utils/AnaWyzStream.h"
#include "sources/eventrecord/strategy/eventstrategy.h"

namespace zeltest {

namespace {

using Reader = analyticsoyb::VnyReader;
using Writer = analyticsoyb::VnyWriter;

std::string written(const Writer& os) { return std::string(os.getBuffer(), os.getBuffer() + os.getLength()); }

}  // namespace

std::string vnyCommonStrategyBody(int uploadMode, const std::vector<int>& modules, bool needDetail) {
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

std::string vnyEventStrategyBody(int maxSize, int realDelay, int realMax) {
  strategy::EventStrategy s;
  s.maxSize = maxSize;
  s.realDelay = realDelay;
  s.realMax = realMax;
  Writer os;
  s.writeTo(os);
  return written(os);
}

std::string vnyOltanBody(const std::string& oltan) {
  oltan::IOSOLTanPackage p;
  p.oLTAN = oltan;
  Writer os;
  p.writeTo(os);
  return written(os);
}

bool vnyOltanRequest(const VnyUpload& upload, oltan::IOSOLTanPackage* request) {
  if (!upload.opened || upload.cmd != kVnyOltanCmd) return false;
  try {
    Reader is;
    is.setBuffer(upload.body.data(), upload.body.size());
    request->readFrom(is);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::string vnyOltanFor(const oltan::IOSOLTanPackage& request) {
  if (!request.oLTAN.empty() && request.oLTAN != "unknown") return request.oLTAN;
  size_t h = std::hash<std::string>()(request.openuuid + "|" + request.vendorId + "|" + request.mac);
  return "OL" + std::to_string(h % 1000000007ull);
}

bool vnyOltanAnswer(const VnyUpload& upload, VnyAnswer* answer) {
  oltan::IOSOLTanPackage request;
  if (!vnyOltanRequest(upload, &request)) return false;
  *answer = VnyAnswer();
  answer->cmd = kVnyOltanCmd;
  answer->body = vnyOltanBody(vnyOltanFor(request));
  return true;
}

}  // namespace zeltest
