#include "client/Scene/PVEScene/StageDialog.h"

#include <vector>

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {
namespace pve {

namespace {
const int kBossLayoutLayer = 0;

// A copy of the action tree of combiner `id`, or null.
ZCAction* combinerTree(CProject* project, int id) {
  CCombiner* c = project ? dynamic_cast<CCombiner*>(project->GetObject(id, ATYPE_COMBINER)) : nullptr;
  return c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
}

ZCFiniteTimeAction* buildTree(ZCAction* tree) {
  ZCFiniteTimeAction* built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
  zcDiscardUnowned(tree);
  return built;
}
}  // namespace

constexpr int SpecialBossStageDialog::kHeadNodes[6];

SpecialBossStageDialog::SpecialBossStageDialog(StageModel* stage) : AbstractStageDialog(stage) { initUI(); }

SpecialBossStageDialog::~SpecialBossStageDialog() {
  if (animationHolder) animationHolder->remvoveAllActions();
  if (closeButton) closeButton->remvoveAllActions();
  if (fightButton) fightButton->remvoveAllActions();
  // Only this dialog's two named calls go: other screens' calls stay.
  if (CallFuncManager* manager = CallFuncManager::sharedInstance()) {
    manager->removeScudCallFunc(kDoneCall, this);
    manager->removeScudCallFunc(kShakeCall, this);
  }
}

CSprite* SpecialBossStageDialog::placeButton(int sprite, int element, SEL_ComponentAction action) {
  CProject* p = getProject();
  CABase* source = p ? p->GetObject(sprite, ATYPE_SPRITE) : nullptr;
  if (!source) return nullptr;
  CSprite* b = new CSprite(p);
  b->CopyFrom(source);
  if (CABase* e = getBaseInLayout(kBossLayoutLayer, element)) b->setPosition(e->getX(), e->getY());
  b->setShowPriority(kButtonPriority);
  b->setVisible(false);
  b->registerItemActionCallback(this, action);
  append(b);
  return b;
}

void SpecialBossStageDialog::initUI() {
  loadMapScene(kScene);
  closeButton = placeButton(kCloseSprite, kCloseElement,
                            static_cast<SEL_ComponentAction>(&SpecialBossStageDialog::closeDialog));
  fightButton = placeButton(kFightSprite, kFightElement,
                            static_cast<SEL_ComponentAction>(&SpecialBossStageDialog::startFight));
  createBossAnimation();
}

Component* SpecialBossStageDialog::createEnemyHead(int iconId, int quality) {
  CAction* portrait = characterAction(kHeadTable, kHeadKeyColumn, iconId, kHeadPortraitColumn);
  CAction* frame = characterAction(kFrameTable, kFrameKeyColumn, quality, kFrameColumn);
  if (!portrait || !frame) {
    delete portrait;
    delete frame;
    return nullptr;
  }
  Component* head = new Component();
  head->setSize(frame->getWidth(), frame->getHeight());
  portrait->setPosition((frame->getWidth() - portrait->getWidth()) / 2,
                        (frame->getHeight() - portrait->getHeight()) / 2);
  head->append(portrait);
  head->append(frame);
  return head;
}

void SpecialBossStageDialog::createBossAnimation() {
  ZCAction* tree = combinerTree(getProject(), kEntranceCombiner);
  if (!tree) return;
  if (!animationHolder) {
    animationHolder = new Component();
    animationHolder->setFocusable(false);
    // The tree places the heads over the whole dialog.
    animationHolder->setSize(getWidth(), getHeight());
    append(animationHolder);
  }
  const int icon = stageModel ? stageModel->chiefIconId : -1;
  const int quality = stageModel ? stageModel->chiefQuility : -1;
  for (int node : kHeadNodes) {
    auto* n = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, node));
    Component* head = n ? createEnemyHead(icon, quality) : nullptr;
    if (!head) continue;
    animationHolder->addToRecycleList(head);
    n->setComponent(head, false);
  }
  struct Call {
    const char* name;
    SEL_CallFunc callback;
  };
  const Call calls[] = {
      {kDoneCall, callfunc_selector(SpecialBossStageDialog::callBackShowBtnAnimation)},
      {kShakeCall, callfunc_selector(SpecialBossStageDialog::callBackShakeScreen)},
  };
  for (const Call& c : calls) {
    CallFuncManager* manager = CallFuncManager::sharedInstance();
    if (manager->isExist(c.name)) continue;
    ScudCallFuncAction* a =
        ScudCallFuncAction::create(0, c.name, ZCCallFunc::create(this, c.callback), nullptr);
    if (!manager->registerScudCallFunc(c.name, this, a)) zcDiscardUnowned(a);
  }
  if (ZCFiniteTimeAction* built = buildTree(tree)) animationHolder->runAction(built);
  PLAY_EFFECT(kEntranceSound);
}

void SpecialBossStageDialog::callBackShowBtnAnimation() {
  for (CSprite* b : {closeButton, fightButton}) {
    if (!b) continue;
    b->setVisible(true);
    b->runAction(ZCFadeIn::create(kButtonFadeSeconds));
  }
}

void SpecialBossStageDialog::callBackShakeScreen() {
  Component* root = SystemManager::getRoot();
  ZCAction* tree = root ? combinerTree(getProject(), kShakeCombiner) : nullptr;
  if (!tree) return;
  if (ZCFiniteTimeAction* built = buildTree(tree)) root->runAction(built);
}

bool SpecialBossStageDialog::startFight(ZelNode*, ZelNode*) {
  if (!checkFight()) return true;
  ZCAction* tree = combinerTree(getProject(), kFightCombiner);
  ZCFiniteTimeAction* start = tree ? buildTree(tree) : nullptr;
  ZCFiniteTimeAction* then =
      ZCCallFunc::create(this, callfunc_selector(SpecialBossStageDialog::callBackStartFight));
  runAction(start ? static_cast<ZCAction*>(ZCSequence::create(start, then, nullptr)) : then);
  return true;
}

void SpecialBossStageDialog::callBackStartFight() { fight(); }

}  // namespace pve
}  // namespace zelframe
