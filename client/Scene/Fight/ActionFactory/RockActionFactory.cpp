#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/zelEnds.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/ActionFactory/ActionFactory.h"
#include "client/Scene/Fight/Card/CardManager.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/FightTypes.h"

namespace zelframe {

CProject* RockActionFactory::pRockPrj = nullptr;

namespace {

const char* const kRockPackage = "FightRes.pakx";
RockActionFactory* g_rockFactory = nullptr;
// Columns of the shake tables.
const int kCombinerColumn = 0, kKeyColumn = 1, kRangedColumn = 3, kAttackColumn = 4, kDirectionColumn = 5;
const int kPhaseColumn = 3, kPhaseDirectionColumn = 4;
// Attackers in the upper two rows shake downward along their row.
const int kUpperRows = 2;

int cellOf(CTableData* t, int row, int column) {
  CTableType* c = t->GetData(row, column);
  if (!c) return 0;
  int v = 0;
  studioCellValue(c, CTableData::GetIndexType(t->GetColType(column)), v);
  return v;
}

ZCAction* actionOf(CCombiner* c) { return c ? c->getZCAction() : nullptr; }

}  // namespace

RockActionFactory* RockActionFactory::sharedInstance() {
  if (!g_rockFactory) {
    g_rockFactory = new RockActionFactory();
    zelAddEnd(&RockActionFactory::destroyInstance);
  }
  return g_rockFactory;
}

void RockActionFactory::destroyInstance() {
  delete g_rockFactory;
  g_rockFactory = nullptr;
}

RockActionFactory::~RockActionFactory() { releaseRes(); }

void RockActionFactory::lazyInit() {
  // One reference of its own: the fight's windows may let the package go
  // while the factory still looks its tables up.
  if (!pRockPrj) pRockPrj = ResManager::sharedInstance()->loadRes(kRockPackage);
}

void RockActionFactory::releaseRes() {
  if (!pRockPrj) return;
  pRockPrj = nullptr;
  ResManager::sharedInstance()->releaseRes(kRockPackage);
}

int RockActionFactory::direction(HeroCard* attacker, HeroCard* other) {
  if (!attacker || !other) return 0;
  if (other->row < attacker->row) return 1;
  if (other->row > attacker->row) return 2;
  return attacker->row < kUpperRows ? 2 : 1;
}

int RockActionFactory::skillKey(int profession, int skillClass) {
  return profession + static_cast<int16_t>(256 * skillClass);
}

CCombiner* RockActionFactory::combinerOfRow(int table, int row) {
  CTableData* t = TableDataSearcher::table(pRockPrj, table);
  if (!t) return nullptr;
  return dynamic_cast<CCombiner*>(pRockPrj->GetObject(cellOf(t, row, kCombinerColumn), ATYPE_COMBINER));
}

CCombiner* RockActionFactory::getNormalRockCombiner(bool ranged, bool attack, int dir) {
  lazyInit();
  CTableData* t = TableDataSearcher::table(pRockPrj, kNormalTable);
  if (!t) return nullptr;
  for (int r = 0; r < t->GetRowCount(); ++r) {
    if (cellOf(t, r, kRangedColumn) == (ranged ? 1 : 0) && cellOf(t, r, kAttackColumn) == (attack ? 1 : 0) &&
        (cellOf(t, r, kDirectionColumn) & dir) != 0)
      return combinerOfRow(kNormalTable, r);
  }
  return nullptr;
}

CCombiner* RockActionFactory::phaseRow(int table, int phase, int dir, int key) {
  lazyInit();
  CTableData* t = TableDataSearcher::table(pRockPrj, table);
  if (!t) return nullptr;
  for (int r = 0; r < t->GetRowCount(); ++r) {
    if (cellOf(t, r, kPhaseColumn) == phase &&
        (dir < 0 || (cellOf(t, r, kPhaseDirectionColumn) & dir) != 0) && cellOf(t, r, kKeyColumn) == key)
      return combinerOfRow(table, r);
  }
  return nullptr;
}

CCombiner* RockActionFactory::getSkillRockCombiner(int phase, int dir, int key) {
  return phaseRow(kSkillTable, phase, dir, key);
}

CCombiner* RockActionFactory::getBossRockCombiner(int phase, int dir, int key) {
  return phaseRow(kBossTable, phase, dir, key);
}

CCombiner* RockActionFactory::attackRockCombiner(const AttackDataPara* p) {
  HeroCard* main = CardManager::getMainTarget(p->targets);
  int dir = direction(p->attacker, main);
  if (p->skillClass == E_SKILL_CLASS_GENERAL || p->skillClass == E_SKILL_CLASS_BOSS)
    return getSkillRockCombiner(kAttackPhase, dir, skillKey(p->profession, p->skillClass));
  bool ranged = p->profession == E_PROFESSION_1 || p->profession == E_PROFESSION_2;
  return getNormalRockCombiner(ranged, true, dir);
}

ZCAction* RockActionFactory::createAttackRockAction(const AttackDataPara* p) {
  return actionOf(attackRockCombiner(p));
}

ZCAction* RockActionFactory::createHurtRockAction(const HurterDataPara* h, HeroCard* card) {
  int dir = direction(h->attacker, card);
  if (h->skillClass == E_SKILL_CLASS_BOSS) return actionOf(getBossRockCombiner(kHurtPhase, dir, h->effectId));
  if (h->skillClass == E_SKILL_CLASS_GENERAL)
    return actionOf(getSkillRockCombiner(kHurtPhase, dir, skillKey(h->profession, h->skillClass)));
  bool ranged = h->profession == E_PROFESSION_1 || h->profession == E_PROFESSION_2;
  return actionOf(getNormalRockCombiner(ranged, false, dir));
}

}  // namespace zelframe
