// The bodies the report server answers the VNY reporting client with: the
// common strategy (reply 300), the event strategy (301) and the device
// identifier (15), which it makes for a device that has none.
#pragma once
#include <string>
#include <vector>

#include "server/VnyEnvelope.h"
#include "sources/eventrecord/model/oltan.h"

namespace zeltest {

const int kVnyOltanCmd = 15;

// A common strategy of `uploadMode` enabling `modules`, a query every six
// hours, the client's default keys and no upload address of its own (the
// client keeps its report server's).
std::string vnyCommonStrategyBody(int uploadMode, const std::vector<int>& modules, bool needDetail = true);
std::string vnyEventStrategyBody(int maxSize, int realDelay, int realMax);
std::string vnyOltanBody(const std::string& oltan);
// The identifiers of a device-identifier request; false for other uploads.
bool vnyOltanRequest(const VnyUpload& upload, oltan::IOSOLTanPackage* request);
// The identifier given to a device: the one it already holds, else one made
// from its open device id.
std::string vnyOltanFor(const oltan::IOSOLTanPackage& request);
// The answer to a device-identifier request; false for other uploads.
bool vnyOltanAnswer(const VnyUpload& upload, VnyAnswer* answer);

}  // namespace zeltest
