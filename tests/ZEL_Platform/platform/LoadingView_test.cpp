// The web views' activity overlay: covering its host, fading, leaving.
#include "ZEL_Platform/platform/linux/LoadingView.h"

#include <gtest/gtest.h>

#include "ZEL_Platform/platform/zelNativeView.h"

TEST(LoadingView, StartsInvisibleWithACentredIndicatorOnShow) {
  auto v = LoadingView::create();
  EXPECT_EQ(v->alpha(), 0);
  EXPECT_FALSE(v->isUserInteractionEnabled());
  ASSERT_EQ(v->subviews().size(), 1u);
  EXPECT_EQ(v->indicator()->frame().size.width, 50);
  EXPECT_EQ(v->indicator()->frame().size.height, 50);

  UIView host(CGRectMake(10, 20, 300, 200));
  v->show(&host, false);
  EXPECT_EQ(v->superview(), &host);
  EXPECT_DOUBLE_EQ(v->alpha(), 0.7);
  EXPECT_EQ(v->frame().size.width, 300);
  EXPECT_EQ(v->frame().size.height, 200);
  EXPECT_EQ(v->frame().origin.x, 0);
  EXPECT_DOUBLE_EQ(v->indicator()->center().x, 150);
  EXPECT_DOUBLE_EQ(v->indicator()->center().y, 100);

  // Shown twice, listed once.
  v->show(&host, true);
  EXPECT_EQ(host.subviews().size(), 1u);
  EXPECT_DOUBLE_EQ(UIView::lastAnimationDuration(), 0.5);
}

TEST(LoadingView, HideLeavesTheHostWithOrWithoutTheFade) {
  for (bool animated : {false, true}) {
    UIView host(CGRectMake(0, 0, 100, 100));
    auto v = LoadingView::create();
    v->show(&host, false);
    v->hide(animated);
    EXPECT_EQ(v->alpha(), 0) << animated;
    EXPECT_EQ(v->superview(), nullptr) << animated;
    EXPECT_TRUE(host.subviews().empty()) << animated;
  }
}

TEST(LoadingView, PlainShowUsesTheKeyWindow) {
  auto v = LoadingView::create();
  v->show();
  EXPECT_EQ(v->superview(), zelGetGLView());
  v->hide();
  EXPECT_EQ(v->superview(), nullptr);
}
