#include "client/Scene/ShopScene/ShopModel.h"

#include <unordered_map>
#include <unordered_set>

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/Skill/SkillModel.h"

namespace zelframe {

namespace {

// The player's balance of a currency as the main model holds it; 0 for a
// kind it does not hold.
int balanceOf(int currency) {
  MainModel* main = MainModel::sharedModel();
  if (!main) return 0;
  const TMainParam* p = main->getMainParam();
  switch (currency) {
    case kCurrencySilver: return p->silverBalance;
    case kCurrencyIngots: return p->ingotLeftAmount;
    case kCurrencyForage: return p->tAutoIncreaseGoods ? p->tAutoIncreaseGoods->iForage : 0;
    case kCurrencyMilitaryOrders: return p->tAutoIncreaseGoods ? p->tAutoIncreaseGoods->iMilitaryOrders : 0;
    case kCurrencyExperience: return p->experienceValue;
    default: return 0;
  }
}

void generalLooks(int generalId, TShopPara* para) {
  if (GameDBConfigProto::TGeneral* g = DBSearcher::sharedInstance()->searchHeroGeneral(generalId)) {
    para->iconID = g->iIcon;
    para->quality = g->iQuality;
  }
}

}  // namespace

int ShopModel::OwnedCounts::of(int kind, int id) {
  std::unordered_map<int, int>* counts = nullptr;
  switch (kind) {
    case kGoodsHero: counts = &m_heroes; break;
    case kGoodsHeroSoul: counts = &m_souls; break;
    case kGoodsEquipment: counts = &m_equips; break;
    case kGoodsSkill: counts = &m_skills; break;
    default: return 0;
  }
  if (!m_counted.count(kind)) {
    m_counted.insert(kind);
    // One pass over the player's list of this kind serves every good.
    if (kind == kGoodsHero) {
      if (HeroModel* heroes = HeroModel::sharedModel())
        for (THeroParam* h : heroes->getHeroParamList())
          if (h) ++m_heroes[h->heroID];
    } else if (kind == kGoodsHeroSoul) {
      if (SoulModel* souls = SoulModel::sharedModel())
        for (TSoulParam* p : souls->getSoulParamList())
          if (p) ++m_souls[p->tSoul.iID];
    } else if (kind == kGoodsEquipment) {
      if (EquipModel* equips = EquipModel::sharedModel())
        if (std::vector<_TEquipmentPara*>* list = equips->getEquipParaInfoList())
          for (_TEquipmentPara* e : *list)
            if (e) ++m_equips[e->equipId];
    } else {
      if (SkillModel* skills = SkillModel::sharedModel())
        for (_TSkillPara* s : skills->getSkillParaInfoList())
          if (s) ++m_skills[s->skillId];
    }
  }
  auto it = counts->find(id);
  return it == counts->end() ? 0 : it->second;
}

ShopModel::ShopModel() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->registerShopDataListener(this);
  dc->registerItemsDataListener(this);
  dc->registerMainCityListener(this);
  // The washing item's owned count is the lord's; told after the items model.
  dc->registerLordDataListener(this);
}

ShopModel::~ShopModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) {
    dc->unRegisterShopDataListener(this);
    dc->unRegisterItemsDataListener(this);
    dc->unRegisterMainCityDataListener(this);
    dc->unRegisterLordDataListener(this);
  }
}

ShopModel* ShopModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<ShopModel*>(mm->getShopModel()) : nullptr;
}

void ShopModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(param);
}

void ShopModel::convertList(const std::vector<GameSvrClientProto::TShopGoodsInfo>& from,
                            std::vector<TShopPara>& to) {
  const ShopData& data = DataCenter::sharedDataCenter()->shopDataSource.getData();
  DBSearcher* db = DBSearcher::sharedInstance();
  // The first detail entry of each mall id, as a scan would find it.
  std::unordered_map<int, const GoodDetailInfo*> details;
  details.reserve(data.vecGoodsDetailInfo.size());
  for (const GoodDetailInfo& d : data.vecGoodsDetailInfo) details.emplace(d.iMallID, &d);
  // A mall id names one good: a repeat could neither be bought nor looked
  // up, and would copy the id's contents once more for every repeat.
  std::unordered_set<int> listed;
  listed.reserve(from.size());
  OwnedCounts owned;
  to.reserve(to.size() + from.size());
  for (const GameSvrClientProto::TShopGoodsInfo& info : from) {
    if (!listed.insert(info.iMallID).second) continue;
    // Made in place: a record moved in would leave one more to free.
    TShopPara& para = to.emplace_back();
    para.updateData(info);
    if (GameDBConfigProto::TCurrency* c = db->searchCurrency(info.iCurryType)) para.currencyIconID = c->iIcon;
    fillGoodLooks(&para, &para.shopItemsInfo, owned);
    auto d = details.find(info.iMallID);
    if (d != details.end()) {
      para.shopItemsDetailInfo.reserve(d->second->vecGoodsBriefInfo.size());
      for (const ShopSvrClientProto::TGoodsBriefInfo& g : d->second->vecGoodsBriefInfo) {
        TShopParaDetail& detail = para.shopItemsDetailInfo.emplace_back();
        detail.updateData(g);
        searchShopParaDetailTables(&detail, &g);
      }
    }
  }
}

void* ShopModel::convertWyz2UiData(void*) {
  m_goods.clear();
  m_vipGifts.clear();
  DataCenter* dc = DataCenter::sharedDataCenter();
  const ShopData& data = dc->shopDataSource.getData();
  convertList(data.vecShopGoodsInfo, m_goods);
  convertList(data.vecShopVipGiftsInfo, m_vipGifts);
  const MainData& main = dc->mainCityDataSource.getData();
  m_vipLevel = main.iVIPLevel;
  m_vipProgress = main.iVIPProgress;
  m_ingots = main.iIngotLeftAmount;
  m_silver = main.iSilverBalance;
  m_orders = main.tAutoIncreaseGoods.iMilitaryOrders;
  m_forage = main.tAutoIncreaseGoods.iForage;
  if (MainModel* mm = MainModel::sharedModel()) {
    m_maxOrders = mm->getMainParam()->maxOrders;
    m_maxForage = mm->getMainParam()->maxForage;
  }
  return nullptr;
}

void ShopModel::searchShopPataInfo(TShopPara* para, GameSvrClientProto::TShopGoodsInfo* info) {
  OwnedCounts owned;
  fillGoodLooks(para, info, owned);
}

void ShopModel::fillGoodLooks(TShopPara* para, GameSvrClientProto::TShopGoodsInfo* info, OwnedCounts& owned) {
  if (!para || !info) return;
  DBSearcher* db = DBSearcher::sharedInstance();
  const int id = info->iGoods;
  switch (info->iGoodsType) {
    case kGoodsHero: {
      generalLooks(id, para);
      para->iNumOwn += owned.of(kGoodsHero, id);
      break;
    }
    case kGoodsHeroSoul: {
      GameDBConfigProto::TSoul* s = db->searchSoul(id);
      if (!s) break;
      const int general = s->iGeneral;
      generalLooks(general, para);
      para->iNumOwn += owned.of(kGoodsHeroSoul, id);
      break;
    }
    case kGoodsEquipment: {
      if (GameDBConfigProto::TEquip* e = db->searchEquip(id)) {
        para->iconID = e->iIcon;
        para->quality = e->iQuality;
      }
      para->iNumOwn += owned.of(kGoodsEquipment, id);
      break;
    }
    case kGoodsSkill: {
      TShopParaDetail looks;
      ShopSvrClientProto::TGoodsBriefInfo brief;
      brief.iGoodsType = kGoodsSkill;
      brief.iGoods = id;
      searchShopParaDetailTables(&looks, &brief);
      para->iconID = looks.iconID;
      para->quality = looks.quality;
      para->iNumOwn += owned.of(kGoodsSkill, id);
      break;
    }
    case kGoodsItem: {
      para->iconID = info->stMallItemCfgInfo.iIcon;
      para->quality = info->stMallItemCfgInfo.iQuality;
      para->itype2 = info->stMallItemCfgInfo.iType2;
      if (ItemsModel* items = ItemsModel::sharedModel())
        if (ItemsParam* held = items->getItem(id)) para->iNumOwn = held->itemInfo.iCount;
      break;
    }
    case kGoodsCurrency: {
      GameDBConfigProto::TCurrency* c = db->searchCurrency(id);
      if (!c) break;
      para->iconID = c->iIcon;
      const int kind = c->iID;
      if (kind >= kCurrencySilver && kind <= kCurrencyExperience) para->iNumOwn = balanceOf(kind);
      break;
    }
    default: break;
  }
}

void ShopModel::searchShopPataDetailInfo(TShopParaDetail* detail, ShopSvrClientProto::TGoodsBriefInfo* info) {
  searchShopParaDetailTables(detail, info);
}

TShopPara* ShopModel::getGoodParaByMallID(int mallId) {
  for (TShopPara& p : m_goods)
    if (p.shopItemsInfo.iMallID == mallId) return &p;
  return nullptr;
}

TShopPara* ShopModel::getVipParaByMallID(int mallId) {
  for (TShopPara& p : m_vipGifts)
    if (p.shopItemsInfo.iMallID == mallId) return &p;
  return nullptr;
}

TShopPara* ShopModel::getVipGiftByLevel(int level) {
  for (TShopPara& p : m_vipGifts)
    if (p.shopItemsInfo.iLimiteVipLev == level) return &p;
  return nullptr;
}

int ShopModel::checkIsVipGoodsByMallId(int mallId) {
  TShopPara* p = getVipParaByMallID(mallId);
  return p && p->shopItemsInfo.iLimiteVipLev > 0 ? 1 : 0;
}

void ShopModel::updateBuyVipItemEnd(int mallId, int count) {
  TShopPara copy;
  if (TShopPara* p = getVipParaByMallID(mallId)) {
    p->iNumOwn = count;
    copy = *p;
  }
  post<VipOwned>(*this, copy);
}

int ShopModel::secondsLeft(const TShopPara& para, uint64_t nowSeconds) const {
  const int elapsed = static_cast<int>(nowSeconds - m_timeStamp);
  return para.shopItemsInfo.iLeftCanBuySecs - elapsed;
}

bool ShopModel::isOnSale(const TShopPara& para, uint64_t nowSeconds) const {
  if (para.shopItemsInfo.iLeftCanBuySecs == -1) return true;
  return static_cast<int>(nowSeconds - m_timeStamp) < para.shopItemsInfo.iLeftCanBuySecs;
}

}  // namespace zelframe
