#include "client/Scene/Logo/upgrade/ResUpgradeScene.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/Logo/upgrade/ResPackageInstaller.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/MathUtil.h"
#include "client/Scene/Util/RandomTips.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

const char* const kUpdatingText = "正在更新资源...";
const char* const kUnzippingText = "正在解压资源， 请稍候...";
const char* const kVerifyFailedText = "主公，下载包校验失败， 是否重试？";
const char* const kNetworkFailedText = "主公，网络好像出问题了，是否重试？";
const char* const kUnzipFailedText = "主公，资源文件解压缩失败，是否重试？";
const char* const kCancelAskText = "主公，是否取消下载？";

namespace {

const char* const kUpdateLogTag = "Update";
const char* const kZipSuffix = ".zip";
const char* const kVersionPrefix = "IOS";
const char* const kVersionSeparator = "-";
const int kTextLayer = 0;
const int kTextItem = 4;
const int kBarItem = 5;
const int kBarChipLayer = 1;
const int kBarChip = 1;
const int kCancelSprite = 0;
const int kConfirmButton = 0;
const int kVersionModulo = 1000000;
const float kSmallTotalMb = 0.1f;
// Two decimals: the cut counts the point itself.
const int kMegabyteCut = 3;
const int kStopWaitMs = 2000;
const int kNoTask = -1;  // the manager took no task: offered as a network failure

// What stopped a download, for the log.
const char* downloadErrorText(int kind) {
  switch (kind) {
    case eDownloadErrorResolve: return "the host name was not resolved";
    case eDownloadErrorConnect: return "no connection was made";
    case eDownloadErrorSend: return "the request was not sent";
    case eDownloadErrorRecv: return "the download stalled";
    case eDownloadErrorLost: return "the connection was lost";
    case eDownloadErrorContentLength: return "the reply gave no usable length";
    case eDownloadErrorWrite: return "the package was not written";
    case eDownloadErrorChecksum: return "its CRC-32 differs from the configuration's";
    case eDownloadErrorRedirect: return "a redirect led nowhere";
    case eDownloadErrorStatus: return "the reply was not the package";
    default: return "it failed";
  }
}

float megabytes(int64_t bytes) { return float(bytes / 1024) * (1.0f / 1024.0f); }

std::string megabyteText(int64_t bytes) { return MathUtil::do_fraction(megabytes(bytes), kMegabyteCut); }

}  // namespace

// The loader the worker thread runs: it holds the scene only while the
// scene lives, so a scene gone during the unpacking is never called back.
class ResUpgradeScene::InstallJob : public AsyncLoader {
 public:
  explicit InstallJob(ResUpgradeScene* scene) : m_scene(scene) {}
  void asyncLoading(void* data) override {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_scene) m_scene->asyncLoading(data);
  }
  void asyncLoadedNotify(void* data) override {
    ResUpgradeScene* scene;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      scene = m_scene;
    }
    if (scene) {
      scene->m_job = nullptr;
      scene->asyncLoadedNotify(data);
    }
    delete this;
  }
  // Waits for a worker step under way.
  void detach() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_scene = nullptr;
  }

 private:
  std::mutex m_lock;
  ResUpgradeScene* m_scene;
};

// The listener the download manager holds. Each call is forwarded under
// the lock, and the scene detaches under it, so a call either ends before
// the scene goes or finds no scene.
class ResUpgradeScene::DownloadRelay : public CHttpDownloadListener {
 public:
  explicit DownloadRelay(ResUpgradeScene* scene) : m_scene(scene) {}
  // Waits for a call under way.
  void detach() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_scene = nullptr;
  }
  void onStarted(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) override {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_scene) m_scene->onStarted(transfer, task);
  }
  void onRecving(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) override {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_scene) m_scene->onRecving(transfer, task);
  }
  void onFinished(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) override {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_scene) m_scene->onFinished(transfer, task);
  }
  void onError(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task, eDownloadError error) override {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_scene) m_scene->onError(transfer, task, error);
  }

 private:
  std::mutex m_lock;
  ResUpgradeScene* m_scene;
};

namespace {

// Relays whose task the manager still held when their scene went: the
// manager may call them yet, so they stay (detached) for the process.
void keepForTheManager(std::shared_ptr<CHttpDownloadListener> relay) {
  static std::mutex lock;
  static auto* kept = new std::vector<std::shared_ptr<CHttpDownloadListener>>();
  std::lock_guard<std::mutex> guard(lock);
  kept->push_back(std::move(relay));
}

}  // namespace

ResUpgradeScene::ResUpgradeScene(int stamp, UpgradeInfo_t* inc, UpgradeInfo_t* full, int maxVersion)
    : m_maxVersion(maxVersion), m_stamp(stamp), m_relay(std::make_shared<DownloadRelay>(this)) {
  if (inc) m_incInfo = *inc;
  if (full) m_fullInfo = *full;
  m_recordBefore = ResUpgradeHelper::readResVersionInfo();
  setProject(m_kit.loadPackage(kLoginResPackage));
  if (getProject()) {
    loadMapScene(kResUpgradeMapScene);
  } else {
    log(kUpdateLogTag, "%s cannot be loaded: the update shows no bar", kLoginResPackage);
  }
  init();
}

ResUpgradeScene::~ResUpgradeScene() {
  if (m_job) m_job->detach();
  m_relay->detach();
  CHttpDownloadTask* task = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_taskLock);
    task = m_downloadTask;
    m_downloadTask = nullptr;
  }
  if (task) {
    // The relay is freed only once the manager has let the task go.
    CHttpDownloadManager* manager = CHttpDownloadManager::getInstance();
    manager->stopTask(task);
    for (int waited = 0; manager->taskCount() > 0 && waited < kStopWaitMs; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (manager->taskCount() > 0) keepForTheManager(m_relay);
  }
  // A dialog still up (a retry or cancel question) goes with the scene.
  std::vector<Component*> pops;
  for (int i = 0; i < getPopComponentsCount(); ++i) pops.push_back(getPopComponent(i));
  for (Component* p : pops) {
    if (StudioDialog* d = dynamic_cast<StudioDialog*>(p)) {
      removePopComponent(d);
      d->remvoveAllActions();
      delete d;
    }
  }
  removeAndDelete(this, m_progressBar);
  removeAndDelete(this, m_progressText);
  removeAndDelete(this, m_versionLabel);
}

void ResUpgradeScene::init() {
  CABase* bar = getBaseInLayout(kTextLayer, kBarItem);
  CABase* text = getBaseInLayout(kTextLayer, kTextItem);
  m_progressBar = new Progress(dynamic_cast<CSprite*>(getBaseInChipSet(kBarChipLayer, kBarChip)));
  orect b = boundsOf(bar);
  m_progressBar->initBound(b.iax, b.iay, b.getw(), b.geth());
  append(m_progressBar);
  m_progressText = new StringItem(false);
  m_progressText->setFontHeight(text ? text->getHeight() : kVersionLabelFont);
  m_progressText->setFrontColor(kUpdateTextColour);
  append(m_progressText);
  if (CSprite* cancel = dynamic_cast<CSprite*>(getBaseInLayout(m_touchLayer, kCancelSprite)))
    cancel->registerItemActionCallback(this,
                                       static_cast<SEL_ComponentAction>(&ResUpgradeScene::cancelItemAction));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&ResUpgradeScene::cancelItemAction),
                          kBackKey);
  showVersionInfo();
}

void ResUpgradeScene::setResUpgradeFinNotify(ZelNode* target, FinishCallback callback) {
  m_finishTarget = target;
  m_finishCallback = callback;
}

std::shared_ptr<CHttpDownloadListener> ResUpgradeScene::downloadListener() const { return m_relay; }

CHttpDownloadTask* ResUpgradeScene::getDownloadTask() {
  std::lock_guard<std::mutex> guard(m_taskLock);
  return m_downloadTask;
}

void ResUpgradeScene::startDownload(bool restart) {
  m_currentInfo = m_incInfo;
  if (m_incInfo.url.empty() || m_incInfo.crc.empty() || m_incInfo.size == 0) m_currentInfo = m_fullInfo;
  ResVersionInfo record = ResUpgradeHelper::readResVersionInfo();
  // An interrupted full install goes on with the full package.
  if (record.pendingCrc == m_fullInfo.crc) m_currentInfo = m_fullInfo;
  record.pendingCrc = m_currentInfo.crc;
  if (!ResUpgradeHelper::saveResVersionInfo(record)) log(kUpdateLogTag, "the version record was not written");
  const std::string root = zelGetFlashResRoot();
  m_downloadDir = ResPackageInstaller::downloadFolder(root);
  m_zipPath = m_downloadDir + "/" + m_currentInfo.crc + kZipSuffix;
  m_unzipRoot = root + "/";
  zelCreateDirectory(m_downloadDir.c_str());
  bool full = m_currentInfo == m_fullInfo;
  if (m_currentInfo.size > 0 && fileSize(m_zipPath) == m_currentInfo.size) {
    log(kUpdateLogTag, "the %s package %s is on disk already", full ? "full" : "incremental",
        m_zipPath.c_str());
    asynStart(nullptr);
    return;
  }
  log(kUpdateLogTag, "downloading the %s package %s (%d bytes)%s", full ? "full" : "incremental",
      m_currentInfo.url.c_str(), int(m_currentInfo.size), restart ? " from the start" : "");
  unsigned fragments = 1 + unsigned(m_currentInfo.size > 0 ? m_currentInfo.size / kUpdateFragmentBytes : 0);
  std::lock_guard<std::mutex> guard(m_taskLock);
  m_downloadTask = CHttpDownloadManager::getInstance()->startDownload(
      m_currentInfo.url.c_str(), m_zipPath.c_str(), m_relay.get(), kUpdateDownloadBuffer, kUpdateTransfers,
      fragments, unsigned(m_currentInfo.size > 0 ? m_currentInfo.size : 0), eChecksumCRC32, m_currentInfo.crc,
      restart);
  if (!m_downloadTask) {
    log(kUpdateLogTag, "the download manager took no task for %s", m_zipPath.c_str());
    m_errorKind = kNoTask;
    m_errorPending = true;
  }
}

int ResUpgradeScene::fileSize(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fclose(f);
  return int(size);
}

void ResUpgradeScene::handle(float dt) {
  StudioWindow::handle(dt);
  if (m_progressDirty.exchange(false)) setProgressInfo();
  if (m_unzipDirty.exchange(false)) setUnzipInfo();
  if (m_errorPending.exchange(false)) {
    int kind = m_errorKind.exchange(-1);
    // The manager's own failures are told here, once each; a task never
    // taken was told where it was refused.
    if (kind != kNoTask)
      log(kUpdateLogTag, "the download of %s stopped: %s", m_currentInfo.url.c_str(),
          downloadErrorText(kind));
    if (kind == eDownloadErrorChecksum) {
      discardPackage();
      showRetryDialog(kVerifyFailedText,
                      static_cast<SEL_DialogCallback>(&ResUpgradeScene::verifyDialogItemAction));
    } else {
      showRetryDialog(kNetworkFailedText,
                      static_cast<SEL_DialogCallback>(&ResUpgradeScene::retryDialogItemAction));
    }
  }
}

void ResUpgradeScene::showRetryDialog(const char* text, SEL_DialogCallback callback) {
  DialogUtil::showYesAndNoDialog(screenkit::gbk(text).c_str(), this, callback, true, false);
}

void ResUpgradeScene::setDownloadUIInfo(CHttpDownloadTask* task) {
  if (!task) return;
  m_totalBytes = int64_t(task->getFileSizeTotal());
  m_downloadedBytes = int64_t(task->getFileSizeDownloaded());
  m_progressRatio = task->getDownloadProgress();
}

int ResUpgradeScene::progressWidth() { return boundsOf(getBaseInLayout(kTextLayer, kBarItem)).getw(); }

std::string ResUpgradeScene::progressText(int64_t downloaded, int64_t total) {
  std::string t = std::string(kUpdatingText) + megabyteText(downloaded) + "M/";
  t += megabytes(total) <= kSmallTotalMb ? std::string("0.1M") : megabyteText(total) + "M";
  return t;
}

std::string ResUpgradeScene::versionText(int32_t version) {
  return std::string(kVersionPrefix) + std::to_string(kGameVersion) + kVersionSeparator +
         std::to_string(version % kVersionModulo);
}

void ResUpgradeScene::placeCentred(const std::string& utf8Text) {
  orect r = boundsOf(getBaseInLayout(kTextLayer, kTextItem));
  m_progressText->setSize(0, 0);
  m_progressText->setString(screenkit::gbk(utf8Text.c_str()).c_str());
  m_progressText->setPosition(r.iax + (r.getw() - m_progressText->getWidth()) / 2, r.iay);
}

void ResUpgradeScene::setProgressInfo() {
  if (m_totalBytes.load() == 0) return;
  m_progressBar->setProgress(int(m_progressRatio.load() * float(progressWidth())));
  m_progressBar->addToFreshRect(m_progressBar->getX(), m_progressBar->getY(), m_progressBar->getWidth(),
                                m_progressBar->getHeight());
  placeCentred(progressText(m_downloadedBytes.load(), m_totalBytes.load()));
}

void ResUpgradeScene::setUnzipInfo() {
  m_progressBar->setProgress(int(m_progressRatio.load() * float(progressWidth())));
  m_progressBar->addToFreshRect(m_progressBar->getX(), m_progressBar->getY(), m_progressBar->getWidth(),
                                m_progressBar->getHeight());
  placeCentred(kUnzippingText);
}

void ResUpgradeScene::showRefusedPackage() {
  // The refused package is deleted: nothing of it is downloaded any more.
  m_progressDirty = false;
  m_downloadedBytes = 0;
  m_progressRatio = 0.0f;
  m_progressBar->setProgress(0);
  m_progressBar->addToFreshRect(m_progressBar->getX(), m_progressBar->getY(), m_progressBar->getWidth(),
                                m_progressBar->getHeight());
  placeCentred(progressText(0, m_totalBytes.load() > 0 ? m_totalBytes.load() : m_currentInfo.size));
}

void ResUpgradeScene::showVersionInfo() {
  m_versionLabel = new StringItem(false);
  m_versionLabel->setFontHeight(kVersionLabelFont);
  m_versionLabel->setFrontColor(kVersionLabelColour);
  m_versionLabel->setString(versionText(ResUpgradeHelper::readResVersionInfo().version).c_str());
  m_versionLabel->setPosition(getWidth() - m_versionLabel->getWidth(), 0);
  append(m_versionLabel);
}

// ---- download callbacks (the download manager's thread)

void ResUpgradeScene::onStarted(CHttpDownloadTransfer*, CHttpDownloadTask* task) {
  m_progressDirty = true;
  setDownloadUIInfo(task);
}

void ResUpgradeScene::onRecving(CHttpDownloadTransfer*, CHttpDownloadTask* task) {
  m_progressDirty = true;
  setDownloadUIInfo(task);
}

void ResUpgradeScene::onFinished(CHttpDownloadTransfer* transfer, CHttpDownloadTask* task) {
  m_progressDirty = true;
  setDownloadUIInfo(task);
  if (transfer) return;  // a fragment; the task's own call ends it
  {
    std::lock_guard<std::mutex> guard(m_taskLock);
    if (m_downloadTask == task) m_downloadTask = nullptr;  // the manager frees it now
  }
  asynStart(nullptr);
}

void ResUpgradeScene::onError(CHttpDownloadTransfer*, CHttpDownloadTask* task, eDownloadError error) {
  {
    std::lock_guard<std::mutex> guard(m_taskLock);
    if (m_downloadTask == task) m_downloadTask = nullptr;
  }
  m_progressDirty = false;
  m_errorKind = int(error);
  m_errorPending = true;
}

// ---- installing

void ResUpgradeScene::asynStart(void* data) {
  m_installing = true;
  m_job = new InstallJob(this);
  m_job->asynStart(data);
}

void ResUpgradeScene::asyncLoading(void*) {
  const bool full = m_currentInfo == m_fullInfo;
  std::string why;
  // The unpacking is shown only once the package has passed its check: a
  // refused one never gets that far.
  ResPackageInstaller::Result r = ResPackageInstaller::install(
      zelGetFlashResRoot(), m_zipPath, m_currentInfo.sha256, full, why, [this] { m_unzipDirty = true; });
  m_installResult = int(r);
  if (r == ResPackageInstaller::kInstalled) {
    zelDeleteDirectory(m_downloadDir.c_str());
    return;
  }
  log(kUpdateLogTag, "the package %s is not installed: %s", m_zipPath.c_str(), why.c_str());
  // Not the signed package, or one that does not unpack: either way it must
  // not be taken for complete again. A failed swap keeps the package, which
  // was sound.
  if (r == ResPackageInstaller::kHashMismatch || r == ResPackageInstaller::kUnpackFailed) discardPackage();
}

void ResUpgradeScene::discardPackage() {
  for (const std::string& p : {m_zipPath, m_zipPath + ".td", m_zipPath + ".fg"}) {
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0 && !zelDeleteFile(p.c_str()))
      log(kUpdateLogTag, "the refused package file %s was not deleted", p.c_str());
  }
}

void ResUpgradeScene::asyncLoadedNotify(void*) {
  m_installing = false;
  int r = m_installResult.load();
  if (r == ResPackageInstaller::kInstalled) {
    ResVersionInfo record = ResUpgradeHelper::readResVersionInfo();
    record.stamp = uint32_t(m_stamp);
    record.version = m_maxVersion;
    record.pendingCrc.clear();
    if (!ResUpgradeHelper::saveResVersionInfo(record))
      log(kUpdateLogTag, "the version record was not written");
    log(kUpdateLogTag, "resources updated to version %d", int(m_maxVersion));
    if (m_finishTarget && m_finishCallback) (m_finishTarget->*m_finishCallback)();
    SystemManager::deleteGC(this);
    return;
  }
  // A refused package changes nothing: the record goes back as well.
  if (!ResUpgradeHelper::saveResVersionInfo(m_recordBefore))
    log(kUpdateLogTag, "the version record was not written");
  zelReachMilestone("update-refused");
  if (r == ResPackageInstaller::kHashMismatch) {
    showRefusedPackage();
    showRetryDialog(kVerifyFailedText,
                    static_cast<SEL_DialogCallback>(&ResUpgradeScene::verifyDialogItemAction));
  } else {
    showRetryDialog(kUnzipFailedText,
                    static_cast<SEL_DialogCallback>(&ResUpgradeScene::unzipFailDialogItemAction));
  }
}

// ---- dialogs

bool ResUpgradeScene::cancelItemAction(ZelNode*, ZelNode*) {
  {
    std::lock_guard<std::mutex> guard(m_taskLock);
    if (m_downloadTask) m_downloadTask->pauseDownload();
  }
  DialogUtil::showYesAndNoDialog(screenkit::gbk(kCancelAskText).c_str(), this,
                                 static_cast<SEL_DialogCallback>(&ResUpgradeScene::cancelDialogItemAction),
                                 true, false);
  return true;
}

bool ResUpgradeScene::cancelDialogItemAction(ZelNode* button, ZelNode*) {
  if (button && DialogUtil::pressedButtonId(button) == kConfirmButton) {
    DialogUtil::requestExit();
    return true;
  }
  std::lock_guard<std::mutex> guard(m_taskLock);
  if (m_downloadTask) m_downloadTask->resumeDownload();
  return true;
}

bool ResUpgradeScene::verifyDialogItemAction(ZelNode* button, ZelNode*) {
  return retryOrExit(button, [this] {
    m_incInfo.reset();
    startDownload(true);
  });
}

bool ResUpgradeScene::retryDialogItemAction(ZelNode* button, ZelNode*) {
  return retryOrExit(button, [this] { startDownload(false); });
}

bool ResUpgradeScene::unzipFailDialogItemAction(ZelNode* button, ZelNode*) {
  return retryOrExit(button, [this] { startDownload(true); });
}

bool ResUpgradeScene::retryOrExit(ZelNode* button, const std::function<void()>& retry) {
  if (button && DialogUtil::pressedButtonId(button) == kConfirmButton) {
    retry();
  } else {
    DialogUtil::requestExit();
  }
  return true;
}

}  // namespace zelframe
