#include "client/Scene/Equipment/EquipModel.h"

#include <algorithm>

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/EquipFormular.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;
const int kUpgradeBonusVariable = 220;  // variables 220 to 240 by material count
const int kUpgradeBonusMaxCount = 20;

EquipFormular* equipFormular() { return FormularHolder::shareInstance()->getEquipFormular(); }

// The first formation entry at the place (position only).
const gs::TUserBattle* entryAt(const gs::TBattlePos& pos) {
  for (const gs::TUserBattle& b : DataCenter::sharedDataCenter()->groupDataSource.getData().vecGroupInfo)
    if (b.stPos.nRow == pos.nRow && b.stPos.nCol == pos.nCol) return &b;
  return nullptr;
}

LordModel* lordModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? mm->getLordModel() : nullptr;
}

// The row copied from the table's cache into the record.
void copyRow(_TEquipmentPara& p, const GameDBConfigProto::TEquip& row) {
  p.equipId = row.iID;
  p.equipIconID = row.iIcon;
  p.equipName = row.sName;
  p.equipBrief = row.sDesc;
  p.quality = row.iQuality;
  p.equipType = row.iType;
  p.iClass = row.iClass;
  p.equipAttributeValue = row.iEnBaseMoney;
}

}  // namespace

void _TEquipmentPara::clear() {
  iID = -1;
  equipId = -1;
  ownerHeroIconId = -1;
  iClass = -1;
  equipName.clear();
  equipBrief.clear();
  equipUser.clear();
  pWin = nullptr;
  iIsCrit = 0;
  iLastUpgradeLevel = 0;
  iEvolutionLevel = 0;
  iEvolution = 0;
}

void _TEquipmentPara::initLua(int id) {
  EquipFormular* f = equipFormular();
  f->init(id);
  equipHP = f->getEquipHp();
  equipAttack = f->getEquipAttack();
  equipDefense = f->getEquipDefense();
}

int _TEquipmentPara::getEquipAttackPreview() const { return equipFormular()->getEquipAttackPreview(); }
int _TEquipmentPara::getEquipDefensePreview() const { return equipFormular()->getEquipDefensePreview(); }
int _TEquipmentPara::getEquipHPPreview() const { return equipFormular()->getEquipHpPreview(); }

EquipModel::EquipModel() { DataCenter::sharedDataCenter()->registerEquipDataListner(this); }

EquipModel::~EquipModel() {
  DataCenter::sharedDataCenter()->unRegisterEquipDataListner(this);
  clearEquipData();
  for (_TEquipmentPara* p : m_madeForScripts) delete p;
}

EquipModel* EquipModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<EquipModel*>(mm->getEquipModel()) : nullptr;
}

void EquipModel::updateSelf(void* param) {
  ObserverParam* p = static_cast<ObserverParam*>(param);
  if (!p) {
    convertWyz2UiData(nullptr);
    notifyObservers(nullptr);
    return;
  }
  switch (p->id) {
    case kNotifyLordLevel: notifyObservers(param); return;
    case kNotifyUpgraded:
      if (const EquipUpgradeNotice* notice = noticeData<Upgraded>(p)) {
        updateEquipUpgradeAttribute(notice->list);
        setEquipUpgradeCritFlag(notice->list, notice->critFlag);
      }
      notifyObservers(param);
      return;
    case kNotifyEvolved:
      convertWyz2UiData(nullptr);
      notifyObservers(param);
      return;
    default:
      convertWyz2UiData(nullptr);
      notifyObservers(nullptr);
      return;
  }
}

void* EquipModel::convertWyz2UiData(void*) {
  clearEquipData();
  const std::vector<gs::TEquipmentInfo> pieces =
      DataCenter::sharedDataCenter()->equipDataSource.getData().vecEquipSimpleInfo;
  for (const gs::TEquipmentInfo& e : pieces)
    if (_TEquipmentPara* p = translateWyzData(&e)) m_equips.push_back(p);
  return &m_equips;
}

_TEquipmentPara* EquipModel::translateForScript(const gs::TEquipmentInfo* info) {
  _TEquipmentPara* p = translateWyzData(info);
  if (p) m_madeForScripts.push_back(p);
  return p;
}

_TEquipmentPara* EquipModel::translateWyzData(const gs::TEquipmentInfo* info) {
  if (!info) return nullptr;
  _TEquipmentPara* p = new _TEquipmentPara();
  p->iID = info->iID;
  p->equipLevel = info->iEquipLevel;
  p->iEvolutionLevel = info->iEvolutionLevel;
  p->iEvolution = info->iEvolution;
  p->stBattlePos = info->stBattlePos;
  p->iLastUpgradeLevel = info->iLastUpgradeLevel;
  p->initLua(p->iID);
  const GameDBConfigProto::TEquip* row = DBSearcher::sharedInstance()->searchEquip(info->iEquipId);
  if (!row) {
    delete p;
    return nullptr;
  }
  copyRow(*p, *row);
  p->ownerHeroIconId = searchEquipOwnerIconId(p->stBattlePos);
  if (const char* name = searchEquipOwnerHeroName(p->stBattlePos)) p->equipUser = name;
  return p;
}

std::vector<_TEquipmentPara*>* EquipModel::getEquipParaInfoList() {
  if (m_equips.empty()) convertWyz2UiData(nullptr);
  return &m_equips;
}

void EquipModel::clearEquipData() {
  for (_TEquipmentPara* p : m_equips) delete p;
  m_equips.clear();
}

_TEquipmentPara* EquipModel::searchEquipParaById(int iID) const {
  for (_TEquipmentPara* p : m_equips)
    if (p->iID == iID) return p;
  return nullptr;
}

bool EquipModel::containEquipByEquipID(int equipId) const {
  for (const _TEquipmentPara* p : m_equips)
    if (p->equipId == equipId) return true;
  return false;
}

bool EquipModel::checkEquipCanBeEvolved(int equipId) const {
  int n = 0;
  for (const _TEquipmentPara* p : m_equips)
    if (p->equipId == equipId) ++n;
  return n > 1;
}

const char* EquipModel::searchEquipOwnerHeroName(const gs::TBattlePos& pos) {
  const gs::TUserBattle* b = entryAt(pos);
  const char* name = nullptr;
  int icon = -1;
  return b && HeroModel::entryWearer(*b, &name, &icon) ? name : nullptr;
}

int EquipModel::searchEquipOwnerIconId(const gs::TBattlePos& pos) {
  const gs::TUserBattle* b = entryAt(pos);
  const char* name = nullptr;
  int icon = -1;
  return b && HeroModel::entryWearer(*b, &name, &icon) ? icon : -1;
}

void EquipModel::updateEquipOwnerUserInfo() {
  for (_TEquipmentPara* p : m_equips) {
    if (p->stBattlePos.nRow == -1 || p->stBattlePos.nCol == -1 || p->ownerHeroIconId != -1) continue;
    p->ownerHeroIconId = searchEquipOwnerIconId(p->stBattlePos);
    if (const char* name = searchEquipOwnerHeroName(p->stBattlePos)) p->equipUser = name;
  }
}

void EquipModel::updateEquipUpgradeAttribute(const std::vector<gs::TEquipmentInfo>& list) {
  for (const gs::TEquipmentInfo& e : list) {
    _TEquipmentPara* p = searchEquipParaById(e.iID);
    if (!p) continue;
    p->equipLevel = e.iEquipLevel;
    p->iEvolutionLevel = e.iEvolutionLevel;
    p->iEvolution = e.iEvolution;
    p->iLastUpgradeLevel = e.iLastUpgradeLevel;
    p->initLua(e.iID);
  }
}

void EquipModel::setEquipUpgradeCritFlag(const std::vector<gs::TEquipmentInfo>& list, int value) {
  for (const gs::TEquipmentInfo& e : list)
    if (_TEquipmentPara* p = searchEquipParaById(e.iID)) p->iIsCrit = value;
}

int EquipModel::getEquipUpgradeBonus(int count) {
  const int n = std::min(std::max(count, 0), kUpgradeBonusMaxCount);
  const GameDBConfigProto::TGlobalVariable* v =
      DBSearcher::sharedInstance()->searchGlobalVariable(kUpgradeBonusVariable + n);
  return v ? globalVariableValue(v->sParam) : 0;
}

bool EquipModel::initPreviewLua(int iID, const std::vector<int>* materials) {
  return equipFormular()->initPreview(iID, materials);
}

bool EquipModel::initUpgradeLvlPreview(int iID, int level, int count) {
  return equipFormular()->initUpgradeLvlPreview(iID, level, getEquipUpgradeBonus(count));
}

int EquipModel::getEquipUpgradeToTopCostMoney(int startLevel, int capLevel, bool toTop, float& cost,
                                              int& reached) {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TEquipLvl* maxRow = db->searchMaxEquipLvl();
  const int top = maxRow ? maxRow->iLvl : 0;
  if (startLevel >= top) return 0;
  const float silver = float(getPlayerSilver());
  for (int level = startLevel; level < top; ++level) {
    const GameDBConfigProto::TEquipLvl* row = db->searchEquipLvl(level);
    if (!row) continue;
    const int rowLevel = row->iLvl;
    const float next = cost + float(equipFormular()->getCostMoneyByUpgrade(rowLevel));
    const bool overCap = rowLevel > capLevel;
    const bool overSilver = next > silver;
    if (!toTop) {
      reached = rowLevel + 1;
      cost = next;
      return overCap ? 1 : overSilver ? 2 : 0;
    }
    if (overCap || overSilver) {
      if (rowLevel == startLevel) {
        reached = startLevel + 1;
        cost = next;
        return overCap ? 1 : 2;
      }
      return 0;
    }
    reached = rowLevel + 1;
    cost = next;
  }
  return 0;
}

int EquipModel::getCostMoneyByLevel(int startLevel, bool toTop, float& cost, int& reached) {
  int level = 0;
  if (MainModel* main = MainModel::sharedModel()) level = main->getMainParam()->level;
  return getEquipUpgradeToTopCostMoney(startLevel, level, toTop, cost, reached);
}

int EquipModel::getPlayerSilver() {
  if (MainModel* main = MainModel::sharedModel()) return main->getMainParam()->silverBalance;
  return DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance;
}

int EquipModel::getLordLevl() {
  LordModel* lord = lordModel();
  return lord ? lord->getLordParam().iLevel : 0;
}

float EquipModel::calculateEquipSellPrice(const _TEquipmentPara* para) {
  if (!para) return 0.0f;
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TEquip* equip = db->searchEquip(para->equipId);
  if (!equip) return 0.0f;
  const float base = float(equip->iBaseSellPrice);
  const GameDBConfigProto::TEquipLvl* level = db->searchEquipLvl(para->equipLevel);
  if (!level) return 0.0f;
  const float levelBonus = level->fSellBonus;
  const GameDBConfigProto::TRank* rank = db->searchRank(para->iEvolutionLevel);
  if (!rank) return 0.0f;
  return base * levelBonus * rank->fSellBonus;
}

bool EquipModel::searchEquipDetailById(_TEquipmentPara& para, int equipId, int level, int rank) {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TEquip* e = db->searchEquip(equipId);
  if (!e) return false;
  const GameDBConfigProto::TEquip row = *e;
  const GameDBConfigProto::TEquipLvl* l = db->searchEquipLvl(level);
  if (!l) return false;
  const GameDBConfigProto::TEquipLvl levelRow = *l;
  const GameDBConfigProto::TRank* r = db->searchRank(rank);
  if (!r) return false;
  const float b = r->fEquipBenous;
  para.clear();
  para.equipLevel = level;
  copyRow(para, row);
  const float n = float(levelRow.iLvl - 1);
  const float p = levelRow.fPropertyBonus;
  para.equipAttack = formulaTrunc(row.fAttack + row.fAttackGrowth * n + row.fAttackRank * b * p);
  para.equipDefense = formulaTrunc(row.fDefense + row.fDefenseGrowth * n + row.fDefenceRank * b * p);
  para.equipHP = formulaTrunc(row.fHP + row.fHPGrowth * n + row.fHPRank * b * p);
  return true;
}

bool EquipModel::getEquipParaByDebrisId(_TEquipmentPara& para, int debrisId) {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TEquipDebris* d = db->searchEquipDebris(debrisId);
  if (!d) return false;
  const int equipId = d->iEquipID;
  const GameDBConfigProto::TEquip* e = db->searchEquip(equipId);
  if (!e) return false;
  para.clear();
  para.iID = equipId;
  para.quality = e->iQuality;
  para.equipLevel = -1;
  para.equipIconID = e->iIcon;
  para.equipName = e->sName;
  para.equipType = e->iType;
  para.equipBrief = e->sDesc;
  para.equipAttack = formulaTrunc(e->fAttack);
  para.equipDefense = formulaTrunc(e->fDefense);
  para.equipHP = formulaTrunc(e->fHP);
  return true;
}

}  // namespace zelframe
