#include "client/Scene/PVP/entryAnimation/EntryAnimation.h"

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"

namespace zelframe {

const int EntryAnimation::kListTrees[6] = {2, 6, 10, 14, 18, 22};

namespace {

const size_t kMaxListRows = 6;

// A copy of the combiner's action tree (the caller discards it), or null.
ZCAction* copyTree(CProject* project, int combiner) {
  CCombiner* c = project ? dynamic_cast<CCombiner*>(project->GetObject(combiner, ATYPE_COMBINER)) : nullptr;
  return c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
}

void runStage(const AnimationDataPara& para, int combiner) {
  if (!para.node) return;
  ZCAction* tree = copyTree(para.project, combiner);
  if (!tree) return;
  EntryAnimation::createItemEntryAnimation(para, para.node, tree, EntryAnimation::kStageTree);
  zcDiscardUnowned(tree);
}

}  // namespace

bool EntryAnimation::createItemEntryAnimation(const AnimationDataPara& para, Component* component,
                                              ZCAction* tree, int index) {
  if (!component || !tree) return false;
  ZCAction* child = ZCAction::getSelectZCActionTree(tree, index);
  ZCFiniteTimeAction* built = child ? zcKeepAs<ZCFiniteTimeAction>(child->newZCActionFromChilds()) : nullptr;
  if (!built) return false;
  if (para.target && para.callback) {
    component->runAction(
        ZCSequence::create(built, ZCCallFuncND::create(para.target, para.callback, nullptr), nullptr));
  } else {
    component->runAction(built);
  }
  return true;
}

void EntryAnimation::createPVPListEntryAnimation(const AnimationDataPara& para) {
  if (para.components.size() > kMaxListRows) return;
  ZCAction* tree = copyTree(para.project, kListCombiner);
  if (!tree) return;
  // The last component takes tree 2, the one before it 6, and so on.
  size_t n = 0;
  for (auto it = para.components.rbegin(); it != para.components.rend(); ++it, ++n)
    createItemEntryAnimation(para, *it, tree, kListTrees[n]);
  zcDiscardUnowned(tree);
}

void EntryAnimation::createMeEntryAnimation(const AnimationDataPara& para) { runStage(para, kMeCombiner); }

void EntryAnimation::createEnemyEntryAnimation(const AnimationDataPara& para) {
  runStage(para, kEnemyEntryCombiner);
}

void EntryAnimation::createEnemyOutAnimation(const AnimationDataPara& para) {
  runStage(para, kEnemyOutCombiner);
}

}  // namespace zelframe
