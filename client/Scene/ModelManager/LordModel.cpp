#include "client/Scene/ModelManager/LordModel.h"

#include "ZEL_Framework/framework/util/TextUtil.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

namespace {

LordModel::ItemClassLookup g_itemClass = nullptr;

int* lordPlaceOf(GameSvrClientProto::TUserBattle& b, int kind) {
  switch (kind) {
    case LordModel::kWornWeapon: return &b.iUserArmyID;
    case LordModel::kWornArmor: return &b.iUserDefenceID;
    case LordModel::kWornSpecial: return &b.iUserSpecialID;
    case LordModel::kWornSkill: return &b.iUserSkillID;
    default: return nullptr;
  }
}

}  // namespace

LordModel::LordModel() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->registerLordDataListener(this);
  dc->registerGroupDataListener(this);
  dc->registerHeroDataListener(this);
  dc->registerMainCityListener(this);
  m_battles = dc->groupDataSource.getData().vecGroupInfo;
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
  ObserverParam* p = static_cast<ObserverParam*>(param);
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (p && p->self == &dc->groupDataSource) m_battles = dc->groupDataSource.getData().vecGroupInfo;
  convertWyz2UiData(param);
  notifyObservers(nullptr);
}

void* LordModel::convertWyz2UiData(void*) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  const GameSvrClientProto::TCustomHeroInfo& hero = dc->lordDataSource.getData().customHeroInfo;
  const MainData& main = dc->mainCityDataSource.getData();
  m_lordParam.iIconID = hero.iIconID;
  m_lordParam.sName = main.sName;
  m_lordParam.iLevel = main.iLevel;
  m_lordParam.iAttackValue = hero.iAttackValue;
  m_lordParam.iDefenseValue = hero.iDefenseValue;
  m_lordParam.iLeadTroopsValue = hero.iLeadTroopsValue;
  m_lordParam.iCategory = hero.iCategory;
  m_lordParam.iRank = hero.iRank;
  m_lordParam.iProfession = hero.iProfession;
  m_lordParam.sFateId = hero.sFateId;
  fillBattlePos();
  return &m_lordParam;
}

void LordModel::fillBattlePos() {
  const GameSvrClientProto::TUserBattle* mine = lordBattle();
  if (mine) {
    m_lordParam.battlePos = mine->stPos;
  } else {
    m_lordParam.battlePos.nRow = m_lordParam.battlePos.nCol = -1;
  }
}

const GameSvrClientProto::TUserBattle* LordModel::lordBattle() const {
  for (const GameSvrClientProto::TUserBattle& b : m_battles)
    if (b.iUserHeroID == kLordHeroId) return &b;
  return nullptr;
}

void LordModel::setItemClassLookup(ItemClassLookup lookup) { g_itemClass = lookup; }

bool LordModel::change(int heroId, int id, int kind) {
  if (id >= 0 && g_itemClass) {
    const int cls = g_itemClass(id, kind);
    if (cls >= 0 && cls != m_lordParam.iProfession) return false;
  }
  GameSvrClientProto::TUserBattle* mine = nullptr;
  for (GameSvrClientProto::TUserBattle& b : m_battles)
    if (b.iUserHeroID == heroId) mine = &b;
  if (!mine || heroId != kLordHeroId) return false;
  *lordPlaceOf(*mine, kind) = id;
  notifyObservers(nullptr);
  return true;
}

void LordModel::changeBattlePos(const std::vector<GameSvrClientProto::TUserBattle>& entries) {
  m_battles = entries;
  fillBattlePos();
  notifyObservers(nullptr);
}

bool LordModel::hasDestiny(int partner, int type) const {
  DBSearcher* db = DBSearcher::sharedInstance();
  std::vector<std::string> ids;
  TextUtil::split(m_lordParam.sFateId, '|', ids);
  for (const std::string& text : ids) {
    const GameDBConfigProto::TDestiny* d = db->searcheDestiny(TextUtil::strToInt(text));
    if (!d || d->iType != type) continue;
    if (type == 1 && d->iEquip == partner) return true;
    if (type == 2 && d->iSkill == partner) return true;
    if (type != 0) continue;
    std::vector<std::string> generals;
    TextUtil::split(d->sGeneral, '|', generals);
    for (const std::string& g : generals)
      if (!g.empty() && TextUtil::strToInt(g) == partner) return true;
  }
  return false;
}

EquipSellModel::EquipSellModel() { DataCenter::sharedDataCenter()->registerEquipSellDataListner(this); }

EquipSellModel::~EquipSellModel() { DataCenter::sharedDataCenter()->unRegisterEquipSellDataListner(this); }

void EquipSellModel::updateSelf(void* param) {
  ObserverParam* p = static_cast<ObserverParam*>(param);
  if (!p || p->id != kNotifySold) return;
  notifyObservers(convertWyz2UiData(param));
}

}  // namespace zelframe
