// The resource update: downloads the incremental package that leads from
// the installed version to the configured maximum (or the full package),
// resuming an interrupted download, has the download manager check its
// CRC-32, installs it (ResPackageInstaller: signed SHA-256, staging, swap),
// records the new version and tells its owner. Every failure offers a
// retry or the end of the application.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ZEL_Framework/framework/http/CHttpDownloadListener.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "client/Scene/Logo/upgrade/ResUpgradeHelper.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class Progress;
class StringItem;

// The texts of the update (UTF-8 here; shown as GBK).
extern const char* const kUpdatingText;       // "正在更新资源..."
extern const char* const kUnzippingText;      // "正在解压资源， 请稍候..."
extern const char* const kVerifyFailedText;   // "主公，下载包校验失败， 是否重试？"
extern const char* const kNetworkFailedText;  // "主公，网络好像出问题了，是否重试？"
extern const char* const kUnzipFailedText;    // "主公，资源文件解压缩失败，是否重试？"
extern const char* const kCancelAskText;      // "主公，是否取消下载？"

const int kResUpgradeMapScene = 7;
const unsigned kUpdateDownloadBuffer = 1048576;
const unsigned kUpdateTransfers = 2;
const int32_t kUpdateFragmentBytes = 524288;
const int kUpdateTextColour = int(0xFFF39939);
const int kVersionLabelColour = int(0xFF7B7B7B);
const int kVersionLabelFont = 18;

// The download manager calls the scene through a relay (downloadListener())
// that the scene detaches, under the relay's lock, before it goes: a task
// still delivering afterwards reaches nothing.
class ResUpgradeScene : public StudioWindow, public AsyncLoader, public CHttpDownloadListener {
 public:
  typedef void (ZelNode::*FinishCallback)();

  ResUpgradeScene(int stamp, UpgradeInfo_t* inc, UpgradeInfo_t* full, int maxVersion);
  ~ResUpgradeScene() override;

  void init();
  void setResUpgradeFinNotify(ZelNode* target, FinishCallback callback);
  void startDownload(bool restart);
  static int fileSize(const std::string& path);
  void handle(float dt) override;

  void setDownloadUIInfo(CHttpDownloadTask* task);
  void setProgressInfo();
  void setUnzipInfo();
  // A package refused by its check: the bar and the text go back to nothing
  // downloaded, under the retry dialog.
  void showRefusedPackage();
  void showVersionInfo();

  void onStarted(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) override;
  void onRecving(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) override;
  void onFinished(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) override;
  void onError(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task, eDownloadError error) override;

  void asynStart(void* data) override;
  void asyncLoading(void* data) override;
  void asyncLoadedNotify(void* data) override;

  bool cancelItemAction(ZelNode* button, ZelNode* dialog);
  bool cancelDialogItemAction(ZelNode* button, ZelNode* dialog);
  bool verifyDialogItemAction(ZelNode* button, ZelNode* dialog);
  bool retryDialogItemAction(ZelNode* button, ZelNode* dialog);
  bool unzipFailDialogItemAction(ZelNode* button, ZelNode* dialog);

  // The progress line for the byte counts, UTF-8.
  static std::string progressText(int64_t downloaded, int64_t total);
  // "IOS", the game version, "-" and the version modulo 1000000.
  static std::string versionText(int32_t version);

  // Tests.
  const UpgradeInfo_t& getCurrentInfo() const { return m_currentInfo; }
  const UpgradeInfo_t& getIncInfo() const { return m_incInfo; }
  const std::string& getZipPath() const { return m_zipPath; }
  CHttpDownloadTask* getDownloadTask();
  Progress* getProgressBar() const { return m_progressBar; }
  StringItem* getProgressText() const { return m_progressText; }
  StringItem* getVersionLabel() const { return m_versionLabel; }
  bool isInstalling() const { return m_installing.load(); }
  // What the download manager is given as the listener; it outlives the
  // scene while a holder keeps it.
  std::shared_ptr<CHttpDownloadListener> downloadListener() const;

 private:
  // Deletes the package and its download state: a refused package must not
  // be taken up again.
  void discardPackage();
  class InstallJob;
  class DownloadRelay;
  void placeCentred(const std::string& utf8Text);
  void showRetryDialog(const char* text, SEL_DialogCallback callback);
  // The first button retries, any other (or none) ends the application.
  bool retryOrExit(ZelNode* button, const std::function<void()>& retry);
  int progressWidth();

  ScreenKit m_kit;  // first: it goes last
  Progress* m_progressBar = nullptr;
  StringItem* m_progressText = nullptr;
  StringItem* m_versionLabel = nullptr;
  std::mutex m_taskLock;  // the task pointer between the callbacks and the dialogs
  CHttpDownloadTask* m_downloadTask = nullptr;

  std::atomic<bool> m_progressDirty{false};
  std::atomic<bool> m_errorPending{false};
  std::atomic<int> m_errorKind{-1};
  std::atomic<int64_t> m_totalBytes{0};
  std::atomic<int64_t> m_downloadedBytes{0};
  std::atomic<float> m_progressRatio{0.0f};
  std::atomic<bool> m_unzipDirty{false};
  std::atomic<int> m_installResult{0};
  std::atomic<bool> m_installing{false};

  UpgradeInfo_t m_incInfo, m_fullInfo, m_currentInfo;
  ResVersionInfo m_recordBefore;  // as the update found it
  std::string m_downloadDir, m_zipPath, m_unzipRoot;
  int32_t m_maxVersion;
  int32_t m_stamp;
  ZelNode* m_finishTarget = nullptr;
  FinishCallback m_finishCallback = nullptr;
  InstallJob* m_job = nullptr;
  std::shared_ptr<DownloadRelay> m_relay;
};

}  // namespace zelframe
