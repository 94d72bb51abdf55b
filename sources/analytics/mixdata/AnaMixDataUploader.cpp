#include "sources/analytics/mixdata/AnaMixDataUploader.h"

#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaHixWrapHelper.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaEncryptUtil.h"
#include "sources/common/utils/AnaErrorPopulator.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/common/utils/AnaNetworkUtil.h"

namespace vny {

namespace {

const char* const kHandlerKey = "AnaMixDataUploader";
const int kUploadPriority = 1;
const int kFailuresBeforeHalving = 3;
const int kMinPkgSize = 21;
const int kMaxPkgSize = 99;

std::mutex& sharedLock() {
  static std::mutex m;
  return m;
}
std::shared_ptr<AnaMixDataUploader>& sharedSlot() {
  static std::shared_ptr<AnaMixDataUploader>* s = new std::shared_ptr<AnaMixDataUploader>;
  return *s;
}

int uploadMode() { return Analytics::getDefualtAnalytics()->localStrategy()->uploadStrategy; }

AnaSqlitePersistHandler* store() { return AnaSqlitePersistHandler::getDefaultHandler(); }

}  // namespace

std::shared_ptr<AnaMixDataUploader> AnaMixDataUploader::sharedInstance() {
  std::lock_guard<std::mutex> g(sharedLock());
  if (!sharedSlot()) {
    sharedSlot() = std::make_shared<AnaMixDataUploader>();
    sharedSlot()->m_uploadUrl = vnyReportServerUrl();
  }
  return sharedSlot();
}

void AnaMixDataUploader::resetForTesting() {
  // A queued store notice still points at what is freed here.
  AnalyticsOperationCenter::sharedInstance()->waitForPendingOperations(std::chrono::seconds(10));
  std::lock_guard<std::mutex> g(sharedLock());
  sharedSlot().reset();
}

void AnaMixDataUploader::setMaxPkgSize(int size) {
  if (size >= kMinPkgSize && size <= kMaxPkgSize) m_maxPkgSize = size;
}

void AnaMixDataUploader::setMaxSizeDataListener(AnaUplaodNotifier* listener) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_sizeListener = listener;
}

bool AnaMixDataUploader::registMixUploadModule(int key, const std::shared_ptr<AnalyticsModule>& module) {
  if (!module) return true;
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_modules[key] = module;
  return true;
}

void AnaMixDataUploader::removeRegistUploadModule(int key) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_modules.erase(key);
}

std::vector<int> AnaMixDataUploader::getAllSupportedPersistTypes() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  std::vector<int> types;
  for (const auto& kv : m_modules) {
    if (!kv.second->answers(AnalyticsModule::kGetModuleUploadPersistTypes)) continue;
    for (int t : kv.second->getModuleUploadPersistTypes()) types.push_back(t);
  }
  return types;
}

std::optional<std::string> AnaMixDataUploader::uploadUrl() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_uploadUrl;
}

void AnaMixDataUploader::setUploadUrl(std::optional<std::string> url) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_uploadUrl = std::move(url);
}

void AnaMixDataUploader::onPersist() {
  AnaUplaodNotifier* listener;
  {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    listener = m_sizeListener;
  }
  if (listener) {
    listener->reachMaxsize();
    return;
  }
  if (m_isUploading) return;
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (checkMaxSizeWithStrategy()) doUpload();
}

bool AnaMixDataUploader::checkOnstartUploadWithStrategy() {
  int mode = uploadMode();
  if (mode == 0 || mode == 2 || mode == 3) return checkHaveDataForUpload();
  return false;
}

bool AnaMixDataUploader::checkMaxSizeWithStrategy() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  int mode = uploadMode();
  if (mode == 0) return true;
  if (mode == 1 || mode == 3) return checkMixSizeForUpload();
  return false;
}

bool AnaMixDataUploader::checkHaveDataForUpload() {
  std::vector<int> types = getAllSupportedPersistTypes();
  if (types.empty()) return false;
  fnd::NSError error;
  int n = store()->getObjectCountOfTypes(types, &error);
  if (!error.domain().empty()) {
    vnyLog("ERROR: error when get data count in checkMixSizeForUpload %s ", error.description().c_str());
    return false;
  }
  return n > 0;
}

bool AnaMixDataUploader::checkMixSizeForUpload() {
  std::vector<int> types = getAllSupportedPersistTypes();
  if (types.empty()) return false;
  int threshold = m_maxPkgSize;
  if (AnaNetworkUtil::activeWLAN()) threshold /= 2;
  fnd::NSError error;
  int n = store()->getObjectCountOfTypes(types, &error);
  if (!error.domain().empty()) {
    vnyLog("ERROR: error when get data count in checkMixSizeForUpload %s ", error.description().c_str());
    return false;
  }
  return n != 0 && n >= threshold;
}

PersistObjects AnaMixDataUploader::doSizeProtect(const PersistObjects& records, int, long maxByte) {
  if (records.empty() || maxByte <= 0) return records;
  PersistObjects kept;
  long sum = 0;
  for (const PersistObjectPtr& r : records) {
    sum += r->encLength();
    if (sum >= maxByte) break;
    kept.push_back(r);
  }
  return kept;
}

std::shared_ptr<NSRequestPackage> AnaMixDataUploader::getUploadPkg(long maxBytes, bool cleanData) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  std::shared_ptr<AnaMixDataUploader> shared = sharedInstance();
  shared->m_lastRecordCount = 0;
  int limit = m_maxPkgSize < 1 ? kDefaultMaxPkgSize : int(m_maxPkgSize);
  if (AnaNetworkUtil::activeWLAN()) {
    limit *= 2;
    maxBytes *= 2;
  } else if (shared->m_lastFailed && shared->m_failureCount >= kFailuresBeforeHalving) {
    limit /= 2;
    maxBytes /= 2;
  }
  fnd::NSError error;
  PersistObjects records = store()->getObjectsWithCountOfTypes(getAllSupportedPersistTypes(), limit, &error);
  if (!error.domain().empty()) {
    vnyLog("WARN: got an err when fetch mix records : %s", error.description().c_str());
    return nullptr;
  }
  records = doSizeProtect(records, limit, maxBytes);
  if (records.empty()) return nullptr;
  shared->m_lastRecordCount = int(records.size());
  if (m_modules.empty()) {
    vnyLog("ERROR: mixUploadModules is nil, can not upload any");
    return nullptr;
  }
  auto mix = std::make_shared<NSMixPackage>();
  mix->addUploadElements(records);
  if (cleanData && !store()->deleteObjects(records, &error)) {
    vnyLog("ERROR: got an err when clean fetched objects : %s", error.description().c_str());
  }
  return NSRequestPackage::fromModel(kCmdMixUpload, mix);
}

bool AnaMixDataUploader::doUpload() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (m_isUploading) return false;
  m_isUploading = true;
  std::shared_ptr<NSRequestPackage> package = getUploadPkg(kMaxPackageBytes, m_cleanBeforeUpload);
  if (!package || !package->sBuffer) {
    m_isUploading = false;
    return false;
  }
  std::optional<std::string> url = m_uploadUrl;
  if (m_modules.size() == 1 && m_modules.begin()->second->answers(AnalyticsModule::kUploadUrl)) {
    std::optional<std::string> own = m_modules.begin()->second->uploadUrl();
    if (own) url = own;
  }
  auto request = std::make_shared<AnaRequestDataPackage>(package, kUploadPriority, kHandlerKey, url);
  request->needRetry = true;
  if (!AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request)) m_isUploading = false;
  return true;
}

std::shared_ptr<NSRequestPackage> AnaMixDataUploader::sentPackage() const {
  std::shared_ptr<AnaRequestDataPackage> req = request();
  return req ? req->requestPackage : nullptr;
}

void AnaMixDataUploader::noteFailure() {
  std::shared_ptr<AnaMixDataUploader> shared = sharedInstance();
  if (shared->m_lastFailed) ++shared->m_failureCount;
  shared->m_lastFailed = true;
}

void AnaMixDataUploader::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  std::shared_ptr<AnaMixDataUploader> shared = sharedInstance();
  shared->m_isUploading = false;
  if (response && response->result == 0) {
    vnyLog("INFO: VNY MixDataUploader uploading ... success finish request with %d records",
           int(shared->m_lastRecordCount));
    shared->m_lastFailed = false;
    shared->m_failureCount = 0;
    if (!shared->m_cleanBeforeUpload) deleteUploadData(sentPackage());
    processStrategy(response);
    for (const auto& m : Analytics::getDefualtAnalytics()->anaModules()) {
      if (m->moduleKey() == 2 && m->answers(AnalyticsModule::kExecuteFunction)) m->executeFunction();
    }
    return;
  }
  if (!response) {
    vnyLog("ERROR: AnaMixDataUploader failed with nil rsponse");
  } else {
    vnyLog("ERROR: AnaMixDataUploader failed with  error result code %d ", int(response->result));
    noteFailure();
  }
  if (shared->m_cleanBeforeUpload) reSaveUploadData(sentPackage());
}

void AnaMixDataUploader::failWithResponse(const fnd::NSError* error) {
  std::shared_ptr<AnaMixDataUploader> shared = sharedInstance();
  noteFailure();
  shared->m_isUploading = false;
  if (error) {
    vnyLog("ERROR: AnaMixDataUploader failed with eror %s", error->description().c_str());
  } else {
    vnyLog("ERROR: AnaMixDataUploader failed with unkown eror");
  }
  if (shared->m_cleanBeforeUpload) reSaveUploadData(sentPackage());
}

bool AnaMixDataUploader::processStrategy(const std::shared_ptr<NSResponsePackage>& reply) {
  if (!reply) return false;
  if (reply->cmd == 304) {
    if (auto mix = std::dynamic_pointer_cast<NSMixPackage>(reply->sBuffer)) processMixStrategy(mix);
  }
  return true;
}

bool AnaMixDataUploader::processMixStrategy(const std::shared_ptr<NSMixPackage>& mix) {
  if (!mix || mix->mixMap().empty()) return false;
  for (const NSMixPackage::Entry& e : mix->mixMap()) {
    if (e.key != 301 && e.key != 303) continue;
    auto p = AnaStrategyProcessFactory::sharedInstance()->getProcesserForKey(e.key);
    if (!p) {
      vnyLog("ERROR: error got strategyProcesser");
      continue;
    }
    p->processStrategy(e.reply);
  }
  return true;
}

bool AnaMixDataUploader::deleteUploadData(const std::shared_ptr<NSRequestPackage>& package) {
  auto mix = std::dynamic_pointer_cast<NSMixPackage>(package ? package->sBuffer : nullptr);
  PersistObjects records = mix ? mix->getUploadElements() : PersistObjects();
  if (records.empty()) return false;
  vnyLog("INFO: VNY Mix Uploader suceed uploaded and cleaned %d records", int(records.size()));
  fnd::NSError error;
  if (!store()->deleteObjects(records, &error)) {
    vnyLog("ERROR: UPLOAD_ERR:reomve uploaded elements records in mix meet error %s ",
           error.description().c_str());
    return false;
  }
  return true;
}

bool AnaMixDataUploader::reSaveUploadData(const std::shared_ptr<NSRequestPackage>& package) {
  auto mix = std::dynamic_pointer_cast<NSMixPackage>(package ? package->sBuffer : nullptr);
  PersistObjects records = mix ? mix->getUploadElements() : PersistObjects();
  if (records.empty()) return false;
  vnyLog("INFO: VNY MixUploader reSaveUploadData with %d records", int(records.size()));
  fnd::NSError error;
  if (!store()->saveObjects(records, &error)) {
    vnyLog("ERROR: reSaveUploadData uploaded elements records in mix meet error %s ",
           error.description().c_str());
    return false;
  }
  return true;
}

std::optional<fnd::Bytes> AnaMixDataUploader::getUploadData(bool clean, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (m_pending) {
    vnyLog(
        "ERROR: error getUploadData, you didnot clean data gotten last time, call uploadFinishWithResult "
        "first");
    AnaErrorPopulator::populateError(
        error, kAnaErrNilArgument,
        "invalid callable, set cleanDataAtomatic to NO must call uploadFinishWithResult "
        "before another call of  getUploadData");
    return m_pendingBytes;
  }
  m_pending = getUploadPkg(kMaxPackageBytes, clean);
  if (!m_pending) return std::nullopt;
  fnd::NSError packError;
  std::optional<fnd::Bytes> bytes = AnaHixWrapHelper::createReqData(
      m_pending, std::string("detail"), std::string("upload"), std::string("access"), kAnaZipAlgGZip,
      kAnaEncAlgDES, anaDefaultEncKey(), &packError);
  if (!bytes) {
    vnyLog("ERROR: create hix request protocol meet crash %s", packError.description().c_str());
    AnaErrorPopulator::populateError(error, kAnaErrNilArgument,
                                     "getUploadData meet crash " + packError.localizedDescription());
    m_pending.reset();
    return std::nullopt;
  }
  m_pendingBytes = *bytes;
  if (clean) m_pending.reset();
  return bytes;
}

bool AnaMixDataUploader::uploadFinishWithResult(bool ok, fnd::NSError*) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (ok && !m_pending) {
    vnyLog("WARN: error for deleteUploadData, no data to clean");
    return true;
  }
  if (ok) {
    if (!deleteUploadData(m_pending)) {
      vnyLog("ERROR: error in cleanUploadData");
      return false;
    }
  }
  m_pending.reset();
  return true;
}

}  // namespace vny
