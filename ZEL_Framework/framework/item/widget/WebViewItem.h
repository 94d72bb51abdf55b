// A component that hosts a native web view: it draws nothing itself and
// hands its place, size and visibility on to the view floating above the
// GL scene. Rectangles are in design coordinates.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

class WebViewItem : public Component {
 public:
  WebViewItem(int x, int y, int width, int height, const std::string& url, int colour, int flag);
  ~WebViewItem() override;

  void setVisible(bool visible) override;
  void setPosition(int x, int y) override;
  void setSize(int width, int height) override;
  void showNotify() override;
  void hideNotify() override;

  void close();
  void loadUrl(std::string url);
  void refresh();
  void goBack();
  void goForward();
  void stop();
  // Moves only the native view (to the item's absolute design position).
  void resetViewPosition(int x, int y);
  void setCacheEnabled(bool flag);
  // Off for an address from outside: the page bridge then allows only the
  // origins of the setting webview.bridge_origins.
  void setTrustOpened(bool trust);
  bool isCanGoBack();
  bool isCanGoForward();

  // Every space becomes "%20", in place; nothing else is escaped.
  static void nomalizeURL(std::string& url);

  const std::string& getViewId() const { return m_viewId; }
  const std::string& getURL() const { return m_url; }

 private:
  void freshOwnArea();

  std::string m_viewId;
  std::string m_url;
};

}  // namespace zelframe
