#include "client/Scene/ModelManager/LordModel.h"

#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

LordModel::LordModel() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->registerLordDataListener(this);
  dc->registerGroupDataListener(this);
  dc->registerHeroDataListener(this);
  dc->registerMainCityListener(this);
  convertWyz2UiData(nullptr);
}

LordModel::~LordModel() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->unRegisterLordDataListener(this);
  dc->unRegisterGroupDataListener(this);
  dc->unRegisterHeroDataListener(this);
  dc->unRegisterMainCityDataListener(this);
}

void LordModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(nullptr);
}

void* LordModel::convertWyz2UiData(void*) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  const GameSvrClientProto::TCustomHeroInfo& hero = dc->lordDataSource.getData().customHeroInfo;
  const MainData& main = dc->mainCityDataSource.getData();
  m_battles = dc->groupDataSource.getData().vecGroupInfo;
  m_lordParam.iIconID = hero.iIconID;
  m_lordParam.sName = main.sName;
  m_lordParam.iLevel = main.iLevel;
  m_lordParam.iAttackValue = hero.iAttackValue;
  m_lordParam.iDefenseValue = hero.iDefenseValue;
  m_lordParam.iLeadTroopsValue = hero.iLeadTroopsValue;
  return &m_lordParam;
}

EquipSellModel::EquipSellModel() { DataCenter::sharedDataCenter()->registerEquipSellDataListner(this); }

EquipSellModel::~EquipSellModel() { DataCenter::sharedDataCenter()->unRegisterEquipSellDataListner(this); }

void EquipSellModel::updateSelf(void* param) {
  ObserverParam* p = static_cast<ObserverParam*>(param);
  if (!p || p->id != kNotifySold) return;
  notifyObservers(convertWyz2UiData(param));
}

}  // namespace zelframe
