#include "ZEL_Framework/framework/item/widget/ImageView.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"
#include "ZEL_Framework/framework/http/NetFileManager.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelTime.h"

namespace zelframe {

namespace {
// Guards the links between views and their posted load tasks: tasks are
// posted from the download thread and run or die on the main thread.
std::mutex& taskLock() {
  static std::mutex m;
  return m;
}
}  // namespace

// ---- ImageView --------------------------------------------------------------

ImageView::ImageView(CResFile* file) { InitImage(file); }
ImageView::~ImageView() {}

void ImageView::InitImage(CResFile* file) {
  if (file && file == m_imageFile) return;
  if (!file) {
    m_imageFile = nullptr;
    m_imgX = m_imgY = m_imgW = m_imgH = 0;
    setSize(0, 0);
    return;
  }
  file->CreatImage();
  m_imageFile = file;
  ProxyTexture* t = file->getProxyTexture();
  m_imgX = m_imgY = 0;
  m_imgW = t ? t->getOriginalWidth() : 0;
  m_imgH = t ? t->getOriginalHeight() : 0;
  setSize(m_imgW, m_imgH);
}

void ImageView::InitImage(CResFile* file, int x, int y, int w, int h) {
  m_imageFile = file;
  m_imgX = x, m_imgY = y, m_imgW = w, m_imgH = h;
  setSize(w, h);
}

void ImageView::transformCorners(int t, int x0, int y0, int x1, int y1, int o[8]) {
  static const int kTable[8][4] = {
      // corner codes: 0 (x0, y0), 1 (x1, y0), 2 (x0, y1), 3 (x1, y1)
      {0, 1, 2, 3}, {2, 3, 0, 1}, {1, 0, 3, 2}, {3, 2, 1, 0},
      {3, 1, 2, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}, {0, 2, 1, 3},
  };
  if (t < 0 || t > 7) t = 0;
  for (int i = 0; i < 4; i++) {
    const int c = kTable[t][i];
    o[2 * i] = (c & 1) ? x1 : x0;
    o[2 * i + 1] = (c & 2) ? y1 : y0;
  }
}

void ImageView::paint() {
  Component::paint();
  if (!m_imageFile || m_transform < 0 || m_transform > 7) return;
  const int id = m_imageFile->getTextureId();
  if (id == 0) return;
  ProxyTexture* t = m_imageFile->getProxyTexture();
  if (!t) return;
  int c[8];
  transformCorners(m_transform, m_imgX, m_imgY, m_imgX + m_imgW, m_imgY + m_imgH, c);
  drawBitmap(id, t->getWidth(), t->getHeight(), 0, 0, m_width, m_height, c[0], c[1], c[2], c[3], c[4], c[5],
             c[6], c[7]);
}

// ---- NetImageView -----------------------------------------------------------

NetImageViewLoadTask::NetImageViewLoadTask(NetImageView* v, std::string p) : view(v), path(std::move(p)) {}

NetImageViewLoadTask::~NetImageViewLoadTask() {
  std::lock_guard<std::mutex> g(taskLock());
  if (view) {
    auto& v = view->m_pending;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

void NetImageViewLoadTask::run() {
  NetImageView* v;
  {
    std::lock_guard<std::mutex> g(taskLock());
    v = view;
  }
  if (v) v->loadImage(path);
}

NetImageView::NetImageView(CResFile* placeholder) : ImageView(nullptr), m_placeholder(placeholder) {}

NetImageView::~NetImageView() {
  if (m_downloadTask) NetFileManager::shareInstance()->releaseLoad(m_downloadTask);
  m_downloadTask = nullptr;
  std::lock_guard<std::mutex> g(taskLock());
  for (NetImageViewLoadTask* t : m_pending) t->view = nullptr;
  m_pending.clear();
}

bool NetImageView::isFetchableUrl(std::string const& url) {
  std::string scheme;
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return false;
  for (size_t i = 0; i < colon; i++) scheme += (char)std::tolower((unsigned char)url[i]);
  return scheme == "http" || scheme == "https";
}

int NetImageView::initImage(std::string const& url, bool force) {
  if (url == m_url && !m_url.empty()) return 0;
  // Only web addresses are fetched; other schemes would read local files.
  if (!isFetchableUrl(url)) return -1;
  NetFileManager* cache = NetFileManager::shareInstance();
  std::string path;
  CHttpDownloadTask* task = nullptr;
  const int r = cache->getFilePath(this, m_key, url, path, task, force, m_maxBytes);
  if (r == 0) {
    m_localPath = path;
    loadImage(path);
    _ZEL_FILE_STATE st{};
    if (m_expireSeconds != 0 && zelGetFileStat(path.c_str(), &st) &&
        st.modifyTime + m_expireSeconds < zelGetCurTime() / 1000) {
      std::string again;
      CHttpDownloadTask* refresh = nullptr;
      if (cache->getFilePath(this, m_key, url, again, refresh, true, m_maxBytes) == 1)
        m_downloadTask = refresh;
    }
  } else if (r == 1) {
    m_downloadTask = task;
    m_localPath = cache->getCacheFileName(m_key, url);
    // The placeholder is stretched into the box too, so that the picture
    // arriving later still finds the size the screen gave.
    const int w = m_width, h = m_height;
    InitImage(m_placeholder);
    if (w > 0 && h > 0) setSize(w, h);
  } else {
    return r;
  }
  m_url = url;
  return 0;
}

void NetImageView::loadImage(std::string const& path) {
  std::vector<char> data;
  if (!FileUtil::getContentsOfFile(path.c_str(), data) || data.empty()) return;
  auto* file = new CResFile(nullptr, 0);
  file->SetFileData(data);
  addToRecycleList(file);
  const int w = m_width, h = m_height;
  InitImage(file);
  if (w > 0 && h > 0) setSize(w, h);
}

void NetImageView::onFinished(CHttpDownloadTransfer*, CHttpDownloadTask* task) {
  std::string path = task ? task->getLocalPathSaved() : m_localPath;
  auto* t = new NetImageViewLoadTask(this, path);
  {
    std::lock_guard<std::mutex> g(taskLock());
    m_pending.push_back(t);
    m_downloadTask = nullptr;
  }
  zelAddTaskToMainThread(t);
}

void NetImageView::onError(CHttpDownloadTransfer*, CHttpDownloadTask*, eDownloadError) {
  std::lock_guard<std::mutex> g(taskLock());
  m_downloadTask = nullptr;
}

}  // namespace zelframe
