#include "client/Scene/goods/ExchangeScene.h"

#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "ZEL_Framework/framework/item/widget/WebViewItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/MainScene/MainCityController.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Scene/goods/GoodsRowParts.h"

namespace zelframe {

namespace {

// Table 3, row 0: the code length; table 2, row 4: the information page.
const int kCodeLengthTable = 3, kCodeLengthRow = 0;
const int kPageTable = 2, kPageRow = 4;
const int kExchangeColumn = 1;
const int kInputColour = static_cast<int>(0xFF000000u);
const size_t kExchangeShortText = 64;
// The information page's address, a setting of the run.
const char* const kInfoPageSetting = "store.info_url";
const char* const kDefaultInfoPage = "https://www.varnok.local/g/link/link.html";
const char* const kUnreadableText = "兑换服务的回复无法读取，请稍后再试";

CommunicationMgr* exchangeComm() {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  return sys ? sys->getCommunicationMgr() : nullptr;
}

}  // namespace

// ---- the controller ------------------------------------------------------------

ExchangeController::ExchangeController(ExchangeScene* page) : m_page(page) {
  m_replies.on<msg::GiftByCdKey>(
      [this](const VKFriendBean::TGetGiftByCDKeyRsp& rsp) { finish(rsp.received(0) ? rsp.iReturn : 0); });
  // A body that does not read is no success: the code is kept for another try.
  m_replies.onUnreadable([this](int) { finish(std::nullopt); });
  m_kit.listenHttp(this);
}

ExchangeController::~ExchangeController() = default;

void ExchangeController::requestCDKeyExchange(int param, std::string& code, std::vector<char>& extra) {
  MsgEncoder e;
  e.encodeCDKeyExchange(param, code, extra);
  ScreenKit::sendHttp<msg::GiftByCdKey>(e, giftCodeUrl(), this);
  WaitingAnimation::notifyShow();
  m_waiting = true;
  m_kit.unschedule(this, &ExchangeController::cdKeyTimeoutCallback);
  m_kit.schedule(this, &ExchangeController::cdKeyTimeoutCallback, 0, 0, kReplySeconds);
}

void ExchangeController::cdKeyTimeoutCallback(float) {
  m_kit.unschedule(this, &ExchangeController::cdKeyTimeoutCallback);
  m_waiting = false;
  WaitingAnimation::notifyDispose();
  screenkit::toast("主公，网络好像不太给力， 请重新登录试试");
  if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance()) sys->closeSocketCommunicatorCenter(false);
}

void ExchangeController::handleMessage(void* reply) { m_replies.dispatch(reply); }

void ExchangeController::finish(std::optional<int> code) {
  m_kit.unschedule(this, &ExchangeController::cdKeyTimeoutCallback);
  m_waiting = false;
  if (!code) {
    screenkit::toast(kUnreadableText);
  } else if (*code == 0) {
    if (m_page) m_page->clearInputField();
    screenkit::toast("兑换成功,请到礼物中查看");
    // The gift waits in the inbox, which the client holds since the main
    // city asked for it: ask again, so that the gifts tab shows it.
    MainCityController::sendGiftInboxListInfoReq();
  } else {
    screenkit::toastError(*code, screenkit::kErrorCodeTextTight, screenkit::ErrorRow::CodeFilled);
  }
  WaitingAnimation::notifyDispose();
}

// ---- the page ------------------------------------------------------------------

ExchangeScene::ExchangeScene() {
  if (CProject* p = m_kit.loadPackage(goodsrow::kStorePackage)) setProject(p);
  m_controller = new ExchangeController(this);
  initUI();
}

ExchangeScene::~ExchangeScene() {
  delete m_controller;
  m_controller = nullptr;
  removeInputAndWeb();
  // A page that goes while shown gives the connection back as hiding does.
  restoreConnection();
  removeAll();
}

void ExchangeScene::initUI() {
  loadMapScene(kExchangeScene);
  if ((m_ok = screenkit::sceneSprite(this, kOkSprite)))
    m_ok->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&ExchangeScene::callBackOk));
  setOkActive(false);
  m_codeLength = kDefaultCodeLength;
  int length = 0;
  if (TableDataSearcher::searchValue(getProject(), kCodeLengthTable, kCodeLengthRow, kExchangeColumn,
                                     DTYPE_INT, length) &&
      length > 0)
    m_codeLength = length;
  initInputField();
}

void ExchangeScene::setOkActive(bool active) {
  if (!m_ok) return;
  m_ok->SetSubIndex(active ? kOkActive : kOkInactive);
  // Grey but tappable: a code of the wrong length is told why it goes nowhere.
  m_ok->setFocusable(true);
}

void ExchangeScene::initInputField() {
  if (m_input) return;
  m_input = new InputField_sys("", TextItem::ANY, static_cast<unsigned>(m_codeLength));
  m_input->setHintString("");
  m_input->setInputListener(this);
  m_input->setTouchIntercept(false);
  const orect r = screenkit::layoutRect(this, kInputBase);
  m_input->setSize(r.getw(), r.geth());
  m_input->setPosition(r.iax, r.iay);
  m_input->setColor(kInputColour);
  append(m_input);
}

void ExchangeScene::clearInputField() {
  if (m_input) m_input->setString("");
}

void ExchangeScene::initWebItem(int x, int y) {
  m_webX = x;
  m_webY = y;
  if (m_web) return;
  std::string url;
  TableDataSearcher::searchValue(getProject(), kPageTable, kPageRow, kExchangeColumn, DTYPE_STRING, url);
  if (url.empty()) url = Settings::get(kInfoPageSetting, kDefaultInfoPage);
  const orect r = screenkit::layoutRect(this, kWebBase);
  m_web = new WebViewItem(r.iax + x, r.iay + y, r.getw(), r.geth(), url, 0, false);
  m_web->setPosition(r.iax, r.iay);
  m_web->resetViewPosition(r.iax + x, r.iay + y);
  append(m_web);
}

void ExchangeScene::showNotifyInit() {
  initInputField();
  m_input->showNotify();
  initWebItem(m_webX, m_webY);
  CommunicationMgr* comm = exchangeComm();
  if (!comm) return;
  if (!m_switchedOff) {
    m_reconnectionWas = comm->isReconnectionEnabled();
    m_switchedOff = true;
  }
  comm->setReconnectionEnabled(false);
  comm->clearCountTime();
}

void ExchangeScene::removeInputAndWeb() {
  if (m_input) {
    remove(m_input);
    delete m_input;
    m_input = nullptr;
  }
  if (m_web) {
    remove(m_web);
    delete m_web;
    m_web = nullptr;
  }
}

void ExchangeScene::hideNotify() {
  StudioWindow::hideNotify();
  removeInputAndWeb();
  setOkActive(false);
  restoreConnection();
}

void ExchangeScene::restoreConnection() {
  CommunicationMgr* comm = exchangeComm();
  if (!comm || !m_switchedOff) return;
  if (!comm->hasConnection()) comm->startSocketCommunicatorCenter();
  comm->setReconnectionEnabled(m_reconnectionWas);
  m_switchedOff = false;
}

void ExchangeScene::onTextChanged(Component& source, std::string& newText, std::string&) {
  if (&source != m_input) return;
  setOkActive(static_cast<int>(newText.size()) == m_codeLength);
}

bool ExchangeScene::callBackOk(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (!m_input) return false;
  std::string text = m_input->getString();
  const int length = static_cast<int>(text.size());
  if (length > m_codeLength) {
    screenkit::toast("输入错误！超出最大字数限制");
  } else if (text.empty()) {
    screenkit::toast("输入不能为空！");
  } else if (length != m_codeLength) {
    screenkit::toastGbk(screenkit::gbk(
        screenkit::formatText("输入错误！需要输入%d位字符", {m_codeLength}, kExchangeShortText)));
  } else {
    std::vector<char> none;
    if (m_controller) m_controller->requestCDKeyExchange(0, text, none);
  }
  return true;
}

}  // namespace zelframe
