#include "client/Scene/GiftBag/model/GiftBagModel.h"

#include "client/Protocol/GameEnum.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/model/RewardPath.h"

namespace zelframe {

namespace gs = GameSvrClientProto;

namespace {

void giftBagRecords(std::vector<GiftBagListRewardData>& out, const std::map<int, gs::TGiftPacksInfo>& packs,
                    int series) {
  for (const auto& p : packs) {
    GiftBagListRewardData r;
    r.iType = series;
    r.iKey = p.first;
    r.iStatus = p.second.iParam0;
    r.stRewardBag = p.second.stRewardBag;
    GiftBagModel::rewardBagToVShopParaDetail(r, r.stRewardBag);
    out.push_back(r);
  }
}

bool giftBagCanClaim(const std::vector<GiftBagListRewardData>& list, int count) {
  for (const GiftBagListRewardData& r : list)
    if (r.iStatus == 0 && count >= r.iKey) return true;
  return false;
}

}  // namespace

GiftBagModel::GiftBagModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->giftBagDataSource.addObserver(this);
}

GiftBagModel::~GiftBagModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->giftBagDataSource.removeObserver(this);
}

GiftBagModel* GiftBagModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<GiftBagModel*>(mm->getGiftBagModel()) : nullptr;
}

void GiftBagModel::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (p && p->id == kNotifyClaimed)
    updateGetRewardRsp(param);
  else
    convertWyz2UiData(param);
  notifyObservers(param);
}

void* GiftBagModel::convertWyz2UiData(void*) {
  m_login.clear();
  m_sign.clear();
  m_level.clear();
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return nullptr;
  const GiftBagData& d = dc->giftBagDataSource.getData();
  m_loginCount = d.iParam2;
  m_signCount = d.iParam1;
  m_param3 = d.iParam3;
  m_param4 = d.bParam4;
  giftBagRecords(m_login, d.mapGiftPacks1, GameEnum::E_GIFT_PACKS_LOGIN);
  giftBagRecords(m_sign, d.mapGiftPacks2, GameEnum::E_GIFT_PACKS_SIGN_IN);
  giftBagRecords(m_level, d.mapGiftPacks3, GameEnum::E_GIFT_PACKS_LEVEL);
  return nullptr;
}

std::vector<GiftBagListRewardData>* GiftBagModel::listOf(int series) {
  switch (series) {
    case GameEnum::E_GIFT_PACKS_LOGIN: return &m_login;
    case GameEnum::E_GIFT_PACKS_SIGN_IN: return &m_sign;
    case GameEnum::E_GIFT_PACKS_LEVEL: return &m_level;
    default: return nullptr;
  }
}

void GiftBagModel::updateGetRewardRsp(void* param) {
  const gs::TGiftPacksGetRewardRsp* rsp = noticeData<GiftPackClaimed>(param);
  if (!rsp) return;
  std::vector<GiftBagListRewardData>* list = listOf(rsp->iGiftPacksType);
  if (!list) return;
  for (GiftBagListRewardData& r : *list) {
    if (r.iKey != rsp->iGiftPacksValue) continue;
    r.iType = rsp->iGiftPacksType;
    r.iStatus = rsp->stGiftPacksInfo.iParam0;
    r.stRewardBag = rsp->stGiftPacksInfo.stRewardBag;
    rewardBagToVShopParaDetail(r, r.stRewardBag);
    return;
  }
}

void GiftBagModel::rewardBagToVShopParaDetail(GiftBagListRewardData& record, const gs::TRewardBag& bag) {
  std::vector<TShopParaDetail> all;
  rewardHandleBag(all, bag, false);
  if (all.empty()) return;  // the record keeps what it showed
  record.vDetails.clear();
  for (const TShopParaDetail& d : all) {
    // A currency entry that gives nothing is not shown.
    if (d.tGoodsBriefInfo.iGoods == 1 && d.tGoodsBriefInfo.iCount == 0) continue;
    record.vDetails.push_back(d);
    if (record.vDetails.size() == kMaxDetails) break;
  }
}

bool GiftBagModel::checkVecGiftBagAllReceived(const std::vector<GiftBagListRewardData>& list) {
  for (const GiftBagListRewardData& r : list)
    if (r.iStatus == 0) return false;
  return true;
}

bool GiftBagModel::checkVecGiftBagIfCanReceive(const std::vector<GiftBagListRewardData>& list, int count,
                                               bool vip) {
  for (const GiftBagListRewardData& r : list) {
    if (r.iStatus != 0) continue;
    if (vip && isVipSignMapKey(r.iKey)) {
      if (isVipUser()) return true;
    } else if (count >= r.iKey) {
      return true;
    }
  }
  return false;
}

bool GiftBagModel::isVipUser() {
  MainModel* main = MainModel::sharedModel();
  return main && main->getMainParam() && main->getMainParam()->vipLevel > 0;
}

int GiftBagModel::getUserLevel() {
  MainModel* main = MainModel::sharedModel();
  return main && main->getMainParam() ? main->getMainParam()->level : 0;
}

bool GiftBagModel::checkIfCanReceive() const {
  return giftBagCanClaim(m_login, m_loginCount) || checkVecGiftBagIfCanReceive(m_sign, m_signCount, true) ||
         giftBagCanClaim(m_level, getUserLevel());
}

int GiftBagModel::findByHeroId(const std::vector<gs::TGameHeroInfo>& heroes, int heroId) {
  for (size_t i = 0; i < heroes.size(); ++i)
    if (heroes[i].iHeroID == heroId) return static_cast<int>(i);
  return -1;
}

int GiftBagModel::findBySoulId(const std::vector<gs::TUserHeroSoul>& souls, int soulId) {
  for (size_t i = 0; i < souls.size(); ++i)
    if (souls[i].iSoulID == soulId) return static_cast<int>(i);
  return -1;
}

}  // namespace zelframe
