#include "sources/crashhandler/CrashHandler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "compat/foundation/Clock.h"
#include "compat/foundation/NSError.h"
#include "compat/foundation/Text.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaDeviceUtil.h"
#include "sources/common/utils/AnaEncryptUtil.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/CrashReporter.h"
#include "sources/crashhandler/capture/CrashReportData.h"

extern "C" {
const char* str_internal_build_number = nullptr;
void (*exp_call_back_func)(void) = nullptr;
}

namespace vny {

const char* const kLastCrashReportedKey = "last_crash_reported";
const char* const kLastCrashTimeKey = "last_crash_time";

namespace {

const char* const kCrashLog = "crash.log";
const char* const kCrashOriginalLog = "crash_original.log";
const char* const kCrashAttachLog = "crash_attach.log";
const char* const kCrashTimesLog = "crash_times.log";
const char* const kQueryErrorLine =
    "ERROR: got error when getTodayCrashedWithOneCount: getObjectsByCondition failed for %s";

AnaSqlitePersistHandler* store() { return AnaSqlitePersistHandler::getDefaultHandler(); }

bool crashStoreFailed(const fnd::NSError& e) { return e.code() != 0 || !e.domain().empty(); }

std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (n < 0) return std::string();
  if (size_t(n) < sizeof buf) return std::string(buf, size_t(n));
  std::string out(size_t(n) + 1, '\0');
  va_start(ap, format);
  vsnprintf(&out[0], out.size(), format, ap);
  va_end(ap);
  out.resize(size_t(n));
  return out;
}

std::shared_ptr<NSExpAttachment> textAttachment(const std::string& name, const Bytes& data) {
  auto a = std::make_shared<NSExpAttachment>();
  a->type = kExpAttachmentText;
  a->fileName = name;
  a->data = data;
  return a;
}

// A file's bytes, the file deleted after reading; none when it is not there.
std::optional<Bytes> takeFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  Bytes out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  std::remove(path.c_str());
  return out;
}

fnd::Value typeCrash() { return fnd::Value(int(kPersistExpUpload)); }
fnd::Value newestFirst() { return fnd::Value(std::make_shared<AnaPersistOrderby>("time", false)); }
fnd::Value upTo(int64_t v) {
  return fnd::Value(std::make_shared<ANAPersistPropRange>(fnd::Value(), fnd::Value(v)));
}
fnd::Value from(int64_t v) {
  return fnd::Value(std::make_shared<ANAPersistPropRange>(fnd::Value(v), fnd::Value()));
}

PersistObjects asRecords(const ExpUploads& list) { return PersistObjects(list.begin(), list.end()); }

}  // namespace

CrashHandler* CrashHandler::sharedInstance() {
  static CrashHandler* instance = new CrashHandler();
  return instance;
}

void CrashHandler::resetForTesting() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_attachLog.reset();
  m_excludeShortNames.reset();
  m_excludeSave = false;
  m_strBuildStr.reset();
}

OptText CrashHandler::attachLog() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_attachLog;
}
void CrashHandler::setAttachLog(const OptText& log) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_attachLog = log;
}
std::optional<std::vector<std::string>> CrashHandler::excludeShortNames() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_excludeShortNames;
}
void CrashHandler::setExcludeShortNames(const std::optional<std::vector<std::string>>& names) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_excludeShortNames = names;
}
bool CrashHandler::excludeSave() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_excludeSave;
}
void CrashHandler::setExcludeSave(bool save) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_excludeSave = save;
}
OptText CrashHandler::strBuildStr() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_strBuildStr;
}
void CrashHandler::setStrBuildStr(const OptText& text) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_strBuildStr = text;
}

bool CrashHandler::isMerge() const { return CrashReporter::sharedInstance()->isExpMergeUpload(); }

bool CrashHandler::saveCrashData() { return saveCrashData(*CrashReportData::expData()); }

bool CrashHandler::saveCrashData(const CrashReportData& data) {
  if (!data.type) return false;
  persistLastCrashTime(data.time);
  std::optional<std::vector<std::string>> excluded = excludeShortNames();
  if (excluded && !excluded->empty() && !data.crashStackShortNames.empty()) {
    bool matched = false;
    for (const std::string& name : *excluded) {
      for (const std::string& shortName : data.crashStackShortNames) {
        if (shortName == name) {
          vnyLog("WARN: crash stack contains exclude shortname %s, will not log crash", shortName.c_str());
          matched = true;
          break;
        }
      }
    }
    if (matched && !excludeSave()) return false;
    if (!matched) persistLastCrashNeedReport(true);
  } else {
    persistLastCrashNeedReport(true);
  }
  persistCrashToDB(generateExpUploadObj(data));
  if (exp_call_back_func) exp_call_back_func();
  OptText log = attachLog();
  if (!log) return true;
  std::shared_ptr<NSExpUpload> stored = getCrashByTime(data.time);
  if (!stored) return true;
  if (!stored->attachmentList) stored->attachmentList = ExpAttachments();
  if (auto a = stored->attachmentNamed(kCrashAttachLog))
    a->data = fnd::bytesOf(*log);
  else
    stored->attachmentList->push_back(textAttachment(kCrashAttachLog, fnd::bytesOf(*log)));
  fnd::NSError e;
  if (!store()->updateObject(*stored, &e))
    vnyLog("ERROR: error when update crashe %s", e.description().c_str());
  return true;
}

int64_t CrashHandler::mergeKeyOf(const std::string& hash) {
  // FNV-1a: the same value for the same text in every run.
  uint32_t h = 2166136261u;
  for (unsigned char c : hash) {
    h ^= c;
    h *= 16777619u;
  }
  return int64_t(uint64_t(h));
}

std::shared_ptr<NSExpUpload> CrashHandler::generateExpUploadObj(const CrashReportData& data) {
  AnaModel* model = AnaModel::getDefualtAnaModel();
  auto r = std::make_shared<NSExpUpload>();
  r->setType(kPersistExpUpload);
  r->setPriority(1);
  r->setTime(data.time);
  r->crashType = std::string("100");
  if (OptText build = strBuildStr())
    r->attachBuildStr = build;
  else if (str_internal_build_number)
    r->attachBuildStr = fmt("%s", str_internal_build_number);
  r->exceptionType = data.type;
  r->excepitonAddress = data.address;
  r->hash = AnaEncryptUtil::MD5(model->appId() + model->appVersion() + model->appVerbuild() +
                                data.type.value_or("") + data.addresses.value_or(""));
  r->setMd5(mergeKeyOf(*r->hash));
  r->setCount(0);
  r->expUid = AnaDeviceUtil::generateUUID();
  r->cashTime = data.time;
  r->threadName = data.thread.value_or("nil");
  r->callStack = data.errorStack.value_or("nil");
  r->causedBy = data.error.value_or("nil");
  r->appName = data.processName;
  r->appUUID = data.processUUID;
  r->appArch = data.processArch;
  r->appBaseAddr = data.processAddr;
  r->memo = createMemoData();
  if (!data.crashBinInfos.empty()) {
    r->appInfoList = AppInfos();
    for (const CrashBinInfo& bin : data.crashBinInfos) {
      auto a = std::make_shared<NSAppInfo>();
      a->processName = bin.processName;
      a->processUUID = bin.processUUID;
      a->cpuArchVersion = bin.processArch;
      a->processBaseAddr = bin.processAddr;
      r->appInfoList->push_back(a);
    }
  }
  r->runInfo = std::make_shared<NSRunInfo>();
  r->runInfo->cpu = AnaDeviceUtil::getCpuUsage();
  r->runInfo->freeMem = int64_t(AnaDeviceUtil::getFreeMemory());
  r->runInfo->freeStorage = int64_t(AnaDeviceUtil::getFreeSpace());
  r->runInfo->freeSDCard = int64_t(AnaDeviceUtil::getFreeSDCard());
  r->mobileInfo = std::make_shared<NSMobileInfo>();
  std::string symbol = "unkown";
  for (const std::string& id : {model->guid(), model->udidVendor(), model->openudid()}) {
    if (!id.empty()) {
      symbol = id;
      break;
    }
  }
  r->mobileInfo->symbol = symbol;
  r->contactInfo = std::make_shared<NSContactInfo>();
  std::string lumoua = model->lumoua().empty() ? "nil" : model->lumoua();
  std::string device = model->deviceName().empty() ? "nil" : model->deviceName();
  std::string other = device;
  if (!model->contact().empty()) other = device + "#" + model->contact();
  r->contactInfo->lumoua = fnd::percentEscape(lumoua);
  r->contactInfo->other = fnd::percentEscape(other);
  r->contactInfo->all = *r->contactInfo->lumoua + ";" + *r->contactInfo->other;

  r->attachmentList = ExpAttachments();
  if (data.crashlog) r->attachmentList->push_back(textAttachment(kCrashLog, fnd::bytesOf(*data.crashlog)));
  if (data.crashPath) {
    if (std::optional<Bytes> bytes = takeFile(*data.crashPath))
      r->attachmentList->push_back(textAttachment(kCrashLog, *bytes));
  }
  if (data.backPath && (!data.crashPath || *data.backPath != *data.crashPath)) {
    if (std::optional<Bytes> bytes = takeFile(*data.backPath))
      r->attachmentList->push_back(textAttachment(kCrashOriginalLog, *bytes));
  }
  return r;
}

std::string CrashHandler::createMemoData() {
  AnaModel* m = AnaModel::getDefualtAnaModel();
  std::string memo;
  memo += fmt("%s_%f", m->osVer().c_str(), double(m->osVerFloat()));
  memo += fmt("_%s_%s_%s", m->channel_id().c_str(), "", m->gatewayIP().c_str());
  memo += fmt("_%s_%s_%s", m->imsi().c_str(), m->openudid().c_str(), m->macadd().c_str());
  memo += fmt("_%s_%s_%s_%s", "", "", "Apple", m->hardwareModel().c_str());
  memo += fmt("_%s_%s_%s_%s_%lli_%lli_%s_%s_%s", "", "", "", "", (long long)m->ramSize(),
              (long long)m->romSize(), m->cpuType().c_str(), "", m->resolution().c_str());
  memo += fmt("_%s_%s_%s_%s_%s", m->apn().c_str(), "", "", m->country().c_str(), m->language().c_str());
  return memo;
}

bool CrashHandler::persistCrashToDB(const std::shared_ptr<NSExpUpload>& record) {
  if (!record) return false;
  checkDBSizeAndClean();
  if (isMerge()) {
    if (std::shared_ptr<NSExpUpload> stored = getCrashWithMD5(record->md5())) {
      if (stored->attachmentList) {
        if (auto times = stored->attachmentNamed(kCrashTimesLog)) {
          std::string old = fnd::stringOf(times->data.value_or(Bytes()));
          times->data = fnd::bytesOf(fmt("%s;%lli", old.c_str(), (long long)record->time()));
        } else {
          stored->attachmentList->push_back(textAttachment(
              kCrashTimesLog,
              fnd::bytesOf(fmt("%lli;%lli", (long long)stored->time(), (long long)record->time()))));
        }
      }
      // A record never uploaded counts its repeats below 0, so that a
      // repeat never reads as the count 1 of an uploaded record.
      stored->setCount(stored->count() <= 0 ? stored->count() - 1 : stored->count() + 1);
      stored->cashTime = record->cashTime;
      stored->setTime(record->time());
      vnyLog("INFO: merge save one crash");
      return updateCrash(stored);
    }
  }
  vnyLog("INFO: save one crash");
  fnd::NSError e;
  if (!store()->saveObject(*record, &e)) {
    vnyLog("ERROR: CRASH_LOG: got an error when save crash %s", e.description().c_str());
    return false;
  }
  return true;
}

bool CrashHandler::updateCrash(const PersistObjectPtr& record) {
  auto r = std::dynamic_pointer_cast<NSExpUpload>(record);
  if (!r) {
    vnyLog("ERROR: error in doUploadPostProcess, arr obj is not NSExpUpload");
    return false;
  }
  fnd::NSError e;
  if (!store()->updateObject(*r, &e)) {
    vnyLog("ERROR: updateCrash update obj faile for %s", e.description().c_str());
    return false;
  }
  return true;
}

void CrashHandler::checkDBSizeAndClean() {
  fnd::NSError e;
  int count = store()->getObjectCountOfType(kPersistExpUpload, &e);
  if (crashStoreFailed(e)) vnyLog("ERROR: got err when query cur exp count %s", e.description().c_str());
  if (count < kMaxStoredCrashes) return;
  fnd::NSError ge;
  PersistObjects over =
      store()->getObjectsWithCountOfType(kPersistExpUpload, count - (kMaxStoredCrashes - 1), &ge);
  if (crashStoreFailed(ge)) vnyLog("ERROR: error when get crashe count %s", ge.description().c_str());
  if (over.empty()) return;
  fnd::NSError de;
  if (!store()->deleteObjects(over, &de))
    vnyLog("ERROR: error when delete overcount crashes %s", de.description().c_str());
}

ExpUploads CrashHandler::query(const fnd::Dictionary& condition, const char* errorLine) {
  fnd::NSError e;
  std::optional<PersistObjects> rows = store()->getObjectsByCondition(condition, &e);
  if (crashStoreFailed(e)) vnyLog(errorLine, e.description().c_str());
  ExpUploads out;
  if (rows)
    for (const auto& r : *rows)
      if (auto x = std::dynamic_pointer_cast<NSExpUpload>(r)) out.push_back(x);
  return out;
}

ExpUploads CrashHandler::getCrashWithZeroCount(int limit) {
  // Never uploaded: 0, or below 0 with repeats.
  return query(
      {{"type", typeCrash()}, {"count", upTo(0)}, {"limit", fnd::Value(limit)}, {"order by", newestFirst()}},
      kQueryErrorLine);
}

ExpUploads CrashHandler::getCrashBeforeTodayWithMoreThanOneCount(int limit) {
  return query({{"type", typeCrash()},
                {"time", upTo(getTimeOfTodayStart())},
                {"count", from(2)},
                {"limit", fnd::Value(limit)},
                {"order by", newestFirst()}},
               kQueryErrorLine);
}

ExpUploads CrashHandler::getAllCrashes(int limit) {
  return query({{"type", typeCrash()}, {"limit", fnd::Value(limit)}, {"order by", newestFirst()}},
               kQueryErrorLine);
}

ExpUploads CrashHandler::getCrashBeforeTodayWithOneCount() {
  return query({{"type", typeCrash()}, {"time", upTo(getTimeOfTodayStart())}, {"count", fnd::Value(1)}},
               "ERROR: got error when getCrashBeforeTodayWithOneCount: getObjectsByCondition failed for %s");
}

std::shared_ptr<NSExpUpload> CrashHandler::getCrashWithMD5(int64_t md5) {
  if (md5 == 0) {
    vnyLog("ERROR: md5 must not 0");
    return nullptr;
  }
  fnd::NSError e;
  std::optional<PersistObjects> rows =
      store()->getObjectsByCondition({{"type", typeCrash()}, {"md5", fnd::Value(md5)}}, &e);
  if (!rows || crashStoreFailed(e) || rows->empty()) {
    if (!crashStoreFailed(e)) vnyLog("WARN: getCrashWithMD5 got 0 speed source record");
    return nullptr;
  }
  if (rows->size() == 1) return std::dynamic_pointer_cast<NSExpUpload>(rows->front());
  vnyLog("ERROR: getCrashWithMD5 got more than one crash record, now clean all");
  fnd::NSError de;
  if (!store()->deleteObjects(*rows, &de))
    vnyLog("ERROR: getCrashWithMD5 delete crash record failed %s", de.description().c_str());
  return nullptr;
}

std::shared_ptr<NSExpUpload> CrashHandler::getCrashByTime(int64_t time) {
  if (time == 0) {
    vnyLog("ERROR: time must not 0");
    return nullptr;
  }
  fnd::NSError e;
  std::optional<PersistObjects> rows =
      store()->getObjectsByCondition({{"type", typeCrash()}, {"time", fnd::Value(time)}}, &e);
  if (!rows || crashStoreFailed(e) || rows->empty()) {
    if (!crashStoreFailed(e)) vnyLog("WARN: getCrashByTime got 0 speed source record");
    return nullptr;
  }
  if (rows->size() == 1) return std::dynamic_pointer_cast<NSExpUpload>(rows->front());
  vnyLog("ERROR: getCrashByTime got more than one crash record, now clean all and return first");
  fnd::NSError de;
  if (!store()->deleteObjects(*rows, &de))
    vnyLog("ERROR: getCrashByTime delete crash record failed %s", de.description().c_str());
  return std::dynamic_pointer_cast<NSExpUpload>(rows->front());
}

ExpUploads CrashHandler::getCrashedNeedUpload(int limit) {
  ExpUploads out;
  if (isMerge()) {
    ExpUploads a = getCrashWithZeroCount(limit);
    if (int(a.size()) >= limit) return ExpUploads(a.begin(), a.begin() + limit);
    out = a;
    ExpUploads b = getCrashBeforeTodayWithMoreThanOneCount(limit);
    if (b.empty()) return out;
    size_t room = size_t(limit) - a.size();
    out.insert(out.end(), b.begin(), b.begin() + long(std::min(room, b.size())));
    return out;
  }
  ExpUploads all = getAllCrashes(limit);
  if (int(all.size()) > limit) all.resize(size_t(limit));
  return all;
}

bool CrashHandler::expExist() {
  fnd::NSError e;
  if (isMerge()) {
    cleanInvalidExp();
    int fresh = store()->getObjectcountsByCondition({{"type", typeCrash()}, {"count", upTo(0)}}, &e);
    if (!crashStoreFailed(e) && fresh > 0) return true;
    int repeated = 0;
    if (!crashStoreFailed(e))
      // Counted among the crash records only: a condition without the type
      // would count any record kind with a count of 2 or more.
      repeated = store()->getObjectcountsByCondition(
          {{"type", typeCrash()}, {"time", upTo(getTimeOfTodayStart())}, {"count", from(2)}}, &e);
    if (crashStoreFailed(e)) {
      vnyLog("ERROR: got error when getObjectcountsByCondition: getObjectcountsByCondition failed for %s",
             e.description().c_str());
      return false;
    }
    return std::max(fresh, 0) + std::max(repeated, 0) > 0;
  }
  int all = store()->getObjectcountsByCondition({{"type", typeCrash()}}, &e);
  if (crashStoreFailed(e)) {
    vnyLog("ERROR: got error when getObjectcountsByCondition: getObjectcountsByCondition failed for %s",
           e.description().c_str());
    return false;
  }
  return all > 0;
}

bool CrashHandler::doUploadPostProcess(const ExpUploads& records) {
  if (!isMerge()) return cleanCrashReports(records);
  bool ok = true;
  int64_t today = getTimeOfTodayStart();
  for (const auto& r : records) {
    if (!r) continue;
    if (r->time() < today) {
      ok = cleanCrashReport(r->id()) && ok;
      vnyLog("INFO: cleaned exp with id %d and count %d", r->id(), r->count());
    } else if (r->count() <= 0) {
      r->setCount(1);
      ok = updateCrash(r) && ok;
      vnyLog("INFO: update exp with id %d and count to %d", r->id(), r->count());
    }
  }
  return ok;
}

bool CrashHandler::doUploadFailProcess(const ExpUploads& records) {
  if (!isMerge()) return reSaveCrashReports(records);
  bool ok = true;
  int64_t today = getTimeOfTodayStart();
  for (const auto& r : records)
    if (r && r->time() < today) ok = reSaveCrashReport(r) && ok;
  return ok;
}

bool CrashHandler::cleanCrashReport(int32_t id) {
  fnd::NSError e;
  store()->deleteObjectById(id, &e);
  return !crashStoreFailed(e);
}

bool CrashHandler::cleanAllCrashReport() {
  fnd::NSError e;
  store()->deleteObjectsByType(kPersistExpUpload, &e);
  return !crashStoreFailed(e);
}

bool CrashHandler::cleanCrashReports(const ExpUploads& records) {
  if (records.empty()) return true;
  fnd::NSError e;
  if (!store()->deleteObjects(asRecords(records), &e)) {
    vnyLog("ERROR: UPLOAD_ERR:reomve uploaded crash reports meet error %s ", e.description().c_str());
    return false;
  }
  for (const auto& r : records)
    if (r) vnyLog("INFO: cleaned exps with id %d and count %d", r->id(), r->count());
  return true;
}

bool CrashHandler::reSaveCrashReport(const std::shared_ptr<NSExpUpload>& record) {
  if (!record) return true;
  fnd::NSError e;
  if (!store()->saveObject(*record, &e)) {
    vnyLog("ERROR: resave uploaded crash reports= meet error %s ", e.description().c_str());
    return false;
  }
  return true;
}

bool CrashHandler::reSaveCrashReports(const ExpUploads& records) {
  if (records.empty()) return true;
  fnd::NSError e;
  if (!store()->saveObjects(asRecords(records), &e)) {
    vnyLog("ERROR: resave uploaded crash reports meet error %s ", e.description().c_str());
    return false;
  }
  return true;
}

bool CrashHandler::cleanInvalidExp() {
  if (!isMerge()) return true;
  ExpUploads old = getCrashBeforeTodayWithOneCount();
  if (old.empty()) return true;
  fnd::NSError e;
  if (!store()->deleteObjects(asRecords(old), &e)) {
    vnyLog("ERROR: cleanInvalidExp err: reomve uploaded crash reports meet error %s ",
           e.description().c_str());
    return false;
  }
  return true;
}

int64_t CrashHandler::getTimeOfTodayStart() {
  time_t now = time_t(fnd::Clock::nowMs() / 1000);
  struct tm local;
  localtime_r(&now, &local);
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  local.tm_isdst = -1;
  return int64_t(mktime(&local)) * 1000;
}

void CrashHandler::persistLastCrashNeedReport(bool need) {
  AnaModel::getDefualtAnaModel()->persistKey(kLastCrashReportedKey, fnd::Value(need));
}

bool CrashHandler::hasLastCrashNeedReport() {
  AnaModel* model = AnaModel::getDefualtAnaModel();
  if (model->isVersionChanged()) return false;
  fnd::Value v = model->getKey(kLastCrashReportedKey);
  return v.isNumber() && v.boolValue();
}

void CrashHandler::persistLastCrashTime(int64_t time) {
  if (time > 0) AnaModel::getDefualtAnaModel()->persistKey(kLastCrashTimeKey, fnd::Value((long long)time));
}

int64_t CrashHandler::getLastCrashTime() {
  AnaModel* model = AnaModel::getDefualtAnaModel();
  if (model->isVersionChanged()) {
    model->unSetKey(kLastCrashTimeKey);
    return 0;
  }
  fnd::Value v = model->getKey(kLastCrashTimeKey);
  return v.isNumber() ? int64_t(v.longLongValue()) : 0;
}

}  // namespace vny
