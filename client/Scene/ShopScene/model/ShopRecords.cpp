#include "client/Scene/ShopScene/model/ShopRecords.h"

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataRecords.h"
#include "client/Scene/DataCenter/PromiseLog.h"

namespace zelframe {

namespace {

void fromGeneral(int generalId, int* icon, int* quality) {
  if (GameDBConfigProto::TGeneral* g = DBSearcher::sharedInstance()->searchHeroGeneral(generalId)) {
    *icon = g->iIcon;
    *quality = g->iQuality;
  }
}

void fromEquip(int equipId, int* icon, int* quality) {
  if (GameDBConfigProto::TEquip* e = DBSearcher::sharedInstance()->searchEquip(equipId)) {
    *icon = e->iIcon;
    *quality = e->iQuality;
  }
}

// A skill shows its level-1 icon and the quality of its group's row.
void fromSkill(int skillId, int* icon, int* quality) {
  DBSearcher* db = DBSearcher::sharedInstance();
  GameDBConfigProto::TSkill* s = db->searchSkill(skillId, 1);
  if (!s) return;
  *icon = s->iIcon;
  const int group = s->iGroup;
  if (GameDBConfigProto::TSkillItem* item = db->searchSkillItem(group)) *quality = item->iQuality;
}

}  // namespace

TShopParaDetail::TShopParaDetail() = default;

void TShopParaDetail::updateData(const ShopSvrClientProto::TGoodsBriefInfo& info) {
  tGoodsBriefInfo.iGoodsType = info.iGoodsType;
  tGoodsBriefInfo.iGoods = info.iGoods;
  tGoodsBriefInfo.sName = info.sName;
  tGoodsBriefInfo.sDesc = info.sDesc;
  tGoodsBriefInfo.iCount = info.iCount;
}

TShopPara::TShopPara() = default;

void TShopPara::updateData(const GameSvrClientProto::TShopGoodsInfo& info) { shopItemsInfo = info; }

void searchShopParaDetailTables(TShopParaDetail* detail, const ShopSvrClientProto::TGoodsBriefInfo* info) {
  if (!detail || !info) return;
  DBSearcher* db = DBSearcher::sharedInstance();
  const int id = info->iGoods;
  switch (info->iGoodsType) {
    case kGoodsHero: fromGeneral(id, &detail->iconID, &detail->quality); break;
    case kGoodsHeroSoul:
      if (GameDBConfigProto::TSoul* s = db->searchSoul(id)) {
        const int general = s->iGeneral;
        fromGeneral(general, &detail->iconID, &detail->quality);
      }
      break;
    case kGoodsEquipment: fromEquip(id, &detail->iconID, &detail->quality); break;
    case kGoodsSkill: fromSkill(id, &detail->iconID, &detail->quality); break;
    case kGoodsItem:
      if (GameDBConfigProto::TItem* i = db->searcheItem(id)) {
        detail->iconID = i->iIcon;
        detail->quality = i->iQuality;
      }
      break;
    case kGoodsCurrency:
      if (GameDBConfigProto::TCurrency* c = db->searchCurrency(id)) detail->iconID = c->iIcon;
      break;
    case kGoodsEquipmentDebris:
      if (GameDBConfigProto::TEquipDebris* d = db->searchEquipDebris(id)) {
        const int equip = d->iEquipID;
        fromEquip(equip, &detail->iconID, &detail->quality);
      }
      break;
    default: break;
  }
}

int shopGoodsPrice(const GameSvrClientProto::TShopGoodsInfo& info) {
  return info.iDisPrice == -1 ? info.iPrice : info.iDisPrice;
}

void describeItemOnce(std::vector<GameSvrClientProto::TItemBriefCfgInfo>& cfgs, int itemId,
                      const GameSvrClientProto::TMallItemBriefCfgInfo& mall) {
  for (const GameSvrClientProto::TItemBriefCfgInfo& c : cfgs)
    if (c.iID == itemId) return;
  GameSvrClientProto::TItemBriefCfgInfo c;
  c.iID = itemId;
  c.sName = mall.sName;
  c.sDesc = mall.sDesc;
  c.iIcon = mall.iIcon;
  c.iQuality = mall.iQuality;
  c.iType = mall.iType;
  c.iType2 = mall.iType2;
  c.iShow = mall.iShow;
  c.iItemID = mall.iItemID;
  c.iItemNum = mall.iItemNum;
  c.iConition0 = mall.iConition0;
  c.iConition1 = mall.iConition1;
  cfgs.push_back(c);
}

const char* currencyFigure(int currency) {
  switch (currency) {
    case kCurrencySilver: return "silver";
    case kCurrencyIngots: return "ingots";
    case kCurrencyForage: return "grain";
    case kCurrencyMilitaryOrders: return "orders";
    case kCurrencyHonour: return "honour";
    default: return nullptr;
  }
}

void addGoodsMoves(std::map<std::string, long long>& moves, int kind, int goods, long long units) {
  switch (kind) {
    case kGoodsItem:
      moves[goods == kWashCapsItem ? std::string("pills") : Promise::figureKey("item", goods)] += units;
      break;
    case kGoodsCurrency:
      if (const char* figure = currencyFigure(goods)) moves[figure] += units;
      break;
    case kGoodsHeroSoul: moves[Promise::figureKey("soul", goods)] += units; break;
    case kGoodsEquipment: moves[Promise::figureKey("piece", goods)] += units; break;
    case kGoodsEquipmentDebris: moves[Promise::figureKey("debris", goods)] += units; break;
    default: break;
  }
}

}  // namespace zelframe
