// The reward path of the items controller: reward bags into goods records
// and the player's data, and the presentation of what was obtained.
#include "client/Scene/goods/PropsListController.h"

#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/AppEntry/ResManager.h"
#include "client/Protocol/Wallet.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/goods/GiftSceneResult.h"
#include "client/Scene/goods/GoodsRowParts.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;
namespace db = GameDBConfigProto;

const int kCurrencyRaceTicket = 11;
// Table 1 of "Store.pakx", column 1: the sum formats of forage, orders and
// race tickets by row.
const int kSumTable = 1;
const int kSumColumn = 1;
const size_t kSumTextMax = 127;

TShopParaDetail rewardRecord(int kind, int id, int count) {
  TShopParaDetail d;
  d.tGoodsBriefInfo.iGoodsType = kind;
  d.tGoodsBriefInfo.iGoods = id;
  d.tGoodsBriefInfo.iCount = count;
  return d;
}

void nameRecord(TShopParaDetail& d, const std::string& name, const std::string& desc, int icon, int quality) {
  d.tGoodsBriefInfo.sName = name;
  d.tGoodsBriefInfo.sDesc = desc;
  d.iconID = icon;
  d.quality = quality;
}

DBSearcher* tables() { return DBSearcher::sharedInstance(); }
DataCenter* centre() { return DataCenter::sharedDataCenter(); }

int sumRowOfCurrency(int currency) {
  switch (currency) {
    case kCurrencyForage: return 0;
    case kCurrencyMilitaryOrders: return 1;
    case kCurrencyRaceTicket: return 2;
    default: return -1;
  }
}

// The one currency all goods are of, when they all are currencies of one
// summed kind; -1 otherwise.
int summedCurrency(const std::vector<TShopParaDetail>& goods) {
  if (goods.empty()) return -1;
  const int currency = goods.front().tGoodsBriefInfo.iGoods;
  for (const TShopParaDetail& g : goods)
    if (g.tGoodsBriefInfo.iGoodsType != kGoodsCurrency || g.tGoodsBriefInfo.iGoods != currency) return -1;
  return sumRowOfCurrency(currency) < 0 ? -1 : currency;
}

}  // namespace

void PropsListController::handleItemUsedDropBox(std::vector<TShopParaDetail>& out, const gs::TRewardBag& bag,
                                                bool apply) {
  handleCurrency(out, bag.mapCurrency, apply);
  handleItems(out, bag.vecItem, apply);
  handleEquipment(out, bag.vecEquip, apply);
  handleHeroInfo(out, bag.vecGeneral, apply);
  handleSkill(out, bag.vecSkill, apply);
  handleSoul(out, bag.vecSoul, apply);
  handleEquipDebris(out, bag.vecEquipDebris, apply);
}

void PropsListController::handleCurrency(std::vector<TShopParaDetail>& out,
                                         const std::map<int, int>& currencies, bool apply) {
  MainData& main = centre()->mainCityDataSource.getData();
  for (const auto& entry : currencies) {
    TShopParaDetail d = rewardRecord(kGoodsCurrency, entry.first, entry.second);
    if (db::TCurrency* row = tables()->searchCurrency(entry.first))
      nameRecord(d, row->sName, row->sDesc, row->iIcon, 0);
    out.push_back(d);
    if (apply) gs::wallet::reward(main, entry.first, entry.second);
  }
  if (apply && !currencies.empty()) centre()->mainCityDataSource.notifyObservers(nullptr);
}

void PropsListController::handleItems(std::vector<TShopParaDetail>& out,
                                      const std::vector<gs::TUserItemInfo>& items, bool apply) {
  for (const gs::TUserItemInfo& i : items) {
    TShopParaDetail d = rewardRecord(kGoodsItem, i.iItemID, i.iCount);
    if (db::TItem* row = tables()->searcheItem(i.iItemID))
      nameRecord(d, row->sName, row->sDesc, row->iIcon, row->iQuality);
    out.push_back(d);
  }
  if (apply && !items.empty()) centre()->itemsDataSource.addData(items, true);
}

void PropsListController::handleEquipment(std::vector<TShopParaDetail>& out,
                                          const std::vector<gs::TEquipmentInfo>& equipment, bool apply) {
  for (const gs::TEquipmentInfo& e : equipment) {
    TShopParaDetail d = rewardRecord(kGoodsEquipment, e.iEquipId, 1);
    if (db::TEquip* row = tables()->searchEquip(e.iEquipId))
      nameRecord(d, row->sName, row->sDesc, row->iIcon, row->iQuality);
    out.push_back(d);
  }
  if (apply && !equipment.empty()) centre()->equipDataSource.addData(equipment, true);
}

void PropsListController::handleHeroInfo(std::vector<TShopParaDetail>& out,
                                         const std::vector<gs::TGameHeroInfo>& heroes, bool apply) {
  for (const gs::TGameHeroInfo& h : heroes) {
    TShopParaDetail d = rewardRecord(kGoodsHero, h.iHeroID, 1);
    if (db::TGeneral* row = tables()->searchHeroGeneral(h.iHeroID))
      nameRecord(d, row->sName, row->sDesc, row->iIcon, row->iQuality);
    out.push_back(d);
  }
  if (apply && !heroes.empty()) centre()->heroDataSource.addData(heroes, HERODATASOURCE_NOTIFY_NONE);
}

void PropsListController::handleSkill(std::vector<TShopParaDetail>& out,
                                      const std::vector<gs::TGameSkill>& skills, bool apply) {
  for (const gs::TGameSkill& s : skills) {
    TShopParaDetail d = rewardRecord(kGoodsSkill, s.iSkillID, 1);
    if (db::TSkill* row = tables()->searchSkill(s.iSkillID, s.iLevel)) {
      const std::string name = row->sName, desc = row->sDesc;
      const int icon = row->iIcon, group = row->iGroup;
      db::TSkillItem* item = tables()->searchSkillItem(group);
      nameRecord(d, name, desc, icon, item ? item->iQuality : 0);
    }
    out.push_back(d);
  }
  if (apply && !skills.empty()) centre()->skillDataSource.addData(skills, true);
}

void PropsListController::handleSoul(std::vector<TShopParaDetail>& out,
                                     const std::vector<gs::TUserHeroSoul>& souls, bool apply) {
  for (const gs::TUserHeroSoul& s : souls) {
    TShopParaDetail d = rewardRecord(kGoodsHeroSoul, s.iSoulID, s.iCount);
    if (db::TSoul* row = tables()->searchSoul(s.iSoulID)) {
      const std::string name = row->sName;
      const int quality = row->iQuality, general = row->iGeneral;
      db::TGeneral* g = tables()->searchHeroGeneral(general);
      nameRecord(d, name, g ? g->sDesc : std::string(), g ? g->iIcon : 0, quality);
    }
    out.push_back(d);
  }
  if (apply && !souls.empty()) centre()->soulDataSource.addData(souls);
}

void PropsListController::handleEquipDebris(std::vector<TShopParaDetail>& out,
                                            const std::vector<gs::TUserEquipDebris>& fragments, bool apply) {
  bool added = false;
  for (const gs::TUserEquipDebris& f : fragments) {
    db::TEquipDebris* row = tables()->searchEquipDebris(f.iDebrisID);
    if (!row) continue;
    const std::string name = row->sName;
    const int equipId = row->iEquipID;
    db::TEquip* equip = tables()->searchEquip(equipId);
    if (!equip) continue;
    TShopParaDetail d = rewardRecord(kGoodsEquipmentDebris, f.iDebrisID, f.iCount);
    nameRecord(d, name, equip->sDesc, equip->iIcon, equip->iQuality);
    out.push_back(d);
    if (!apply) continue;
    centre()->equipDebrisDataSource.addEquipDebris(f, DEBRIS_NOTIFY_NONE);
    added = true;
  }
  if (added) centre()->equipDebrisDataSource.notifyObservers(nullptr);
}

// Every record is named: what came under "获得", what went (a negative
// count, as a pouch's fine) under "失去" with its amount.
std::string PropsListController::tipsText(const std::vector<TShopParaDetail>& goods) {
  std::string gained, lost;
  for (const TShopParaDetail& g : goods) {
    const int count = g.tGoodsBriefInfo.iCount;
    std::string& part = count < 0 ? lost : gained;
    if (!part.empty()) part += ",";
    part +=
        g.tGoodsBriefInfo.sName + "x" + std::to_string(count < 0 ? -static_cast<long long>(count) : count);
  }
  std::string text;
  if (!gained.empty()) text = screenkit::gbk("获得") + gained;
  if (!lost.empty()) text += (text.empty() ? "" : screenkit::gbk("，")) + screenkit::gbk("失去") + lost;
  return text;
}

void PropsListController::showTips(std::vector<TShopParaDetail>& goods, bool asList) {
  if (asList) {
    showItemList(goods);
    return;
  }
  if (!goods.empty()) screenkit::toastGbk(tipsText(goods));
}

void PropsListController::showItemList(const std::vector<TShopParaDetail>& goods) {
  const int currency = summedCurrency(goods);
  if (currency >= 0) {
    int sum = 0;
    for (const TShopParaDetail& g : goods) sum += g.tGoodsBriefInfo.iCount;
    ResManager* res = ResManager::sharedInstance();
    CProject* store = res->loadRes(goodsrow::kStorePackage);
    std::string format;
    if (store)
      TableDataSearcher::searchValue(store, kSumTable, sumRowOfCurrency(currency), kSumColumn, DTYPE_STRING,
                                     format);
    if (!format.empty()) screenkit::toastGbk(screenkit::formatText(format, {sum}, kSumTextMax));
    if (currency == kCurrencyRaceTicket)
      if (RootScene* root = RootScene::shareRootScene()) root->setHorseRaceTicketsUpdateFlag(1);
    if (store) res->releaseRes(goodsrow::kStorePackage);
    return;
  }
  Component* root = SystemManager::getRoot();
  if (!root) return;  // nothing to show it on
  auto* dialog = new GiftSceneResult(goods, 0);
  dialog->setPosition((root->getWidth() - dialog->getWidth()) / 2,
                      (root->getHeight() - dialog->getHeight()) / 2);
  dialog->setCloseOnBackKey(true);
  dialog->setModuleDialog(false);
  dialog->show(root);
}

void PropsListController::handleItemUsedRename() { screenkit::toast("暂不支持更名令的使用"); }

}  // namespace zelframe
