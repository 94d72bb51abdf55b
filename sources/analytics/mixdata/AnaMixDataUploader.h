// Uploads the records modules keep in the record store as mixed packages
// (command 207): up to a record count and a byte size per package, after a
// stored batch or at start-up as the common strategy's upload mode says.
// Without network (work mode 1) it hands packed data to the host instead.
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/NSError.h"
#include "sources/analytics/network/AnalyticsNetwokHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"

namespace vny {

class AnalyticsModule;
class NSRequestPackage;
class NSMixPackage;

const int kCmdMixUpload = 207;

// Told when the store filled, when the host uploads itself.
class AnaUplaodNotifier {
 public:
  virtual ~AnaUplaodNotifier() = default;
  virtual void reachMaxsize() = 0;
};

// How a host drives an upload itself (work mode 1).
class AnaUploader {
 public:
  virtual ~AnaUploader() = default;
  virtual std::optional<fnd::Bytes> getUploadData(bool clean, fnd::NSError* error) = 0;
  virtual bool uploadFinishWithResult(bool ok, fnd::NSError* error) = 0;
};

class AnaMixDataUploader : public AnalyticsNetwokHandler, public AnaPersistListener, public AnaUploader {
 public:
  static const int kDefaultMaxPkgSize = 50;
  static const long kMaxPackageBytes = 30720;

  static std::shared_ptr<AnaMixDataUploader> sharedInstance();
  // Tests: the shared uploader as a new run makes it.
  static void resetForTesting();

  void setMaxPkgSize(int size);
  int maxPkgSize() const { return m_maxPkgSize; }
  void setMaxSizeDataListener(AnaUplaodNotifier* listener);
  bool registMixUploadModule(int key, const std::shared_ptr<AnalyticsModule>& module);
  void removeRegistUploadModule(int key);
  std::vector<int> getAllSupportedPersistTypes() const;

  void onPersist() override;
  bool checkOnstartUploadWithStrategy();
  bool checkMaxSizeWithStrategy();
  bool checkHaveDataForUpload();
  bool checkMixSizeForUpload();
  bool doUpload();
  std::shared_ptr<NSRequestPackage> getUploadPkg(long maxBytes, bool cleanData);
  static PersistObjects doSizeProtect(const PersistObjects& records, int maxPkgSize, long maxByte);

  std::optional<fnd::Bytes> getUploadData(bool clean, fnd::NSError* error) override;
  bool uploadFinishWithResult(bool ok, fnd::NSError* error) override;
  bool deleteUploadData(const std::shared_ptr<NSRequestPackage>& package);
  bool reSaveUploadData(const std::shared_ptr<NSRequestPackage>& package);
  bool processStrategy(const std::shared_ptr<NSResponsePackage>& reply);
  bool processMixStrategy(const std::shared_ptr<NSMixPackage>& mix);

  std::optional<std::string> uploadUrl() const;
  void setUploadUrl(std::optional<std::string> url);
  bool isUploading() const { return m_isUploading; }
  void setIsUploading(bool on) { m_isUploading = on; }
  bool cleanBeforeUpload() const { return m_cleanBeforeUpload; }
  void setCleanBeforeUpload(bool on) { m_cleanBeforeUpload = on; }
  int lastRecordCount() const { return m_lastRecordCount; }
  int failureCount() const { return m_failureCount; }

 protected:
  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;

 private:
  void noteFailure();
  std::shared_ptr<NSRequestPackage> sentPackage() const;

  mutable std::recursive_mutex m_lock;
  std::atomic<bool> m_isUploading{false};
  std::optional<std::string> m_uploadUrl;
  std::atomic<int> m_maxPkgSize{kDefaultMaxPkgSize};
  std::atomic<bool> m_cleanBeforeUpload{false};
  std::map<int, std::shared_ptr<AnalyticsModule>> m_modules;
  AnaUplaodNotifier* m_sizeListener = nullptr;
  std::shared_ptr<NSRequestPackage> m_pending;
  fnd::Bytes m_pendingBytes;
  std::atomic<int> m_lastRecordCount{0};
  std::atomic<bool> m_lastFailed{false};
  std::atomic<int> m_failureCount{0};
};

}  // namespace vny
