#include "client/Scene/DefendDragon/model/DefendDragonResultModel.h"

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DefendDragon/model/DragonGoods.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

enum { kDropEquip = 0, kDropSoul = 1, kDropHero = 2, kDropSkill = 3, kDropItem = 4, kDropCurrency = 5 };
const int kNoCount = -1;

}  // namespace

DefendDragonResultModel::DefendDragonResultModel() { convertWyz2UiData(nullptr); }

void* DefendDragonResultModel::convertWyz2UiData(void*) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return nullptr;
  const gs::TBloodyBattleFightRsp& rsp = dc->defendDragonDataSource.getData().stBloodBattleFightInfo;
  isIWin = rsp.stFightSequence.iWin == 0;
  if (!isIWin) {
    iChaptersPassed = rsp.iParam14;
    iStarsGained = rsp.iParam15;
    iNewChapterRecord = rsp.iParam16;
    iNewStarRecord = rsp.iParam17;
    for (const BloodyBattleComm::TGoodsInfo& g : rsp.vecGoodsInfo) {
      const int type = dragongoods::dropTypeOf(g.iGoodsType);
      if (type >= 0) addLookedUp(type, g.iGoodsID, g.iGoodsID, g.iCount);
    }
    return nullptr;
  }
  auto silver = rsp.stRewardBag.mapCurrency.find(kCurrencySilver);
  money = silver == rsp.stRewardBag.mapCurrency.end() ? 0 : silver->second;
  iStars = rsp.iStars;
  iIsOverTodayBest = rsp.iIsOverTodayBest;
  iTodayBestStars = rsp.iTodayBestStars;
  iStarMutiple = rsp.iStarMutiple;
  if (money > 0) addLookedUp(kDropCurrency, kCurrencySilver, kCurrencySilver, money);
  for (const gs::TEquipmentInfo& e : rsp.stRewardBag.vecEquip)
    addLookedUp(kDropEquip, e.iEquipId, e.iEquipId, kNoCount);
  for (const gs::TGameSkill& s : rsp.stRewardBag.vecSkill)
    addLookedUp(kDropSkill, s.iSkillID, s.iID, kNoCount);
  for (const gs::TGameHeroInfo& h : rsp.stRewardBag.vecGeneral)
    addLookedUp(kDropHero, h.iHeroID, h.iID, kNoCount);
  for (const gs::TUserHeroSoul& s : rsp.stRewardBag.vecSoul)
    addLookedUp(kDropSoul, s.iSoulID, s.iSoulID, s.iCount);
  for (const gs::TUserItemInfo& i : rsp.stRewardBag.vecItem)
    addLookedUp(kDropItem, i.iItemID, i.iItemID, i.iCount);
  return nullptr;
}

DefendDragonResultModel::~DefendDragonResultModel() = default;

bool DefendDragonResultModel::addLookedUp(int dropType, int lookUp, int id, int count) {
  DBSearcher* db = DBSearcher::sharedInstance();
  if (!db) return false;
  // Each row is read out at once: a later look-up may drop it from the cache.
  switch (dropType) {
    case kDropHero:
      if (auto* row = db->searchHeroGeneral(lookUp)) {
        addDropItem(id, row->iIcon, kDropHero, row->sName, row->iQuality, count);
        return true;
      }
      return false;
    case kDropSoul: {
      auto* soul = db->searchSoul(lookUp);
      if (!soul) return false;
      const std::string name = soul->sName;
      const int general = soul->iGeneral;
      auto* row = db->searchHeroGeneral(general);
      if (!row) return false;
      addDropItem(id, row->iIcon, kDropSoul, name, row->iQuality, count);
      return true;
    }
    case kDropEquip:
      if (auto* row = db->searchEquip(lookUp)) {
        addDropItem(id, row->iIcon, kDropEquip, row->sName, row->iQuality, count);
        return true;
      }
      return false;
    case kDropSkill: {
      auto* item = db->searchSkillItem(lookUp);
      if (!item) return false;
      const int quality = item->iQuality;
      auto* row = db->searchSkill(lookUp, 1);
      if (!row) return false;
      addDropItem(id, row->iIcon, kDropSkill, row->sName, quality, count);
      return true;
    }
    case kDropItem:
      if (auto* row = db->searcheItem(lookUp)) {
        addDropItem(id, row->iIcon, kDropItem, row->sName, row->iQuality, count);
        return true;
      }
      return false;
    case kDropCurrency:
      if (auto* row = db->searchCurrency(lookUp)) {
        addDropItem(row->iID, row->iIcon, kDropCurrency, row->sName, 0, count);
        return true;
      }
      return false;
    default: return false;
  }
}

void DefendDragonResultModel::addDropItem(int id, int iconId, int type, const std::string& name, int quality,
                                          int count) {
  auto* p = new DropPropInfo;
  p->id = id;
  p->iconId = iconId;
  p->type = type;
  p->name = name;
  p->quality = quality;
  p->count = count;
  dropProps.push_back(p);
}

DropPropInfo* DefendDragonResultModel::getDropProp(int index) {
  if (index < 0 || index >= dropCount()) return nullptr;
  return dropProps[index];
}

}  // namespace zelframe
