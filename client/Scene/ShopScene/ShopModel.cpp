#include "client/Scene/ShopScene/ShopModel.h"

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
  for (const GameSvrClientProto::TShopGoodsInfo& info : from) {
    TShopPara para;
    para.updateData(info);
    if (GameDBConfigProto::TCurrency* c = db->searchCurrency(info.iCurryType)) para.currencyIconID = c->iIcon;
    searchShopPataInfo(&para, &para.shopItemsInfo);
    for (const GoodDetailInfo& d : data.vecGoodsDetailInfo) {
      if (d.iMallID != info.iMallID) continue;
      for (const ShopSvrClientProto::TGoodsBriefInfo& g : d.vecGoodsBriefInfo) {
        TShopParaDetail detail;
        detail.updateData(g);
        searchShopParaDetailTables(&detail, &g);
        para.shopItemsDetailInfo.push_back(detail);
      }
      break;
    }
    to.push_back(para);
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
  if (!para || !info) return;
  DBSearcher* db = DBSearcher::sharedInstance();
  const int id = info->iGoods;
  switch (info->iGoodsType) {
    case kGoodsHero: {
      generalLooks(id, para);
      if (HeroModel* heroes = HeroModel::sharedModel())
        for (THeroParam* h : heroes->getHeroParamList())
          if (h && h->heroID == id) ++para->iNumOwn;
      break;
    }
    case kGoodsHeroSoul: {
      GameDBConfigProto::TSoul* s = db->searchSoul(id);
      if (!s) break;
      const int general = s->iGeneral;
      generalLooks(general, para);
      if (SoulModel* souls = SoulModel::sharedModel())
        for (TSoulParam* p : souls->getSoulParamList())
          if (p && p->tSoul.iID == id) ++para->iNumOwn;
      break;
    }
    case kGoodsEquipment: {
      if (GameDBConfigProto::TEquip* e = db->searchEquip(id)) {
        para->iconID = e->iIcon;
        para->quality = e->iQuality;
      }
      if (EquipModel* equips = EquipModel::sharedModel())
        if (std::vector<_TEquipmentPara*>* list = equips->getEquipParaInfoList())
          for (_TEquipmentPara* e : *list)
            if (e && e->equipId == id) ++para->iNumOwn;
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
      if (SkillModel* skills = SkillModel::sharedModel())
        for (_TSkillPara* s : skills->getSkillParaInfoList())
          if (s && s->skillId == id) ++para->iNumOwn;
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
  ObserverParam param;
  param.updateData = &copy;
  param.bUpdateAll = false;
  notifyObservers(&param);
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
