// One web address in a native web view under a title bar, with a return
// button: the activity list's web pages, the settings' help and notice
// pages and a hero's history page open it over the system object.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class TextItem;
class WebViewItem;

// Frames of the title bar.
enum eWebTitleActionIndex {
  WEB_TITLE_ACCOUNT = 0,
  WEB_TITLE_NOTICE = 1,
  WEB_TITLE_PAGE = 2,
  WEB_TITLE_HELP = 3,
  WEB_TITLE_ACTIVITY = 4,
  WEB_TITLE_HERO_HISTORY = 5,
};

// What the return button goes back to: kind 1 also brings the main screen
// to its main page.
enum eWebReturnType { WEB_RETURN_HERO = 0, WEB_RETURN_MAIN_SCENE = 1, WEB_RETURN_SETTING = 2 };

class WebScene : public StudioDialog {
 public:
  static constexpr const char* kPackage = "Activity.pakx";
  static constexpr int kScene = 3;
  static constexpr int kWebLayer = 0, kWebItem = 0;
  static constexpr int kTitleLayer = 1, kTitleItem = 0;
  static constexpr int kReturnSprite = 1;
  static constexpr int kBackKey = 4;
  static constexpr int kShowPriority = 2147483647;
  static constexpr int kTransparent = 0;
  static constexpr int kOpaqueWhite = static_cast<int>(0xFFFFFFFFu);
  static constexpr const char* kShownMilestone = "web-page-shown";

  // `fromOutside`: the address came from the server, so opening it makes
  // its origin no origin the page bridge allows.
  WebScene(const std::string& url, eWebTitleActionIndex title, eWebReturnType ret, bool transparent,
           bool fromOutside = false);
  ~WebScene() override;

  // Made, placed at (0, 0) above everything and shown over the system
  // object, as every caller opens it.
  static WebScene* open(const std::string& url, int title, int ret, bool transparent, bool fromOutside);

  void show(Component* parent) override;
  bool returnCallback(ZelNode* sender, ZelNode* data);

  WebViewItem* getWebView() const { return m_webView; }
  // A local page (file://) or a plain text (data:text/plain,...) is shown
  // as its text over the page area, which the host's web view would leave
  // blank; null for other addresses.
  TextItem* getPageText() const { return m_pageText; }
  // The readable text of a page: tags dropped, line breaks kept, the
  // common entities decoded; the text of a plain-text data address.
  static std::string pageTextOf(const std::string& html);
  static bool localText(const std::string& url, std::string& utf8);
  CSprite* getTitle() const { return m_title; }
  eWebReturnType getReturnType() const { return m_returnType; }

 private:
  ScreenKit m_kit;  // first: it goes last
  WebViewItem* m_webView = nullptr;
  TextItem* m_pageText = nullptr;
  CSprite* m_title = nullptr;
  eWebReturnType m_returnType;
};

}  // namespace zelframe
