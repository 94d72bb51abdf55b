#include "client/Scene/LordScene/HeavenController.h"

#include <algorithm>
#include <string>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/LordScene/HeavenScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/model/RewardPath.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

const char* const kHeavenLogTag = "Heaven";

}  // namespace

constexpr int HeavenController::kIconNodes[6];

HeavenController::HeavenController(HeavenScene* scene) : KitComponent(m_kit), m_scene(scene) {
  m_lord = m_kit.loadPackage(kLordPackage);
  m_kit.onReply<msg::Offering>(this, &HeavenController::handleHeaven);
}

HeavenController::~HeavenController() {
  // Gone mid-animation: the dialog's tree would call back into this.
  if (m_dialog) {
    m_dialog->remvoveAllActions();
    m_dialog->dispose();
    m_dialog = nullptr;
  }
  setRootShadow(true);
  m_kit.releaseAll();
}

void HeavenController::requestHeaven(std::vector<int>& ids) {
  m_requested = ids;
  if (ids.empty()) {
    if (m_scene) m_scene->toastRow(HeavenScene::kNothingChosenRow);
    return;
  }
  MsgEncoder e;
  e.encodeHeavenMsg(ids);
  ScreenKit::send<msg::Offering>(e, ScreenKit::Wait::Show);
}

void HeavenController::handleHeaven(const gs::TOfferingRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn != 0) {
    if (m_scene) m_scene->clearIcons();
    if (rsp->iReturn == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
      MainModel::handleTokenInvalid();
      return;
    }
    screenkit::toastError(rsp->iReturn, screenkit::kUnknownCodeText);
    return;
  }
  m_rewards.clear();
  rewardHandleBag(m_rewards, rsp->stRewardBag, true);
  // The icons the animation carries, made while their heroes still exist.
  Component* carried[6] = {};
  for (unsigned i = 0; i < 6; ++i) carried[i] = m_scene ? m_scene->makeAnimationIcon(i) : nullptr;
  if (DataCenter* dc = DataCenter::sharedDataCenter()) {
    std::vector<gs::TGameHeroInfo> kept = dc->heroDataSource.getData().vecGameHerosInfo;
    const std::vector<int>& taken = rsp->vecHeroID;
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const gs::TGameHeroInfo& h) {
                                return std::find(taken.begin(), taken.end(), h.iID) != taken.end();
                              }),
               kept.end());
    dc->updateHeroInfoList(kept);
  }
  showAnimation(carried);
  m_kit.schedule(this, &HeavenController::onHeavenAnimationBegin, 0);
}

void HeavenController::setRootShadow(bool on) {
  auto* root = dynamic_cast<StudioWindow*>(SystemManager::getRoot());
  if (!root) return;
  if (!on) {
    if (m_shadowOff) return;
    m_shadowWas = root->isNeedShadow();
    m_shadowOff = true;
    root->setNeedShadow(false);
  } else if (m_shadowOff) {
    m_shadowOff = false;
    root->setNeedShadow(m_shadowWas);
  }
}

void HeavenController::showAnimation(Component* const (&carried)[6]) {
  Component* root = SystemManager::getRoot();
  if (!root) {
    for (Component* icon : carried) delete icon;
    onHeavenAnimationEnd();
    return;
  }
  if (!m_dialog) {
    m_dialog = new StudioDialog();
    m_dialog->setShowPriority(kDialogPriority);
  }
  // Owned by the dialog: the tree places them in it, so no icon has two
  // parents (the slots' own stay in the screen).
  for (Component* icon : carried)
    if (icon) m_dialog->addToRecycleList(icon);
  m_dialog->show(root);
  setRootShadow(false);
  auto* c =
      m_lord ? dynamic_cast<CCombiner*>(m_lord->GetObject(kAnimationCombiner, ATYPE_COMBINER)) : nullptr;
  ZCAction* tree = c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
  ZCFiniteTimeAction* built = nullptr;
  if (tree) {
    Component* shown = c->getComponent();
    const int w = shown ? shown->getWidth() : 0, h = shown ? shown->getHeight() : 0;
    m_dialog->setSize(w, h);
    m_dialog->setPosition((root->getWidth() - w) / 2 + 1, (root->getHeight() - h) / 2 + kDialogLift);
    for (unsigned i = 0; i < 6; ++i)
      if (auto* n = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, kIconNodes[i])))
        n->setComponent(carried[i], false);
    built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
    zcDiscardUnowned(tree);
  }
  if (!built) {
    // Nothing to play: the worship ends at once rather than leave the
    // dialog up and the root undimmed.
    log(kHeavenLogTag, "combiner %d of %s builds no animation", kAnimationCombiner, kLordPackage);
    onHeavenAnimationEnd();
    return;
  }
  m_dialog->runAction(ZCSequence::create(
      built, ZCCallFunc::create(this, callfunc_selector(HeavenController::onHeavenAnimationEnd)), nullptr));
  PLAY_EFFECT(Jitian_EFFECT);
}

void HeavenController::onHeavenAnimationBegin(float) {
  m_kit.unschedule(this, &HeavenController::onHeavenAnimationBegin);
  if (m_scene) m_scene->clearIcons();
}

void HeavenController::onHeavenAnimationEnd() {
  if (m_dialog) {
    m_dialog->dispose();
    m_dialog = nullptr;
  }
  setRootShadow(true);
  if (m_scene) {
    m_scene->initDisplay();
    if (m_rewards.empty())
      m_scene->toastRow(HeavenScene::kNoRewardRow);
    else
      rewardShowItemList(m_rewards);
  }
  zelReachMilestone("heaven-worshipped");
}

}  // namespace zelframe
