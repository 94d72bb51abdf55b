#include "client/Scene/Equipment/EquipControler.h"
#include "client/Protocol/Messages.h"

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

const char* const kUpgradeSound = "Effect/zhuangbeishengji.ogg";
const char* const kEquipEvolvedSound = "Effect/yingxiongjinjie.ogg";

// A refused equipment reply: the error table's text, else the code.
void showEquipError(int code) {
  screenkit::toastGbk(serverErrorText(code, screenkit::gbk("错误码：" + std::to_string(code))));
}

}  // namespace

EquipControler::EquipControler() : KitListener(m_kit) {
  m_kit.onReply<msg::EquipDebrisCompose>(this, &EquipControler::parseEquipDebrisComposeRsp);
  m_kit.onReply<msg::EquipUpgrade>(this, &EquipControler::parseEquipUpLevelRep);
  m_kit.onReply<msg::EquipEvolution>(this, &EquipControler::parseEquipEvolutionRep);
}

EquipControler::~EquipControler() = default;

void EquipControler::sendEquipUpLevelReq(int count) {
  EquipModel* model = EquipModel::sharedModel();
  int id = model ? model->getDstEquipID() : -1;
  MsgEncoder e;
  e.encodeEquipUpLevelMsg(id, count);
  ScreenKit::send<msg::EquipUpgrade>(e, ScreenKit::Wait::Show);
}

void EquipControler::sendEquipEvolutionReq(int dstId, std::vector<int>& materialIds) {
  MsgEncoder e;
  e.encodeEquipEvolutionMsg(dstId, materialIds);
  ScreenKit::send<msg::EquipEvolution>(e, ScreenKit::Wait::Show);
}

void EquipControler::sendEquipDebirsComposeReq(int debrisId) {
  MsgEncoder e;
  e.encodeEquipDebirsComposeMsg(debrisId);
  ScreenKit::send<msg::EquipDebrisCompose>(e, ScreenKit::Wait::Show);
}

_TEquipmentPara* EquipControler::getEquipData(int iID) {
  EquipModel* model = EquipModel::sharedModel();
  if (!model) return nullptr;
  for (_TEquipmentPara* p : *model->getEquipParaInfoList())
    if (p->iID == iID) return p;
  return nullptr;
}

void EquipControler::parseEquipUpLevelRep(const gs::TEquipUpLevelRsp* rsp) {
  if (rsp && rsp->iReturn != 0) {
    showEquipError(rsp->iReturn);
  } else if (rsp) {
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->mainCityDataSource.getData().iSilverBalance = rsp->iSilverBalance;
    dc->mainCityDataSource.notifyObservers(nullptr);
    EquipUpgradeNotice notice;
    notice.list = rsp->vecEquipmentInfo;
    notice.critFlag = rsp->iCritFlag;
    dc->equipDataSource.updateData(rsp->vecEquipmentInfo, false, nullptr);
    post<EquipModel::Upgraded>(dc->equipDataSource, notice);
    if (EquipModel* model = EquipModel::sharedModel())
      model->setEquipUpgradeCritFlag(rsp->vecEquipmentInfo, rsp->iCritFlag);
    PLAY_EFFECT(kUpgradeSound);
    zelReachMilestone("equipment-upgraded");
  }
  WaitingAnimation::notifyDispose();
}

void EquipControler::parseEquipEvolutionRep(const gs::TEquipEvolutionRsp* rsp) {
  if (rsp && rsp->iReturn != 0) {
    showEquipError(rsp->iReturn);
  } else if (rsp) {
    EquipDataSource<EquipData>& source = DataCenter::sharedDataCenter()->equipDataSource;
    source.removeData(rsp->vecCostEquipID, false);
    ObserverParam param;
    param.id = EquipModel::kNotifyEvolved;
    std::vector<gs::TEquipmentInfo> evolved{rsp->stEquipmentInfo};
    source.updateData(evolved, true, &param);
    PLAY_EFFECT(kEquipEvolvedSound);
    zelReachMilestone("equipment-evolved");
  }
  WaitingAnimation::notifyDispose();
}

void EquipControler::parseEquipDebrisComposeRsp(const gs::TEquipDebrisComposeRsp* rsp) {
  if (rsp && rsp->iReturn != 0) {
    showEquipError(rsp->iReturn);
  } else if (rsp) {
    DataCenter* dc = DataCenter::sharedDataCenter();
    std::vector<gs::TEquipmentInfo> composed{rsp->stEquipmentInfo};
    dc->equipDataSource.addData(composed, true);
    dc->equipDebrisDataSource.updateEquipDebris(rsp->stUserEquipDebris, DEBRIS_NOTIFY_UPDATE);
  }
  WaitingAnimation::notifyDispose();
}

EquipSellControler::EquipSellControler() : KitListener(m_kit) {
  m_kit.onReply<msg::EquipSell>(this, &EquipSellControler::parseShopEquipSellRsp);
}

EquipSellControler::~EquipSellControler() = default;

void EquipSellControler::sendShopEquipSellReq(std::vector<int>& ids) {
  MsgEncoder e;
  e.encodeShopEquipSellReq(ids);
  ScreenKit::send<msg::EquipSell>(e, ScreenKit::Wait::Show);
}

std::string EquipSellControler::currencyName(int type) {
  if (type == kCurrencySilver) return screenkit::gbk("银两");
  if (type == kCurrencyIngot) return screenkit::gbk("金条");
  const GameDBConfigProto::TCurrency* row = DBSearcher::sharedInstance()->searchCurrency(type);
  return row ? row->sName : std::string();
}

void EquipSellControler::parseShopEquipSellRsp(const ShopSvrClientProto::TShopEquipSellRsp* rsp) {
  if (rsp && rsp->iReturn != 0) {
    // Every refusal is shown, with the table's reason when it has one.
    std::string text = screenkit::gbk("请求待出售装备列表信息出错,errorcode:" + std::to_string(rsp->iReturn));
    if (const GameDBConfigProto::TErrorInfo* row = DBSearcher::sharedInstance()->searchError(rsp->iReturn))
      text += screenkit::gbk("错误原因:") + row->sErrorDesc;
    screenkit::toastGbk(text);
  } else if (rsp) {
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->equipDataSource.removeData(rsp->vecEquipID, true);
    EquipSellData& sold = dc->equipSellDataSource.getData();
    sold.vecIDs = rsp->vecEquipID;
    sold.vecUserCurrencyInfo = rsp->vecUserCurrencyInfo;
    notifyWithId(dc->equipSellDataSource, EquipSellModel::kNotifySold);
    MainData& main = dc->mainCityDataSource.getData();
    for (const ShopSvrClientProto::TUserCurrencyInfo& c : rsp->vecUserCurrencyInfo) {
      if (c.iCurryType == kCurrencySilver && c.iLeftCurryCount >= 1) main.iSilverBalance = c.iLeftCurryCount;
      if (c.iCurryType == kCurrencyIngot && c.iLeftCurryCount >= 1) main.iIngotLeftAmount = c.iLeftCurryCount;
      screenkit::toastGbk(screenkit::gbk("出售成功，获得" + std::to_string(c.iGainedCurryCount)) +
                          currencyName(c.iCurryType));
    }
    dc->equipSellDataSource.notifyObservers(nullptr);
    dc->mainCityDataSource.notifyObservers(nullptr);
  }
  WaitingAnimation::notifyDispose();
}

}  // namespace zelframe
