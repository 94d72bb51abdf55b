// Joins crash capture to crash upload: installs and removes the crash
// handlers together, holds the crash switches, chooses the stored crashes
// that go out next (five on Wi-Fi, one otherwise, within 30,720 bytes),
// and either queues the upload itself (work mode 0) or hands the packed
// request to the host (work mode 1, AnaUploader).
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/crashhandler/capture/CrashReportData.h"
#include "sources/crashhandler/model/NSExpUpload.h"

namespace vny {

class NSRequestPackage;

extern const char* const kAnaCrashUploadHandlerKey;  // "AnaCrashUploadHandlerKey"
const int kCrashUploadCmd = 206;
const long kCrashUploadBudget = 30720;
const int kCrashUploadCountWiFi = 5;
const int kCrashUploadCountMobile = 1;
const double kCrashFollowUpDelay = 120.0;
const size_t kAttachLogLimitWiFi = 204800;
const size_t kAttachLogLimit = 20480;

class CrashUploadResultDelegete {
 public:
  virtual ~CrashUploadResultDelegete() = default;
  // Each answered only when respondsTo says so.
  virtual bool respondsToSuccess() const { return true; }
  virtual bool respondsToFail() const { return true; }
  virtual void onUploadCrashSuccess() {}
  virtual void onUploadCrashFail(const std::string& text) { (void)text; }
};

// The capture's handlers (signal, then terminate), filled by the crash
// library's installation; empty ones are skipped.
struct CrashCaptureHandlers {
  std::function<void()> installSignal;
  std::function<void()> installException;
  std::function<void()> uninstallException;
  std::function<void()> uninstallSignal;
};
void setCrashCaptureHandlers(CrashCaptureHandlers handlers);

class CrashReporter : public AnaUploader {
 public:
  static CrashReporter* sharedInstance();

  void install(const OptText& userId);
  void install(const OptText& userId, bool uploadAtomatic);
  void uninstall();
  bool isInstalled() const { return m_installed; }
  void initCrashProperties();
  void setUserId(const OptText& id);
  void setGUID(const OptText& id);
  void setStrInternalBuildNumber(const OptText& text);
  bool setExcludeShortName(const std::vector<std::string>& names, bool saveAndUpload);
  void setExpMergeUpload(bool on) { m_mergeExp = on; }
  bool isExpMergeUpload() const;
  void setCleanBeforeUpload(bool on) { m_cleanBeforeUpload = on; }
  bool isCleanBeforeUpload() const { return m_cleanBeforeUpload; }
  // The crash report text's switch (process-wide, kept by the capture).
  void setEnableSymbolicateInProcess(bool on);
  bool isEnableSymbolicateInProcess() const;
  void setUploading(bool on) { m_isUploading = on; }
  bool isUploading() const { return m_isUploading; }
  std::shared_ptr<CrashUploadResultDelegete> delegate() const;
  void setDelegate(std::shared_ptr<CrashUploadResultDelegete> delegate);
  bool isLastCloseByCrash();
  // The crashes the last runs left as crash files become stored records
  // (merged as any crash is), once per process; the files are removed.
  // Returns how many were stored.
  int storePendingCrashFiles();

  std::optional<ExpUploads> getCrashToUpload();
  std::shared_ptr<NSRequestPackage> getUploadPkg(long budget, bool cleanData);
  bool uploadCrashes(std::shared_ptr<CrashUploadResultDelegete> delegate);
  bool doUpload();
  std::optional<fnd::Bytes> getUploadData(bool clean, fnd::NSError* error) override;
  bool uploadFinishWithResult(bool ok, fnd::NSError* error) override;

  void setAttachLog(const OptText& text);
  bool checkCrash();
  bool cleanCrashRecord();
  bool cleanCrashRecords(const ExpUploads& records);
  // What the current crash report data holds (CrashReportData::expData()).
  std::optional<CrashException> getCurrentException() const;
  std::optional<std::string> getCrashStack() const;
  std::optional<std::string> getCrashLog() const;
  std::vector<std::string> getCrashStackShortNames() const;
  // The exception's stack when the current data holds one, else the
  // calling thread's; console lines either way.
  void printCrashStack();

  // The follow-up attempt's scheduler (tests replace it; null restores
  // the main queue after 120 s).
  static void setFollowUpScheduler(std::function<void(std::function<void()>)> scheduler);
  // Tests: a new reporter, as a new process would have.
  static void resetForTesting();

 private:
  CrashReporter();

  std::recursive_mutex m_lock;
  std::atomic<bool> m_mergeExp{true};
  std::atomic<bool> m_installed{false};
  std::atomic<bool> m_cpropInited{false};
  std::atomic<bool> m_lastCrashSynced{false};
  std::atomic<bool> m_lastCrashed{false};
  std::atomic<bool> m_isUploading{false};
  std::atomic<bool> m_cleanBeforeUpload{false};
  std::atomic<bool> m_crashFilesStored{false};
  std::shared_ptr<CrashUploadResultDelegete> m_delegate;
  std::shared_ptr<NSRequestPackage> m_pendingPackage;
  std::optional<fnd::Bytes> m_pendingData;
};

// The calling thread's backtrace (at most 100 frames) written to the
// console; its symbol texts joined.
std::string dump_vny_crash_stack();

}  // namespace vny
