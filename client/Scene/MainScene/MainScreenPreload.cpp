#include "client/Scene/MainScene/MainScreenPreload.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

struct SceneOf {
  const char* package;
  int scene;
};

// What the main screen shows when it opens: its frame, the city, the
// function bar and the player's panel, the activity list the login opens
// and the waiting animation of its first requests.
const SceneOf kScenes[] = {
    {kMainScenePackage, RootScene::kRootMapScene},
    {kMainScenePackage, MainCityScene::kCityMapScene},
    {kMainScenePackage, 3},  // the function bar
    {kMainScenePackage, 2},  // the player's panel
    {"Activity.pakx", 0},    // the activity list
    {"Activity.pakx", 2},    // its rows
    {kCommonScenePackage, kWaitingScene},
};
const size_t kSceneCount = sizeof(kScenes) / sizeof(kScenes[0]);

// A frame's share of uploads: strips of rows until this much time went by
// in the step or this many bytes went up; always at least one strip. A
// 1024 x 1024 RGBA picture whole takes a few ms, more than a step's share:
// it goes up in strips over several frames.
constexpr double kPreloadUploadMs = 2.0;
constexpr size_t kPreloadUploadBytes = size_t(4) << 20;
constexpr size_t kPreloadStripBytes = size_t(256) << 10;

size_t preloadUploadBytes(CResFile* f) {
  ProxyTexture* t = f->getProxyTexture();
  return t ? t->bytesToUpload() : 0;
}

}  // namespace

MainScreenPreload::~MainScreenPreload() {
  stopWorker();
  ResManager* res = ResManager::sharedInstance();
  for (size_t i = m_held.size(); i-- > 0;) {
    if (m_held[i].scene && m_held[i].counted) CProject::FreeFileRes(m_held[i].scene);
    if (res) res->releaseRes(m_held[i].package);
  }
}

bool MainScreenPreload::done() const {
  return m_next >= kSceneCount && !m_busy && m_toUpload.empty() && !m_uploading && m_files.empty();
}

bool MainScreenPreload::step() {
  if (done()) return false;
  takeDecoded();
  if (!m_busy && m_next < kSceneCount) openNext();
  uploadSome();
  return !done();
}

void MainScreenPreload::openNext() {
  const SceneOf& s = kScenes[m_next++];
  ResManager* res = ResManager::sharedInstance();
  CProject* project = res ? res->loadRes(s.package) : nullptr;
  if (!project) return;
  CScene* scene = dynamic_cast<CScene*>(project->GetObject(s.scene, ATYPE_SCENE));
  m_held.push_back({s.package, scene, false});
  if (!scene) return;
  // The worker decodes what counting the scene's files as used would
  // decode from their own image files, into the texture cache; the files
  // themselves are counted here once it is done.
  m_paths = CProject::ImagePathsToDecode(scene);
  m_decoding = m_held.size() - 1;
  m_busy = true;
  m_workerDone = false;
  try {
    m_worker = std::thread([this] {
      for (const std::string& path : m_paths) {
        if (m_cancel) break;
        m_decoded.push_back(ProxyTexture::decodeProxyTexture(path.c_str()));
      }
      m_workerDone = true;
    });
  } catch (const std::system_error&) {
    m_workerDone = true;  // no thread: counting the files decodes them here
  }
}

void MainScreenPreload::takeDecoded() {
  if (!m_busy || !m_workerDone) return;
  if (m_worker.joinable()) m_worker.join();
  m_busy = false;
  Held& h = m_held[m_decoding];
  CProject::InitFileRes(h.scene);  // counted as used; the decoded pictures are found in the cache
  h.counted = true;
  for (ProxyTexture* t : m_decoded)
    if (t) t->release();
  m_decoded.clear();
  m_toUpload.push_back(h.scene);
}

void MainScreenPreload::uploadSome() {
  const auto t0 = std::chrono::steady_clock::now();
  size_t bytes = 0;
  for (;;) {
    if (m_files.empty()) {
      if (m_uploading) {
        // The layouts' copies of their chips, made at their first use.
        for (int i = 0; i < m_uploading->GetLayerCount(); ++i)
          if (CMap* map = m_uploading->GetLayoutMap(i)) map->GetLayout();
        m_uploading = nullptr;
      }
      if (m_toUpload.empty()) return;
      m_uploading = m_toUpload.front();
      m_toUpload.pop_front();
      m_uploading->CollectImageFiles(m_files);
      continue;
    }
    CResFile* f = m_files.back();
    const size_t left = preloadUploadBytes(f);
    if (left == 0) {
      f->CreatImage();
      m_files.pop_back();
      continue;
    }
    const size_t share = std::min(kPreloadStripBytes, left);
    const double spent =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (bytes > 0 && (bytes + share > kPreloadUploadBytes || spent > kPreloadUploadMs)) return;
    const bool in = f->CreatImageRows(share);
    const size_t stillLeft = preloadUploadBytes(f);
    bytes += left - std::min(left, stillLeft);
    // The next strip of the same file, unless it is in or made no headway
    // (no texture could be made): then its first use uploads it.
    if (!in && stillLeft < left) continue;
    m_files.pop_back();
  }
}

void MainScreenPreload::stopWorker() {
  m_cancel = true;
  if (m_worker.joinable()) m_worker.join();
  for (ProxyTexture* t : m_decoded)
    if (t) t->release();
  m_decoded.clear();
  m_busy = false;
}

}  // namespace zelframe
