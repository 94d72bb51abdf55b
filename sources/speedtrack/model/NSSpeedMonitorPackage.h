// The speed module's part of the mixed upload (request key 2): the IP and
// domain results among the collected records, written as
// speedmonitor::SpeedMonitorPackage.
#pragma once
#include "sources/common/model/AnaHixProtocols.h"

namespace speedmonitor {
struct SpeedMonitorPackage;
}

namespace vny {

class NSSpeedMonitorPackage : public AnaNSObjTransToWyzBufferProtocol, public AnaPkgElementsProtocol {
 public:
  void addPkgElements(const AnaRecordList& elements) override;
  // IP results, then domain results, then host results.
  AnaRecordList getPkgElements() const override;
  void createHIXModel(speedmonitor::SpeedMonitorPackage* model) const;
  void setDataToBuffer(AnaWyzOutputStream* jout) override;

  AnaRecordList ipList;
  AnaRecordList domainList;
  AnaRecordList hostList;
};

}  // namespace vny
