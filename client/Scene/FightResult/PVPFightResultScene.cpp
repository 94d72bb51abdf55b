#include "client/Scene/FightResult/PVPFightResultScene.h"

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/util/zelLog.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/Common.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Share/ShareManager.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

namespace {

const char* const kInstallLumoText = "请安装最新版本手机Lumo";
const int kSnapPriority = 10;
const unsigned kShareNameColour = 0xffceb991;
const int kShareNameHeight = 28;

PVPFightResultScene::ShareAction& shareAction() {
  static PVPFightResultScene::ShareAction share;
  return share;
}

}  // namespace

void PVPFightResultScene::setShareAction(ShareAction share) { shareAction() = std::move(share); }

PVPFightResultScene::PVPFightResultScene() : m_model(new PVPFightResultModel()) {
  isWin = m_model->isWin ? 1 : 0;
  fightType = PVP_FIGHT_TYPE;
  initUI();
  setCloseOnBackKey(false);
}

PVPFightResultScene::~PVPFightResultScene() {
  removeShareWindow();
  if (m_winHolder) m_winHolder->remvoveAllActions();
  m_parts.clear();
  removeAndDelete(this, m_winHolder);
  removeAndDelete(this, m_rewardsHolder);
  delete m_model;
}

CSprite* PVPFightResultScene::button(int id) {
  return dynamic_cast<CSprite*>(getBaseInLayout(kButtonLayer, id));
}

void PVPFightResultScene::initUI() {
  auto bind = [this](int id, SEL_ComponentAction action) {
    if (CSprite* b = button(id)) b->registerItemActionCallback(this, action);
  };
  const auto hide = static_cast<SEL_ComponentAction>(&PVPFightResultScene::callBackHide);
  const auto replay = static_cast<SEL_ComponentAction>(&PVPFightResultScene::callBackReplay);
  m_backKeyHides = true;
  if (isWin) {
    loadMapScene(kWinScene);
    bind(kWinHide, hide);
    bind(kWinReplay, replay);
    initShareSprite();
  } else {
    loadMapScene(kLoseScene);
    bind(kLoseHide, hide);
    bind(kLoseReplay, replay);
    m_rewardsHolder = new Component();
    append(m_rewardsHolder);
    const std::pair<int, int> rewards[] = {{kLoseRewardAItem, m_model->rewardA},
                                           {kLoseRewardBItem, m_model->rewardB}};
    for (const auto& r : rewards) {
      const orect at = fightresult::itemRect(this, 0, r.first);
      ImageNumber* n = m_parts.own(new ImageNumber(), m_rewardsHolder);
      n->setNumberComp(r.second, getProject(), kGlyphSprite, false);
      n->setPosition(at.iax, at.iay);
      m_rewardsHolder->append(n);
    }
  }
  fightresult::centreOnScreen(this);
}

void PVPFightResultScene::initShareSprite() {
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  const bool lumo = game && game->getAppStartPlatform() == kAppPlatformLumo;
  CSprite* share = button(kShareButton);
  CSprite* standIn = button(kShareStandIn);
  // Only a game started through Lumo offers sharing. Both are set either
  // way: the package's sprites are shared by every dialog made from it.
  if (share) share->setVisible(lumo);
  if (lumo) shareButton = share;
  if (standIn) standIn->setVisible(!lumo);
  if (share && lumo)
    share->registerItemActionCallback(this,
                                      static_cast<SEL_ComponentAction>(&PVPFightResultScene::callBackShare));
}

bool PVPFightResultScene::callBackShare(ZelNode*, ZelNode*) {
  if (shareAction() && shareAction()(*this)) return true;
  screenkit::toast(kInstallLumoText);
  return true;
}

ShareManager* PVPFightResultScene::shareManager() {
  if (!m_shareManager) m_shareManager.reset(new ShareManager());
  return m_shareManager.get();
}

void PVPFightResultScene::runSnapAnimation(ZCAction* action) {
  if (snapNode) {
    zcDiscardUnowned(action);  // a flow already runs
    return;
  }
  snapNode = new Component();
  snapNode->setPosition(0, 0);
  snapNode->setShowPriority(kSnapPriority);
  snapNode->setFocusable(false);
  append(snapNode);
  sortSubComponent();
  if (action) snapNode->runAction(action);
}

void PVPFightResultScene::appendShareWindow() {
  if (shareWindow) return;
  shareWindow = new StudioWindow();
  shareWindow->setProject(getProject());
  shareWindow->loadMapScene(kShareScene);
  shareWindow->setPosition(0, 0);
  shareWindow->setFocusable(false);
  append(shareWindow);
  ModelManager* models = ModelManager::existingInstance();
  LordModel* lord = models ? models->getLordModel() : nullptr;
  shareText =
      fightresult::textItem(fightresult::itemRect(shareWindow, 0, kShareNameItem), int(kShareNameColour),
                            kShareNameHeight, lord ? lord->getLordParam().sName : std::string());
  shareText->setAlign(2);
  shareWindow->append(shareText);
  // The rank right-aligned and centred upright in its item.
  const orect at = fightresult::itemRect(shareWindow, 0, kShareRankItem);
  m_rankText = new ImageNumber();
  m_rankText->setNumberComp(m_model->currentRank, getProject(), kShareDigitSprite, false);
  m_rankText->setPosition(at.iax + at.getw() - m_rankText->getWidth(),
                          at.iay + (at.geth() - m_rankText->getHeight()) / 2);
  shareWindow->append(m_rankText);
  sortSubComponent();
}

void PVPFightResultScene::removeShareWindow() {
  if (shareWindow) removeAndDelete(shareWindow, m_rankText);
  dropShareWindow(this);
}

void PVPFightResultScene::callBackShowWinAnimation() {
  if (!m_winHolder) {
    m_winHolder = new Component();
    append(m_winHolder);
  }
  CProject* p = getProject();
  ZCFiniteTimeAction* action = fightresult::combinerAction(p, kWinCombiner, [this, p](ZCAction* tree) {
    auto number = [this, p, tree](int node, int value, int sprite) {
      ImageNumber* n = m_parts.own(new ImageNumber(), m_winHolder);
      n->setNumberComp(value, p, sprite, false);
      fightresult::bindNode(tree, node, n, false);
      return n;
    };
    number(kRewardANode, m_model->rewardA, kGlyphSprite);
    number(kRewardBNode, m_model->rewardB, kGlyphSprite);
    number(kLastRankNode, m_model->lastRank, kRankGlyphSprite);
    number(kRankNode, m_model->currentRank, kRankGlyphSprite);
    number(kRankAgainNode, m_model->currentRank, kRankGlyphSprite);
  });
  if (!action) {
    log(kFightLogTag, "no ladder win combiner %d: the result shows no animation", kWinCombiner);
    return;
  }
  m_winHolder->runAction(m_parts.keep(action));
}

}  // namespace zelframe
