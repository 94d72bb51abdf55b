#include "sources/speedtrack/model/NSSpeedMonitorPackage.h"

#include "sources/common/utils/AnaLog.h"
#include "sources/speedtrack/model/NSSpeedMonitor.h"
#include "sources/speedtrack/model/speedmonitor.h"

namespace vny {

void NSSpeedMonitorPackage::addPkgElements(const AnaRecordList& elements) {
  if (elements.empty()) return;
  AnaRecordList ips, domains, hosts;
  for (const auto& e : elements) {
    if (dynamic_cast<NSIPMonitor*>(e.get())) ips.push_back(e);
  }
  // A host result is a kind of domain result.
  for (const auto& e : elements) {
    if (dynamic_cast<NSDomainMonitor*>(e.get())) domains.push_back(e);
  }
  for (const auto& e : elements) {
    if (dynamic_cast<NSHostMonitor*>(e.get())) hosts.push_back(e);
  }
  ipList = std::move(ips);
  domainList = std::move(domains);
  hostList = std::move(hosts);
}

AnaRecordList NSSpeedMonitorPackage::getPkgElements() const {
  AnaRecordList all(ipList);
  all.insert(all.end(), domainList.begin(), domainList.end());
  all.insert(all.end(), hostList.begin(), hostList.end());
  return all;
}

void NSSpeedMonitorPackage::createHIXModel(speedmonitor::SpeedMonitorPackage* model) const {
  if (!model) return;
  model->ipList.clear();
  model->domainList.clear();
  model->hostList.clear();
  for (const auto& e : ipList) {
    speedmonitor::IpMonitor m;
    static_cast<const NSIPMonitor&>(*e).createHIXModel(&m);
    model->ipList.push_back(m);
  }
  for (const auto& e : domainList) {
    speedmonitor::DomainMonitor m;
    static_cast<const NSDomainMonitor&>(*e).createHIXModel(&m);
    model->domainList.push_back(m);
  }
}

void NSSpeedMonitorPackage::setDataToBuffer(AnaWyzOutputStream* jout) {
  if (!jout) {
    vnyLog("ERROR: NSSpeedMonitorPackage setDataToBuffer meet nil jout");
    return;
  }
  speedmonitor::SpeedMonitorPackage model;
  createHIXModel(&model);
  model.writeTo(*jout);
}

}  // namespace vny
