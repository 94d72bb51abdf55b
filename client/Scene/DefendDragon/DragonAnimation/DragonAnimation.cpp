#include "client/Scene/DefendDragon/DragonAnimation/DragonAnimation.h"

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "client/Scene/DefendDragon/DragonParts.h"

namespace zelframe {

namespace {
const int kEntryCombiner = 0, kOutCombiner = 1, kFadeInCombiner = 2;
const int kEntryTree = 6, kOutTree = 5, kFadeInTree = 4;
}  // namespace

DragonAnimation::DragonAnimation() { m_package = m_kit.loadPackage(dragonparts::kPackage); }

DragonAnimation::~DragonAnimation() { releaseOverlay(); }

void DragonAnimation::releaseOverlay() {
  if (!m_overlay) return;
  m_overlay->remvoveAllActions();
  if (m_host) m_host->remove(m_overlay);
  delete m_overlay;
  m_overlay = nullptr;
  m_host = nullptr;
  m_running = DragonAnimationParam();
}

bool DragonAnimation::createDragonEntryAnimation(DragonAnimationParam* param) {
  return run(param, kEntryCombiner, kEntryTree);
}
bool DragonAnimation::createDragonOutAnimation(DragonAnimationParam* param) {
  return run(param, kOutCombiner, kOutTree);
}
bool DragonAnimation::createDragonFadeInAnimation(DragonAnimationParam* param) {
  return run(param, kFadeInCombiner, kFadeInTree);
}

bool DragonAnimation::run(DragonAnimationParam* param, int combiner, int childTree) {
  if (!param || !param->page) return false;
  Component* page = param->page;
  if (!m_overlay) {
    m_overlay = new Component();
    m_overlay->setShowPriority(kOverlayPriority);
    m_overlay->setFocusable(false);
  }
  if (m_host) m_host->remove(m_overlay);
  page->append(m_overlay);
  m_host = page;
  if (param->type == DRAGON_ANIMATION_ENTRY) page->setPosition(page->getX(), kEntryY);
  if (param->type == DRAGON_ANIMATION_FADE_IN) page->setPosition(page->getX(), kFadeInY);
  page->setVisible(true);
  auto* c = m_package ? dynamic_cast<CCombiner*>(m_package->GetObject(combiner, ATYPE_COMBINER)) : nullptr;
  if (!c) return false;
  Component* shown = c->getComponent();
  const int w = shown ? shown->getWidth() : 0, h = shown ? shown->getHeight() : 0;
  m_overlay->setPosition((page->getWidth() - w) / 2, (page->getHeight() - h) / 2);
  ZCAction* tree = c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
  if (!tree) return false;
  ZCAction* chosen = ZCAction::getSelectZCActionTree(tree, childTree);
  ZCFiniteTimeAction* built =
      chosen ? zcKeepAs<ZCFiniteTimeAction>(chosen->newZCActionFromChilds()) : nullptr;
  zcDiscardUnowned(tree);
  if (!built) return false;
  m_running = *param;
  page->runAction(ZCSequence::create(
      built, ZCCallFunc::create(this, callfunc_selector(DragonAnimation::ended)), nullptr));
  return true;
}

void DragonAnimation::ended() {
  const DragonAnimationParam done = m_running;
  m_running = DragonAnimationParam();
  if (done.target && done.callback) (done.target->*done.callback)(done.page, nullptr);
}

}  // namespace zelframe
