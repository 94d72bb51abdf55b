#include "client/Scene/ShopScene/ShopControler.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/ResManager.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/model/RewardPath.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

const size_t kTextMax = 127;
const char* const kNoSuchGood = "该商品不存在！";
const char* const kContentsEmpty = "该商品详情信息返回为空！";
const char* const kNoContents = "该商品不能查看详情信息！";
const char* const kVipBought = "购买成功!";
const char* const kNonItemBought = "购买了非道具类型的商品（%d），需要重新登录进行数据刷新！";
// Table 3 of the package, column 1, by row.
const int kTextTable = 3;
const int kTextColumn = 1;
const int kTextSilverShort = 3;
const int kTextForageShort = 5;
const int kTextOrdersShort = 6;
const int kTextExperienceShort = 7;
const int kTextVipTooLow = 10;
const int kTextBought = 11;
// The goods-list request's shop type: the whole shop.
const int kAllGoods = -1;

ShopControler::GiftPackOpener& giftPackOpener() {
  static ShopControler::GiftPackOpener opener;
  return opener;
}

// An error row may hold the code's place (%d); it is filled safely.
void shopErrorToast(int code, const char* format) {
  screenkit::toastError(code, format, screenkit::ErrorRow::CodeFilled);
}

void shopTableToast(int row) { screenkit::toastTableText(kShopPackage, kTextTable, row, kTextColumn); }

// A check fails when the balance is below a price that is not 0; the
// price is that of every unit asked for, reckoned in 64 bits.
bool affords(int balance, int price, int count) {
  const long long total = static_cast<long long>(price) * count;
  return total == 0 || balance >= total;
}

ShopModel* shopModel() { return ShopModel::sharedModel(); }

// What a purchase sent will leave: its price off its own currency's balance
// and, for an item or a currency, its units held more (the washing item is
// the lord's pills).
void promisePurchase(const gs::TShopGoodsInfo& good, int price, int count) {
  std::map<std::string, long long> moves;
  if (const char* figure = currencyFigure(good.iCurryType))
    moves[figure] -= static_cast<long long>(price) * count;
  const long long units = static_cast<long long>(good.iNum) * count;
  // The shop's promise names its items and currencies.
  if (good.iGoodsType == kGoodsItem || good.iGoodsType == kGoodsCurrency)
    addGoodsMoves(moves, good.iGoodsType, good.iGoods, units);
  Promise promise("shop-bought");
  for (const auto& m : moves) promise.movesBy(m.first, m.second);
  promise.log();
}

// Whether a purchase's bag (absent: empty) gives anything.
bool holdsGoods(const gs::TRewardBag& bag) {
  return !bag.mapCurrency.empty() || !bag.vecItem.empty() || !bag.vecEquip.empty() ||
         !bag.vecGeneral.empty() || !bag.vecSkill.empty() || !bag.vecSoul.empty() ||
         !bag.vecEquipDebris.empty();
}

void notifyShop(ObserverParam* param) {
  DataCenter::sharedDataCenter()->shopDataSource.notifyObservers(param);
}

// A notice of a good looked up: without the good it goes out bare.
template <typename N>
void notifyShop(const typename N::Data* data) {
  ShopDataSource<ShopData>& source = DataCenter::sharedDataCenter()->shopDataSource;
  if (data)
    post<N>(source, *data);
  else
    notifyWithId(source, N::kId);
}

void notifyIngotsShort(int mallId, int price) {
  post<ShopControler::IngotsShort>(DataCenter::sharedDataCenter()->shopDataSource, {mallId, price});
}

void storeContents(const ShopSvrClientProto::TQueryGoodsDetailRsp& rsp) {
  std::vector<GoodDetailInfo>& known =
      DataCenter::sharedDataCenter()->shopDataSource.getData().vecGoodsDetailInfo;
  for (GoodDetailInfo& d : known) {
    if (d.iMallID != rsp.iMallID) continue;
    d.vecGoodsBriefInfo = rsp.vecGoodsBriefInfo;
    return;
  }
  GoodDetailInfo d;
  d.iMallID = rsp.iMallID;
  d.vecGoodsBriefInfo = rsp.vecGoodsBriefInfo;
  known.push_back(d);
}

}  // namespace

void ShopControler::setGiftPackOpener(const GiftPackOpener& opener) { giftPackOpener() = opener; }

ShopControler::GiftPackOpener ShopControler::currentGiftPackOpener() { return giftPackOpener(); }

ShopControler::ShopControler() : KitComponent(m_kit) {
  m_kit.onReply<msg::ShopGoodsList>(this, &ShopControler::parseShopGoodsInfo);
  m_kit.onReply<msg::ShopGoodsDetail>(this, &ShopControler::parseGoodsDetailInfo);
  // The purchases come through the one router, by kind.
  for (int kind : {kBuyGoods, kBuyVipGift})
    PurchaseRouter::shared().own(
        m_kit, kind, "the shop",
        [this](const ShopSvrClientProto::TBuyShopGoodsRsp& rsp) { parseBuyShopGoods(rsp); });
  m_kit.loadPackage(kShopPackage);
}

ShopControler::~ShopControler() { m_dialogs.closeAll(); }

bool ShopControler::isListAwaited() const {
  return m_listAskedAt != 0 && zelGetCurTime() - m_listAskedAt < kListReplyWaitMs;
}

// One goods list at a time: a list that arrives already expired asks once
// per reply, not once per fill.
void ShopControler::requestShopGoodsInfo() {
  if (isListAwaited()) return;
  m_listAskedAt = std::max<uint64_t>(zelGetCurTime(), 1);
  MsgEncoder e;
  e.encodeShopGoodsList(kAllGoods);
  ScreenKit::send<msg::ShopGoodsList>(e, ScreenKit::Wait::Show);
}

void ShopControler::requestBuyShopGoods(int mallId, int count) {
  ShopModel* model = shopModel();
  if (model && model->checkIsVipGoodsByMallId(mallId) == 1)
    requestBuyShopGoodsVIP(mallId, count);
  else
    requestBuyShopGoodsItem(mallId, count);
}

void ShopControler::requestBuyShopGoodsVIP(int mallId, int count) {
  ShopModel* model = shopModel();
  TShopPara* gift = model ? model->getVipParaByMallID(mallId) : nullptr;
  if (!gift) {
    screenkit::toast(kNoSuchGood);
    return;
  }
  if (count < 1) return;
  const int price = shopGoodsPrice(gift->shopItemsInfo);
  MainModel* main = MainModel::sharedModel();
  const int ingots = main ? main->getMainParam()->ingotLeftAmount : 0;
  if (!affords(ingots, price, count)) {
    notifyIngotsShort(mallId, price);
    return;
  }
  // The gift's price off the ingots and its pack held more, as for goods.
  promisePurchase(gift->shopItemsInfo, price, count);
  MsgEncoder e;
  e.encodeBuyShopGoods(mallId, count, kBuyVipGift);
  ScreenKit::send<msg::ShopGoodsBuy>(e, ScreenKit::Wait::Show);
}

void ShopControler::requestBuyShopGoodsItem(int mallId, int count) {
  ShopModel* model = shopModel();
  TShopPara* good = model ? model->getGoodParaByMallID(mallId) : nullptr;
  if (!good) {
    screenkit::toast(kNoSuchGood);
    return;
  }
  if (count < 1) return;
  const gs::TShopGoodsInfo info = good->shopItemsInfo;
  const int price = shopGoodsPrice(info);
  MainModel* main = MainModel::sharedModel();
  static TMainParam none;
  const TMainParam& p = main ? *main->getMainParam() : none;
  switch (info.iCurryType) {
    case kCurrencySilver:
      if (!affords(p.silverBalance, price, count)) return shopTableToast(kTextSilverShort);
      break;
    case kCurrencyIngots:
      if (!affords(p.ingotLeftAmount, price, count)) return notifyIngotsShort(mallId, price);
      break;
    case kCurrencyForage:
      if (!affords(p.tAutoIncreaseGoods ? p.tAutoIncreaseGoods->iForage : 0, price, count))
        return shopTableToast(kTextForageShort);
      break;
    case kCurrencyMilitaryOrders:
      if (!affords(p.tAutoIncreaseGoods ? p.tAutoIncreaseGoods->iMilitaryOrders : 0, price, count))
        return shopTableToast(kTextOrdersShort);
      break;
    case kCurrencyExperience:
      if (!affords(p.experienceValue, price, count)) return shopTableToast(kTextExperienceShort);
      break;
    default: break;
  }
  if (info.iLimiteVipLev > model->getVipLevel()) return shopTableToast(kTextVipTooLow);
  promisePurchase(info, price, count);
  MsgEncoder e;
  e.encodeBuyShopGoods(mallId, count, kBuyGoods);
  ScreenKit::send<msg::ShopGoodsBuy>(e, ScreenKit::Wait::Show);
}

void ShopControler::requestGoodsDetailInfo(int mallId) {
  ShopModel* model = shopModel();
  if (model && model->checkIsVipGoodsByMallId(mallId) == 1)
    requestGoodsDetailInfoVIP(mallId);
  else
    requestGoodsDetailInfoItem(mallId);
}

void ShopControler::requestGoodsDetailInfoVIP(int mallId) {
  ShopModel* model = shopModel();
  TShopPara* gift = model ? model->getVipParaByMallID(mallId) : nullptr;
  if (!gift) {
    screenkit::toast(kNoSuchGood);
    return;
  }
  if (gift->itype2 != 1) return;
  if (gift->shopItemsDetailInfo.empty()) {
    MsgEncoder e;
    e.encodeShopGoodsDetail(mallId);
    ScreenKit::send<msg::ShopGoodsDetail>(e, ScreenKit::Wait::Show);
    return;
  }
  notifyShop<VipContents>(gift);
}

void ShopControler::requestGoodsDetailInfoItem(int mallId) {
  ShopModel* model = shopModel();
  TShopPara* good = model ? model->getGoodParaByMallID(mallId) : nullptr;
  if (!good) {
    screenkit::toast(kNoSuchGood);
    return;
  }
  if (good->itype2 != 1) return;
  if (good->shopItemsDetailInfo.empty()) {
    MsgEncoder e;
    e.encodeShopGoodsDetail(mallId);
    ScreenKit::send<msg::ShopGoodsDetail>(e, ScreenKit::Wait::Show);
    return;
  }
  openGiftPack(*good);
}

bool ShopControler::onBuyGoodCallback(int mallId) {
  requestBuyShopGoodsItem(mallId, 1);
  return true;
}

void ShopControler::openGiftPack(TShopPara& record) {
  if (giftPackOpener()) giftPackOpener()(*this, record);
}

void ShopControler::parseShopGoodsInfo(const ShopSvrClientProto::TShopGoodsListRsp* rsp) {
  m_listAskedAt = 0;
  if (rsp && rsp->iReturn != 0) {
    shopErrorToast(rsp->iReturn, screenkit::kErrorCodeText);
  } else if (rsp) {
    ShopData& data = DataCenter::sharedDataCenter()->shopDataSource.getData();
    data.vecShopGoodsInfo = rsp->vecShopGoods;
    data.vecShopVipGiftsInfo = rsp->vecShopGoodsExtra;
    // The new list's stamp before its records are told: a countdown must not
    // run the new seconds against the last list's time.
    ShopModel* stamped = shopModel();
    if (stamped) stamped->setTimeStamp(static_cast<uint64_t>(zelGetCurTime() / 1000));
    notifyShop(nullptr);
    if (ShopModel* model = shopModel()) {
      ObserverParam param;
      param.id = kNotifyListArrived;
      param.bUpdateAll = false;
      model->notifyObservers(&param);
    }
  }
  WaitingAnimation::notifyDispose();
}

void ShopControler::parseGoodsDetailInfo(const ShopSvrClientProto::TQueryGoodsDetailRsp* rsp) {
  if (rsp && rsp->iReturn != 0) {
    shopErrorToast(rsp->iReturn, screenkit::kErrorCodeTextTight);
  } else if (rsp) {
    ShopModel* model = shopModel();
    if (model && model->checkIsVipGoodsByMallId(rsp->iMallID) == 1)
      parseGoodsDetailInfoVIP(rsp);
    else
      parseGoodsDetailInfoItem(rsp);
  }
  WaitingAnimation::notifyDispose();
}

void ShopControler::parseGoodsDetailInfoVIP(const ShopSvrClientProto::TQueryGoodsDetailRsp* rsp) {
  storeContents(*rsp);
  notifyShop(nullptr);
  ShopModel* model = shopModel();
  notifyShop<VipContents>(model ? model->getVipParaByMallID(rsp->iMallID) : nullptr);
}

void ShopControler::parseGoodsDetailInfoItem(const ShopSvrClientProto::TQueryGoodsDetailRsp* rsp) {
  storeContents(*rsp);
  notifyShop(nullptr);
  ShopModel* model = shopModel();
  TShopPara* good = model ? model->getGoodParaByMallID(rsp->iMallID) : nullptr;
  if (!good) return;
  if (good->itype2 != 1) return screenkit::toast(kNoContents);
  if (good->shopItemsDetailInfo.empty()) return screenkit::toast(kContentsEmpty);
  openGiftPack(*good);
}

// The router has handled the expired login and checked the kind.
void ShopControler::parseBuyShopGoods(const ShopSvrClientProto::TBuyShopGoodsRsp& rsp) {
  if (rsp.iReturn != 0) {
    shopErrorToast(rsp.iReturn, screenkit::kErrorCodeTextTight);
  } else if (rsp.iBuyType == kBuyGoods) {
    parseBuyShopGoodsItem(&rsp);
  } else {
    parseBuyShopGoodsVIP(&rsp);
  }
  WaitingAnimation::notifyDispose();
}

void ShopControler::parseBuyShopGoodsVIP(const ShopSvrClientProto::TBuyShopGoodsRsp* rsp) {
  ShopModel* model = shopModel();
  if (model) model->updateBuyVipItemEnd(rsp->iMallID, rsp->iNum);
  TShopPara* gift = model ? model->getVipParaByMallID(rsp->iMallID) : nullptr;
  if (gift) {
    const int goods = gift->shopItemsInfo.iGoods;
    const int units = gift->shopItemsInfo.iNum;
    const int mallId = rsp->iMallID;
    DataCenter* dc = DataCenter::sharedDataCenter();
    std::vector<gs::TUserItemInfo>& items = dc->itemsDataSource.getData().vecItems;
    bool held = false;
    for (gs::TUserItemInfo& i : items)
      if (i.iItemID == goods) {
        i.iCount += units;
        held = true;
        break;
      }
    if (!held) {
      gs::TUserItemInfo i;
      i.iItemID = goods;
      i.iCount = rsp->iNum;
      items.push_back(i);
    }
    dc->itemsDataSource.notifyObservers(nullptr);
    model->setIngotLeftAmount(rsp->iLeftCurrency);
    dc->mainCityDataSource.getData().iIngotLeftAmount = rsp->iLeftCurrency;
    dc->mainCityDataSource.notifyObservers(nullptr);
    // The notifications above rebuilt the records: look the gift up again.
    notifyShop<VipBought>(model->getVipParaByMallID(mallId));
  }
  screenkit::toast(kVipBought);
  // The pack is held and the ingots paid: the figures of the milestone are its result.
  zelReachMilestone("shop-bought");
}

void ShopControler::parseBuyShopGoodsItem(const ShopSvrClientProto::TBuyShopGoodsRsp* rsp) {
  ShopModel* model = shopModel();
  TShopPara* found = model ? model->getGoodParaByMallID(rsp->iMallID) : nullptr;
  if (!found) return;
  const gs::TShopGoodsInfo good = found->shopItemsInfo;  // the notifications below rebuild the records
  DataCenter* dc = DataCenter::sharedDataCenter();
  // Goods other than items reach the player's lists through the bag the
  // reply carries (their new instances' ids with them); without one the
  // client cannot know them.
  const bool bagged = good.iGoodsType != kGoodsItem && holdsGoods(rsp->stRewardBag);
  if (good.iGoodsType == kGoodsItem || bagged) shopTableToast(kTextBought);
  if (bagged) {
    std::vector<TShopParaDetail> given;
    rewardHandleBag(given, rsp->stRewardBag, true);
  }
  // After the bag: the balance paid is the world's whatever the bag held.
  if (rsp->iLeftCurrency >= 0) {
    if (int* held = gs::wallet::paidFigure(dc->mainCityDataSource.getData(), good.iCurryType))
      *held = rsp->iLeftCurrency;
    dc->mainCityDataSource.notifyObservers(nullptr);
  }
  if (bagged) {
    // The owned counts of heroes, souls, equipment and skills come from
    // their models, which the bag has just refilled.
    notifyShop(nullptr);
  } else if (good.iGoodsType == kGoodsItem) {
    if (good.iGoods != kWashCapsItem)
      describeItemOnce(dc->itemsDataSource.getData().vecItemBriefCfgInfo, good.iGoods,
                       good.stMallItemCfgInfo);
    gs::TUserItemInfo item;
    item.iItemID = good.iGoods;
    item.iCount = good.iNum;
    dc->itemsDataSource.addData({item}, true);
  } else {
    screenkit::toast(screenkit::formatText(kNonItemBought, {good.iGoodsType}, kTextMax));
  }
  // Only an answer that says so sells the good out.
  if (rsp->received(5) && rsp->iBuyExtra == 0) {
    std::vector<gs::TShopGoodsInfo>& list = dc->shopDataSource.getData().vecShopGoodsInfo;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->iMallID == good.iMallID) {
        list.erase(it);
        break;
      }
    notifyShop(nullptr);
  }
  // Once the purchase is held: the figures of the milestone are its result.
  zelReachMilestone("shop-bought");
}

}  // namespace zelframe
