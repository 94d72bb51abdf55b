#include "client/Scene/PVEScene/PVEWebScene.h"

#include "ZEL_Framework/framework/item/widget/WebViewItem.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"

namespace zelframe {
namespace pve {

namespace {
const int kWebLayoutLayer = 0;
const int kWebModeShown = 0, kWebModeOther = -1;
}  // namespace

PVEWebScene::PVEWebScene() {
  if (CProject* p = m_kit.loadPackage(kPackage)) setProject(p);
  loadMapScene(kScene);
  CScene* scene = getScene();
  if (CABase* back = scene ? scene->GetSprite(kBackSprite) : nullptr)
    back->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&PVEWebScene::returnCallback));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&PVEWebScene::returnCallback), kBackKey);
}

PVEWebScene::~PVEWebScene() {
  removeAll();
  delete m_webView;
}

void PVEWebScene::initWebItem(const std::string& url, int x, int y, bool flag) {
  CABase* place = getBaseInLayout(kWebLayoutLayer, kWebElement);
  if (!place || m_webView) return;
  m_webView = new WebViewItem(place->getX() + x, place->getY() + y, place->getWidth(), place->getHeight(),
                              url, flag ? kWebModeShown : kWebModeOther, 0);
  m_webView->setPosition(place->getX(), place->getY());
  m_webView->resetViewPosition(place->getX() + x, place->getY() + y);
  append(m_webView);
}

bool PVEWebScene::returnCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

}  // namespace pve
}  // namespace zelframe
