#include "client/Scene/MainScene/MainScreenPreload.h"

#include "ZEL_Framework/framework/studio/CProject.h"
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

}  // namespace

MainScreenPreload::~MainScreenPreload() {
  ResManager* res = ResManager::sharedInstance();
  for (size_t i = m_held.size(); i-- > 0;) {
    if (m_held[i].scene) CProject::FreeFileRes(m_held[i].scene);
    if (res) res->releaseRes(m_held[i].package);
  }
}

bool MainScreenPreload::done() const { return m_next >= kSceneCount && !m_decoded; }

bool MainScreenPreload::step() {
  if (done()) return false;
  // A scene's images are decoded in one frame and uploaded in the next,
  // so that no frame of the zone screen does both.
  if (m_decoded) {
    CProject::InitTextureRes(m_decoded);  // uploaded
    // The layouts' copies of their chips, made at their first use.
    for (int i = 0; i < m_decoded->GetLayerCount(); ++i)
      if (CMap* map = m_decoded->GetLayoutMap(i)) map->GetLayout();
    m_decoded = nullptr;
    return !done();
  }
  const SceneOf& s = kScenes[m_next++];
  ResManager* res = ResManager::sharedInstance();
  CProject* project = res ? res->loadRes(s.package) : nullptr;
  if (!project) return !done();
  CScene* scene = dynamic_cast<CScene*>(project->GetObject(s.scene, ATYPE_SCENE));
  m_held.push_back({s.package, scene});
  if (scene) {
    CProject::InitFileRes(scene);  // decoded, and counted as used
    m_decoded = scene;
  }
  return !done();
}

}  // namespace zelframe
