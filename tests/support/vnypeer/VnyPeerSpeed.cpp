#include "support/vnypeer/VnyPeerSpeed.h"

#include <exception>

#include "sources/common/utils/AnaWyzStream.h"

namespace zeltest {

std::string speedSourceBody(const strategy::SpeedMonitorSource& source) {
  analyticsoyb::VnyWriter os;
  source.writeTo(os);
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

VnyPeerAnswer speedStrategyAnswer(const strategy::SpeedMonitorSource& source) {
  VnyPeerAnswer a;
  a.cmd = kVnySpeedStrategyReply;
  a.body = speedSourceBody(source);
  return a;
}

VnyPeerAnswer speedMixAnswer(const strategy::SpeedMonitorSource& source) {
  VnyPeerAnswer a;
  a.cmd = kVnyMixReply;
  a.body = VnyPeer::mixBody({{kVnySpeedStrategyReply, speedSourceBody(source)}});
  return a;
}

void answerSpeedStrategy(VnyPeerScript& script, const strategy::SpeedMonitorSource& source) {
  script.answers[kVnySpeedStrategyCmd] = speedStrategyAnswer(source);
}

bool readSpeedResults(const VnyPeerUpload& upload, VnyPeerSpeedResults& results) {
  auto entry = upload.mix.find(kVnySpeedUploadKey);
  if (entry == upload.mix.end()) {
    results.error = "no speed entry";
    return false;
  }
  try {
    analyticsoyb::VnyReader is;
    is.setBuffer(entry->second.data(), entry->second.size());
    speedmonitor::SpeedMonitorPackage package;
    package.readFrom(is);
    results.ips.insert(results.ips.end(), package.ipList.begin(), package.ipList.end());
    results.domains.insert(results.domains.end(), package.domainList.begin(), package.domainList.end());
    results.hosts.insert(results.hosts.end(), package.hostList.begin(), package.hostList.end());
  } catch (const std::exception& e) {
    results.error = e.what();
    return false;
  }
  return true;
}

VnyPeerSpeedResults speedResultsOf(const VnyPeer& peer) {
  VnyPeerSpeedResults all;
  for (const VnyPeerUpload& u : peer.uploads()) {
    VnyPeerSpeedResults one;
    if (readSpeedResults(u, one)) {
      all.ips.insert(all.ips.end(), one.ips.begin(), one.ips.end());
      all.domains.insert(all.domains.end(), one.domains.begin(), one.domains.end());
      all.hosts.insert(all.hosts.end(), one.hosts.begin(), one.hosts.end());
    }
  }
  return all;
}

}  // namespace zeltest
