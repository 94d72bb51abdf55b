#include "client/Scene/Heros/RecuitAnimation.h"

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/MainScene/RootScene.h"

namespace zelframe {

namespace recuitanimation {
const char* const kActionsPackage = "Actions.pakx";
const char* const kCloseCall = "close";
const int kSequenceTag = 0x5245;
}  // namespace recuitanimation

RecuitAnimation* RecuitAnimation::create() { return new RecuitAnimation(); }

RecuitAnimation::RecuitAnimation() {
  m_actions = m_kit.loadPackage(recuitanimation::kActionsPackage);
  setProject(m_actions);
  loadMapScene(kScene);
  SystemManager* s = SystemManager::getSystemInstance();
  if (s && getWidth() == 0) initBound(0, 0, s->getWidth(), s->getHeight());
  CallFuncManager* calls = CallFuncManager::sharedInstance();
  if (!calls->isExist(recuitanimation::kCloseCall)) {
    ScudCallFuncAction* call = ScudCallFuncAction::create(
        0, recuitanimation::kCloseCall,
        ZCCallFunc::create(this, callfunc_selector(RecuitAnimation::onCloseCallBack)), nullptr);
    if (!m_kit.namedCall<CallFuncManager>(recuitanimation::kCloseCall, this, call)) zcDiscardUnowned(call);
  }
}

RecuitAnimation::~RecuitAnimation() {
  if (m_holder) {
    m_holder->remvoveAllActions();
    remove(m_holder);
    delete m_holder;
  }
}

void RecuitAnimation::showRecuitAnimation() {
  if (!m_icon) return;
  if (!m_holder) {
    m_holder = new Component();
    append(m_holder);
  }
  m_holder->remvoveAllActions();
  auto* combiner =
      m_actions ? dynamic_cast<CCombiner*>(m_actions->GetObject(kCombiner, ATYPE_COMBINER)) : nullptr;
  ZCAction* tree = combiner && combiner->getBaseZCActionTree()
                       ? combiner->getBaseZCActionTree()->getCopyChilds()
                       : nullptr;
  if (!tree) {
    goBackSoon();
    return;
  }
  Component* shown = combiner->getComponent();
  const int w = shown ? shown->getWidth() : 0, h = shown ? shown->getHeight() : 0;
  m_holder->setPosition((getWidth() - w) / 2, (getHeight() - h) / 2);
  if (auto* node = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, kIconNode)))
    node->setComponent(m_icon, true);
  ZCFiniteTimeAction* built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
  zcDiscardUnowned(tree);
  if (!built) {
    goBackSoon();
    return;
  }
  ZCAction* sequence = ZCSequence::create(
      built, ZCCallFunc::create(this, callfunc_selector(RecuitAnimation::onRecuitAnimationEnd)), nullptr);
  sequence->setTag(recuitanimation::kSequenceTag);
  m_holder->runAction(sequence);
}

// Nothing would ever end the page: it goes back in its first frame, once
// it is the main UI, so that no missing effect keeps the player on it.
void RecuitAnimation::goBackSoon() {
  m_holder->runAction(ZCCallFunc::create(this, callfunc_selector(RecuitAnimation::onRecuitAnimationEnd)));
}

bool RecuitAnimation::running() const {
  return m_holder && m_holder->getActionByTag(recuitanimation::kSequenceTag);
}

void RecuitAnimation::onRecuitAnimationEnd() {
  // A tap may have left already; the page must not take the next one back.
  if (m_left) return;
  m_left = true;
  if (RootScene* root = RootScene::isInitialized() ? RootScene::shareRootScene() : nullptr)
    root->returnMainUI();
}

void RecuitAnimation::onCloseCallBack() { m_closable = true; }

bool RecuitAnimation::touchEventUp(int x, int y) {
  if (!StudioWindow::touchEventUp(x, y) && m_closable) onRecuitAnimationEnd();
  return true;
}

}  // namespace zelframe
