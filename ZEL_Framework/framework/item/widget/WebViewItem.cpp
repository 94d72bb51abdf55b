#include "ZEL_Framework/framework/item/widget/WebViewItem.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelWebView.h"

namespace zelframe {

WebViewItem::WebViewItem(int x, int y, int width, int height, const std::string& url, int colour, int flag)
    : m_url(url) {
  nomalizeURL(m_url);
  m_viewId = webViewCreate(x, y, width, height, m_url, colour, flag);
}

WebViewItem::~WebViewItem() { close(); }

void WebViewItem::nomalizeURL(std::string& url) {
  std::string out;
  out.reserve(url.size());
  for (char c : url) {
    if (c == ' ')
      out += "%20";
    else
      out += c;
  }
  url.swap(out);
}

void WebViewItem::freshOwnArea() { addToFreshRect(getX(), getY(), getWidth(), getHeight()); }

void WebViewItem::close() {
  webViewClose(m_viewId);
  freshOwnArea();
}

void WebViewItem::loadUrl(std::string url) {
  nomalizeURL(url);
  webViewLoadUrl(m_viewId, url);
  freshOwnArea();
}

void WebViewItem::stop() {
  webViewStop(m_viewId);
  freshOwnArea();
}

void WebViewItem::refresh() { webViewRefresh(m_viewId); }
void WebViewItem::goBack() { webViewGoBack(m_viewId); }
void WebViewItem::goForward() { webViewGoForward(m_viewId); }
bool WebViewItem::isCanGoBack() { return webViewCanGoBack(m_viewId); }
bool WebViewItem::isCanGoForward() { return webViewCanGoForward(m_viewId); }
void WebViewItem::setCacheEnabled(bool flag) { webViewSetCacheEnabled(m_viewId, flag); }
void WebViewItem::setTrustOpened(bool trust) { webViewSetTrustOpened(m_viewId, trust); }

void WebViewItem::setPosition(int x, int y) {
  Component::setPosition(x, y);
  setViewPosition(m_viewId, x, y);
}

void WebViewItem::resetViewPosition(int x, int y) { setViewPosition(m_viewId, x, y); }

void WebViewItem::setSize(int width, int height) {
  Component::setSize(width, height);
  setViewWidth(m_viewId, width);
  setViewHeight(m_viewId, height);
}

void WebViewItem::setVisible(bool visible) {
  Component::setVisible(visible);
  webViewSetVisible(m_viewId, visible);
  // The whole screen goes for a frame and comes back repainted in full, so
  // nothing of the native view is left behind on the GL scene.
  if (SystemManager* root = SystemManager::getSystemInstance()) {
    root->setVisible(false);
    root->setShowDelay(2);
  }
}

void WebViewItem::showNotify() {
  Component::showNotify();
  showView(m_viewId);
}

void WebViewItem::hideNotify() {
  Component::hideNotify();
  hideView(m_viewId);
}

}  // namespace zelframe
