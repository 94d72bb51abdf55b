// The gift-code exchange tab: a code of a fixed length sent to the friends
// service, beside an information page. While the tab is shown the game
// connection neither times out replies nor reconnects.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/item/widget/TextEditor.h"
#include "ZEL_Framework/framework/item/widget/VirtualKeyboard.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class ExchangeScene;
class InputField_sys;
class WebViewItem;

class ExchangeController : public ZelNode, public HttpCallback {
 public:
  static constexpr float kReplySeconds = 15.0f;

  explicit ExchangeController(ExchangeScene* page);
  ~ExchangeController() override;
  ExchangeController(const ExchangeController&) = delete;
  ExchangeController& operator=(const ExchangeController&) = delete;

  void requestCDKeyExchange(int param, std::string& code, std::vector<char>& extra);
  void cdKeyTimeoutCallback(float dt);
  void handleMessage(void* reply) override;
  bool isWaiting() const { return m_waiting; }

 private:
  // The exchange's result; a reply without one, or one that does not read,
  // counts as done.
  // The outcome: the reply's code, none for a body that does not read.
  void finish(std::optional<int> code);

  ScreenKit m_kit;  // first: it goes last
  ExchangeScene* m_page;
  bool m_waiting = false;
  msg::HttpReplies m_replies;
};

class ExchangeScene : public StudioWindow, public VirtualKeyboard::OnStateListener, public TextWatcher {
 public:
  static constexpr int kExchangeScene = 8;
  static constexpr int kOkSprite = 0;
  static constexpr int kInputBase = 36, kWebBase = 37;
  static constexpr int kDefaultCodeLength = 16;
  static constexpr int kOkActive = 0, kOkInactive = 2;

  ExchangeScene();
  ~ExchangeScene() override;
  ExchangeScene(const ExchangeScene&) = delete;
  ExchangeScene& operator=(const ExchangeScene&) = delete;

  void initUI();
  void initInputField();
  void clearInputField();
  void initWebItem(int x, int y);
  void showNotifyInit();
  void hideNotify() override;

  void onTextChanged(Component& source, std::string& newText, std::string& oldText) override;
  void onVirtualKeyboardOpen(TextItem&) override {}
  void onVirtualKeyboardClose(TextItem&) override {}
  bool callBackOk(ZelNode* sender, ZelNode* sub);

  // The information page's address when the package names none.
  static void setDefaultPage(const std::string& url);

  int getCodeLength() const { return m_codeLength; }
  InputField_sys* getInputField() const { return m_input; }
  WebViewItem* getWebItem() const { return m_web; }
  CSprite* getOkButton() const { return m_ok; }
  ExchangeController* getController() const { return m_controller; }

 private:
  void setOkActive(bool active);
  void removeInputAndWeb();
  // Restarts a closed connection and gives back the time-out and
  // reconnection the page switched off.
  void restoreConnection();

  ScreenKit m_kit;  // first: it goes last
  InputField_sys* m_input = nullptr;
  WebViewItem* m_web = nullptr;
  int m_webX = 0, m_webY = 0;
  ExchangeController* m_controller = nullptr;
  CSprite* m_ok = nullptr;
  int m_codeLength = kDefaultCodeLength;
  // What the connection's reply time-out and reconnection were before the
  // page switched them off; given back when it is hidden or goes.
  bool m_switchedOff = false;
  bool m_reconnectionWas = false;
};

}  // namespace zelframe
