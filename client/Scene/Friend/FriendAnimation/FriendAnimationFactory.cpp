#include "client/Scene/Friend/FriendAnimation/FriendAnimationFactory.h"

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

constexpr int FriendAnimationFactory::kStampNodes[2];

FriendAnimationFactory::~FriendAnimationFactory() {
  if (!m_holder) return;
  m_holder->remvoveAllActions();
  if (m_parent) m_parent->remove(m_holder);
  delete m_holder;
}

void FriendAnimationFactory::detach() {
  if (!m_holder) return;
  m_holder->remvoveAllActions();
  if (m_parent) m_parent->remove(m_holder);
  m_parent = nullptr;
}

void FriendAnimationFactory::showFriendAnimation(CProject* project, Component* parent,
                                                 ZCFiniteTimeAction* callback, int status,
                                                 const std::string& callName, float delay) {
  if (!parent || status == 0) {
    if (callback) zcDiscardUnowned(callback);
    return;
  }
  if (!m_holder) {
    m_holder = new Component();
    m_holder->setShowPriority(kHolderPriority);
    m_holder->setFocusable(false);
  }
  // The parent may have let its children go since (a row's brand reset).
  if (m_parent) m_parent->remove(m_holder);
  m_parent = parent;
  parent->append(m_holder);
  m_holder->remvoveAllActions();
  m_holder->removeAll();
  CCombiner* c =
      project ? dynamic_cast<CCombiner*>(project->GetObject(kStampCombiner, ATYPE_COMBINER)) : nullptr;
  ZCAction* tree = c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
  if (!tree) {
    if (callback) zcDiscardUnowned(callback);
    return;
  }
  if (auto* call = dynamic_cast<ZCCallFuncNormal*>(ZCAction::getSelectZCActionTree(tree, kCallNode)))
    call->setKey(callName);
  CSprite* sprite = packageSprite(project, kStampSprite);
  if (sprite && status >= 1 && status <= 3) {
    for (int node : kStampNodes) {
      CAction* copy = copyAction(sprite->GetAction(status - 1), project);
      if (!copy) continue;
      copy->setFocusable(false);
      m_holder->append(copy);
      m_holder->addToRecycleList(copy);
      if (auto* n = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, node)))
        n->setComponent(copy, false);
    }
  }
  ZCFiniteTimeAction* built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
  zcDiscardUnowned(tree);
  if (!built) {
    if (callback) zcDiscardUnowned(callback);
    return;
  }
  ZCFiniteTimeAction* steps = callback ? static_cast<ZCFiniteTimeAction*>(ZCSequence::create(
                                             ZCDelayTime::create(delay), built, callback, nullptr))
                                       : ZCSequence::create(ZCDelayTime::create(delay), built, nullptr);
  m_holder->runAction(steps);
}

}  // namespace zelframe
