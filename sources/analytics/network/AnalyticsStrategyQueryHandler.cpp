#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"

#include <cmath>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Operation.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/AnaModel.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

namespace {

const int kQueryPriority = 2;
const char* const kCommonQueryKey = "AnalyticsStrategyQueryHandler";
const char* const kMixQueryKey = "AnaMixStrategyQueryHandler";
const int kSecondsPerHour = 3600;

// The query table: query code -> the module keys it serves.
const std::vector<std::pair<int, std::vector<int>>>& queryTable() {
  static const std::vector<std::pair<int, std::vector<int>>> table = {{kCmdMixQuery, {2, 1}}};
  return table;
}

std::string errorText(const fnd::NSError* error) { return error ? error->description() : std::string(); }

void giveToProcessor(int key, const StrategyPtr& strategy, const char* missing) {
  std::shared_ptr<AnaStrategyProcesser> p =
      AnaStrategyProcessFactory::sharedInstance()->getProcesserForKey(key);
  if (!p) {
    vnyLog("%s", missing);
    return;
  }
  p->processStrategy(strategy);
}

}  // namespace

std::shared_ptr<NSMixPackage> attachedMixOf(const std::shared_ptr<NSRequestPackage>& package) {
  return package ? std::dynamic_pointer_cast<NSMixPackage>(package->sBuffer) : nullptr;
}

std::shared_ptr<AnalyticsStrategyQueryHandler> AnalyticsStrategyQueryHandler::sharedInstance() {
  static std::shared_ptr<AnalyticsStrategyQueryHandler> handler =
      std::make_shared<AnalyticsStrategyQueryHandler>();
  return handler;
}

void AnalyticsStrategyQueryHandler::startStrategyQuery() {
  Analytics* core = Analytics::getDefualtAnalytics();
  std::shared_ptr<NSMixPackage> mix;
  for (const std::shared_ptr<AnalyticsModule>& m : core->anaModules()) {
    if (!m->answers(AnalyticsModule::kStartQueryAttachData)) continue;
    if (!core->checkSameTargetWithQuery(m->moduleKey())) continue;
    std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> data = m->getStartQueryAttachData();
    if (!data) continue;
    if (!mix) mix = std::make_shared<NSMixPackage>();
    mix->setRequestBody(m->getStartQueryAttachDataCmdKey(), data);
  }
  auto package = NSRequestPackage::fromModel(kCmdCommonQuery, mix);
  std::optional<std::string> url;
  std::string strategyUrl = core->localStrategy()->url;
  if (!strategyUrl.empty()) url = strategyUrl;
  if (core->testServerUrl()) url = core->testServerUrl();
  if (!url) url = vnyReportServerUrl();
  auto request = std::make_shared<AnaRequestDataPackage>(package, kQueryPriority, kCommonQueryKey, url);
  request->needRetry = true;
  AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request);
}

void AnalyticsStrategyQueryHandler::startRefreshStrategyTask() {
  std::lock_guard<std::mutex> guard(m_timerLock);
  if (m_refreshTimer) {
    m_refreshTimer->invalidate();
    m_refreshTimer.reset();
  }
  double interval =
      double(Analytics::getDefualtAnalytics()->localStrategy()->queryInterval) * kSecondsPerHour;
  if (interval < kSecondsPerHour) interval = kDefaultRefreshSeconds;
  m_refreshTimer =
      fnd::NSTimer::timerWithTimeInterval(interval, true, [this](fnd::NSTimer*) { prepareStartRefresh(); });
  fnd::NSRunLoop::mainRunLoop()->addTimer(m_refreshTimer);
}

void AnalyticsStrategyQueryHandler::cleanStrategyQuery() {
  std::lock_guard<std::mutex> guard(m_timerLock);
  if (m_retryTimer) {
    m_retryTimer->invalidate();
    m_retryTimer.reset();
  }
  if (!m_refreshTimer) return;
  if (m_refreshTimer->isValid()) m_refreshTimer->invalidate();
  m_refreshTimer.reset();
}

double AnalyticsStrategyQueryHandler::refreshInterval() const {
  std::lock_guard<std::mutex> guard(m_timerLock);
  if (!m_refreshTimer || !m_refreshTimer->isValid()) return 0;
  return m_refreshTimer->fireDate() - fnd::Clock::now();
}

void AnalyticsStrategyQueryHandler::prepareStartRefresh() {
  AnalyticsOperationCenter::sharedInstance()->addOperation(
      fnd::NSBlockOperation::blockOperationWithBlock([] { sharedInstance()->startStrategyQuery(); }));
}

std::vector<int> AnalyticsStrategyQueryHandler::attachedKeys() const {
  std::vector<int> keys;
  std::shared_ptr<AnaRequestDataPackage> req = request();
  std::shared_ptr<NSMixPackage> mix = attachedMixOf(req ? req->requestPackage : nullptr);
  if (mix) {
    for (const NSMixPackage::Entry& e : mix->mixMap()) keys.push_back(e.key);
  }
  return keys;
}

std::shared_ptr<NSMixPackage> AnalyticsStrategyQueryHandler::attached() const {
  std::shared_ptr<AnaRequestDataPackage> req = request();
  return attachedMixOf(req ? req->requestPackage : nullptr);
}

void AnalyticsStrategyQueryHandler::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  Analytics* core = Analytics::getDefualtAnalytics();
  if (!response) {
    vnyLog("ERROR: AnalyticsStrategyQueryHandler failed with nil rsponse");
    core->status = kAnaStatusFailed;
    failQuery();
    return;
  }
  if (response->result != 0) {
    vnyLog("ERROR: AnalyticsStrategyQueryHandler failed with  error result code %d ", int(response->result));
    failQuery();
    return;
  }
  vnyLog("INFO: VNY StrategyQueryHandler success");
  core->status = kAnaStatusServerStrategy;
  core->hasSyncServer = true;
  AnaModel* model = AnaModel::getDefualtAnaModel();
  if (response->gateWayIp) model->setGatewayIP(*response->gateWayIp);
  if (response->serverTime != 0) {
    model->setServerTimeDelta(int64_t(double(response->serverTime / 1000) - fnd::Clock::now()));
  }
  processCommonStrategy(response);
  for (const auto& m : core->anaModules()) {
    if (m->answers(AnalyticsModule::kCheckAndEnable)) m->checkAndEnable();
  }
  processOtherStrategy(response);
  std::shared_ptr<NSMixPackage> mix = attached();
  for (int key : attachedKeys()) {
    for (const auto& m : core->anaModules()) {
      if (m->answers(AnalyticsModule::kStartQueryAttachData) && m->getStartQueryAttachDataCmdKey() == key) {
        m->setStartQueryResult(true, mix->requestBody(key));
      }
    }
  }
  for (const auto& m : core->anaModules()) {
    if (m->answers(AnalyticsModule::kUploadModuleHistoryData)) m->uploadModuleHistoryData();
  }
  for (const auto& m : core->anaModules()) {
    if (m->answers(AnalyticsModule::kCleanInvalidData)) m->cleanInvalidData();
  }
}

void AnalyticsStrategyQueryHandler::failWithResponse(const fnd::NSError* error) {
  if (error) {
    vnyLog("ERROR: AnalyticsStrategyQueryHandler failed with eror %s", errorText(error).c_str());
  } else {
    vnyLog("ERROR: AnalyticsStrategyQueryHandler failed with unkown eror");
  }
  Analytics::getDefualtAnalytics()->status = kAnaStatusFailed;
  failQuery();
}

void AnalyticsStrategyQueryHandler::failQuery() {
  Analytics* core = Analytics::getDefualtAnalytics();
  for (int key : attachedKeys()) {
    for (const auto& m : core->anaModules()) {
      if (m->answers(AnalyticsModule::kStartQueryAttachData) && m->getStartQueryAttachDataCmdKey() == key) {
        m->setStartQueryResult(false, nullptr);
      }
    }
  }
  if (!core->hasLocalDB && !core->hasSyncServer) {
    auto retry =
        fnd::NSTimer::timerWithTimeInterval(double(kFailedQueryRetrySeconds), false, [core](fnd::NSTimer*) {
          // Not for a core reset meanwhile (tests; it is kept).
          if (Analytics::getDefualtAnalytics() != core) return;
          sharedInstance()->startStrategyQuery();
        });
    {
      std::lock_guard<std::mutex> guard(m_timerLock);
      if (m_retryTimer) m_retryTimer->invalidate();
      m_retryTimer = retry;
    }
    fnd::NSRunLoop::mainRunLoop()->addTimer(retry);
  }
}

bool AnalyticsStrategyQueryHandler::processCommonStrategy(const std::shared_ptr<NSResponsePackage>& reply) {
  if (!reply) return false;
  if (reply->cmd == kReplyCommonMix) {
    if (auto mix = std::dynamic_pointer_cast<NSMixPackage>(reply->sBuffer)) processCommonMixStrategy(mix);
    return true;
  }
  if (reply->cmd == kReplyCommonStrategy && std::dynamic_pointer_cast<AnaLocalStrategy>(reply->sBuffer)) {
    AnaCommonStrategyProcesser::sharedInstance()->processStrategy(reply->sBuffer);
  }
  return true;
}

bool AnalyticsStrategyQueryHandler::processCommonMixStrategy(const std::shared_ptr<NSMixPackage>& mix) {
  if (!mix || mix->mixMap().empty()) return false;
  for (const NSMixPackage::Entry& e : mix->mixMap()) {
    if (e.key == kReplyCommonStrategy && std::dynamic_pointer_cast<AnaLocalStrategy>(e.reply)) {
      AnaCommonStrategyProcesser::sharedInstance()->processStrategy(e.reply);
      break;
    }
  }
  return true;
}

bool AnalyticsStrategyQueryHandler::processOtherStrategy(const std::shared_ptr<NSResponsePackage>& reply) {
  if (!reply) return false;
  if (reply->cmd == kReplyCommonMix) {
    if (auto mix = std::dynamic_pointer_cast<NSMixPackage>(reply->sBuffer)) processOtherMixStrategy(mix);
  }
  return true;
}

bool AnalyticsStrategyQueryHandler::processOtherMixStrategy(const std::shared_ptr<NSMixPackage>& mix) {
  if (!mix || mix->mixMap().empty()) return false;
  for (const NSMixPackage::Entry& e : mix->mixMap()) {
    if (e.key == kReplyCommonStrategy) continue;
    giveToProcessor(e.key, e.reply, "ERROR: error got strategyProcesser");
  }
  return true;
}

std::shared_ptr<AnaMixStrategyQueryHandler> AnaMixStrategyQueryHandler::sharedInstance() {
  static std::shared_ptr<AnaMixStrategyQueryHandler> handler = std::make_shared<AnaMixStrategyQueryHandler>();
  return handler;
}

bool AnaMixStrategyQueryHandler::registModule(const std::shared_ptr<AnalyticsModule>& module) {
  if (!module) {
    vnyLog("ERROR: AnaMixStrategyQueryHandler registModule failed for moudle is nil");
    return false;
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_modules[module->moduleKey()] = module;
  return true;
}

bool AnaMixStrategyQueryHandler::removeModule(const std::shared_ptr<AnalyticsModule>& module) {
  if (!module) {
    vnyLog("ERROR: AnaMixStrategyQueryHandler removeModule failed for moudle is nil");
    return false;
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_modules.erase(module->moduleKey());
  return true;
}

void AnaMixStrategyQueryHandler::resetForTesting() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_modules.clear();
}

int AnaMixStrategyQueryHandler::getMixQueryKey(int moduleKey) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_modules.size() <= 1) return -1;
  for (const auto& row : queryTable()) {
    bool member = false, all = true;
    for (int k : row.second) {
      member = member || k == moduleKey;
      all = all && m_modules.count(k) != 0;
    }
    if (member && all) return row.first;
  }
  return -1;
}

bool AnaMixStrategyQueryHandler::supportMixStrategyQuery(int moduleKey) const {
  return getMixQueryKey(moduleKey) != -1;
}

bool AnaMixStrategyQueryHandler::executeQuery(int moduleKey) {
  int code = getMixQueryKey(moduleKey);
  if (code == -1) return true;
  auto package = NSRequestPackage::fromModel(code, nullptr);
  std::optional<std::string> url = AnaMixDataUploader::sharedInstance()->uploadUrl();
  if (!url) {
    std::string strategyUrl = Analytics::getDefualtAnalytics()->localStrategy()->url;
    if (!strategyUrl.empty()) url = strategyUrl;
  }
  auto request = std::make_shared<AnaRequestDataPackage>(package, kQueryPriority, kMixQueryKey, url);
  request->needRetry = true;
  AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request);
  return true;
}

void AnaMixStrategyQueryHandler::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  if (!response) {
    vnyLog("ERROR: AnaMixStrategyQueryHandler failed with nil rsponse");
    return;
  }
  if (response->result != 0) {
    vnyLog("ERROR: AnaMixStrategyQueryHandler failed with  error result code %d ", int(response->result));
    return;
  }
  processStrategy(response);
  for (const auto& m : Analytics::getDefualtAnalytics()->anaModules()) {
    if (m->moduleKey() == 2 && m->answers(AnalyticsModule::kExecuteFunction)) m->executeFunction();
  }
}

void AnaMixStrategyQueryHandler::failWithResponse(const fnd::NSError* error) {
  if (error) {
    vnyLog("ERROR: AnaMixStrategyQueryHandler failed with eror %s", errorText(error).c_str());
  } else {
    vnyLog("ERROR: AnaMixStrategyQueryHandler failed with unkown eror");
  }
}

bool AnaMixStrategyQueryHandler::processStrategy(const std::shared_ptr<NSResponsePackage>& reply) {
  if (!reply) return false;
  if (reply->cmd == kReplyMixQuery) {
    if (auto mix = std::dynamic_pointer_cast<NSMixPackage>(reply->sBuffer)) processMixStrategy(mix);
  }
  return true;
}

bool AnaMixStrategyQueryHandler::processMixStrategy(const std::shared_ptr<NSMixPackage>& mix) {
  if (!mix || mix->mixMap().empty()) return false;
  for (const NSMixPackage::Entry& e : mix->mixMap()) {
    if (e.key == 301 || e.key == 303) {
      giveToProcessor(e.key, e.reply, "ERROR: AnaMixStrategyQueryHandler error got strategyProcesser");
    }
  }
  return true;
}

}  // namespace vny
