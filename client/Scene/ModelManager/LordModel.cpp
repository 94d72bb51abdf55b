#include "client/Scene/ModelManager/LordModel.h"

#include "base/util/TextUtil.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

namespace db = GameDBConfigProto;

LordModel::ItemClassLookup g_itemClass = nullptr;
LordWornLookup g_worn;

// Destiny kinds (E_DESTINY_TYPE) and the buff properties the lord's sums read.
const int kFateKindGeneral = 0;
const int kFateKindEquip = 1;
const int kFateKindSkill = 2;
const int kFateAttackProperty = 1040001;
const int kFateDefenseProperty = 1040002;
const int kFateTroopsProperty = 1040003;
const int kSkillAttackProperty = 1;
const int kSkillDefenseProperty = 2;
const int kSkillTroopsProperty = 3;
// A worn skill of this type carries a buff of the lord's values.
const int kLordBuffSkillType = 3;
const int kClassCount = 4;

int* lordPlaceOf(GameSvrClientProto::TUserBattle& b, int kind) {
  switch (kind) {
    case LordModel::kWornWeapon: return &b.iUserArmyID;
    case LordModel::kWornArmor: return &b.iUserDefenceID;
    case LordModel::kWornSpecial: return &b.iUserSpecialID;
    case LordModel::kWornSkill: return &b.iUserSkillID;
    default: return nullptr;
  }
}

std::vector<int> fateIdsOf(const std::string& joined) {
  std::vector<std::string> parts;
  TextUtil::split(joined, '|', parts);
  std::vector<int> ids;
  for (const std::string& text : parts)
    if (!text.empty()) ids.push_back(TextUtil::strToInt(text));
  return ids;
}

int equipTypeOf(const std::vector<GameSvrClientProto::TEquipmentInfo>& list, int instanceId) {
  for (const GameSvrClientProto::TEquipmentInfo& e : list)
    if (e.iID == instanceId) return e.iEquipId;
  return 0;
}

int skillTypeOf(const std::vector<GameSvrClientProto::TGameSkill>& list, int instanceId) {
  for (const GameSvrClientProto::TGameSkill& s : list)
    if (s.iID == instanceId) return s.iSkillID;
  return 0;
}

LordWornLookup::Equip wornEquip(int instanceId) {
  return g_worn.equipByInstance ? g_worn.equipByInstance(instanceId) : LordWornLookup::Equip();
}

// The class minimums of a level row: attack, defence, troops.
void classMinimums(const db::TLevel& row, int cls, float out[3]) {
  const float rows[kClassCount][3] = {
      {row.fClass0AttackMin, row.fClass0DefenseMin, row.fClass0HPMin},
      {row.fClass1AttackMin, row.fClass1DefenseMin, row.fClass1HPMin},
      {row.fClass2AttackMin, row.fClass2DefenseMin, row.fClass2HPMin},
      {row.fClass3AttackMin, row.fClass3DefenseMin, row.fClass3HPMin},
  };
  for (int i = 0; i < 3; ++i) out[i] = cls >= 0 && cls < kClassCount ? rows[cls][i] : 0.0f;
}

int finalValue(int flat, int base, float sum) {
  return flat + static_cast<int>(static_cast<float>(base) * (1.0f + sum));
}

}  // namespace

bool TLordParam::checkHeroDestinyWithHeroTypeIDs(const db::TDestiny* row,
                                                 const std::vector<std::string>& generals,
                                                 const std::vector<int>& types) {
  if (!row) return false;
  std::vector<int> counted;
  for (const std::string& text : generals) {
    if (text.empty()) continue;
    const int id = TextUtil::strToInt(text);
    bool seen = false;
    for (int c : counted) seen = seen || c == id;
    if (seen) continue;
    for (int t : types) {
      if (t != id) continue;
      counted.push_back(id);
      break;
    }
  }
  return static_cast<int>(counted.size()) >= row->iGeneralNum;
}

void TLordParam::updateBaseInfo(const std::vector<GameSvrClientProto::TUserBattle>& battles) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  DBSearcher* tables = DBSearcher::sharedInstance();
  // Step 1: the main city's record.
  const MainData& main = dc->mainCityDataSource.getData();
  sName = main.sName;
  iLevel = main.iLevel;
  iCurPrestige = main.iPopularityCount;
  dc->lordDataSource.updateCustSkillFlag(iLevel);
  // Step 2: the lord record and the extra info.
  const LordData& lord = dc->lordDataSource.getData();
  const GameSvrClientProto::TCustomHeroInfo& hero = lord.customHeroInfo;
  iIconID = hero.iIconID;
  iCategory = hero.iCategory;
  iRank = hero.iRank;
  iProfession = hero.iProfession;
  const int baseAttack = hero.iAttackValue;
  const int baseDefense = hero.iDefenseValue;
  const int baseTroops = hero.iLeadTroopsValue;
  iWashCapsCount = hero.iWashCapsCount;
  iWashUsedIngotTimes = hero.iWashUsedIngotTimes;
  iSkillSlot = hero.iSkillSlot;
  mapCustSkill = hero.mapCustSkill;
  sFateId = hero.sFateId;
  iNowLeftIngotWashTimes = lord.tExInfo.iNowLeftIngotWashTimes;
  iNowIngotWashAmount = lord.tExInfo.iNowIngotWashAmount;
  // Step 3: without the rows the computation needs, the rest of the record
  // stays as it was, the place included; the worn pointers would point into
  // records rebuilt since.
  const db::TLevel* levelRow = tables->searchLevel(iLevel);
  const db::TBossSkill* bossSkill = iSkillSlot != 0 ? tables->searchBossSkill(iSkillSlot) : nullptr;
  const db::TBossSkillLvl* bossLevel =
      bossSkill ? tables->searcheBossSkill(bossSkill->iSkillID, mapCustSkill[iSkillSlot].iCustSkillLevel)
                : nullptr;
  if (!levelRow || !bossLevel) {
    weaponInfo_ptr = armorInfo_ptr = specailInfo_ptr = nullptr;
    skillInfo_ptr = nullptr;
    return;
  }
  float minimums[3];
  classMinimums(*levelRow, iProfession, minimums);
  // Step 4: the formation's hero types and what the lord wears.
  const std::vector<GameSvrClientProto::TGameHeroInfo>& heroes =
      dc->heroDataSource.getData().vecGameHerosInfo;
  std::vector<int> formationTypes;
  int weaponId = 0, armorId = 0, specialId = 0, skillId = 0;
  int weaponType = 0, armorType = 0, specialType = 0, skillType = 0;
  // A lord no longer in the list has no place.
  battlePos.nRow = battlePos.nCol = -1;
  for (const GameSvrClientProto::TUserBattle& b : battles) {
    for (const GameSvrClientProto::TGameHeroInfo& h : heroes) {
      if (h.iID != b.iUserHeroID) continue;
      formationTypes.push_back(h.iHeroID);
      break;
    }
    if (b.iUserHeroID != kLordHeroId) continue;
    battlePos = b.stPos;
    weaponId = b.iUserArmyID;
    armorId = b.iUserDefenceID;
    specialId = b.iUserSpecialID;
    skillId = b.iUserSkillID;
    const std::vector<GameSvrClientProto::TEquipmentInfo>& equips =
        dc->equipDataSource.getData().vecEquipSimpleInfo;
    weaponType = equipTypeOf(equips, weaponId);
    armorType = equipTypeOf(equips, armorId);
    specialType = equipTypeOf(equips, specialId);
    skillType = skillTypeOf(dc->skillDataSource.getData().vecSkillSimpleInfo, skillId);
  }
  // Step 5: the fates.
  std::vector<int> ownedTypes;
  for (const GameSvrClientProto::TGameHeroInfo& h : heroes) ownedTypes.push_back(h.iHeroID);
  std::vector<int> active;
  vecFateInfo.clear();
  for (int id : fateIdsOf(sFateId)) {
    const db::TDestiny* row = tables->searcheDestiny(id);
    if (!row) continue;
    FateInfo fate;
    fate.fateName = row->sName;
    fate.fateDescription = row->sDesc;
    fate.fateId = row->iID;
    for (int lockedId : hero.vecLockedFateId) fate.fateLocked = fate.fateLocked || lockedId == id;
    if (row->iType == kFateKindSkill) {
      fate.fateFixed = row->iSkill == skillType;
      if (!fate.fateFixed) fate.fateAvailable = g_worn.containSkill && g_worn.containSkill(row->iSkill);
    } else if (row->iType == kFateKindEquip) {
      fate.fateFixed = row->iEquip == weaponType || row->iEquip == armorType || row->iEquip == specialType;
      if (!fate.fateFixed) fate.fateAvailable = g_worn.containEquip && g_worn.containEquip(row->iEquip);
    } else if (row->iType == kFateKindGeneral) {
      std::vector<std::string> generals;
      TextUtil::split(row->sGeneral, '|', generals);
      fate.fateFixed = checkHeroDestinyWithHeroTypeIDs(row, generals, formationTypes);
      if (!fate.fateFixed) fate.fateAvailable = checkHeroDestinyWithHeroTypeIDs(row, generals, ownedTypes);
    }
    if (fate.fateFixed) active.push_back(id);
    vecFateInfo.push_back(fate);
  }
  // Steps 6 and 7: base values by class, percentage sums.
  const int base[3] = {baseAttack + static_cast<int>(minimums[0]),
                       baseDefense + static_cast<int>(minimums[1]),
                       baseTroops + static_cast<int>(minimums[2])};
  const bool knownClass = iProfession >= 0 && iProfession < kClassCount;
  float sums[3] = {0.0f, 0.0f, 0.0f};
  for (int id : active) {
    const db::TDestiny* row = tables->searcheDestiny(id);
    const db::TBuff* buff = row ? tables->searchBuf(row->iBuffID) : nullptr;
    if (!buff) continue;
    if (buff->iProperty == kFateAttackProperty) sums[0] += buff->fValue;
    if (buff->iProperty == kFateDefenseProperty) sums[1] += buff->fValue;
    if (buff->iProperty == kFateTroopsProperty) sums[2] += buff->fValue;
  }
  LordWornLookup::Skill skill;
  if (g_worn.skillByInstance) skill = g_worn.skillByInstance(skillId);
  skillInfo_ptr = skill.record;
  if (skill.record && skill.iType == kLordBuffSkillType) {
    if (const db::TBuff* buff = tables->searchBuf(skill.iBuffID)) {
      if (buff->iProperty == kSkillAttackProperty) sums[0] += buff->fValue;
      if (buff->iProperty == kSkillDefenseProperty) sums[1] += buff->fValue;
      if (buff->iProperty == kSkillTroopsProperty) sums[2] += buff->fValue;
    }
  }
  // Step 8: the worn equipment's flat values; the special item adds to one.
  const LordWornLookup::Equip weapon = wornEquip(weaponId);
  const LordWornLookup::Equip armor = wornEquip(armorId);
  const LordWornLookup::Equip special = wornEquip(specialId);
  weaponInfo_ptr = weapon.record;
  armorInfo_ptr = armor.record;
  specailInfo_ptr = special.record;
  int flat[3] = {weapon.record ? weapon.equipAttack : 0, armor.record ? armor.equipDefense : 0, 0};
  if (special.record) {
    if (special.equipHP > 0) {
      flat[2] += special.equipHP;
    } else if (special.equipAttack >= 1) {
      flat[0] += special.equipAttack;
    } else if (special.equipDefense > 0) {
      flat[1] += special.equipDefense;
    }
  }
  // Step 9.
  const int b0 = knownClass ? base[0] : 0, b1 = knownClass ? base[1] : 0, b2 = knownClass ? base[2] : 0;
  iAttackValue = finalValue(flat[0], b0, sums[0]);
  iDefenseValue = finalValue(flat[1], b1, sums[1]);
  iLeadTroopsValue = finalValue(flat[2], b2, sums[2]);
  initialized = true;
}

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
  if (m_lordParam.initialized) notifyObservers(param);
}

void* LordModel::convertWyz2UiData(void*) {
  m_lordParam.updateBaseInfo(m_battles);
  return &m_lordParam;
}

const GameSvrClientProto::TUserBattle* LordModel::lordBattle() const {
  for (const GameSvrClientProto::TUserBattle& b : m_battles)
    if (b.iUserHeroID == kLordHeroId) return &b;
  return nullptr;
}

GameSvrClientProto::TUserBattle* LordModel::findUserBattle(int heroId) {
  for (GameSvrClientProto::TUserBattle& b : m_battles)
    if (b.iUserHeroID == heroId) return &b;
  return nullptr;
}

void LordModel::setItemClassLookup(ItemClassLookup lookup) { g_itemClass = lookup; }

void LordModel::setWornLookup(const LordWornLookup& lookup) { g_worn = lookup; }

const LordWornLookup& LordModel::wornLookup() { return g_worn; }

int LordModel::change(int heroId, int id, int kind) {
  const int cls = g_itemClass ? g_itemClass(id, kind) : -1;
  if (cls >= 0 && cls != m_lordParam.iProfession) return 0;
  GameSvrClientProto::TUserBattle* mine = findUserBattle(heroId);
  int* place = mine ? lordPlaceOf(*mine, kind) : nullptr;
  if (!place) return 0;
  *place = id;
  m_lordParam.updateBaseInfo(m_battles);
  notifyObservers(nullptr);
  return 1;
}

void LordModel::changeBattlePos(const std::vector<GameSvrClientProto::TUserBattle>& entries) {
  m_battles = entries;
  if (!lordBattle()) m_lordParam.battlePos.nRow = m_lordParam.battlePos.nCol = -1;
  for (const GameSvrClientProto::TUserBattle& b : entries)
    if (b.iUserHeroID == kLordHeroId) m_lordParam.updateBaseInfo(m_battles);
  notifyObservers(nullptr);
}

bool LordModel::hasDestiny(int id, int kind) {
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  if (!lord) return false;
  DBSearcher* tables = DBSearcher::sharedInstance();
  for (int fateId : fateIdsOf(lord->m_lordParam.sFateId)) {
    const db::TDestiny* d = tables->searcheDestiny(fateId);
    if (!d || d->iType != kind) continue;
    if (kind == kFateKindEquip && d->iEquip == id) return true;
    if (kind == kFateKindSkill && d->iSkill == id) return true;
    if (kind != kFateKindGeneral) continue;
    std::vector<std::string> generals;
    TextUtil::split(d->sGeneral, '|', generals);
    for (const std::string& g : generals)
      if (!g.empty() && TextUtil::strToInt(g) == id) return true;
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
