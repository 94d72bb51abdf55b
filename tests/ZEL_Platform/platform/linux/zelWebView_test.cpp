#include "ZEL_Platform/platform/zelWebView.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/EventFace.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelSettings.h"
#include "compat/uikit/UIWebView.h"
#include "support/fs/TestDir.h"

namespace {

// The least root the engine accepts; it remembers the share kinds.
class ShareRoot : public zelframe::EventFace {
 public:
  explicit ShareRoot(std::vector<int>* shares) : shares_(shares) {}
  bool isVisible() override { return true; }
  void setX(int) override {}
  void setY(int) override {}
  void setPosition(int, int) override {}
  int getX() override { return 0; }
  int getY() override { return 0; }
  void setWidth(int) override {}
  void setHeight(int) override {}
  void setSize(int, int) override {}
  int getWidth() override { return 320; }
  int getHeight() override { return 480; }
  void handle(float) override {}
  void draw() override {}
  bool keyPressed(int) override { return false; }
  bool keyReleased(int) override { return false; }
  bool touchEventDown(int, int) override { return false; }
  bool touchEventMoved(int, int) override { return false; }
  bool touchEventUp(int, int) override { return false; }
  void setFPS(int) override {}
  int getFPS() override { return 30; }
  int getFreshSX() override { return 0; }
  int getFreshSY() override { return 0; }
  int getFreshEX() override { return 0; }
  int getFreshEY() override { return 0; }
  void clearFreshRect() override {}
  void addToFreshRect(int, int, int, int) override {}
  void onShare(int kind) override { shares_->push_back(kind); }

 private:
  std::vector<int>* shares_;
};

std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t be32(const std::vector<unsigned char>& d, size_t at) {
  return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelInit(new ShareRoot(&shares));
    setViewWidth(320);
    setViewHeight(480);
    initGUIEnv(640, 960, 0, 0);
    zelSetGLViewFacts(320, 480, 2.0);
    zelClearToastHistory();
    dataRoot = zeltest::testDir();
    zelframe::Settings::set("zel.flash_root", dataRoot);
    zelframe::reloadStorageRoots();
    sharePath = zelGetAppDataRoot() + "/share.jpeg";
    zelframe::setLogHook([this](int, const char*, const char* text) { logged.push_back(text); });
  }
  void TearDown() override {
    zelframe::setLogHook(nullptr);
    for (const std::string& id : ids) webViewClose(id);
    zelframe::Settings::unset(ZEL_WEBVIEW_BRIDGE_ORIGINS_KEY);
    zelFinish();
    zelDeleteDirectory(dataRoot.c_str());
    zelframe::Settings::unset("zel.flash_root");
    zelframe::reloadStorageRoots();
  }
  std::string create(const std::string& url, int colour = 0) {
    ids.push_back(webViewCreate(10, 20, 200, 300, url, colour, 0));
    return ids.back();
  }
  // A view showing `page`, loaded to the end.
  UIWebView* showing(const std::string& page) {
    UIWebView* v = zelFindWebView(create(page));
    v->finishLoad();
    return v;
  }
  // A view the client opened on a page of its own, that then followed a
  // link to `page`.
  UIWebView* wandered(const std::string& page) {
    UIWebView* v = showing("https://start.example.org/home");
    EXPECT_TRUE(v->navigate(page));
    v->finishLoad();
    return v;
  }
  std::vector<std::string> linesWith(const std::string& word) const {
    std::vector<std::string> found;
    for (const std::string& line : logged)
      if (line.find(word) != std::string::npos) found.push_back(line);
    return found;
  }
  std::vector<int> shares;
  std::vector<std::string> ids;
  std::vector<std::string> logged;
  std::string dataRoot;
  std::string sharePath;
};

TEST(WebViewUrlRule, HttpGoesInFrontOnlyWithoutAScheme) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"www.example.com/a b", "http://www.example.com/a b"},
      {"http://example.com", "http://example.com"},
      {"https://example.com/x", "https://example.com/x"},
      {"HTTPS://example.com", "HTTPS://example.com"},
      {"file:///sdcard/page.html", "file:///sdcard/page.html"},
      {"page.html?u=file://x", "page.html?u=file://x"},
      {"localhost:8080/p", "http://localhost:8080/p"},
      {"ftp://host/f", "ftp://host/f"},
  };
  for (const Case& c : cases) EXPECT_EQ(zelWebViewNormalizeURL(c.in), c.out) << c.in;
}

TEST(WebViewUrlRule, OriginIsSchemeAndAuthorityWithoutUser) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"https://Pay.Example.com:8443/a/b?x=1", "https://pay.example.com:8443"},
      {"http://user:secret@example.com/", "http://example.com"},
      {"http://example.com?q", "http://example.com"},
      {"file:///data/page.html", "file://"},
      {"example.com/a", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(zelWebViewOrigin(c.in), c.out) << c.in;
}

TEST_F(WebViewTest, CreationPlacesLoadsAndColoursTheView) {
  std::string id = create(ZAduzev::G_CodeConverter::toGbk("www.example.com/页"), int(0xFF808080));
  UIWebView* v = zelFindWebView(id);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(zelFindNativeView(id), v);
  EXPECT_EQ(v->superview(), zelGetGLView());
  EXPECT_DOUBLE_EQ(v->frame().origin.x, 10);
  EXPECT_DOUBLE_EQ(v->frame().origin.y, 20);
  EXPECT_DOUBLE_EQ(v->frame().size.width, 200);
  EXPECT_DOUBLE_EQ(v->frame().size.height, 300);
  EXPECT_EQ(v->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  EXPECT_FALSE(v->isOpaque());
  EXPECT_EQ(v->loadingURL(), "http://www.example.com/页");
  EXPECT_DOUBLE_EQ(v->backgroundColor().alpha, 1.0);
  EXPECT_DOUBLE_EQ(v->backgroundColor().red, 128 / 255.0);
  EXPECT_DOUBLE_EQ(v->backgroundColor().blue, 128 / 255.0);

  UIWebView* clear = zelFindWebView(create(""));
  EXPECT_FALSE(clear->isLoading());
  EXPECT_DOUBLE_EQ(clear->backgroundColor().alpha, 0.0);
}

TEST_F(WebViewTest, IndicatorShowsWhileLoadingOnly) {
  std::string id = create("http://a/");
  EXPECT_TRUE(zelWebViewIsLoadingShown(id));
  zelFindWebView(id)->finishLoad();
  EXPECT_FALSE(zelWebViewIsLoadingShown(id));
  webViewLoadUrl(id, "b.html");
  EXPECT_EQ(zelFindWebView(id)->loadingURL(), "http://b.html");
  EXPECT_TRUE(zelWebViewIsLoadingShown(id));
  zelFindWebView(id)->failLoad(NSURLErrorTimedOut);
  EXPECT_FALSE(zelWebViewIsLoadingShown(id));
}

TEST_F(WebViewTest, FailuresShowTheirMessageForTwoSeconds) {
  struct Case {
    int code;
    const char* message;
  };
  const Case cases[] = {
      {NSURLErrorNotConnectedToInternet, "  连接失败，请检查网络! "},
      {NSURLErrorTimedOut, "  网络超时请重试! "},
      {NSURLErrorCannotFindHost, "  网络错误，请稍后重试! "},
      {-1, "  网络错误，请稍后重试! "},
      {NSURLErrorCancelled, nullptr},
  };
  std::string id = create("");
  for (const Case& c : cases) {
    zelClearToastHistory();
    webViewLoadUrl(id, "http://a/");
    zelFindWebView(id)->failLoad(c.code);
    std::vector<ZelToast> shown = zelToastHistory();
    if (!c.message) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u) << c.code;
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(shown[0].durationMs, 2000);
  }
}

TEST_F(WebViewTest, NewNavigationCancelsTheOldOneWithoutAMessage) {
  std::string id = create("http://a/");
  webViewLoadUrl(id, "http://b/");
  webViewStop(id);
  EXPECT_TRUE(zelToastHistory().empty());
  EXPECT_FALSE(zelFindWebView(id)->isLoading());
}

TEST_F(WebViewTest, HistoryAndVisibilityByIdAndNothingAfterClose) {
  std::string id = create("http://a/");
  UIWebView* v = zelFindWebView(id);
  v->finishLoad();
  v->navigate("http://b/");
  v->finishLoad();
  EXPECT_TRUE(webViewCanGoBack(id));
  EXPECT_FALSE(webViewCanGoForward(id));
  webViewGoBack(id);
  v->finishLoad();
  EXPECT_EQ(v->currentURL(), "http://a/");
  EXPECT_TRUE(webViewCanGoForward(id));
  webViewGoForward(id);
  v->finishLoad();
  EXPECT_EQ(v->currentURL(), "http://b/");
  webViewRefresh(id);
  EXPECT_EQ(v->loadingURL(), "http://b/");
  v->finishLoad();

  webViewSetVisible(id, false);
  EXPECT_TRUE(v->isHidden());
  webViewSetVisible(id, true);
  EXPECT_FALSE(v->isHidden());
  webViewSetCacheEnabled(id, false);

  webViewClose(id);
  EXPECT_EQ(zelFindWebView(id), nullptr);
  EXPECT_EQ(zelFindNativeView(id), nullptr);
  EXPECT_FALSE(webViewCanGoBack(id));
  webViewGoBack(id);
  webViewLoadUrl(id, "http://c/");
  webViewClose(id);
  for (const std::string& unknown : {std::string("0"), std::string()}) {
    EXPECT_FALSE(webViewCanGoBack(unknown));
    EXPECT_FALSE(webViewCanGoForward(unknown));
    webViewStop(unknown);
    webViewSetVisible(unknown, true);
  }
}

TEST_F(WebViewTest, RemovingByNativeIdEndsTheWebViewToo) {
  std::string id = create("");
  EXPECT_TRUE(removeView(id));
  EXPECT_EQ(zelFindWebView(id), nullptr);
  webViewGoBack(id);
}

TEST_F(WebViewTest, AllowedPageSharesAndStaysWithSnapshotFile) {
  zelframe::Settings::set(ZEL_WEBVIEW_BRIDGE_ORIGINS_KEY, "http://other.example, https://share.example.com/");
  UIWebView* v = wandered("https://share.example.com/event?id=5");
  { std::ofstream(sharePath) << "old"; }
  EXPECT_FALSE(v->navigate("ios:lumoferrowShare(0)"));
  EXPECT_EQ(v->currentURL(), "https://share.example.com/event?id=5");
  EXPECT_FALSE(v->isLoading());
  EXPECT_EQ(shares, (std::vector<int>{0}));
  std::vector<unsigned char> png = readFile(sharePath);
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(be32(png, 16), 200u);  // the content size of the view at scale 1
  EXPECT_EQ(be32(png, 20), 300u);

  EXPECT_FALSE(v->navigate("ios:lumoferrowShare(1)"));
  EXPECT_EQ(shares, (std::vector<int>{0, 1}));
}

TEST_F(WebViewTest, LargeViewsAreSnapshotAtAReducedScale) {
  zelframe::Settings::set(ZEL_WEBVIEW_BRIDGE_ORIGINS_KEY, "file://");
  UIWebView* v = showing("file:///data/page.html");
  v->setFrame(CGRectMake(0, 0, 600, 1200));  // longer side 1200: scale 0.8
  CGSize content;
  content.width = 1000;
  content.height = 1500;
  v->setContentSize(content);
  v->navigate("ios:lumoferrowShare(1)");
  std::vector<unsigned char> png = readFile(sharePath);
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(be32(png, 16), 800u);
  EXPECT_EQ(be32(png, 20), 1200u);
}

TEST_F(WebViewTest, BridgeRefusesUnlistedPagesAndInexactCommands) {
  zelframe::Settings::set(ZEL_WEBVIEW_BRIDGE_ORIGINS_KEY, "https://share.example.com");
  struct Case {
    const char* page;
    const char* url;
  };
  const Case cases[] = {
      {"https://evil.example.com/", "ios:lumoferrowShare(0)"},
      {"http://share.example.com/", "ios:lumoferrowShare(0)"},  // other scheme
      {"https://share.example.com.evil/", "ios:lumoferrowShare(0)"},
      {"https://share.example.com/", "ios:lumoferrowShare(2)"},
      {"https://share.example.com/", "ios:lumoferrowShare(0)?token=abc"},
      {"https://share.example.com/", "ios://lumoferrowShare(0)"},
      {"https://share.example.com/", "ios:deleteEverything()"},
      {"https://share.example.com/", "ios:x\nforged line#token=abc"},
  };
  for (const Case& c : cases) {
    UIWebView* v = wandered(c.page);
    EXPECT_FALSE(v->navigate(c.url)) << c.url;  // an "ios" page is never opened
    EXPECT_EQ(v->currentURL(), c.page);
  }
  EXPECT_TRUE(shares.empty());
  struct stat st;
  EXPECT_NE(::stat(sharePath.c_str(), &st), 0);
  for (const std::string& line : logged) {
    EXPECT_EQ(line.find("token"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }

  // A view with no page yet has no origin to allow.
  UIWebView* blank = zelFindWebView(create(""));
  blank->navigate("ios:lumoferrowShare(0)");
  EXPECT_TRUE(shares.empty());
  // Other schemes go on as usual.
  EXPECT_TRUE(blank->navigate("https://share.example.com/next"));
}

TEST_F(WebViewTest, PagesOfTheOriginTheClientOpenedMayShareWithoutTheSetting) {
  UIWebView* v = showing("https://share.example.com/event?id=5");
  EXPECT_FALSE(v->navigate("ios:lumoferrowShare(0)"));
  EXPECT_EQ(shares, (std::vector<int>{0}));
  // Another page of the same origin, reached by a link, too.
  v->navigate("https://share.example.com/other");
  v->finishLoad();
  v->navigate("ios:lumoferrowShare(1)");
  EXPECT_EQ(shares, (std::vector<int>{0, 1}));

  // An address the client loads later in the same view counts as well.
  std::string id = create("https://start.example.org/");
  zelFindWebView(id)->finishLoad();
  webViewLoadUrl(id, "https://second.example.net/p");
  zelFindWebView(id)->finishLoad();
  zelFindWebView(id)->navigate("ios:lumoferrowShare(1)");
  EXPECT_EQ(shares, (std::vector<int>{0, 1, 1}));
}

TEST_F(WebViewTest, AViewNotTrustingWhatItOpensAllowsOnlyTheListedOrigins) {
  // An address from outside: opening it gives its page no bridge.
  std::string id = create("https://given.example.com/event");
  webViewSetTrustOpened(id, false);
  UIWebView* v = zelFindWebView(id);
  v->finishLoad();
  EXPECT_FALSE(v->navigate("ios:lumoferrowShare(0)"));
  webViewLoadUrl(id, "https://given.example.com/next");
  v->finishLoad();
  v->navigate("ios:lumoferrowShare(0)");
  EXPECT_TRUE(shares.empty());
  EXPECT_FALSE(linesWith("refused").empty());
  // The setting still names the origins that may.
  zelframe::Settings::set(ZEL_WEBVIEW_BRIDGE_ORIGINS_KEY, "https://given.example.com");
  v->navigate("ios:lumoferrowShare(1)");
  EXPECT_EQ(shares, (std::vector<int>{1}));
}

TEST_F(WebViewTest, PageOfAnotherOriginIsRefusedWithOneLogLine) {
  UIWebView* v = wandered("https://evil.example.com/trap?session=s3cret");
  logged.clear();
  EXPECT_FALSE(v->navigate("ios:lumoferrowShare(0)?token=abc"));
  EXPECT_TRUE(shares.empty());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("refused"), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("from https://evil.example.com"), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("ios:lumoferrowShare(0)"), std::string::npos) << logged[0];
  EXPECT_EQ(logged[0].find("token"), std::string::npos) << logged[0];
  EXPECT_EQ(logged[0].find("s3cret"), std::string::npos) << logged[0];

  // The origin another view opened does not carry over.
  showing("https://evil.example.com/");
  EXPECT_FALSE(wandered("https://share.example.com/")->navigate("ios:lumoferrowShare(0)"));
  EXPECT_TRUE(shares.empty());
  EXPECT_EQ(linesWith("refused").size(), 2u);
}

}  // namespace
