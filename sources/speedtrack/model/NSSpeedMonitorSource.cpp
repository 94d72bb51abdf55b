#include "sources/speedtrack/model/NSSpeedMonitorSource.h"

#include <exception>

#include "compat/foundation/Text.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/speedtrack/model/speedsource.h"

namespace vny {

std::shared_ptr<NSIPSource> NSIPSource::initWithIP(const std::string& ip, int32_t port) {
  auto s = std::make_shared<NSIPSource>();
  s->ip = ip;
  s->port = port;
  return s;
}

std::shared_ptr<NSIPSource> NSIPSource::initWithHIXIPModel(const strategy::IpSource& model) {
  auto s = std::make_shared<NSIPSource>();
  s->port = model.port;
  s->ip = model.ip;
  s->protocolType = model.protocolType;
  return s;
}

void NSIPSource::createHIXModel(strategy::IpSource* model) const {
  if (!model || !ip) return;
  model->ip = *ip;
  model->port = port;
  model->protocolType = protocolType;
}

std::shared_ptr<NSDomainSource> NSDomainSource::initWithHIXDomain2Model(const strategy::DomainSource& model) {
  auto s = std::make_shared<NSDomainSource>();
  s->protocolType = model.protocolType;
  s->url = model.url;
  return s;
}

void NSDomainSource::createHIXModel(strategy::DomainSource* model) const {
  if (!model) return;
  model->protocolType = protocolType;
  if (url) model->url = *url;
}

std::shared_ptr<NSHostSource> NSHostSource::initWithHIXHostModel(const strategy::OvHostSource& model) {
  auto s = std::make_shared<NSHostSource>();
  s->port = model.port;
  s->host = model.host;
  s->ip = model.ip;
  s->url = model.url;
  return s;
}

void NSHostSource::createHIXModel(strategy::OvHostSource* model) const {
  if (!model) return;
  model->host = host.value_or("");
  model->ip = ip.value_or("");
  model->url = url.value_or("");
  model->port = port;
}

NSSpeedMonitorSource::NSSpeedMonitorSource() { setType(kPersistSpeedMonitorSource); }

void NSSpeedMonitorSource::createHIXModel(strategy::SpeedMonitorSource* model) const {
  if (!model) return;
  model->ipList.clear();
  model->domainUrlList.clear();
  model->domain2List.clear();
  model->hostList.clear();
  for (const auto& s : ipList.value_or(IPSources())) {
    strategy::IpSource m;
    s->createHIXModel(&m);
    model->ipList.push_back(m);
  }
  for (const auto& s : domainList.value_or(DomainSources())) {
    strategy::DomainSource m;
    s->createHIXModel(&m);
    if (s->protocolType == 1) {
      model->domain2List.push_back(m);
    } else if (s->protocolType == 0) {
      model->domainUrlList.push_back(m.url);
    }
    // Other protocol types have no place in the struct.
  }
  for (const auto& s : hostList.value_or(HostSources())) {
    strategy::OvHostSource m;
    s->createHIXModel(&m);
    model->hostList.push_back(m);
  }
}

bool NSSpeedMonitorSource::readFrom(AnaWyzInputStream* jin) {
  strategy::SpeedMonitorSource model;
  try {
    model.readFrom(*jin);
  } catch (const std::exception& e) {
    vnyLog("ERROR: got NSSpeedMonitorSource processResponse exception %s", e.what());
    return false;
  }
  IPSources ips;
  for (const auto& m : model.ipList) ips.push_back(NSIPSource::initWithHIXIPModel(m));
  HostSources hosts;
  for (const auto& m : model.hostList) hosts.push_back(NSHostSource::initWithHIXHostModel(m));
  DomainSources domains;
  for (const std::string& url : model.domainUrlList) {
    if (!fnd::isValidUTF8(url)) continue;
    auto d = std::make_shared<NSDomainSource>();
    d->url = url;
    domains.push_back(d);
  }
  for (const auto& m : model.domain2List) domains.push_back(NSDomainSource::initWithHIXDomain2Model(m));
  ipList = std::move(ips);
  hostList = std::move(hosts);
  domainList = std::move(domains);
  return true;
}

void NSSpeedMonitorSource::initLocalObjWithHixBuffer(AnaWyzInputStream* jin) {
  if (jin) readFrom(jin);
}

std::optional<Bytes> NSSpeedMonitorSource::encodeData() const {
  strategy::SpeedMonitorSource model;
  createHIXModel(&model);
  AnaWyzOutputStream os;
  model.writeTo(os);
  return os.takeBytes();
}

bool NSSpeedMonitorSource::setEncodeData(const Bytes& data) {
  AnaWyzInputStream is;
  is.setBuffer(reinterpret_cast<const char*>(data.data()), data.size());
  return readFrom(&is);
}

}  // namespace vny
