#include "client/Scene/FightResult/FightResultModel.h"

#include <algorithm>

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

namespace {
int currency(const gs::TRewardBag& bag, int key) {
  auto it = bag.mapCurrency.find(key);
  return it == bag.mapCurrency.end() ? 0 : it->second;
}
}  // namespace

namespace {
// The result models' own lists, for the refusal of a record that one of
// them already owns (main thread only).
std::vector<const DropPropList*>& ownedDropLists() {
  // Never destroyed: a model may outlive the program's statics.
  static auto* lists = new std::vector<const DropPropList*>();
  return *lists;
}
}  // namespace

DropPropList::DropPropList() { ownedDropLists().push_back(this); }

DropPropList::~DropPropList() {
  std::vector<const DropPropList*>& lists = ownedDropLists();
  lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
  for (DropPropInfo* p : *this) delete p;
}

DropPropList& DropPropList::operator=(const DropPropList& given) {
  return *this = static_cast<const std::vector<DropPropInfo*>&>(given);
}

DropPropList& DropPropList::operator=(const std::vector<DropPropInfo*>& given) {
  // Copied before the held ones go: the given list may hold some of them.
  std::vector<DropPropInfo*> copies;
  copies.reserve(given.size());
  for (const DropPropInfo* p : given) copies.push_back(p ? new DropPropInfo(*p) : nullptr);
  for (DropPropInfo* p : *this) delete p;
  std::vector<DropPropInfo*>::operator=(std::move(copies));
  return *this;
}

bool DropPropList::isOwnedList(const std::vector<DropPropInfo*>* list) {
  for (const DropPropList* l : ownedDropLists())
    if (static_cast<const std::vector<DropPropInfo*>*>(l) == list) return true;
  return false;
}

bool DropPropList::held(const DropPropInfo* record) {
  if (!record) return false;
  for (const DropPropList* l : ownedDropLists())
    if (std::find(l->begin(), l->end(), record) != l->end()) return true;
  return false;
}

FightResultModel::FightResultModel() = default;

FightResultModel::~FightResultModel() = default;

PVEFightData* FightResultModel::fightRecord() {
  DataCenter* d = DataCenter::sharedDataCenter();
  return d ? &d->pveFightDataSource.getData() : nullptr;
}

void* FightResultModel::convertWyz2UiData(void*) {
  DataCenter* d = DataCenter::sharedDataCenter();
  if (!d) return nullptr;
  const PVEFightData& fight = d->pveFightDataSource.getData();
  const gs::TPVERsp& rsp = fight.pveFightData;
  isWin = rsp.stFightSequence.iWin == 0;
  expGained = currency(rsp.stRewardBag, kCurrencyExp);
  coinGained = currency(rsp.stRewardBag, kCurrencyCoin);
  stars = rsp.stPVEMonsterInfo.iWinResultValue;
  lordIconId = d->lordDataSource.getData().customHeroInfo.iIconID;
  questId = -1;
  if (DBSearcher* db = DBSearcher::sharedInstance())
    if (auto* row = db->searchQuest(rsp.stPVEMonsterInfo.iChapterID, rsp.stPVEMonsterInfo.iStageID))
      questId = row->iID;
  handleRewardBag(rsp.stRewardBag);
  handleLvlUpHero(fight.levelUpHero);
  return nullptr;
}

void forEachRewardDrop(const gs::TRewardBag& bag, const RewardDropVisit& add) {
  DBSearcher* db = DBSearcher::sharedInstance();
  if (!db) return;
  // Each row is read out at once: a later look-up may drop it from the cache.
  for (const gs::TEquipmentInfo& e : bag.vecEquip)
    if (auto* row = db->searchEquip(e.iEquipId))
      add(e.iEquipId, row->iIcon, FightResultModel::kEquip, row->sName, row->iQuality, -1);
  for (const gs::TGameSkill& s : bag.vecSkill) {
    auto* item = db->searchSkillItem(s.iSkillID);
    if (!item) continue;
    const int quality = item->iQuality;
    if (auto* row = db->searchSkill(s.iSkillID, 1))
      add(s.iID, row->iIcon, FightResultModel::kSkill, row->sName, quality, -1);
  }
  for (const gs::TGameHeroInfo& g : bag.vecGeneral)
    if (auto* row = db->searchHeroGeneral(g.iHeroID))
      add(g.iID, row->iIcon, FightResultModel::kGeneral, row->sName, row->iQuality, -1);
  for (const gs::TUserHeroSoul& s : bag.vecSoul) {
    auto* soul = db->searchSoul(s.iSoulID);
    if (!soul) continue;
    const std::string name = soul->sName;
    const int general = soul->iGeneral;
    if (auto* row = db->searchHeroGeneral(general))
      add(s.iSoulID, row->iIcon, FightResultModel::kSoul, name, row->iQuality, s.iCount);
  }
  for (const gs::TUserItemInfo& i : bag.vecItem)
    if (auto* row = db->searcheItem(i.iItemID))
      add(i.iItemID, row->iIcon, FightResultModel::kItem, row->sName, row->iQuality, i.iCount);
}

void FightResultModel::handleRewardBag(gs::TRewardBag bag) {
  forEachRewardDrop(bag, [this](int id, int icon, int kind, const std::string& name, int quality, int count) {
    addDropProp(id, icon, kind, name, quality, count);
  });
  DBSearcher* db = DBSearcher::sharedInstance();
  if (!db) return;
  for (const gs::TUserEquipDebris& f : bag.vecEquipDebris)
    if (auto* row = db->searchEquipDebris(f.iDebrisID))
      addDropProp(f.iDebrisID, -1, kEquipDebris, row->sName, row->iQuality, f.iCount);
}

void FightResultModel::handleLvlUpHero(std::vector<int> ids) {
  DataCenter* d = DataCenter::sharedDataCenter();
  DBSearcher* db = DBSearcher::sharedInstance();
  for (int id : ids) {
    if (id == kLordHeroId) {
      lordUpgraded = true;
      continue;
    }
    // A hero the player no longer holds, or whose general has no row, is
    // passed over.
    const gs::TGameHeroInfo* hero = d ? d->heroDataSource.findHero(id) : nullptr;
    auto* row = hero && db ? db->searchHeroGeneral(hero->iHeroID) : nullptr;
    if (!row) continue;
    LevelUpHeroInfo info;
    info.heroName = row->sName;
    info.level = hero->iLevel;
    levelUpHeroes.push_back(info);
  }
}

void FightResultModel::addDropProp(int id, int iconId, int type, std::string name, int quality, int count) {
  DropPropInfo* p = new DropPropInfo;
  p->id = id;
  p->iconId = iconId;
  p->type = type;
  p->name = std::move(name);
  p->quality = quality;
  p->count = count;
  dropProps.push_back(p);
}

DropPropInfo* FightResultModel::getDropProp(int index) {
  if (index < 0 || index >= static_cast<int>(dropProps.size())) return nullptr;
  return dropProps[index];
}

int FightResultModel::getLordPreUpgradeLvl() {
  PVEFightData* f = fightRecord();
  return f ? f->lordLevel : 0;
}

int FightResultModel::getLordUpgradeLvl() {
  PVEFightData* f = fightRecord();
  return f ? f->lordUpgradeLevel : 0;
}

int* FightResultModel::getLordAttributeArr() {
  PVEFightData* f = fightRecord();
  return f ? f->lordAttributeArr : m_noAttributes;
}

int* FightResultModel::getLordUpgradeAttributeArr() {
  PVEFightData* f = fightRecord();
  return f ? f->lordUpgradeAttributeArr : m_noAttributes;
}

}  // namespace zelframe
