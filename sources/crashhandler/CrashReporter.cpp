#include "sources/crashhandler/CrashReporter.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "compat/foundation/Dispatch.h"
#include "compat/foundation/Operation.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/UIDevice.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/common/AnaModel.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaHixWrapHelper.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaDeviceUtil.h"
#include "sources/common/utils/AnaBundleUtil.h"
#include "sources/common/utils/AnaEncryptUtil.h"
#include "sources/common/utils/AnaErrorPopulator.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/common/utils/AnaNetworkUtil.h"
#include "sources/crashhandler/AnalyticsCrashModule.h"
#include "sources/crashhandler/CrashHandler.h"
#include "sources/crashhandler/capture/AnaCrashFile.h"
#include "sources/crashhandler/capture/AnaCrashImages.h"
#include "sources/crashhandler/capture/CrashReportData.h"
#include "sources/crashhandler/model/AnaCrashStrategy.h"
#include "sources/crashhandler/network/AnaCrashUploadHandler.h"

extern "C" const char* str_internal_build_number;

namespace vny {

const char* const kAnaCrashUploadHandlerKey = "AnaCrashUploadHandlerKey";

namespace {

std::mutex& hooksLock() {
  static std::mutex m;
  return m;
}
CrashCaptureHandlers& hooks() {
  static CrashCaptureHandlers h;
  return h;
}
std::function<void(std::function<void()>)>& followUpScheduler() {
  static std::function<void(std::function<void()>)> s;
  return s;
}

void run(const std::function<void()>& f) {
  if (f) f();
}

void registerReporterKinds() {
  AnalyticsPersistObjectRegister::sharedInstance()->registPersisteObjectType<NSExpUpload>(kPersistExpUpload);
  AnaNetWorkHandlerQueue::sharedInstance()->registHandlerClass<AnaCrashUploadHandler>(
      kAnaCrashUploadHandlerKey);
}

}  // namespace

void setCrashCaptureHandlers(CrashCaptureHandlers handlers) {
  std::lock_guard<std::mutex> guard(hooksLock());
  hooks() = std::move(handlers);
}

CrashReporter::CrashReporter() { registerReporterKinds(); }

CrashReporter* CrashReporter::sharedInstance() {
  static CrashReporter* instance = new CrashReporter();
  return instance;
}

void CrashReporter::resetForTesting() {
  CrashReporter* r = sharedInstance();
  r->uninstall();
  std::lock_guard<std::recursive_mutex> guard(r->m_lock);
  r->m_mergeExp = true;
  r->m_installed = false;
  r->m_cpropInited = false;
  r->m_lastCrashSynced = false;
  r->m_lastCrashed = false;
  r->m_isUploading = false;
  r->m_cleanBeforeUpload = false;
  anaSetSymbolicateInProcess(false);
  r->m_crashFilesStored = false;
  r->m_delegate.reset();
  r->m_pendingPackage.reset();
  r->m_pendingData.reset();
  followUpScheduler() = nullptr;
  registerReporterKinds();
}

void CrashReporter::setFollowUpScheduler(std::function<void(std::function<void()>)> scheduler) {
  followUpScheduler() = std::move(scheduler);
}

std::shared_ptr<CrashUploadResultDelegete> CrashReporter::delegate() const {
  std::lock_guard<std::recursive_mutex> guard(const_cast<std::recursive_mutex&>(m_lock));
  return m_delegate;
}

void CrashReporter::setDelegate(std::shared_ptr<CrashUploadResultDelegete> d) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_delegate = std::move(d);
}

void CrashReporter::install(const OptText& userId) {
  if (userId && !userId->empty()) AnaModel::getDefualtAnaModel()->setLumoua(*userId);
  if (m_installed.exchange(true)) return;
  storePendingCrashFiles();
  CrashCaptureHandlers h;
  {
    std::lock_guard<std::mutex> guard(hooksLock());
    h = hooks();
  }
  run(h.installSignal);
  run(h.installException);
  initCrashProperties();
  CrashHandler* records = CrashHandler::sharedInstance();
  if (!records->strBuildStr() && str_internal_build_number)
    records->setStrBuildStr(std::string(str_internal_build_number));
  if (Analytics::getDefualtAnalytics()->workType == kAnaWorkWithoutNetwork) m_mergeExp = false;
}

void CrashReporter::install(const OptText& userId, bool uploadAtomatic) {
  install(userId);
  if (uploadAtomatic && m_installed) uploadCrashes(nullptr);
}

void CrashReporter::uninstall() {
  if (!m_installed) return;
  CrashCaptureHandlers h;
  {
    std::lock_guard<std::mutex> guard(hooksLock());
    h = hooks();
  }
  run(h.uninstallException);
  run(h.uninstallSignal);
  m_installed = false;
}

void CrashReporter::initCrashProperties() {
  if (m_cpropInited) return;
  AnaModel* model = AnaModel::getDefualtAnaModel();
  model->setDeviceName(AnaDeviceUtil::getDeviceName());
  long pid = AnaDeviceUtil::getProcessId();
  model->setProcessId(pid > 0 ? pid : -1);
  std::string name = AnaDeviceUtil::getProcessName();
  model->setProcessName(name.empty() ? "unknown" : name);
  long ppid = AnaDeviceUtil::getParentProcessId();
  model->setParentProcId(ppid > 0 ? ppid : -1);
  std::string parent = AnaDeviceUtil::getParentProcessName();
  model->setParentProcName(parent.empty() ? "unknown" : parent);
  // The device identities the crash records name, filled in later.
  fnd::dispatch_after(fnd::dispatch_time(fnd::DISPATCH_TIME_NOW, 3 * fnd::NSEC_PER_SEC),
                      fnd::dispatch_get_global_queue(fnd::DISPATCH_QUEUE_PRIORITY_BACKGROUND, 0), [] {
                        AnaModel* m = AnaModel::getDefualtAnaModel();
                        if (!m->guid().empty()) return;
                        if (m->udidVendor().empty() && m->osVerFloat() >= 6.0f) {
                          std::string vendor = fnd::UIDevice::currentDevice()->identifierForVendor();
                          if (!vendor.empty()) m->setUdidVendor(vendor);
                        }
                        if (m->udidVendor().empty() && m->openudid().empty()) {
                          std::string open = AnaBundleUtil::getAnaOpenUdid();
                          if (!open.empty()) m->setOpenudid(open);
                        }
                      });
  m_cpropInited = true;
}

void CrashReporter::setUserId(const OptText& id) {
  if (id && !id->empty()) AnaModel::getDefualtAnaModel()->setLumoua(*id);
}

void CrashReporter::setGUID(const OptText& id) {
  if (id && !id->empty()) AnaModel::getDefualtAnaModel()->setGuid(*id);
}

void CrashReporter::setStrInternalBuildNumber(const OptText& text) {
  CrashHandler::sharedInstance()->setStrBuildStr(text);
}

bool CrashReporter::setExcludeShortName(const std::vector<std::string>& names, bool saveAndUpload) {
  CrashHandler::sharedInstance()->setExcludeSave(saveAndUpload);
  CrashHandler::sharedInstance()->setExcludeShortNames(names);
  return true;
}

bool CrashReporter::isExpMergeUpload() const {
  std::shared_ptr<AnaLocalStrategy> local = Analytics::getDefualtAnalytics()->localStrategy();
  std::shared_ptr<AnaCrashStrategy> crash = AnalyticsCrashModule::sharedInstance()->strategy();
  if (local && crash && local->useServer) return crash->isMerge;
  return m_mergeExp;
}

bool CrashReporter::isLastCloseByCrash() {
  if (m_lastCrashSynced) return m_lastCrashed;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_lastCrashSynced) return m_lastCrashed;
  bool crashed = false;
  if (AnalyticsCrashModule::sharedInstance()->isEnabled()) {
    storePendingCrashFiles();
    crashed = CrashHandler::sharedInstance()->hasLastCrashNeedReport();
    if (crashed) CrashHandler::sharedInstance()->persistLastCrashNeedReport(false);
  }
  m_lastCrashed = crashed;
  m_lastCrashSynced = true;
  return crashed;
}

int CrashReporter::storePendingCrashFiles() {
  if (m_crashFilesStored.exchange(true)) return 0;
  int stored = 0;
  for (const std::string& path : AnaCrashFile::pendingFiles()) {
    if (std::optional<CrashReportData> data = AnaCrashFile::read(path)) {
      if (CrashHandler::sharedInstance()->saveCrashData(*data)) ++stored;
    }
    // An unreadable file never will be.
    AnaCrashFile::remove(path);
  }
  return stored;
}

std::optional<ExpUploads> CrashReporter::getCrashToUpload() {
  ExpUploads list;
  bool wifi = AnaNetworkUtil::activeWLAN();
  CrashHandler* records = CrashHandler::sharedInstance();
  records->cleanInvalidExp();
  ExpUploads due = records->getCrashedNeedUpload(wifi ? kCrashUploadCountWiFi : kCrashUploadCountMobile);
  std::set<int32_t> seen;
  for (const auto& r : due) {
    if (!seen.insert(r->id()).second) {
      vnyLog("WARN: have same id for crash %d and couint %d", r->id(), r->count());
      continue;
    }
    vnyLog("INFO: get crash with id %d and count %d", r->id(), r->count());
    list.push_back(r);
  }
  if (list.empty()) return std::nullopt;
  OptText log = records->attachLog();
  if (!log) return list;
  const std::shared_ptr<NSExpUpload>& first = list.front();
  if (!first->attachmentList) first->attachmentList = ExpAttachments();
  if (auto a = first->attachmentNamed("crash_attach.log")) {
    std::string old = fnd::stringOf(a->data.value_or(Bytes()));
    a->data = fnd::bytesOf(old + ";\n" + *log);
  } else {
    auto a2 = std::make_shared<NSExpAttachment>();
    a2->type = kExpAttachmentText;
    a2->fileName = std::string("crash_attach.log");
    a2->data = fnd::bytesOf(*log);
    ExpAttachments copy = *first->attachmentList;
    copy.push_back(a2);
    first->attachmentList = copy;
  }
  return list;
}

std::shared_ptr<NSRequestPackage> CrashReporter::getUploadPkg(long budget, bool cleanData) {
  std::optional<ExpUploads> list = getCrashToUpload();
  if (!list || list->empty()) return nullptr;
  ExpUploads taken;
  long sum = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& r = (*list)[i];
    if (i == 0 || budget <= 0) {
      sum += r->encLength();
      taken.push_back(r);
      continue;
    }
    sum += r->encLength();
    if (sum >= budget) break;
    taken.push_back(r);
  }
  if (cleanData) CrashHandler::sharedInstance()->doUploadPostProcess(taken);
  if (taken.size() < list->size()) {
    auto again = [] { CrashReporter::sharedInstance()->uploadCrashes(nullptr); };
    if (followUpScheduler())
      followUpScheduler()(again);
    else
      fnd::dispatch_after(fnd::dispatch_time(fnd::DISPATCH_TIME_NOW, int64_t(kCrashFollowUpDelay * 1e9)),
                          fnd::dispatch_get_main_queue(), again);
  }
  for (const auto& r : taken) vnyLog("INFO: upload exp with id %d and count %d", r->id(), r->count());
  auto package = std::make_shared<NSExceptionUploadPackage>();
  package->list = taken;
  return NSRequestPackage::fromModel(kCrashUploadCmd, package);
}

bool CrashReporter::uploadCrashes(std::shared_ptr<CrashUploadResultDelegete> d) {
  setDelegate(std::move(d));
  AnalyticsOperationCenter::sharedInstance()->addOperation(
      fnd::NSBlockOperation::blockOperationWithBlock([] { CrashReporter::sharedInstance()->doUpload(); }));
  return true;
}

bool CrashReporter::doUpload() {
  if (m_isUploading.exchange(true)) {
    vnyLog("WARN: crash is uploading, wait");
    return false;
  }
  std::shared_ptr<NSRequestPackage> package = getUploadPkg(kCrashUploadBudget, m_cleanBeforeUpload);
  if (!package) {
    m_isUploading = false;
    return false;
  }
  std::optional<std::string> url = AnalyticsCrashModule::sharedInstance()->uploadUrl();
  if (!url || url->empty()) url = Analytics::getDefualtAnalytics()->localStrategy()->url;
  auto request =
      std::make_shared<AnaRequestDataPackage>(package, 1, std::string(kAnaCrashUploadHandlerKey), url);
  request->needRetry = true;
  request->priority = 2;
  if (!AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request)) m_isUploading = false;
  return true;
}

std::optional<fnd::Bytes> CrashReporter::getUploadData(bool clean, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_pendingPackage) {
    vnyLog(
        "ERROR: error getUploadData, you didnot clean data gotten last time, call uploadFinishWithResult "
        "first");
    AnaErrorPopulator::populateError(error, kAnaErrNilArgument,
                                     "invalid callable, set cleanDataAtomatic to NO must call "
                                     "uploadFinishWithResult before another call of  getUploadData");
    return m_pendingData;
  }
  m_pendingPackage = getUploadPkg(kCrashUploadBudget, clean);
  if (!m_pendingPackage) return std::nullopt;
  m_pendingData.reset();
  fnd::NSError packError;
  m_pendingData = AnaHixWrapHelper::createReqData(
      m_pendingPackage, std::string("detail"), std::string("upload"), std::string("access"), kAnaZipAlgGZip,
      kAnaEncAlgDES, anaDefaultEncKey(), &packError);
  if (packError.code() != 0 || !m_pendingData) {
    vnyLog("ERROR: create hix request protocol meet crash %s", packError.description().c_str());
    AnaErrorPopulator::populateError(error, kAnaErrNilArgument,
                                     "getUploadData meet crash " + packError.description());
    m_pendingPackage.reset();
    return std::nullopt;
  }
  if (clean) m_pendingPackage.reset();
  return m_pendingData;
}

bool CrashReporter::uploadFinishWithResult(bool ok, fnd::NSError* error) {
  (void)error;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!ok) {
    m_pendingPackage.reset();
    return true;
  }
  if (!m_pendingPackage) {
    vnyLog("WARN: error for deleteUploadData, no data to clean");
    return true;
  }
  if (auto package = std::dynamic_pointer_cast<NSExceptionUploadPackage>(m_pendingPackage->sBuffer))
    CrashHandler::sharedInstance()->cleanCrashReports(package->list.value_or(ExpUploads()));
  m_pendingPackage.reset();
  return true;
}

void CrashReporter::setAttachLog(const OptText& text) {
  if (!text) return;
  size_t limit = AnaModel::getDefualtAnaModel()->apn() == "WiFi" ? kAttachLogLimitWiFi : kAttachLogLimit;
  std::string log = *text;
  // Characters, not bytes: cut only at a character's start.
  size_t chars = 0, at = 0;
  while (at < log.size() && chars < limit) {
    unsigned char c = static_cast<unsigned char>(log[at]);
    at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++chars;
  }
  if (at < log.size()) log.resize(at);
  CrashHandler::sharedInstance()->setAttachLog(log);
}

bool CrashReporter::checkCrash() { return CrashHandler::sharedInstance()->expExist(); }

bool CrashReporter::cleanCrashRecord() {
  CrashHandler::sharedInstance()->cleanAllCrashReport();
  return true;
}

bool CrashReporter::cleanCrashRecords(const ExpUploads& records) {
  return CrashHandler::sharedInstance()->cleanCrashReports(records);
}

void CrashReporter::setEnableSymbolicateInProcess(bool on) { anaSetSymbolicateInProcess(on); }
bool CrashReporter::isEnableSymbolicateInProcess() const { return anaSymbolicateInProcess(); }

std::optional<CrashException> CrashReporter::getCurrentException() const {
  return CrashReportData::expData()->exp;
}
std::optional<std::string> CrashReporter::getCrashStack() const {
  return CrashReportData::expData()->errorStack;
}
std::optional<std::string> CrashReporter::getCrashLog() const { return CrashReportData::expData()->crashlog; }
std::vector<std::string> CrashReporter::getCrashStackShortNames() const {
  return CrashReportData::expData()->crashStackShortNames;
}

namespace {

// The loader's text of each address, as the system's backtrace gives it.
std::vector<std::string> symbolsOf(void* const* frames, int count) {
  std::vector<std::string> out;
  if (count <= 0) return out;
  char** symbols = backtrace_symbols(frames, count);
  for (int i = 0; symbols && i < count; ++i) out.push_back(symbols[i]);
  std::free(symbols);
  return out;
}

}  // namespace

void CrashReporter::printCrashStack() {
  std::optional<CrashException> exp = getCurrentException();
  if (!exp) {
    dump_vny_crash_stack();
    return;
  }
  std::vector<void*> frames;
  for (uint64_t a : exp->callStackReturnAddresses) frames.push_back(reinterpret_cast<void*>(a));
  std::string joined;
  for (const std::string& line : symbolsOf(frames.data(), static_cast<int>(frames.size()))) {
    if (!joined.empty()) joined += "\n";
    joined += line;
  }
  vnyConsole(joined);
}

std::string dump_vny_crash_stack() {
  void* frames[100];
  int n = backtrace(frames, 100);
  vnyConsole("obtain " + std::to_string(n) + " stack frames.\n");
  std::string all;
  for (const std::string& line : symbolsOf(frames, n)) {
    vnyConsole(line + "\n");
    all += line;
  }
  return all;
}

}  // namespace vny
