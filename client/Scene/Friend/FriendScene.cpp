#include "client/Scene/Friend/FriendScene.h"

#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/Friend/FriendConst.h"
#include "client/Scene/Friend/FriendInviteScene.h"
#include "client/Scene/Friend/FriendList.h"
#include "client/Scene/Friend/FriendListItem.h"
#include "client/Scene/Friend/model/FriendModel.h"
#include "client/Scene/GroupScene/PVPGroupScene.h"
#include "client/Scene/MainScene/RootController.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/FightType.h"

namespace zelframe {

namespace {
const char* const kFriendScenePackage = "Friend.pakx";
const char* const kFriendSceneCommon = "CommonScene.pakx";
const int kFriendBrandKey = 1024;

TMainParam* friendMainParam() {
  MainModel* m = MainModel::sharedModel();
  return m ? m->getMainParam() : nullptr;
}
}  // namespace

const char* const FriendScene::kComingSoon = "敬请期待!";

FriendScene::FriendScene() {
  m_common = m_kit.loadPackage(kFriendSceneCommon);
  setProject(m_kit.loadPackage(kFriendScenePackage));
  loadMapScene(kScene);
  initDisplay();
  setHasPlayerInfo(true);
  sethasFuncBar(true);
  m_kit.observeModel<FriendModel>(this);
  m_kit.listenReconnection(this);
}

FriendScene::~FriendScene() {
  if (m_list) {
    remove(m_list);
    delete m_list;
    m_list = nullptr;
  }
  removeAll();
}

void FriendScene::initDisplay() {
  FriendConst::getRectByResId(this, m_listRect, kListElement);
  CSprite* friends = screenkit::sceneSprite(this, kFriendTab);
  CSprite* alliance = screenkit::sceneSprite(this, kAllianceTab);
  if (friends && alliance) {
    friends->registerItemActionCallback(this,
                                        static_cast<SEL_ComponentAction>(&FriendScene::itemCallbackFriedTab));
    alliance->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&FriendScene::itemCallbackAllianceTab));
    if (CSprite* invite = screenkit::sceneSprite(this, kInviteSprite))
      invite->registerItemActionCallback(this,
                                         static_cast<SEL_ComponentAction>(&FriendScene::itemCallbackInvite));
  }
  showFriendScene();
}

void FriendScene::showFriendScene() {
  if (m_list) remove(m_list);
  setTabFocusState(0);
  if (!m_list) {
    m_list = new FriendList(&m_controller);
    m_list->setPosition(m_listRect.iax, m_listRect.iay);
    m_list->setSize(m_listRect.getw(), m_listRect.geth());
  }
  append(m_list);
}

void FriendScene::setTabFocusState(int index) {
  CSprite* friends = screenkit::sceneSprite(this, kFriendTab);
  CSprite* alliance = screenkit::sceneSprite(this, kAllianceTab);
  if (!friends || !alliance || (index != 0 && index != 1)) return;
  friends->SetSubIndex(index == 0 ? 1 : 0);
  friends->setFocusable(index != 0);
  alliance->SetSubIndex(index == 1 ? 1 : 0);
  alliance->setFocusable(index != 1);
}

bool FriendScene::itemCallbackFriedTab(ZelNode*, ZelNode*) {
  screenkit::playPress();
  m_tab = 0;
  showFriendScene();
  return true;
}

bool FriendScene::itemCallbackAllianceTab(ZelNode*, ZelNode*) {
  screenkit::playPress();
  screenkit::toast(kComingSoon);
  return true;
}

bool FriendScene::itemCallbackInvite(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene* root = RootScene::shareRootScene())
    root->replaceMainUI(new FriendInviteScene(), POS_IN_MIDDLE, opoint(0, 0), false, false);
  return true;
}

void FriendScene::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  FriendModel* model = FriendModel::sharedModel();
  if (!p || !model) return;
  switch (p->id) {
    case FriendModel::kNotifyList:
      model->clearFriendNotifyState();
      m_needList = false;
      if (m_list) m_list->updateList(model->getFriendList(), model->getAddNotify());
      zelReachMilestone("friends-shown");
      break;
    case FriendModel::kNotifyAdded:
      if (m_list) {
        m_list->addFriendToList(model->getAddFriendList());
        m_list->notifyAddFriendSuccess(model->getAddFriendList());
      }
      break;
    case FriendModel::kNotifyDeleted: deleteFriend(); break;
    case FriendModel::kNotifyFightReady: startFightWithFriend(); break;
    case FriendModel::kNotifyFormation: showFriendGroup(noticeData<FriendModel::Formation>(p)); break;
    case FriendModel::kNotifyNoOrders: showBuyMilitaryMsgBox(); break;
    case FriendModel::kNotifyGarrison:
      if (m_list) m_list->updateFriendAssistBtnState();
      break;
    default: break;
  }
}

void FriendScene::deleteFriend() {
  FriendModel* model = FriendModel::sharedModel();
  if (m_list && model) m_list->deleteFriendFromList(model->getDeleteFriendList());
}

void FriendScene::startFightWithFriend() {
  FriendModel* model = FriendModel::sharedModel();
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  if (!model || !game) return;
  // The gauge keeps its own copy of the sequence it is given.
  auto* gauge = new FightGaugeScene(
      nullptr, const_cast<GameSvrClientProto::TFightSequence*>(&model->friendFightSequence()),
      FRIEND_FIGHT_TYPE, false, false);
  gauge->show(game);
  gauge->setBackUI(RootScene::shareRootScene());
  m_fightStarted = true;
}

void FriendScene::showFriendGroup(const GameSvrClientProto::TGetPlayerBattlesRsp* reply) {
  FriendModel* model = FriendModel::sharedModel();
  if (!reply || !model) return;
  const VKFriendBean::TFriendInfo* mate = model->searchFriendInfoByUin(reply->iParam8);
  if (!mate) return;
  auto* group = new PVPGroupScene(reply, false, mate->iFriendType == 1);
  group->setBackUI(RootScene::shareRootScene());
  group->setChallengeNotify(
      this, static_cast<PVPGroupScene::NotifyCallback>(&FriendScene::callbackChallengeItemAction));
  group->setDeleteFriendNotify(
      this, static_cast<PVPGroupScene::NotifyCallback>(&FriendScene::callbackDeleteItemAction));
  if (SystemManager* s = SystemManager::getSystemInstance()) s->show(group);
}

void FriendScene::callbackChallengeItemAction(Component*, void* data) {
  const uint32_t uin = data ? *static_cast<const uint32_t*>(data) : 0;
  FriendModel* model = FriendModel::sharedModel();
  const VKFriendBean::TFriendInfo* mate = model && uin != 0 ? model->searchFriendInfoByUin(uin) : nullptr;
  if (mate) m_controller.requestFightWithFriend(mate->sName, uin, FriendControler::kFriendFightType);
}

void FriendScene::callbackDeleteItemAction(Component*, void* data) {
  const uint32_t uin = data ? *static_cast<const uint32_t*>(data) : 0;
  if (uin != 0) m_controller.deleteFriendRequest(uin);
}

void FriendScene::showBuyMilitaryMsgBox() {
  TMainParam* m = friendMainParam();
  const int price = m ? m->iNowIngotMOrdersAmount : 0;
  std::string text;
  TableDataSearcher::searchValue(m_common, kCommonTextTable, price != 0 ? kPriceRow : kFreeRow,
                                 kCommonTextColumn, DTYPE_STRING, text);
  if (price != 0) text = screenkit::formatText(text, {price}, kTextLimit);
  DialogUtil::showPayTipsDialog(text.c_str(), m_common, this, this, price != 0 ? kPricedOffer : kFreeOffer);
}

bool FriendScene::itemAction(Component* source, Component* dialog) {
  if (SceneBase::itemAction(source, dialog)) return true;
  auto* sprite = dynamic_cast<CSprite*>(source);
  auto* offer = dynamic_cast<PayStudioDialog*>(dialog);
  if (!sprite || !offer || !offer->getScene()) return true;
  const int scene = offer->getScene()->GetID();
  const int pressed = sprite->GetID();
  TMainParam* m = friendMainParam();
  if (scene == kFreeScene) {
    if (pressed == 0) {
      RootController::requestBuyMilitary(RootController::kMilitaryGoodsId);
      offer->dispose();
    } else if (pressed == 1) {
      offer->dispose();
    }
    return true;
  }
  if (pressed != 0) {
    offer->dispose();
    return true;
  }
  if (scene == kPricedScene) {
    const int left = m ? m->iNowLeftIngotBuyMOrdersTimes : 0;
    const int price = m ? m->iNowIngotMOrdersAmount : 0;
    offer->dispose();
    std::string text;
    if (left < 1) {
      TableDataSearcher::searchValue(m_common, kCommonTextTable, kNoBuysRow, kCommonTextColumn, DTYPE_STRING,
                                     text);
      DialogUtil::showPayTipsDialog(text.c_str(), m_common, this, this, kNoBuysOffer);
    } else if (m && m->ingotLeftAmount < price) {
      TableDataSearcher::searchValue(m_common, kCommonTextTable, kTooFewIngotsRow, kCommonTextColumn,
                                     DTYPE_STRING, text);
      text = screenkit::formatText(text, {price}, kTextLimit);
      DialogUtil::showPayTipsDialog(text.c_str(), m_common, this, this, kTooFewOffer);
    } else {
      RootController::requestBuyMilitary(RootController::kMilitaryGoodsId);
    }
    return true;
  }
  if (scene == kNoBuysScene) {
    RootScene* root = RootScene::shareRootScene();
    if (SystemManager* s = SystemManager::getSystemInstance()) s->show(root);
    if (root) root->gotoShop(SHOP_TAB_VIP);
    offer->dispose();
    if (root) root->releaseAlliance(true);
    return true;
  }
  offer->dispose();
  return true;
}

void FriendScene::checkIsNeedGetFriendList() {
  FriendModel* model = FriendModel::sharedModel();
  const bool flagged = model && (model->friendNotifyFlag() == 1 || model->fightNotifyFlag() == 1);
  if (m_needList || flagged) m_controller.getFriendRequest();
}

void FriendScene::showNotify() {
  SceneBase::showNotify();
  checkIsNeedGetFriendList();
  if (!m_fightStarted) return;
  m_fightStarted = false;
  FriendModel* model = FriendModel::sharedModel();
  if (model && model->friendFightSequence().iWin == 0 && m_list) {
    const uint32_t partner = DataCenter::sharedDataCenter()->friendDataSource.getData().fightFriendUin;
    if (FriendListItem* row = m_list->searchFriendItemByLumoNum(partner))
      row->createBrandAnimation(1, kFriendBrandKey, 0.0f);
  }
}

void FriendScene::hideNotify() {
  if (RootScene* root = RootScene::shareRootScene()) {
    root->remvoveAllActions();
    root->setPosition(0, 0);
  }
  if (m_list) m_list->clearAllListAction();
  if (MainModel* main = MainModel::sharedModel()) main->setSkeyCallback(nullptr, nullptr);
  SceneBase::hideNotify();
}

void FriendScene::handle(float dt) {
  SceneBase::handle(dt);
  if (m_replay) {
    m_replay = false;
    m_controller.getFriendRequest();
  }
}

}  // namespace zelframe
