// The report server's event side: it reads the event records of real-time
// (command 11) and mixed (207, entry 1) uploads and the device identifiers
// of a device-identifier request (15), which it answers, unless a script
// says otherwise, with an identifier of its own making for the device.
// Helpers write the strategies a script answers with.
#pragma once
#include <string>
#include <vector>

#include "sources/eventrecord/model/eventrecord.h"
#include "sources/eventrecord/model/oltan.h"
#include "support/vnypeer/VnyPeer.h"

namespace zeltest {

// The records an upload carries (none for other commands or bad bodies).
std::vector<eventrecord::EventRecord> vnyPeerEventRecords(const VnyPeerUpload& upload);
// The identifiers of a device-identifier request; false for other uploads.
bool vnyPeerOltanRequest(const VnyPeerUpload& upload, oltan::IOSOLTanPackage* request);
// The identifier the peer gives a device: the one it already holds, else
// one made from its open device id.
std::string vnyPeerOltanFor(const oltan::IOSOLTanPackage& request);
// The peer's own answer to the upload's command, when it has one.
bool vnyPeerEventAnswer(const VnyPeerUpload& upload, VnyPeerAnswer* answer);

// Bodies for scripts: a common strategy (reply 300) enabling `modules`,
// an event strategy (reply 301) and a device-identifier reply (15).
std::string vnyPeerCommonStrategyBody(int uploadMode, const std::vector<int>& modules,
                                      bool needDetail = true);
std::string vnyPeerEventStrategyBody(int maxSize, int realDelay, int realMax);
std::string vnyPeerOltanBody(const std::string& oltan);

// A record's parameter string as pairs, %XX undone.
std::vector<std::pair<std::string, std::string>> vnyPeerEventPairs(const std::string& eventValue);

}  // namespace zeltest
