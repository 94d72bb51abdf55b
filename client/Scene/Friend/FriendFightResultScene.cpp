#include "client/Scene/Friend/FriendFightResultScene.h"

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/util/zelLog.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/Common.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Share/ShareManager.h"
#include "client/Scene/Share/TLShare.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/FightType.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {
namespace gs = GameSvrClientProto;
const char* const kFriendResultInstall = "请安装最新版本手机Lumo";
const int kFriendResultSilver = 1;
const int kFriendResultSnapPriority = 10;
const unsigned kFriendResultLordColour = 0xFFCEB991, kFriendResultFriendColour = 0xFFFEB61A;
const int kFriendResultLordFont = 28, kFriendResultFriendFont = 32;

bool friendResultIsLumo() {
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  return game && game->getAppStartPlatform() == kAppPlatformLumo;
}
}  // namespace

constexpr int FriendFightResultScene::kDropNodes[4];

FriendFightResultModel::FriendFightResultModel() { convertWyz2UiData(nullptr); }

FriendFightResultModel::~FriendFightResultModel() = default;

void* FriendFightResultModel::convertWyz2UiData(void*) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return nullptr;
  const FriendData& d = dc->friendDataSource.getData();
  friendName = d.fightFriendName;
  friendUin = d.fightFriendUin;
  win = d.friendBattle.stFightSequence.iWin == 0;
  const gs::TRewardBag& bag = d.friendBattle.stRewardBag;
  auto silver = bag.mapCurrency.find(kFriendResultSilver);
  currency = silver == bag.mapCurrency.end() ? 0 : silver->second;
  drops.clear();
  // The kinds are the icon builder's types.
  forEachRewardDrop(bag, [this](int id, int icon, int kind, const std::string& name, int quality, int count) {
    DropPropInfo p;
    p.id = id;
    p.iconId = icon;
    p.type = kind;
    p.name = name;
    p.quality = quality;
    p.count = count;
    drops.push_back(p);
  });
  return nullptr;
}

const DropPropInfo* FriendFightResultModel::getDropProp(int index) const {
  if (index < 0 || size_t(index) >= drops.size()) return nullptr;
  return &drops[size_t(index)];
}

FriendFightResultScene::FriendFightResultScene() : m_model(new FriendFightResultModel()) {
  fightType = FRIEND_FIGHT_TYPE;
  initUI();
  setCloseOnBackKey(false);
}

FriendFightResultScene::~FriendFightResultScene() {
  removeShareWindow();
  if (m_holder) m_holder->remvoveAllActions();
  remvoveAllActions();
  m_parts.clear();
  removeAndDelete(this, m_holder);
}

CSprite* FriendFightResultScene::button(int id) {
  return dynamic_cast<CSprite*>(getBaseInLayout(kButtonLayer, id));
}

void FriendFightResultScene::initUI() {
  isWin = m_model->win ? 1 : 0;
  auto bind = [this](int id, SEL_ComponentAction action) {
    if (CSprite* b = button(id)) b->registerItemActionCallback(this, action);
  };
  const auto hide = static_cast<SEL_ComponentAction>(&FriendFightResultScene::callBackHide);
  const auto replay = static_cast<SEL_ComponentAction>(&FriendFightResultScene::callBackReplay);
  CProject* p = getProject();
  if (isWin) {
    loadMapScene(kWinScene);
    const orect at = fightresult::itemRect(this, 0, kNameItem);
    StringItem* name = StringItemUtils::createStringItem(
        m_model->friendName, at, at.geth(), fightresult::tableColour(p, kTextTable, kNameColourRow),
        fightresult::tableColour(p, kTextTable, kNameStrokeRow), 1, true);
    if (name) {
      name->setFocusable(false);
      append(m_parts.own(name, this));
    }
    m_template = new StudioWindow();
    m_template->setProject(p);
    m_template->loadMapScene(kIconScene);
    addToRecycleList(m_template);
    bind(kWinReplay, replay);
    bind(kClose, hide);
    initShareSprite();
  } else {
    loadMapScene(kLoseScene);
    const orect at = fightresult::itemRect(this, 0, kCurrencyItem);
    ImageNumber* n = m_parts.own(new ImageNumber(), this);
    n->setNumberComp(m_model->currency, p, kDigitSprite, false);
    n->setPosition(at.iax, at.iay);
    append(n);
    bind(kLoseReplay, replay);
    bind(kClose, hide);
    m_backKeyHides = true;
  }
  fightresult::centreOnScreen(this);
}

void FriendFightResultScene::initShareSprite() {
  const bool lumo = friendResultIsLumo();
  CSprite* share = button(kShareButton);
  // Both are set either way: the package's sprites are shared by every
  // dialog made from it.
  if (CSprite* standIn = button(kShareStandIn)) standIn->setVisible(!lumo);
  if (share) share->setVisible(lumo);
  if (!lumo || !share) return;
  if (TLShare::canShareToSarn()) {
    shareButton = share;
    if (!m_shareManager) m_shareManager.reset(new ShareManager());
    ShareManager::setShareListener(this);
    m_shareManager->registerSpriteItemAction(share);
  } else {
    share->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&FriendFightResultScene::callBackNoInstall));
  }
}

bool FriendFightResultScene::callBackNoInstall(ZelNode*, ZelNode*) {
  if (friendResultIsLumo()) screenkit::toast(kFriendResultInstall);
  return true;
}

StudioWindow* FriendFightResultScene::createDropItem(int index) {
  const DropPropInfo* drop = m_model->getDropProp(index);
  if (!drop || !m_template) return nullptr;
  auto* w = new StudioWindow();
  w->setSize(m_template->getWidth(), m_template->getHeight());
  CProject* p = getProject();
  IconBuilder::createSimpleIcon(w, fightresult::itemRect(m_template, 0, 0), drop->iconId, drop->quality,
                                drop->type, drop->count, -1);
  StringItem* name =
      StringItemUtils::createStringItem(drop->name, fightresult::itemRect(m_template, 0, 1),
                                        fightresult::tableColour(p, kTextTable, kDropColourRow),
                                        fightresult::tableColour(p, kTextTable, kDropStrokeRow), 1, false);
  if (name) {
    w->append(name);
    w->addToRecycleList(name);
  }
  addToRecycleList(w);
  return w;
}

void FriendFightResultScene::callBackShowWinAnimation() {
  if (!m_holder) {
    m_holder = new Component();
    append(m_holder);
  }
  CProject* p = getProject();
  ZCFiniteTimeAction* action = fightresult::combinerAction(p, kRewardCombiner, [this, p](ZCAction* tree) {
    ImageNumber* n = m_parts.own(new ImageNumber(), m_holder);
    n->setNumberComp(m_model->currency, p, kDigitSprite, false);
    fightresult::bindNode(tree, kCurrencyNode, n, false);
    for (int i = 0; i < 4; ++i)
      if (StudioWindow* drop = createDropItem(i)) fightresult::bindNode(tree, kDropNodes[i], drop, false);
  });
  if (!action) {
    log("FriendFightResult", "no reward combiner %d: the result shows no animation", kRewardCombiner);
    return;
  }
  m_holder->runAction(m_parts.keep(action));
}

void FriendFightResultScene::runSnapAnimation(ZCAction* action) {
  if (snapNode) {
    zcDiscardUnowned(action);
    return;
  }
  snapNode = new Component();
  snapNode->setPosition(0, 0);
  snapNode->setShowPriority(kFriendResultSnapPriority);
  snapNode->setFocusable(false);
  append(snapNode);
  sortSubComponent();
  if (action) snapNode->runAction(action);
}

void FriendFightResultScene::appendShareWindow() {
  if (!shareWindow) {
    shareWindow = new StudioWindow();
    shareWindow->setProject(getProject());
    shareWindow->loadMapScene(kShareScene);
    shareWindow->setPosition(0, 0);
    shareWindow->setFocusable(false);
    append(shareWindow);
  }
  if (!shareText) {
    ModelManager* models = ModelManager::existingInstance();
    LordModel* lord = models ? models->getLordModel() : nullptr;
    shareText = fightresult::textItem(fightresult::itemRect(shareWindow, 0, kShareLordItem),
                                      int(kFriendResultLordColour), kFriendResultLordFont,
                                      lord ? lord->getLordParam().sName : std::string());
    shareText->setAlign(2);
    shareText->setFocusable(false);
    shareWindow->append(shareText);
  }
  if (!m_friendText) {
    m_friendText =
        fightresult::textItem(fightresult::itemRect(shareWindow, 0, kShareFriendItem),
                              int(kFriendResultFriendColour), kFriendResultFriendFont, m_model->friendName);
    m_friendText->setAlign(1);
    m_friendText->setFocusable(false);
    shareWindow->append(m_friendText);
  }
  sortSubComponent();
}

void FriendFightResultScene::removeShareWindow() {
  if (shareWindow) removeAndDelete(shareWindow, m_friendText);
  dropShareWindow(this);
}

}  // namespace zelframe
