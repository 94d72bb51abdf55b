#include "ZEL_Framework/framework/item/widget/WebViewItem.h"

#include <gtest/gtest.h>

#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "ZEL_Platform/platform/zelWebView.h"
#include "compat/uikit/UIWebView.h"

using zelframe::Component;
using zelframe::SystemManager;
using zelframe::WebViewItem;

namespace {

// Design space 640 x 1024 drawn 1:1 on a 640 x 1024 point view.
class WebViewItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setViewWidth(640);
    setViewHeight(1024);
    initGUIEnv(640, 1024, 0, 0);
    zelSetGLViewFacts(640, 1024, 1.0);
    sys = new SystemManager();
  }
  void TearDown() override { delete sys; }
  SystemManager* sys = nullptr;
};

TEST_F(WebViewItemTest, SpacesBecomePercentTwentyOnTheWayToTheView) {
  std::string s = "a b  c";
  WebViewItem::nomalizeURL(s);
  EXPECT_EQ(s, "a%20b%20%20c");

  WebViewItem item(0, 0, 100, 100, "http://example.com/a b c.html", 0, 0);
  EXPECT_EQ(item.getURL(), "http://example.com/a%20b%20c.html");
  UIWebView* v = zelFindWebView(item.getViewId());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->loadingURL(), "http://example.com/a%20b%20c.html");
  item.loadUrl("next page.html");
  EXPECT_EQ(v->loadingURL(), "http://next%20page.html");
}

TEST_F(WebViewItemTest, RectangleGoesToTheViewOnly) {
  WebViewItem item(10, 20, 300, 400, "", 0, 0);
  UIWebView* v = zelFindWebView(item.getViewId());
  ASSERT_NE(v, nullptr);
  EXPECT_DOUBLE_EQ(v->frame().origin.x, 10);
  EXPECT_DOUBLE_EQ(v->frame().size.height, 400);
  EXPECT_EQ(item.getX(), 0);
  EXPECT_EQ(item.getWidth(), 0);

  item.setSize(200, 150);
  EXPECT_EQ(item.getWidth(), 200);
  EXPECT_DOUBLE_EQ(v->frame().size.width, 200);
  EXPECT_DOUBLE_EQ(v->frame().size.height, 150);
}

TEST_F(WebViewItemTest, DestroyingAnItemNeverAddedRemovesItsView) {
  std::string id;
  {
    WebViewItem item(0, 0, 10, 10, "http://a/", 0, 0);
    id = item.getViewId();
    EXPECT_NE(zelFindWebView(id), nullptr);
  }
  EXPECT_EQ(zelFindWebView(id), nullptr);
  EXPECT_EQ(zelFindNativeView(id), nullptr);
}

TEST_F(WebViewItemTest, HidingHidesTheScreenForOneFrame) {
  WebViewItem item(0, 0, 10, 10, "", 0, 0);
  UIWebView* v = zelFindWebView(item.getViewId());
  item.setVisible(false);
  EXPECT_FALSE(item.isVisible());
  EXPECT_TRUE(v->isHidden());
  EXPECT_FALSE(sys->isVisible());
  sys->handle(0.016f);
  EXPECT_FALSE(sys->isVisible());
  sys->handle(0.016f);
  EXPECT_TRUE(sys->isVisible());

  item.setVisible(true);
  EXPECT_FALSE(v->isHidden());
}

TEST_F(WebViewItemTest, ViewFollowsTheWindowThatHoldsTheItem) {
  Component* window = new Component();
  WebViewItem* item = new WebViewItem(0, 0, 10, 10, "", 0, 0);
  window->append(item);
  item->setPosition(10, 20);
  item->resetViewPosition(110, 220);
  UIWebView* v = zelFindWebView(item->getViewId());
  EXPECT_EQ(item->getX(), 10);
  EXPECT_EQ(item->getY(), 20);
  EXPECT_DOUBLE_EQ(v->frame().origin.x, 110);
  EXPECT_DOUBLE_EQ(v->frame().origin.y, 220);

  window->hideNotify();
  EXPECT_TRUE(v->isHidden());
  window->showNotify();
  EXPECT_FALSE(v->isHidden());
  EXPECT_DOUBLE_EQ(v->frame().origin.x, 110);
  EXPECT_DOUBLE_EQ(v->frame().origin.y, 220);
  // A window does not own what it holds.
  window->remove(item);
  delete item;
  delete window;
}

TEST_F(WebViewItemTest, ClosedItemIsHarmless) {
  WebViewItem item(0, 0, 10, 10, "http://a/", 0, 0);
  UIWebView* v = zelFindWebView(item.getViewId());
  v->finishLoad();
  v->navigate("http://b/");
  v->finishLoad();
  EXPECT_TRUE(item.isCanGoBack());
  item.goBack();
  v->finishLoad();
  EXPECT_TRUE(item.isCanGoForward());
  item.refresh();
  item.stop();
  EXPECT_FALSE(v->isLoading());

  item.close();
  EXPECT_EQ(zelFindWebView(item.getViewId()), nullptr);
  EXPECT_FALSE(item.isCanGoBack());
  EXPECT_FALSE(item.isCanGoForward());
  item.goForward();
  item.loadUrl("x");
  item.setPosition(1, 2);
  item.setSize(3, 4);
  item.setCacheEnabled(true);
  item.showNotify();
  item.close();
  EXPECT_EQ(item.getX(), 1);
}

}  // namespace
