#include "sources/speedtrack/model/NSSpeedMonitor.h"

#include <exception>

#include "sources/common/AnaModel.h"
#include "sources/common/model/AnaHixProtocols.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/speedtrack/model/speedmonitor.h"

namespace vny {

namespace {

// The model's facts every event carries, when it has them.
fnd::Dictionary baseParams(const NSSpeedResult& r) {
  AnaModel* model = AnaModel::getDefualtAnaModel();
  fnd::Dictionary p;
  std::string v = model->lumoua();
  if (!v.empty()) p.setObject(fnd::Value(v), fnd::Value("A1"));
  v = model->guid();
  if (!v.empty()) p.setObject(fnd::Value(v), fnd::Value("A2"));
  v = model->apn();
  if (!v.empty()) p.setObject(fnd::Value(v), fnd::Value("A19"));
  p.setObject(fnd::Value(r.resultCode == 0), fnd::Value("A25"));
  p.setObject(fnd::Value(static_cast<long long>(r.getTestElapse())), fnd::Value("A26"));
  p.setObject(fnd::Value(static_cast<int>(r.netFlowUsed)), fnd::Value("A27"));
  return p;
}

template <class Model>
Bytes written(const Model& model) {
  AnaWyzOutputStream os;
  model.writeTo(os);
  return os.takeBytes();
}

// Reads a struct of the record's kind; a decode error drops the row
// (false) instead of escaping into the store's caller.
template <class Model, class Record>
bool decodeInto(Record* record, const Bytes& data, const char* kind) {
  Model model;
  try {
    AnaWyzInputStream is;
    is.setBuffer(data.data(), data.size());
    model.readFrom(is);
  } catch (const std::exception& e) {
    vnyLog("ERROR: %s setEncodeData meet exception %s", kind, e.what());
    return false;
  }
  record->initWithHIXModel(model);
  return true;
}

template <class Model>
void fillDomain(const NSDomainMonitor& r, Model* m) {
  m->dnsTime = r.dnsTime;
  m->tcpTime = r.tcpTime;
  m->reqSendTime = r.reqSendTime;
  m->netWaitTime = r.netWaitTime;
  m->rspRecvTime = r.rspRecvTime;
  m->testTime = r.testTime;
  m->protocolType = r.protocolType;
  m->apn = r.apn;
  m->srcIp = r.srcIp;
  m->destDomain = r.destDomain;
  m->targetIp = r.targetIp;
  m->dnsServerIp = r.dnsServerIp;
}

template <class Model>
void readDomain(NSDomainMonitor* r, const Model& m) {
  r->testTime = m.testTime;
  r->netWaitTime = m.netWaitTime;
  r->reqSendTime = m.reqSendTime;
  r->rspRecvTime = m.rspRecvTime;
  r->tcpTime = m.tcpTime;
  r->dnsTime = m.dnsTime;
  r->protocolType = m.protocolType;
  r->srcIp = m.srcIp;
  r->targetIp = m.targetIp;
  r->apn = m.apn;
  r->dnsServerIp = m.dnsServerIp;
  r->destDomain = m.destDomain;
  r->setTime(r->testTime);
}

}  // namespace

NSIPMonitor::NSIPMonitor() { setType(kPersistIPMonitor); }

std::shared_ptr<NSIPMonitor> NSIPMonitor::initWithApn(const std::string& apn, const std::string& srcIp,
                                                      const std::string& destIp, int32_t destPort,
                                                      int64_t conT, int64_t time) {
  auto r = std::make_shared<NSIPMonitor>();
  r->apn = apn;
  r->srcIp = srcIp;
  r->destIp = destIp;
  r->destPort = destPort;
  r->connectTime = conT;
  r->testTime = time;
  r->setTime(time);
  return r;
}

int64_t NSIPMonitor::getTestElapse() const { return connectTime + reqSendTime + rspWaitTime + rspReadTime; }

fnd::Dictionary NSIPMonitor::createSpeedIpEventParams() const {
  fnd::Dictionary p = baseParams(*this);
  if (!destIp.empty()) p.setObject(fnd::Value(destIp), fnd::Value("A29"));
  return p;
}

void NSIPMonitor::createHIXModel(speedmonitor::IpMonitor* m) const {
  if (!m) return;
  m->apn = apn;
  m->srcIp = srcIp;
  m->destIp = destIp;
  m->destPort = destPort;
  m->connectTime = connectTime;
  m->testTime = testTime;
  m->reqSendTime = reqSendTime;
  m->rspWaitTime = rspWaitTime;
  m->rspReadTime = rspReadTime;
  m->protocolType = protocolType;
  m->resultCode = resultCode;
  m->errorInfo = errorInfo;
}

void NSIPMonitor::initWithHIXModel(const speedmonitor::IpMonitor& m) {
  testTime = m.testTime;
  destPort = m.destPort;
  connectTime = m.connectTime;
  reqSendTime = m.reqSendTime;
  rspWaitTime = m.rspWaitTime;
  rspReadTime = m.rspReadTime;
  protocolType = m.protocolType;
  resultCode = m.resultCode;
  srcIp = m.srcIp;
  destIp = m.destIp;
  apn = m.apn;
  errorInfo = m.errorInfo;
  setTime(testTime);
}

std::optional<Bytes> NSIPMonitor::encodeData() const {
  speedmonitor::IpMonitor m;
  createHIXModel(&m);
  return written(m);
}

bool NSIPMonitor::setEncodeData(const Bytes& data) {
  return decodeInto<speedmonitor::IpMonitor>(this, data, "NSIPMonitor");
}

NSDomainMonitor::NSDomainMonitor() { setType(kPersistDomainMonitor); }

std::shared_ptr<NSDomainMonitor> NSDomainMonitor::initWithApn(const std::string& apn,
                                                              const std::string& srcIp,
                                                              const std::string& destDomain, int64_t dnsT,
                                                              int64_t tcpT, int64_t reqT, int64_t rspT,
                                                              int64_t netwT, const std::string& tarIP,
                                                              const std::string& dnsSerIp, int64_t time) {
  auto r = std::make_shared<NSDomainMonitor>();
  r->apn = apn;
  r->srcIp = srcIp;
  r->destDomain = destDomain;
  r->dnsTime = dnsT;
  r->tcpTime = tcpT;
  r->reqSendTime = reqT;
  r->rspRecvTime = rspT;
  r->netWaitTime = netwT;
  r->targetIp = tarIP;
  r->dnsServerIp = dnsSerIp;
  r->testTime = time;
  r->setTime(time);
  return r;
}

int64_t NSDomainMonitor::getTestElapse() const {
  return dnsTime + tcpTime + reqSendTime + netWaitTime + rspRecvTime;
}

fnd::Dictionary NSDomainMonitor::createSpeedDomainEventParams() const {
  fnd::Dictionary p = baseParams(*this);
  if (!dnsServerIp.empty()) p.setObject(fnd::Value(dnsServerIp), fnd::Value("A34"));
  p.setObject(fnd::Value(static_cast<long long>(dnsTime)), fnd::Value("A35"));
  p.setObject(fnd::Value(static_cast<long long>(reqSendTime)), fnd::Value("A36"));
  p.setObject(fnd::Value(static_cast<long long>(netWaitTime)), fnd::Value("A37"));
  p.setObject(fnd::Value(static_cast<long long>(rspRecvTime)), fnd::Value("A38"));
  if (!targetIp.empty()) p.setObject(fnd::Value(targetIp), fnd::Value("A39"));
  p.setObject(fnd::Value(static_cast<long long>(tcpTime)), fnd::Value("A40"));
  return p;
}

void NSDomainMonitor::createHIXModel(speedmonitor::DomainMonitor* m) const {
  if (m) fillDomain(*this, m);
}

void NSDomainMonitor::initWithHIXModel(const speedmonitor::DomainMonitor& m) { readDomain(this, m); }

std::optional<Bytes> NSDomainMonitor::encodeData() const {
  speedmonitor::DomainMonitor m;
  createHIXModel(&m);
  return written(m);
}

bool NSDomainMonitor::setEncodeData(const Bytes& data) {
  return decodeInto<speedmonitor::DomainMonitor>(this, data, "NSDomainMonitor");
}

NSHostMonitor::NSHostMonitor() { setType(kPersistHostMonitor); }

void NSHostMonitor::createHIXModel(speedmonitor::OvHostMonitor* m) const {
  if (!m) return;
  fillDomain(*this, m);
  m->hostIp = hostIp;
  m->destUrl = destUrl;
  m->destPort = static_cast<int32_t>(destPort);
}

void NSHostMonitor::initWithHIXModel(const speedmonitor::OvHostMonitor& m) {
  readDomain(this, m);
  destPort = m.destPort;
  destUrl = m.destUrl;
  hostIp = m.hostIp;
}

std::optional<Bytes> NSHostMonitor::encodeData() const {
  speedmonitor::OvHostMonitor m;
  createHIXModel(&m);
  return written(m);
}

bool NSHostMonitor::setEncodeData(const Bytes& data) {
  return decodeInto<speedmonitor::OvHostMonitor>(this, data, "NSHostMonitor");
}

}  // namespace vny
