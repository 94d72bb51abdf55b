// The report server's side of the speed module: the speed strategy it
// answers (command 203 with reply key 303, or inside a mixed answer) and
// the speed results it reads out of a mixed upload (entry key 2).
#pragma once
#include <string>
#include <vector>

#include "sources/speedtrack/model/speedmonitor.h"
#include "sources/speedtrack/model/speedsource.h"
#include "support/vnypeer/VnyPeer.h"

namespace zeltest {

const int kVnySpeedStrategyCmd = 203;
const int kVnySpeedStrategyReply = 303;
const int kVnySpeedUploadKey = 2;
const int kVnyMixReply = 304;

// The bytes of a speed strategy as the server writes them.
std::string speedSourceBody(const strategy::SpeedMonitorSource& source);
// The answer to the speed strategy request.
VnyPeerAnswer speedStrategyAnswer(const strategy::SpeedMonitorSource& source);
// A mixed answer (reply 304) carrying the speed strategy under key 303, as
// the answers to mixed uploads and queries bring it.
VnyPeerAnswer speedMixAnswer(const strategy::SpeedMonitorSource& source);
// Teaches the script to answer the speed strategy request with `source`.
void answerSpeedStrategy(VnyPeerScript& script, const strategy::SpeedMonitorSource& source);

// The speed results of one upload; false (with `error`) when the upload
// has no speed entry or it does not read.
struct VnyPeerSpeedResults {
  std::vector<speedmonitor::IpMonitor> ips;
  std::vector<speedmonitor::DomainMonitor> domains;
  std::vector<speedmonitor::OvHostMonitor> hosts;
  std::string error;
};
bool readSpeedResults(const VnyPeerUpload& upload, VnyPeerSpeedResults& results);
// All speed results the peer has recorded so far, in upload order.
VnyPeerSpeedResults speedResultsOf(const VnyPeer& peer);

}  // namespace zeltest
