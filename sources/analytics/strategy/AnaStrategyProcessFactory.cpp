#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"

#include "base/system/zelSettings.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/strategy.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

namespace {

// Records of strategies the store answers at most, all types together.
const int kLoadedStrategiesMax = 10;
const int kDebugLogLevel = 5;
const unsigned kUploadDurationMax = 86400;
const int kDebugBufferMax = 1048576;

std::mutex& hostLock() {
  static std::mutex lock;
  return lock;
}
std::shared_ptr<AnaStrategyHost>& hostSlot() {
  static std::shared_ptr<AnaStrategyHost> host;
  return host;
}

}  // namespace

AnaStrategyProcessFactory* AnaStrategyProcessFactory::sharedInstance() {
  static AnaStrategyProcessFactory* factory = new AnaStrategyProcessFactory();
  return factory;
}

void AnaStrategyProcessFactory::setStrategyHost(std::shared_ptr<AnaStrategyHost> host) {
  std::lock_guard<std::mutex> guard(hostLock());
  hostSlot() = std::move(host);
}

std::shared_ptr<AnaStrategyHost> AnaStrategyProcessFactory::strategyHost() {
  std::lock_guard<std::mutex> guard(hostLock());
  return hostSlot();
}

bool AnaStrategyProcessFactory::registProcesser(const std::shared_ptr<AnaStrategyProcesser>& processer) {
  if (!processer) return false;
  std::lock_guard<std::mutex> guard(m_lock);
  m_processers[processer->getProcesserKey()] = processer;
  return true;
}

std::shared_ptr<AnaStrategyProcesser> AnaStrategyProcessFactory::getProcesserForKey(int key) const {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_processers.find(key);
  return it == m_processers.end() ? nullptr : it->second;
}

void AnaStrategyProcessFactory::loadAllStrategy() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_loaded.clear();
  }
  std::vector<int> types = {kPersistLocalStrategy};
  if (std::shared_ptr<AnaStrategyHost> host = strategyHost())
    for (int t : host->moduleStrategyTypes())
      if (t > 0) types.push_back(t);
  fnd::NSError error;
  PersistObjects loaded = AnaSqlitePersistHandler::getDefaultHandler()->getObjectsWithCountOfTypes(
      types, kLoadedStrategiesMax, &error);
  if (error.code()) return;
  std::lock_guard<std::mutex> guard(m_lock);
  m_loaded = std::move(loaded);
}

PersistObjectPtr AnaStrategyProcessFactory::getStrategyByType(int type) const {
  std::lock_guard<std::mutex> guard(m_lock);
  for (const PersistObjectPtr& s : m_loaded)
    if (s->type() == type) return s;
  return nullptr;
}

void AnaStrategyProcessFactory::updateStrategy(const PersistObjectPtr& strategy) {
  if (!strategy) return;
  std::lock_guard<std::mutex> guard(m_lock);
  for (const PersistObjectPtr& s : m_loaded) {
    if (s->type() == strategy->type()) {
      strategy->setId(s->id());
      break;
    }
  }
  for (PersistObjectPtr& s : m_pending) {
    if (s->type() == strategy->type()) {
      s = strategy;
      return;
    }
  }
  m_pending.push_back(strategy);
}

void AnaStrategyProcessFactory::saveAllUpdateStrategys() {
  PersistObjects pending;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    pending.swap(m_pending);
  }
  if (pending.empty()) return;
  AnaSqlitePersistHandler* store = AnaSqlitePersistHandler::getDefaultHandler();
  for (const PersistObjectPtr& s : pending) {
    fnd::NSError error;
    bool ok = s->id() != 0 ? store->updateObject(*s, &error) : store->saveObject(*s, &error);
    if (!ok) vnyLog("ERROR: save strategy %d failed: %s", s->type(), error.localizedDescription().c_str());
  }
}

PersistObjects AnaStrategyProcessFactory::pendingStrategies() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_pending;
}

void AnaStrategyProcessFactory::resetForTesting() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_processers.clear();
    m_loaded.clear();
    m_pending.clear();
  }
  setStrategyHost(nullptr);
}

std::shared_ptr<AnaCommonStrategyProcesser> AnaCommonStrategyProcesser::sharedInstance() {
  static std::shared_ptr<AnaCommonStrategyProcesser> processer =
      std::make_shared<AnaCommonStrategyProcesser>();
  return processer;
}

bool AnaCommonStrategyProcesser::processStrategy(const StrategyPtr& strategy) {
  std::shared_ptr<AnaLocalStrategy> received = std::dynamic_pointer_cast<AnaLocalStrategy>(strategy);
  if (!received) return false;
  std::shared_ptr<AnaStrategyHost> host = AnaStrategyProcessFactory::strategyHost();
  if (!host) {
    vnyLog("ERROR: common strategy received before the core started");
    return false;
  }
  std::shared_ptr<AnaLocalStrategy> current = host->localStrategy();
  if (current) {
    received->checkReceived(*current);
    if (current->id() != 0) received->setId(current->id());
  } else {
    received->checkReceived(AnaLocalStrategy());
  }
  host->setLocalStrategy(received);
  if (received->moduleStrategys.empty()) return true;
  std::shared_ptr<AnaModuleStrategy> speed = received->getStrategyForKey(kModuleSpeed);
  if (speed && !speed->uploadUrl.empty()) host->setMixUploadUrl(speed->uploadUrl);
  std::shared_ptr<AnaModuleStrategy> event = received->getStrategyForKey(kModuleEvent);
  if (event && !event->uploadUrl.empty()) host->setMixUploadUrl(event->uploadUrl);
  for (const auto& entry : received->moduleStrategys)
    if (!entry.second->uploadUrl.empty()) host->setModuleUploadUrl(entry.first, entry.second->uploadUrl);
  AnaStrategyProcessFactory::sharedInstance()->updateStrategy(received);
  host->setHasLocalDB(true);
  return true;
}

void AnaVnyDebugStrategy::initLocalObjWithHixBuffer(AnaWyzInputStream* jin) {
  if (!jin) return;
  strategy::DebugStrategyPackage wire;
  try {
    wire.readFrom(*jin);
  } catch (const std::exception& e) {
    vnyLog("ERROR: got AnaVnyDebugStrategy processResponse exception %s", e.what());
    return;
  }
  localLog = wire.localLog;
  remoteLog = wire.remoteLog;
  saveLocalLog = wire.saveLocalLog;
  logBufferSize = unsigned(wire.logBufferSize);
  loguploadDur = unsigned(wire.loguploadDur);
}

std::shared_ptr<AnaLogStrategyProcesser> AnaLogStrategyProcesser::sharedInstance() {
  static std::shared_ptr<AnaLogStrategyProcesser> processer = std::make_shared<AnaLogStrategyProcesser>();
  return processer;
}

// A buffer of 0 (never flushed, ever growing) or beyond the bound, and an
// upload period beyond a day, take the logs' own defaults.
bool AnaLogStrategyProcesser::processStrategy(const StrategyPtr& strategy) {
  std::shared_ptr<AnaVnyDebugStrategy> debug = std::dynamic_pointer_cast<AnaVnyDebugStrategy>(strategy);
  if (!debug) return false;
  AnaFileBufferLog* file = AnaFileBufferLog::sharedInstance();
  AnaUploadBufferLog* upload = AnaUploadBufferLog::sharedInstance();
  if (!debug->localLog) {
    vnyLogLevel = 0;
    file->closeLog();
    upload->closeLog();
    return true;
  }
  vnyLogLevel = kDebugLogLevel;
  int setting = zelframe::Settings::getInt("vny.debug_log_max_buffer", kDebugBufferMax);
  unsigned maxBuffer = unsigned(setting > 0 ? setting : kDebugBufferMax);
  int buffer = debug->logBufferSize >= 1 && debug->logBufferSize <= maxBuffer
                   ? int(debug->logBufferSize)
                   : AnaBufferedLog::kDefaultBufferSize;
  if (debug->saveLocalLog) {
    file->setBufferSize(buffer);
    file->openLog();
  }
  if (debug->remoteLog) {
    upload->setBufferSize(buffer);
    upload->setUploadDuration(debug->loguploadDur >= 1 && debug->loguploadDur <= kUploadDurationMax
                                  ? int(debug->loguploadDur)
                                  : AnaUploadBufferLog::kDefaultUploadDuration);
    upload->openLog();
  }
  return true;
}

}  // namespace vny
