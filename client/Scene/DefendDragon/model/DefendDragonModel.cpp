#include "client/Scene/DefendDragon/model/DefendDragonModel.h"

#include <vector>

#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

const int kSpecialRewardOffered = 1;

}  // namespace

DefendDragonModel::DefendDragonModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->registerDefendDragonDataSource(this);
}

DefendDragonModel::~DefendDragonModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->unRegisterDefendDragonDataSource(this);
}

DefendDragonModel* DefendDragonModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<DefendDragonModel*>(mm->getDefendDragonModel()) : nullptr;
}

void DefendDragonModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(param);
}

void* DefendDragonModel::convertWyz2UiData(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!p || !dc) return nullptr;
  const BloodBattleInitData& d = dc->defendDragonDataSource.getData();
  switch (p->id) {
    case Blood_Battle_Init_Update:
      iClientPageStatus = d.iClientPageStatus;
      stIndexPageInfo = d.stIndexPageInfo;
      stTDSpecialRewardPageInfo = d.stTDSpecialRewardPageInfo;
      stYDSpecialRewardPageInfo = d.stYDSpecialRewardPageInfo;
      stChapterPageInfo = d.stChapterPageInfo;
      stBloodBattleFightInfo = d.stBloodBattleFightInfo;
      break;
    case Blood_YD_Special_Reward_Page_Update: stYDSpecialRewardPageInfo = d.stYDSpecialRewardPageInfo; break;
    case Blood_Chapter_Info_Update: stChapterPageInfo = d.stChapterPageInfo; break;
    case Blood_TD_Get_Goods_Reward_Update: stGoodsReward = d.stGoodsReward; break;
    case Blood_Battle_Fight_Update: fightEnded(); break;
    default: break;
  }
  return nullptr;
}

void DefendDragonModel::fightEnded() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  stBloodBattleFightInfo = dc->defendDragonDataSource.getData().stBloodBattleFightInfo;
  const gs::TBloodyBattleFightRsp& rsp = stBloodBattleFightInfo;
  iLongMaiStageID = rsp.iParam12;
  if (rsp.stFightSequence.iWin != 0) {
    isIWin = false;
    stIndexPageInfo = rsp.stIndexPageInfo;
    m_showRewardDetail = true;
  } else {
    isIWin = true;
    if (rsp.iParam8 == kSpecialRewardOffered)
      stTDSpecialRewardPageInfo = rsp.stTDSpecialRewardPageInfo;
    else
      stChapterPageInfo = rsp.stChapterPageInfo;
    m_showRewardDetail = false;
  }
  giveRewardBag(rsp.stRewardBag);
  // The bag's silver is only shown; the wallet is the balance the reply
  // carries (tag 3), as every fight's reply sets it.
  MainData& main = dc->mainCityDataSource.getData();
  main.iSilverBalance = rsp.iParam3;
  dc->mainCityDataSource.notifyObservers(nullptr);
}

void DefendDragonModel::giveRewardBag(const gs::TRewardBag& bag) {
  DataCenter& dc = *DataCenter::sharedDataCenter();
  if (!bag.vecEquip.empty()) dc.equipDataSource.addData(bag.vecEquip, true);
  if (!bag.vecSkill.empty()) dc.skillDataSource.addData(bag.vecSkill, true);
  if (!bag.vecGeneral.empty()) dc.heroDataSource.addData(bag.vecGeneral, HERODATASOURCE_NOTIFY_NONE);
  if (!bag.vecSoul.empty()) dc.soulDataSource.addData(bag.vecSoul);
  if (!bag.vecItem.empty()) dc.itemsDataSource.addData(bag.vecItem, true);
}

}  // namespace zelframe
