#include "client/Scene/Activity/WebScene.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/WebViewItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/MainScene/RootScene.h"

namespace zelframe {

WebScene::WebScene(const std::string& url, eWebTitleActionIndex title, eWebReturnType ret, bool transparent,
                   bool fromOutside)
    : m_returnType(ret) {
  if (CProject* p = m_kit.loadPackage(kPackage)) setProject(p);
  loadMapScene(kScene);
  if (CABase* place = getBaseInLayout(kWebLayer, kWebItem)) {
    const int x = place->getX(), y = place->getY();
    m_webView = new WebViewItem(x, y, place->getWidth(), place->getHeight(), url,
                                transparent ? kTransparent : kOpaqueWhite, false);
    if (fromOutside) m_webView->setTrustOpened(false);
    m_webView->setPosition(x, y);
    append(m_webView);
    addToRecycleList(m_webView);
  }
  if ((m_title = dynamic_cast<CSprite*>(getBaseInLayout(kTitleLayer, kTitleItem)))) {
    m_title->SetSubIndex(title);
    m_title->setFocusable(false);
  }
  CScene* scene = getScene();
  if (CABase* back = scene ? scene->GetSprite(kReturnSprite) : nullptr)
    back->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&WebScene::returnCallback));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&WebScene::returnCallback), kBackKey);
}

WebScene::~WebScene() { removeAll(); }

WebScene* WebScene::open(const std::string& url, int title, int ret, bool transparent, bool fromOutside) {
  SystemManager* sys = SystemManager::getSystemInstance();
  if (!sys) return nullptr;
  auto* page = new WebScene(url, static_cast<eWebTitleActionIndex>(title), static_cast<eWebReturnType>(ret),
                            transparent, fromOutside);
  page->setPosition(0, 0);
  page->setShowPriority(kShowPriority);
  page->show(sys);
  return page;
}

void WebScene::show(Component* parent) {
  StudioDialog::show(parent);
  zelReachMilestone(kShownMilestone);
}

bool WebScene::returnCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_returnType == WEB_RETURN_MAIN_SCENE)
    if (RootScene* root = RootScene::shareRootScene()) root->gotoMainScene();
  dispose();
  return true;
}

}  // namespace zelframe
