#include "client/Scene/goods/Inbox/InboxModel.h"

#include "base/system/zelTime.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"

namespace zelframe {

namespace {

const int kHourSeconds = 3600;
const int kDaySeconds = 86400;
const int kMinuteSeconds = 60;

long long inboxNowSeconds() { return static_cast<long long>(zelGetCurTime() / 1000); }

}  // namespace

InboxModel::InboxModel() { DataCenter::sharedDataCenter()->inboxDataSource.addObserver(this); }

InboxModel::~InboxModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->inboxDataSource.removeObserver(this);
}

InboxModel* InboxModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<InboxModel*>(mm->getInboxModel()) : nullptr;
}

void InboxModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(nullptr);
}

void* InboxModel::convertWyz2UiData(void* param) {
  m_list.clear();
  const InboxData& data = DataCenter::sharedDataCenter()->inboxDataSource.getData();
  for (const ShopSvrClientProto::TGiftInboxInfo& gift : data.vecInboxInfo) {
    InboxParam p;
    setInboxParam(&p, &gift.stShopGoodsInfo);
    p.sendGiftSrvTimeStamp = static_cast<unsigned int>(gift.iGainGiftTimeStamp);
    m_list.push_back(p);
  }
  m_serverTime = data.svrTimeStamp;
  // No notice (a script's nil) reads as the list's own, id 0.
  auto* p = static_cast<ObserverParam*>(param);
  if (!p || p->id == InboxDataSource<InboxData>::kNotifyList) m_localTime = inboxNowSeconds();
  return nullptr;
}

InboxParam* InboxModel::getInboxParamByMallId(int mallId) {
  for (InboxParam& p : m_list)
    if (p.inboxInfo.iMallID == mallId) return &p;
  return nullptr;
}

InboxParam* InboxModel::getInboxParamByItemId(int goodsId) {
  for (InboxParam& p : m_list)
    if (p.inboxInfo.iGoods == goodsId) return &p;
  return nullptr;
}

int InboxModel::getInboxTimeDifference(int mallId) {
  InboxParam* p = getInboxParamByMallId(mallId);
  return p ? getGiftAge(p->sendGiftSrvTimeStamp) : 0;
}

int InboxModel::getGiftAge(unsigned int stamp) const {
  const int onServer = static_cast<int>(m_serverTime - stamp);
  return onServer + static_cast<int>(inboxNowSeconds() - m_localTime);
}

void InboxModel::setInboxParam(InboxParam* param, const GameSvrClientProto::TShopGoodsInfo* info) {
  if (!param || !info) return;
  param->inboxInfo = *info;
  DBSearcher* db = DBSearcher::sharedInstance();
  const int id = info->iGoods;
  switch (info->iGoodsType) {
    case kGoodsHero:
      if (GameDBConfigProto::TGeneral* g = db->searchHeroGeneral(id)) {
        param->iconId = g->iIcon;
        param->quality = g->iQuality;
      }
      break;
    case kGoodsHeroSoul:
      if (GameDBConfigProto::TSoul* s = db->searchSoul(id)) {
        const int general = s->iGeneral;
        if (GameDBConfigProto::TGeneral* g = db->searchHeroGeneral(general)) {
          param->iconId = g->iIcon;
          param->quality = g->iQuality;
        }
      }
      break;
    case kGoodsEquipment:
      if (GameDBConfigProto::TEquip* e = db->searchEquip(id)) {
        param->iconId = e->iIcon;
        param->quality = e->iQuality;
      }
      break;
    case kGoodsSkill:
      if (GameDBConfigProto::TSkill* s = db->searchSkill(id, 1)) {
        param->iconId = s->iIcon;
        const int group = s->iGroup;
        if (GameDBConfigProto::TSkillItem* item = db->searchSkillItem(group)) param->quality = item->iQuality;
      }
      break;
    case kGoodsItem:
      param->iconId = info->stMallItemCfgInfo.iIcon;
      param->quality = info->stMallItemCfgInfo.iQuality;
      break;
    case kGoodsCurrency:
      if (GameDBConfigProto::TCurrency* c = db->searchCurrency(id)) param->iconId = c->iIcon;
      break;
    default: break;
  }
}

std::string InboxModel::ageText(int seconds) {
  const unsigned int d = seconds < 0 ? 0u : static_cast<unsigned int>(seconds);
  if (d < static_cast<unsigned int>(kHourSeconds)) return std::to_string(d / kMinuteSeconds) + "分钟前";
  if (d > static_cast<unsigned int>(kDaySeconds - 1)) return std::to_string(d / kDaySeconds) + "天前";
  return std::to_string(d / kHourSeconds) + "小时前";
}

}  // namespace zelframe
