#include "client/Scene/GroupScene/GroupModel.h"

#include <algorithm>

#include "base/util/TextUtil.h"
#include "base/util/zelLog.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Heros/DestinyHelper.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Skill/SkillModel.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;
const char* const kGroupLogTag = "GroupModel";

LordModel* groupLordModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? mm->getLordModel() : nullptr;
}

HeroModel* groupHeroModel() { return HeroModel::sharedModel(); }

bool onGrid(int row, int col) {
  return row >= 0 && row < GroupModel::kRows && col >= 0 && col < GroupModel::kColumns;
}

// A place the server names outside the grid is dropped with a log line.
bool keptOnGrid(const gs::TBattlePos& pos, const char* who, int id) {
  if (onGrid(pos.nRow, pos.nCol)) return true;
  log(kGroupLogTag, "%s %d at place (%d, %d) is outside the grid: dropped", who, id, pos.nRow, pos.nCol);
  return false;
}

_TEquipmentPara* worn(GroupItemModel* r, int kind) {
  switch (kind) {
    case EQUIP_TYPE_WEAPON: return r->weaponInfo;
    case EQUIP_TYPE_ARMOR: return r->armorInfo;
    case EQUIP_TYPE_SPECIAL: return r->specialInfo;
    default: return nullptr;
  }
}

// The instance id a place holds in the kind, 0 when nothing.
int wornId(const GroupItemModel* r, int kind) {
  if (kind == EQUIP_TYPE_SKILL) return r->skillInfo ? r->skillInfo->iId : 0;
  const _TEquipmentPara* e = worn(const_cast<GroupItemModel*>(r), kind);
  return e ? e->iID : 0;
}

bool wears(const GroupItemModel* r, int id, int kind) {
  if (kind == EQUIP_TYPE_SKILL) return r->skillInfo && r->skillInfo->iId == id;
  const _TEquipmentPara* e = worn(const_cast<GroupItemModel*>(r), kind);
  return e && e->iID == id;
}

// The worn change of the kind on the lord (hero id 1) or a hero.
void changeWorn(int gHeroId, int id, int kind) {
  if (gHeroId == kLordHeroId) {
    LordModel* lord = groupLordModel();
    if (!lord) return;
    switch (kind) {
      case EQUIP_TYPE_WEAPON: lord->changeWeaponEquip(kLordHeroId, id); break;
      case EQUIP_TYPE_ARMOR: lord->changeArmorEquip(kLordHeroId, id); break;
      case EQUIP_TYPE_SPECIAL: lord->changeSpecialEquip(kLordHeroId, id); break;
      case EQUIP_TYPE_SKILL: lord->changeSkill(kLordHeroId, id); break;
      default: break;
    }
    return;
  }
  HeroModel* heros = groupHeroModel();
  if (!heros) return;
  switch (kind) {
    case EQUIP_TYPE_WEAPON: heros->changeWeaponEquip(gHeroId, id); break;
    case EQUIP_TYPE_ARMOR: heros->changeArmorEquip(gHeroId, id); break;
    case EQUIP_TYPE_SPECIAL: heros->changeSpecialEquip(gHeroId, id); break;
    case EQUIP_TYPE_SKILL: heros->changeSkill(gHeroId, id); break;
    default: break;
  }
}

_TEquipmentPara* ownEquip(int iID) {
  EquipModel* equips = EquipModel::sharedModel();
  if (!equips || iID <= 0) return nullptr;
  equips->getEquipParaInfoList();  // built on first use
  return equips->searchEquipParaById(iID);
}

_TSkillPara* ownSkill(int iId) {
  SkillModel* skills = SkillModel::sharedModel();
  if (!skills || iId <= 0) return nullptr;
  skills->getSkillParaInfoList();
  return skills->searchSkillParaById(iId);
}

DestinyParam toDestinyParam(const HeroDestiny& d) {
  DestinyParam p;
  p.infinityName = d.name;
  p.infinityDes = d.description;
  p.isActive = d.active;
  p.canActive = d.canActive;
  return p;
}

// The lord's destinies as they stand in the formation, with their hints.
void lordDestinies(const TLordParam& lord, GroupItemModel* r) {
  std::vector<std::string> texts;
  TextUtil::split(lord.sFateId, '|', texts);
  std::vector<int> ids;
  for (const std::string& t : texts)
    if (!t.empty()) ids.push_back(TextUtil::strToInt(t));
  HeroModel* heros = groupHeroModel();
  std::vector<int> generals = heros ? heros->getGroupHeros() : std::vector<int>();
  auto equipId = [](const _TEquipmentPara* e) { return e ? e->equipId : -1; };
  std::vector<HeroDestiny> out;
  HeroDestinyAdditional sum;
  // One pass per destiny keeps them in the lord's own order.
  for (int id : ids) {
    std::vector<int> one{id};
    DestinyHelper::getHeroDestiny(one, generals, sum, true, &out);
    DestinyHelper::getEquipDestiny(one, equipId(r->weaponInfo), equipId(r->armorInfo),
                                   equipId(r->specialInfo), sum, true, &out);
    DestinyHelper::getSkillDestiny(one, r->skillInfo ? r->skillInfo->skillId : -1, sum, true, &out);
  }
  for (const HeroDestiny& d : out) r->destinyInfo.push_back(toDestinyParam(d));
}

// The rows' destinies of another player's hero or lord.
void pvpDestinies(const std::vector<gs::TFateInfo>& fates, GroupItemModel* r) {
  DBSearcher* db = DBSearcher::sharedInstance();
  for (const gs::TFateInfo& f : fates) {
    const GameDBConfigProto::TDestiny* row = db->searcheDestiny(f.iFateID);
    if (!row) continue;
    DestinyParam p;
    p.infinityName = row->sName;
    p.infinityDes = row->sDesc;
    p.isActive = f.iIsActived != 0;
    r->destinyInfo.push_back(p);
  }
}

}  // namespace

GroupModel::GroupModel() = default;

GroupModel::~GroupModel() { clearGroupInfo(); }

GroupModel* GroupModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<GroupModel*>(mm->getGroupModel()) : nullptr;
}

void GroupModel::clearGroupInfo() {
  for (GroupItemModel* r : m_groupInfo) delete r;
  m_groupInfo.clear();
}

void GroupModel::updateSelf(void* param) {
  ObserverParam* p = static_cast<ObserverParam*>(param);
  if (!p) return;
  Observable* lord = groupLordModel();
  Observable* heros = groupHeroModel();
  if ((lord && p->self == lord) || (heros && p->self == heros)) convertWyz2UiData(param);
  notifyUpdateUI();
}

void* GroupModel::convertWyz2UiData(void*) {
  clearGroupInfo();
  if (HeroModel* heros = groupHeroModel()) {
    for (THeroParam* h : heros->getHeroParamList()) {
      if (!h || !h->hasBattlePos()) continue;
      if (!keptOnGrid(h->battlePos, "hero", h->gHeroID)) continue;
      GroupItemModel* r = new GroupItemModel();
      r->gHeroId = h->gHeroID;
      r->heroId = h->heroID;
      r->attack = h->getAttack();
      r->defense = h->getDefence();
      r->HP = h->getHP();
      r->pos = h->getBattlePos();
      r->level = h->level;
      r->category = h->category;
      r->evolutionLevel = h->rank;
      r->iconID = h->iconID;
      r->profession = h->profession;
      r->weaponInfo = h->weaponInfo;
      r->armorInfo = h->armorInfo;
      r->specialInfo = h->specialInfo;
      r->skillInfo = h->skillInfo;
      std::vector<HeroDestiny> destinies;
      h->getInfinityForGroup(&destinies);
      for (const HeroDestiny& d : destinies) r->destinyInfo.push_back(toDestinyParam(d));
      m_groupInfo.push_back(r);
    }
  }
  if (LordModel* lord = groupLordModel()) {
    const TLordParam& l = lord->getLordParam();
    if (l.battlePos.nRow != -1 && l.battlePos.nCol != -1 && keptOnGrid(l.battlePos, "lord", kLordHeroId)) {
      GroupItemModel* r = new GroupItemModel();
      r->gHeroId = kLordHeroId;
      r->heroId = -1;
      r->attack = l.iAttackValue;
      r->defense = l.iDefenseValue;
      r->HP = l.iLeadTroopsValue;
      r->pos = opoint(l.battlePos.nRow, l.battlePos.nCol);
      r->level = l.iLevel;
      r->category = l.iRank > 0 ? l.iCategory - 1 : l.iCategory;
      r->evolutionLevel = l.iRank;
      r->iconID = l.iIconID;
      r->profession = l.iProfession;
      if (const gs::TUserBattle* b = lord->lordBattle()) {
        r->weaponInfo = ownEquip(b->iUserArmyID);
        r->armorInfo = ownEquip(b->iUserDefenceID);
        r->specialInfo = ownEquip(b->iUserSpecialID);
        r->skillInfo = ownSkill(b->iUserSkillID);
      }
      lordDestinies(l, r);
      m_groupInfo.push_back(r);
    }
    m_lordLevel = l.iLevel;
  }
  return &m_groupInfo;
}

void GroupModel::notifyUpdateUI() {
  ObserverParam* p = new ObserverParam();
  p->id = m_updateState;
  notifyObservers(p);
  delete p;
  m_updateState = UI_UPDATE_ALL;
}

GroupItemModel* GroupModel::getCurGroupItemModel() const {
  return findGroupItemModel(m_curPos.ix, m_curPos.iy);
}

GroupItemModel* GroupModel::findGroupItemModel(int row, int col) const {
  for (GroupItemModel* r : m_groupInfo)
    if (r->pos.ix == row && r->pos.iy == col) return r;
  return nullptr;
}

void GroupModel::setCurGroupItemPos(opoint pos) {
  if (pos.equals(m_curPos)) return;
  m_curPos = pos;
  m_updateState = UI_UPDATE_CARD_AND_EQUIP;
  notifyUpdateUI();
}

opoint GroupModel::searchLordPos() const {
  for (GroupItemModel* r : m_groupInfo)
    if (r->gHeroId == kLordHeroId) return r->pos;
  return opoint(0, 0);
}

int GroupModel::getSlotUnlockLevel(int row, int col) {
  const GameDBConfigProto::TGlobalVariable* v =
      DBSearcher::sharedInstance()->searchGlobalVariable(kFirstUnlockVariable + row * kColumns + col);
  return v ? TextUtil::strToInt(v->sParam) : -1;
}

bool GroupModel::setHeroInfo(int gHeroId) {
  m_updateState = UI_UPDATE_ALL;
  bool placed = false;
  HeroModel* heros = groupHeroModel();
  GroupItemModel* cur = getCurGroupItemModel();
  if (cur) {
    if (gHeroId != cur->gHeroId && cur->gHeroId != kLordHeroId && heros)
      heros->changeHero(m_curPos, cur->gHeroId, gHeroId);
  } else {
    if (heros) heros->changeHero(m_curPos, -1, gHeroId);
    placed = true;
  }
  if (LordModel* lord = groupLordModel()) lord->changeBattlePos(convertToWyzData());
  return placed;
}

bool GroupModel::setItemInfo(int id, int kind) {
  GroupItemModel* cur = getCurGroupItemModel();
  if (!cur || wears(cur, id, kind)) return false;
  const int gHeroId = cur->gHeroId;
  uninstallEquipFromGroup(id, kind);
  switch (kind) {
    case EQUIP_TYPE_WEAPON: m_updateState = UI_UPDATE_WEAPON; break;
    case EQUIP_TYPE_ARMOR: m_updateState = UI_UPDATE_ARMOR; break;
    case EQUIP_TYPE_SPECIAL: m_updateState = UI_UPDATE_SPECIAL; break;
    default: m_updateState = UI_UPDATE_SKILL; break;
  }
  changeWorn(gHeroId, id, kind);
  return true;
}

void GroupModel::uninstallEquipFromGroup(int iID, int kind) {
  if (kind < EQUIP_TYPE_WEAPON || kind > EQUIP_TYPE_SKILL) return;
  // Every take-off rebuilds the places: the list is searched afresh each time.
  for (;;) {
    GroupItemModel* wearer = searchInGroup(iID, kind);
    if (!wearer) return;
    const int gHeroId = wearer->gHeroId;
    m_updateState = UI_UPDATE_NONE;
    changeWorn(gHeroId, -1, kind);
    GroupItemModel* again = searchInGroup(iID, kind);
    if (again && again->gHeroId == gHeroId) return;  // refused: no endless loop
  }
}

void GroupModel::switchGroupPos(opoint from, opoint to) {
  GroupItemModel* a = findGroupItemModel(from.ix, from.iy);
  if (!a) return;
  GroupItemModel* b = findGroupItemModel(to.ix, to.iy);
  a->pos = to;
  if (b) b->pos = from;
  std::vector<gs::TUserBattle> entries = convertToWyzData();
  m_updateState = UI_UPDATE_NONE;
  if (HeroModel* heros = groupHeroModel()) heros->changeBattlePos(entries);
  m_updateState = UI_UPDATE_SLOT;
  if (LordModel* lord = groupLordModel()) lord->changeBattlePos(entries);
}

std::vector<gs::TUserBattle> GroupModel::convertToWyzData() const {
  std::vector<gs::TUserBattle> out;
  for (const GroupItemModel* r : m_groupInfo) {
    gs::TUserBattle b;
    b.stPos.nRow = int16_t(r->pos.ix);
    b.stPos.nCol = int16_t(r->pos.iy);
    b.iUserHeroID = r->gHeroId;
    b.iUserArmyID = wornId(r, EQUIP_TYPE_WEAPON);
    b.iUserDefenceID = wornId(r, EQUIP_TYPE_ARMOR);
    b.iUserSkillID = wornId(r, EQUIP_TYPE_SKILL);
    b.iUserSpecialID = wornId(r, EQUIP_TYPE_SPECIAL);
    out.push_back(b);
  }
  return out;
}

bool GroupModel::isChanged() const {
  const std::vector<gs::TUserBattle> mine = convertToWyzData();
  const std::vector<gs::TUserBattle> stored =
      DataCenter::sharedDataCenter()->groupDataSource.getData().vecGroupInfo;
  if (mine.size() != stored.size()) return true;
  for (const gs::TUserBattle& e : mine) {
    auto it = std::find_if(stored.begin(), stored.end(), BattlePosFinder{e.stPos});
    if (it == stored.end()) return true;
    if (it->iUserHeroID != e.iUserHeroID || it->iUserArmyID != e.iUserArmyID ||
        it->iUserDefenceID != e.iUserDefenceID || it->iUserSkillID != e.iUserSkillID ||
        it->iUserSpecialID != e.iUserSpecialID)
      return true;
  }
  return false;
}

const gs::TUserBattle* GroupModel::findUserBattle(int gHeroId) {
  const std::vector<gs::TUserBattle>& list =
      DataCenter::sharedDataCenter()->groupDataSource.getData().vecGroupInfo;
  auto it = std::find_if(list.begin(), list.end(), UserBattleFinder{gHeroId});
  return it == list.end() ? nullptr : &*it;
}

bool GroupModel::searchInCurGroup(int id, int kind) const {
  const GroupItemModel* cur = getCurGroupItemModel();
  if (!cur) return false;
  if (kind == EQUIP_TYPE_HERO) return cur->gHeroId == id;
  if (kind < EQUIP_TYPE_WEAPON || kind > EQUIP_TYPE_SKILL) return false;
  return wears(cur, id, kind);
}

GroupItemModel* GroupModel::searchInGroup(int iID, int kind) const {
  if (kind < EQUIP_TYPE_WEAPON || kind > EQUIP_TYPE_SKILL) return nullptr;
  for (GroupItemModel* r : m_groupInfo)
    if (wears(r, iID, kind)) return r;
  return nullptr;
}

bool GroupModel::hasDestiny(int tableId, int kind) const {
  const GroupItemModel* cur = getCurGroupItemModel();
  if (!cur) return false;
  LordModel* lord = groupLordModel();
  if (kind == EQUIP_TYPE_HERO) {
    if (HeroModel::hasDestiny(cur->heroId, tableId, HeroModel::E_DESTINY_TYPE_GENERAL)) return true;
    return lord && lord->hasDestiny(tableId, HeroModel::E_DESTINY_TYPE_GENERAL);
  }
  int type;
  if (kind >= EQUIP_TYPE_WEAPON && kind <= EQUIP_TYPE_SPECIAL) {
    type = HeroModel::E_DESTINY_TYPE_EQUIP;
  } else if (kind == EQUIP_TYPE_SKILL) {
    type = HeroModel::E_DESTINY_TYPE_SKILL;
  } else {
    return false;
  }
  if (cur->gHeroId == kLordHeroId) return lord && lord->hasDestiny(tableId, type);
  return HeroModel::hasDestiny(cur->heroId, tableId, type);
}

int GroupModel::upgradeCheck() const {
  const GroupItemModel* cur = getCurGroupItemModel();
  EquipModel* equips = EquipModel::sharedModel();
  if (!cur || !equips) return UPGRADE_CHECK_NO_EQUIP;
  _TEquipmentPara* pieces[3] = {cur->weaponInfo, cur->armorInfo, cur->specialInfo};
  float costs[3] = {0, 0, 0};
  int worn = 0, capped = 0;
  for (int i = 0; i < 3; ++i) {
    _TEquipmentPara* e = pieces[i];
    if (!e) continue;
    ++worn;
    equips->initUpgradeLvlPreview(e->iID, e->equipLevel, e->iLastUpgradeLevel);
    int reached = 0;
    if (equips->getCostMoneyByLevel(e->equipLevel, false, costs[i], reached) == 1) {
      ++capped;
      pieces[i] = nullptr;  // cannot go further: not a candidate
    }
  }
  if (worn == 0) return UPGRADE_CHECK_NO_EQUIP;
  if (capped == worn) return UPGRADE_CHECK_LEVEL_LIMIT;
  const float silver = float(EquipModel::getPlayerSilver());
  for (int i = 0; i < 3; ++i)
    if (pieces[i] && costs[i] <= silver) return UPGRADE_CHECK_OK;
  return UPGRADE_CHECK_NOT_ENOUGH_MONEY;
}

// Another player's formation -------------------------------------------

PVPGroupModel::PVPGroupModel(const gs::TGetPlayerBattlesRsp* reply) {
  if (reply) translateWyzData(*reply);
  notifyUpdateUI();
}

PVPGroupModel::~PVPGroupModel() {
  for (_TEquipmentPara* e : m_equips) delete e;
  for (_TSkillPara* s : m_skills) delete s;
  clearGroupInfo();
}

void PVPGroupModel::translateWyzData(const gs::TGetPlayerBattlesRsp& reply) {
  DBSearcher* db = DBSearcher::sharedInstance();
  const gs::TPVPCustomHeroInfo& lord = reply.stCustomHeroInfo;
  m_lordLevel = lord.iLevel;
  m_lordName = lord.sName;
  m_pvpRank = reply.iParam6;
  m_combat = reply.iParam5;
  m_uin = int(reply.iParam8);
  if (keptOnGrid(lord.stBattlePos, "lord", kLordHeroId)) {
    GroupItemModel* r = new GroupItemModel();
    r->gHeroId = kLordHeroId;
    r->heroId = -1;
    r->pos = opoint(lord.stBattlePos.nRow, lord.stBattlePos.nCol);
    r->level = lord.iLevel;
    r->iconID = lord.iIconID;
    r->attack = lord.iAttackValue;
    r->defense = lord.iDefenseValue;
    r->HP = lord.iLeadTroopsValue;
    r->category = lord.iMasterRank > 0 ? lord.iCategory - 1 : lord.iCategory;
    r->evolutionLevel = lord.iMasterRank;
    r->profession = lord.iProfession;
    pvpDestinies(lord.vecFateInfo, r);
    m_groupInfo.push_back(r);
  }
  for (const gs::TPVPGameHeroInfo& h : reply.vecGameHeroInfo) {
    const GameDBConfigProto::TGeneral* row = db->searchHeroGeneral(h.iHeroID);
    if (!row || !keptOnGrid(h.stBattlePos, "hero", h.iHeroID)) continue;
    GroupItemModel* r = new GroupItemModel();
    r->heroId = h.iHeroID;
    r->level = h.iLevel;
    r->evolutionLevel = h.iEvolutionLevel;
    r->attack = h.iAttackValue;
    r->defense = h.iDefenseValue;
    r->HP = h.iLeadTroopsValue;
    r->iconID = row->iIcon;
    r->category = row->iQuality;
    r->profession = row->iClass;
    r->pos = opoint(h.stBattlePos.nRow, h.stBattlePos.nCol);
    pvpDestinies(h.vecFateInfo, r);
    m_groupInfo.push_back(r);
  }
  for (const gs::TPVPEquipmentInfo& e : reply.vecEquipmentInfo) {
    const GameDBConfigProto::TEquip* row = db->searchEquip(e.iEquipId);
    GroupItemModel* place = findGroupItemModel(e.stBattlePos.nRow, e.stBattlePos.nCol);
    if (!row || !place || row->iType < 0 || row->iType > 2) continue;
    _TEquipmentPara* p = new _TEquipmentPara();
    p->iID = 0;
    p->equipId = e.iEquipId;
    p->equipLevel = e.iEquipLevel;
    p->iEvolutionLevel = e.iEvolutionLevel;
    p->stBattlePos = e.stBattlePos;
    p->equipName = row->sName;
    p->equipType = row->iType;
    p->quality = row->iQuality;
    p->equipIconID = row->iIcon;
    p->ownerHeroIconId = 0;
    p->iClass = 0;
    m_equips.push_back(p);
    if (row->iType == 0) place->weaponInfo = p;
    if (row->iType == 1) place->armorInfo = p;
    if (row->iType == 2) place->specialInfo = p;
  }
  for (const gs::TPVPGameSkillInfo& s : reply.vecGameSkillInfo) {
    const GameDBConfigProto::TSkill* level = db->searchSkill(s.iSkillID, s.iLevel);
    const GameDBConfigProto::TSkillItem* item = db->searchSkillItem(s.iSkillID);
    GroupItemModel* place = findGroupItemModel(s.stBattlePos.nRow, s.stBattlePos.nCol);
    if (!level || !item || !place) continue;
    _TSkillPara* p = new _TSkillPara();
    p->iId = 0;
    p->skillId = s.iSkillID;
    p->skillLevel = s.iLevel;
    p->stBattlePos = s.stBattlePos;
    p->skillName = level->sName;
    p->skillIconID = level->iIcon;
    p->quality = item->iQuality;
    p->iSkillHeroID = 0;
    m_skills.push_back(p);
    place->skillInfo = p;
  }
}

}  // namespace zelframe
