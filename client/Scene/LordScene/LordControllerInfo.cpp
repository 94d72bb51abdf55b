#include "client/Scene/LordScene/LordControllerInfo.h"

#include <string>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

const char* const kWashUnknownType = "返回参数错误，未知的洗髓方式";
const size_t kWashTextMax = 255;
const int kWashTextColumn = 1;

TLordParam* washLord() {
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  return lord ? &lord->lordParam() : nullptr;
}

std::string washText(CProject* p, int table, int row) {
  std::string text;
  TableDataSearcher::searchValue(p, table, row, kWashTextColumn, DTYPE_STRING, text);
  return text;
}

}  // namespace

LordControllerInfo::LordControllerInfo(CProject* lordPackage, Component* parent)
    : KitComponent(m_kit), m_lord(lordPackage), m_parent(parent) {
  m_common = m_kit.loadPackage(kCommonPackage);
  m_timer = new RefreshTimer(kResetHour);
  m_kit.onRelease([this] {
    delete m_timer;
    m_timer = nullptr;
  });
  m_kit.onReply<msg::WashProp>(this, &LordControllerInfo::handleWashing);
}

LordControllerInfo::~LordControllerInfo() { m_kit.releaseAll(); }

void LordControllerInfo::sendWash(gs::E_WASH_USEDTYPE type) {
  m_washType = type;
  MsgEncoder e;
  e.encodeWashMsg(type);
  ScreenKit::send<msg::WashProp>(e, ScreenKit::Wait::Show);
}

void LordControllerInfo::showTips(int row, int type, int price) {
  std::string text = washText(m_common, kTextTable, row);
  if (price >= 0) text = screenkit::formatText(text, {price}, kWashTextMax);
  m_dialog = DialogUtil::showPayTipsDialog(text.c_str(), m_common, m_parent, this, type);
}

void LordControllerInfo::requestWashing() {
  m_washType = gs::E_WASH_CAPS;
  TLordParam* lord = washLord();
  if (!lord) return;
  // Past midnight the day's ingot price is not known until the next reply.
  if (m_timer && m_timer->canRefresh()) {
    m_timer->doRefresh();
    lord->iNowIngotWashAmount = 0;
  }
  if (lord->iWashCapsCount >= 1) {
    sendWash(gs::E_WASH_CAPS);
  } else if (lord->iNowIngotWashAmount != 0) {
    if (lord->iNowLeftIngotWashTimes <= 0)
      showTips(kNoWashesRow, kTipsNoWashes, -1);
    else
      showTips(kPriceRow, kTipsPriced, lord->iNowIngotWashAmount);
  } else {
    showTips(kUnknownPriceRow, kTipsUnknownPrice, -1);
  }
}

bool LordControllerInfo::itemAction(Component* source, Component* dialog) {
  if (Component::itemAction(source, dialog)) return true;
  auto* sprite = dynamic_cast<CSprite*>(source);
  auto* pay = dynamic_cast<PayStudioDialog*>(dialog);
  if (!sprite || !pay || !pay->getScene()) return false;
  if (pay == m_dialog) m_dialog = nullptr;
  const int scene = pay->getScene()->GetID();
  const int pressed = sprite->GetID();
  TLordParam* lord = washLord();
  if (scene == kPricedScene) {
    if (pressed == 1 || pressed == 2) {
      pay->dispose();
      return true;
    }
    if (pressed != 0) return false;
    pay->dispose();
    MainModel* main = MainModel::sharedModel();
    const int ingots = main ? main->getMainParam()->ingotLeftAmount : 0;
    if (!lord || lord->iNowLeftIngotWashTimes <= 0) {
      DialogUtil::showComfirmDialogCloseAuto(washText(m_lord, kLordTextTable, kNoWashesLeftRow).c_str(),
                                             m_parent);
    } else if (ingots < lord->iNowIngotWashAmount) {
      showTips(kShortRow, kTipsShort, lord->iNowIngotWashAmount);
    } else {
      sendWash(gs::E_WASH_INGOT);
    }
    return true;
  }
  if (scene == kNoWashesScene) {
    if (pressed == 0) {
      if (RootScene* root = RootScene::isInitialized() ? RootScene::shareRootScene() : nullptr)
        root->gotoShop(SHOP_TAB_VIP);
    } else if (pressed != 1 && pressed != 2) {
      return false;
    }
    pay->dispose();
    return true;
  }
  if (scene == kUnknownPriceScene) {
    if (pressed == 0) {
      sendWash(gs::E_WASH_INGOT);
      pay->dispose();
      return true;
    }
    if (pressed == 1) {
      pay->dispose();
      return true;
    }
  }
  return false;
}

void LordControllerInfo::handleWashing(const gs::TWashPropRsp* rsp) {
  WaitingAnimation::notifyDispose();
  if (!rsp) return;
  if (rsp->iReturn == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
    MainModel::handleTokenInvalid();
    return;
  }
  if (rsp->iReturn != 0) {
    screenkit::toastError(rsp->iReturn, screenkit::kUnknownCodeText);
    return;
  }
  DataCenter* dc = DataCenter::sharedDataCenter();
  const int type = rsp->nWashUsedType;
  if (dc && (type == gs::E_WASH_INGOT || type == gs::E_WASH_CAPS)) {
    if (type == gs::E_WASH_INGOT) {
      if (rsp->iIngotLeftAmount >= 0) {
        dc->mainCityDataSource.getData().iIngotLeftAmount = rsp->iIngotLeftAmount;
        dc->mainCityDataSource.notifyObservers(nullptr);
      }
      dc->lordDataSource.getData().tExInfo.iNowLeftIngotWashTimes = rsp->iNowLeftIngotWashTimes;
      dc->lordDataSource.getData().tExInfo.iNowIngotWashAmount = rsp->iNowIngotWashAmount;
    }
    dc->lordDataSource.getData().customHeroInfo = rsp->stCustomHeroInfo;
    post<LordWashed>(dc->lordDataSource, dc->lordDataSource.getData().customHeroInfo);
    zelReachMilestone("lord-washed");
  } else {
    screenkit::toast(kWashUnknownType);
  }
  PLAY_EFFECT(Xisui_EFFECT);
}

}  // namespace zelframe
