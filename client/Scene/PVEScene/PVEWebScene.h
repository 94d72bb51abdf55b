// A stage's mission page in a web view, with a way back.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class WebViewItem;

namespace pve {

class PVEWebScene : public StudioDialog {
 public:
  static constexpr const char* kPackage = "PVESceneRes.pakx";
  static constexpr int kScene = 5;
  static constexpr int kWebElement = 0, kBackSprite = 0, kBackKey = 4;

  PVEWebScene();
  ~PVEWebScene() override;

  void initWebItem(const std::string& url, int x, int y, bool flag);
  bool returnCallback(ZelNode*, ZelNode*);
  WebViewItem* getWebView() const { return m_webView; }

 private:
  ScreenKit m_kit;  // first: it goes last
  WebViewItem* m_webView = nullptr;
};

}  // namespace pve
}  // namespace zelframe
