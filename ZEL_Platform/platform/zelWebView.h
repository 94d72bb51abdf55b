// Native web views over the GL view, driven by native-view id, and the page
// bridge through which an allowed page asks for a snapshot to share. URLs
// from the engine are GBK. Main thread only; unknown ids do nothing.
#pragma once
#include <string>
#include <vector>

class UIWebView;

std::string webViewCreate(int x, int y, int width, int height, const std::string& url, int colour, int flag);
void webViewLoadUrl(const std::string& id, const std::string& url);
void webViewRefresh(const std::string& id);
void webViewStop(const std::string& id);
void webViewGoBack(const std::string& id);
void webViewGoForward(const std::string& id);
bool webViewCanGoBack(const std::string& id);
bool webViewCanGoForward(const std::string& id);
void webViewSetVisible(const std::string& id, bool visible);
void webViewSetCacheEnabled(const std::string& id, bool flag);
void webViewClose(const std::string& id);
// Whether what the client opens in the view makes its origin one the bridge
// allows (on by default). Off forgets the origins opened so far, so that a
// view showing an address from outside allows only the setting's origins.
void webViewSetTrustOpened(const std::string& id, bool trust);

// The URL rule: "http://" goes in front of a text with no scheme of its own.
std::string zelWebViewNormalizeURL(const std::string& url);
// "scheme://host[:port]" of a URL in lower case; "" when it has none.
std::string zelWebViewOrigin(const std::string& url);

// The web view of an id (null for an unknown one), for tests and the host.
UIWebView* zelFindWebView(const std::string& id);
bool zelWebViewIsLoadingShown(const std::string& id);

// Short messages shown over the screen; recorded for tests (UTF-8).
struct ZelToast {
  std::string text;
  int durationMs;
};
void zelShowToast(const std::string& utf8, int durationMs);
std::vector<ZelToast> zelToastHistory();
void zelClearToastHistory();

// A page may use the bridge when its origin is one the client itself opened
// in that view (webViewCreate, webViewLoadUrl), or one of this setting's
// origins ("scheme://host[:port]", comma separated; none by default).
#define ZEL_WEBVIEW_BRIDGE_ORIGINS_KEY "webview.bridge_origins"
