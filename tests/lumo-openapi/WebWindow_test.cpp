// The SDK web window as a window among the game's: its slides, its bar,
// its busy indicator and the sorting of its load errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LumoFixture.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/UIDevice.h"
#include "compat/uikit/UIImageView.h"
#include "lumo-openapi/OVUiKit.h"
#include "lumo-openapi/OVWebViewKit.h"
#include "lumo-openapi/OvApiTool.h"
#include "support/fs/TestDir.h"

namespace {

using lumotest::LumoTest;

// An address nothing answers: the page fails, which no case here awaits.
const char* const kWindowPage = "http://127.0.0.1:9/page";

struct Recorder : lumo::OVWebViewKitDelegate {
  std::vector<std::string> events;
  void webViewKitDidFinishedWithError(lumo::OVWebViewKit*, const std::optional<fnd::NSError>& e) override {
    events.push_back("finished " + (e ? std::to_string(e->code()) : std::string("none")));
  }
  void webViewKitDidLoadWithContentError(lumo::OVWebViewKit*, const fnd::NSError& e) override {
    events.push_back("content " + std::to_string(e.code()));
  }
  void webViewKitDidLoadWithNetworkError(lumo::OVWebViewKit*, const fnd::NSError& e) override {
    events.push_back("network " + std::to_string(e.code()));
  }
};

class GameWindow : public UIWindow {
 public:
  GameWindow(const CGRect& f, std::string cls = "UIWindow") : UIWindow(f), cls_(std::move(cls)) {}
  std::string className() const override { return cls_; }

 private:
  std::string cls_;
};

CGRect screen() { return fnd::UIScreen::mainScreen()->bounds(); }

CGRect shifted(const CGRect& r, double dx) {
  CGRect s = r;
  s.origin.x += dx;
  return s;
}

void expectRect(const CGRect& got, const CGRect& want, const std::string& what) {
  EXPECT_DOUBLE_EQ(got.origin.x, want.origin.x) << what;
  EXPECT_DOUBLE_EQ(got.origin.y, want.origin.y) << what;
  EXPECT_DOUBLE_EQ(got.size.width, want.size.width) << what;
  EXPECT_DOUBLE_EQ(got.size.height, want.size.height) << what;
}

class WebWindowTest : public LumoTest {
 protected:
  void TearDown() override {
    kit.reset();
    settle();
    LumoTest::TearDown();
  }
  lumo::OVWebViewKit& open(const std::string& title = "T") {
    kit = std::make_unique<lumo::OVWebViewKit>(kWindowPage, title, &recorder);
    kit->open();
    return *kit;
  }
  Recorder recorder;
  std::unique_ptr<lumo::OVWebViewKit> kit;
};

TEST_F(WebWindowTest, SlidesInFromTheLeftAndTakesTheKeyUntilItCloses) {
  const CGRect s = screen();
  ASSERT_GT(s.size.width, 0);
  GameWindow game(s);
  game.makeKeyAndVisible();
  lumo::OVWebViewKit& k = open();
  UIWindow* w = k.window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isKeyWindow());
  EXPECT_FALSE(w->isHidden());
  expectRect(w->frame(), s, "at rest");
  ASSERT_TRUE(w->frameAnimation().has_value());
  const UIViewFrameAnimation& in = *w->frameAnimation();
  EXPECT_EQ(in.name, "moveIntoFrame");
  EXPECT_DOUBLE_EQ(in.duration, 0.2);
  expectRect(in.frameAt(0), shifted(s, -s.size.width), "start");
  expectRect(in.frameAt(0.1), shifted(s, -s.size.width / 2), "half way");
  expectRect(in.frameAt(0.2), s, "end");

  k.doClose();
  EXPECT_FALSE(k.isOpen());
  EXPECT_TRUE(game.isKeyWindow());
  for (UIWindow* left : UIWindow::windows()) EXPECT_EQ(left, &game) << "the kit's window is gone";
}

TEST_F(WebWindowTest, GameWindowsOnScreenSlideOutAndBackTheOthersStay) {
  const CGRect s = screen();
  const double W = s.size.width;
  struct Case {
    const char* what;
    CGRect frame;
    const char* cls;
    bool slides;
  };
  const Case cases[] = {
      {"on screen", s, "UIWindow", true},
      {"partly on", shifted(s, W / 2), "UIWindow", true},
      {"larger than the screen", CGRectMake(-10, -10, W + 20, s.size.height + 20), "UIWindow", true},
      {"wholly right of it", shifted(s, 2 * W), "UIWindow", false},
      {"touching its left edge", shifted(s, -W), "UIWindow", false},
      {"the system's text effects", s, "UITextEffectsWindow", false},
      {"the system's alert overlay", s, "_UIAlertNormalizingOverlayWindow", false},
  };
  std::vector<std::unique_ptr<GameWindow>> windows;
  for (const Case& c : cases) windows.push_back(std::make_unique<GameWindow>(c.frame, c.cls));

  lumo::OVWebViewKit& k = open();
  for (size_t i = 0; i < windows.size(); ++i) {
    const Case& c = cases[i];
    expectRect(windows[i]->frame(), c.slides ? shifted(c.frame, W) : c.frame, std::string("open: ") + c.what);
    if (c.slides) {
      ASSERT_TRUE(windows[i]->frameAnimation().has_value()) << c.what;
      EXPECT_DOUBLE_EQ(windows[i]->frameAnimation()->duration, 0.3) << c.what;
    }
  }
  k.doClose();
  for (size_t i = 0; i < windows.size(); ++i)
    expectRect(windows[i]->frame(), cases[i].frame, std::string("closed: ") + cases[i].what);
}

TEST_F(WebWindowTest, ClosingTwiceSlidesOnce) {
  GameWindow game(screen());
  lumo::OVWebViewKit& k = open();
  k.doClose();
  k.doClose();
  EXPECT_EQ(k.slidesOut(), 1);
  expectRect(game.frame(), screen(), "back once");
  EXPECT_EQ(recorder.events, std::vector<std::string>{"finished none"});
}

TEST_F(WebWindowTest, OpeningWhileOpenReplacesTheWindowAndTheGameComesBackAtTheEnd) {
  GameWindow game(screen());
  lumo::OVWebViewKit& k = open();
  k.open();
  EXPECT_EQ(UIWindow::windows().size(), 2u) << "the game's and the new one";
  expectRect(game.frame(), shifted(screen(), screen().size.width), "out once");
  k.doClose();
  expectRect(game.frame(), screen(), "back");
}

TEST_F(WebWindowTest, TheBarKeepsTheOpenersTitleAndItsButtonCloses) {
  lumo::OVWebViewKit& k = open("登录");
  ASSERT_NE(k.navigationController(), nullptr);
  UINavigationBar* bar = k.navigationController()->navigationBar();
  EXPECT_EQ(bar->topItem().title(), "登录");
  expectRect(bar->frame(), CGRectMake(0, 0, screen().size.width, 44), "bar");
  expectRect(k.webViewController()->view()->frame(),
             CGRectMake(0, 44, screen().size.width, screen().size.height - 44), "page under the bar");
  k.webViewController()->setWebTitle(std::string("Document"));
  EXPECT_EQ(bar->topItem().title(), "登录");
  std::shared_ptr<UIBarButtonItem> close = bar->topItem().leftBarButtonItem();
  ASSERT_TRUE(close);
  EXPECT_EQ(close->title(), "关闭");
  EXPECT_EQ(close->style(), UIBarButtonItemStyleBordered);
  close->tap();
  EXPECT_FALSE(k.isOpen());
  EXPECT_EQ(recorder.events, std::vector<std::string>{"finished none"});
}

TEST_F(WebWindowTest, TheIndicatorSitsOnThePageAndShowsOnlyWhileLoading) {
  lumo::OVWebViewKit& k = open();
  lumo::OVWebViewController* c = k.webViewController();
  UIActivityIndicatorView* spin = c->activityIndicatorView();
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->style(), UIActivityIndicatorViewStyleGray);
  EXPECT_DOUBLE_EQ(spin->center().x, c->webview()->center().x);
  EXPECT_DOUBLE_EQ(spin->center().y, c->webview()->center().y);
  c->webViewDidStartLoad(c->webview());
  EXPECT_TRUE(spin->isAnimating());
  EXPECT_FALSE(spin->isHidden());
  c->webViewDidFinishLoad(c->webview());
  EXPECT_TRUE(spin->isHidden());
  c->webViewDidStartLoad(c->webview());
  c->webViewDidFailLoadWithError(c->webview(), NSURLErrorTimedOut);
  EXPECT_TRUE(spin->isHidden());
}

TEST_F(WebWindowTest, LoadErrorsAreSortedAndTheLastIsToldAtTheClose) {
  struct Case {
    const char* domain;
    int code;
    const char* told;  // "" for dropped
  };
  const Case cases[] = {
      {fnd::NSURLErrorDomain, -999, "content -999"},   {lumo::kWebKitErrorDomain, 102, ""},
      {fnd::NSURLErrorDomain, 102, "network 102"},     {lumo::kWebKitErrorDomain, -999, "network -999"},
      {lumo::kWebKitErrorDomain, 101, "network 101"},  {fnd::NSURLErrorDomain, -1009, "network -1009"},
      {fnd::NSURLErrorDomain, -1001, "network -1001"},
  };
  lumo::OVWebViewKit& k = open();
  for (const Case& c : cases) {
    recorder.events.clear();
    k.webViewControllerDidFailLoadWithError(k.webViewController(), fnd::NSError(c.domain, c.code));
    std::vector<std::string> want;
    if (*c.told) want.push_back(c.told);
    EXPECT_EQ(recorder.events, want) << c.domain << " " << c.code;
    EXPECT_TRUE(k.isOpen()) << "the window stays";
  }
  // Through the page: an interrupted frame is dropped but still the last error.
  lumo::OVWebViewController* page = k.webViewController();
  recorder.events.clear();
  page->webViewDidFailLoadWithError(page->webview(), NSURLErrorCancelled);
  page->webViewDidFailLoadWithError(page->webview(), WebKitErrorFrameLoadInterrupted);
  EXPECT_EQ(recorder.events, std::vector<std::string>{"content -999"});
  k.onClickClose();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"content -999", "finished 102"}));
}

TEST_F(WebWindowTest, TheCropWindowMovesTheGameAsideAtOnceAndBack) {
  const CGRect s = screen();
  GameWindow game(s), away(shifted(s, -s.size.width));
  game.makeKeyAndVisible();
  lumo::OVUiKit ui(lumotest::kAppId);
  auto image = UIImage::imageWithPixels(2, 2, std::vector<uint8_t>(16, 255));
  ASSERT_TRUE(ui.popSetHeadImageViewWnd(nullptr, image, "", std::nullopt));
  ASSERT_NE(ui.window(), nullptr);
  EXPECT_TRUE(ui.window()->isKeyWindow());
  expectRect(ui.window()->frame(), s, "crop window");
  expectRect(game.frame(), shifted(s, s.size.width), "game out");
  EXPECT_FALSE(game.frameAnimation()) << "not animated";
  expectRect(away.frame(), shifted(s, -s.size.width), "off-screen window stays");
  ui.doClose();
  expectRect(game.frame(), s, "game back");
  expectRect(away.frame(), shifted(s, -s.size.width), "still where it was");
  EXPECT_TRUE(game.isKeyWindow());
  settle();
}

// The bar image: the app's Info.plist names it, else the SDK bundle's own.
class BarImageTest : public WebWindowTest {
 protected:
  std::string resources() { return fnd::NSBundle::mainBundle()->resourcePath(); }
  void writeImage(const std::string& relative) {
    std::string path = resources() + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto image = UIImage::imageWithPixels(4, 2, std::vector<uint8_t>(4 * 2 * 4, 200));
    std::vector<uint8_t> png = UIImagePNGRepresentation(image);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  }
  void nameInPlist(const char* item) {
    fnd::Dictionary resource;
    if (item) resource.setObject(fnd::Value(std::string(item)), fnd::Value("NavigationBar"));
    std::string plist = zeltest::testFile("BarInfo.plist");
    ASSERT_TRUE(
        fnd::writePropertyListFile(plist, fnd::Value(fnd::Dictionary{{"orvexSDKResource", resource}})));
    zelframe::Settings::set("zel.bundle.info_plist", plist);
    fnd::NSBundle::mainBundle()->reload();
  }
};

TEST_F(BarImageTest, TheNamedOrDefaultImageIsTheBarsStretchedBackground) {
  writeImage("OrvexOpenApi_IOS_Bundle.bundle/orvexSDKNavigationBar.png");
  writeImage("Skin.bundle/bar.png");
  writeImage("plainbar.png");
  struct Case {
    const char* item;  // null: no item
    std::string path;  // "": none
  };
  const Case cases[] = {
      {nullptr, resources() + "/OrvexOpenApi_IOS_Bundle.bundle/orvexSDKNavigationBar.png"},
      {"Skin.bundle/bar.png", resources() + "/Skin.bundle/bar.png"},
      {"plainbar.png", resources() + "/plainbar.png"},
      {"missing.png", ""},
      {"Missing.bundle/bar.png", ""},
  };
  for (const Case& c : cases) {
    nameInPlist(c.item);
    lumo::OVWebViewKit& k = open();
    std::shared_ptr<UIImage> back =
        k.navigationController()->navigationBar()->backgroundImageForBarMetrics(UIBarMetricsDefault);
    const std::string what = c.item ? c.item : "(none)";
    if (c.path.empty()) {
      EXPECT_FALSE(back) << what << ": the system bar stays";
    } else {
      ASSERT_TRUE(back) << what;
      EXPECT_EQ(back->path(), c.path) << what;
      EXPECT_EQ(back->leftCapWidth(), static_cast<int>(screen().size.width)) << what;
      EXPECT_EQ(back->topCapHeight(), 44) << what;
    }
    k.doClose();
  }
}

TEST_F(BarImageTest, BeforeSystemFiveTheImageLiesBehindTheBar) {
  writeImage("OrvexOpenApi_IOS_Bundle.bundle/orvexSDKNavigationBar.png");
  nameInPlist(nullptr);
  zelframe::Settings::set("zel.device.system_version", "4.3");
  lumo::OVWebViewKit& k = open();
  UINavigationBar* bar = k.navigationController()->navigationBar();
  EXPECT_FALSE(bar->backgroundImageForBarMetrics(UIBarMetricsDefault));
  ASSERT_FALSE(bar->subviews().empty());
  auto* back = dynamic_cast<UIImageView*>(bar->subviews().front().get());
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->image());
  expectRect(back->frame(), bar->bounds(), "behind the bar");
}

}  // namespace
