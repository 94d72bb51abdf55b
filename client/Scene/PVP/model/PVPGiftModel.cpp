#include "client/Scene/PVP/model/PVPGiftModel.h"

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;
// The level whose skill row names a rewarded skill.
const int kRewardSkillLevel = 1;

}  // namespace

PVPGiftModel* PVPGiftModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<PVPGiftModel*>(mm->getPvpGiftModel()) : nullptr;
}

void PVPGiftModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(nullptr);
}

void* PVPGiftModel::convertWyz2UiData(void*) {
  const PVPRewardData& d = DataCenter::sharedDataCenter()->pvpRewardDataSource.getData();
  appendGoods(d.vecShopGoodsInfo, true);
  appendRewards(d.vecMiniPVPPerioReward);
  return nullptr;
}

void PVPGiftModel::updatePVPReward(const std::vector<gs::TShopGoodsInfo>* goods,
                                   const std::vector<gs::TMiniPVPPeriodReward>* rewards) {
  if (goods && !goods->empty()) {
    m_goods.clear();
    appendGoods(*goods, false);
  }
  if (rewards && !rewards->empty()) {
    m_rewards.clear();
    appendRewards(*rewards);
  }
}

void PVPGiftModel::appendGoods(const std::vector<gs::TShopGoodsInfo>& goods, bool withRecord) {
  DBSearcher* db = DBSearcher::sharedInstance();
  for (const gs::TShopGoodsInfo& g : goods) {
    PVPGiftPara p;
    if (withRecord) p.updateData(g);
    p.iGoods = g.iGoods;
    p.sName = g.sName;
    p.sDesc = g.sDesc;
    p.iMallID = g.iMallID;
    p.iPrice = g.iPrice;
    p.iNum = g.iNum;
    p.iCurryType = g.iCurryType;
    p.iType = g.iGoodsType;
    if (const GameDBConfigProto::TCurrency* c = db->searchCurrency(g.iCurryType)) p.currencyIconID = c->iIcon;
    searchGiftDataByPara(&p, g.iGoodsType, g.iGoods, false);
    m_goods.push_back(p);
  }
}

void PVPGiftModel::appendRewards(const std::vector<gs::TMiniPVPPeriodReward>& rewards) {
  for (const gs::TMiniPVPPeriodReward& r : rewards) {
    PVPGiftPara p;
    p.iGoods = r.iGoodsID;
    p.sDesc = r.sDesc;
    p.iNum = r.iNum;
    p.iType = r.iGoodsType;
    p.iTimeStamp = r.iTimeStamp;
    searchGiftDataByPara(&p, r.iGoodsType, r.iGoodsID, true);
    m_rewards.push_back(p);
  }
}

PVPGiftPara* PVPGiftModel::getGoodParaByMallID(int mallId) {
  for (PVPGiftPara& p : m_goods)
    if (p.iMallID == mallId) return &p;
  return nullptr;
}

void PVPGiftModel::searchGiftDataByPara(PVPGiftPara* record, int type, int id, bool withName) {
  if (!record) return;
  DBSearcher* db = DBSearcher::sharedInstance();
  auto take = [&](int icon, int quality, const std::string& name) {
    record->iconID = icon;
    record->quality = quality;
    if (withName) record->sName = name;
  };
  switch (type) {
    case E_PVP_GIFT_HERO:
      if (const GameDBConfigProto::TGeneral* g = db->searchHeroGeneral(id))
        take(g->iIcon, g->iQuality, g->sName);
      break;
    case E_PVP_GIFT_SOUL:
      if (const GameDBConfigProto::TSoul* s = db->searchSoul(id)) {
        if (const GameDBConfigProto::TGeneral* g = db->searchHeroGeneral(s->iGeneral))
          take(g->iIcon, g->iQuality, g->sName);
      }
      break;
    case E_PVP_GIFT_EQUIP:
      if (const GameDBConfigProto::TEquip* e = db->searchEquip(id)) take(e->iIcon, e->iQuality, e->sName);
      break;
    case E_PVP_GIFT_SKILL:
      if (const GameDBConfigProto::TSkill* s = db->searchSkill(id, kRewardSkillLevel)) {
        const int icon = s->iIcon;
        const std::string name = s->sName;
        const GameDBConfigProto::TSkillItem* item = db->searchSkillItem(s->iID);
        take(icon, item ? item->iQuality : record->quality, name);
      }
      break;
    case E_PVP_GIFT_ITEM:
      if (const GameDBConfigProto::TItem* i = db->searcheItem(id)) take(i->iIcon, i->iQuality, i->sName);
      break;
    case E_PVP_GIFT_CURRENCY:
      if (const GameDBConfigProto::TCurrency* c = db->searchCurrency(id))
        take(c->iIcon, record->quality, c->sName);
      break;
    default: break;
  }
}

}  // namespace zelframe
