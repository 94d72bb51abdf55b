// The window list, frame animations and the busy indicator of the view models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/uikit/UIActivityIndicatorView.h"
#include "compat/uikit/UIImage.h"
#include "compat/uikit/UIWindow.h"

namespace {

TEST(FrameAnimationTest, FramesMoveEvenlyBetweenTheEnds) {
  UIViewFrameAnimation a;
  a.from = CGRectMake(-320, 0, 320, 480);
  a.to = CGRectMake(0, 10, 160, 480);
  a.duration = 0.2;
  struct Case {
    double t, x, y, w;
  };
  const Case cases[] = {{-1, -320, 0, 320},  {0, -320, 0, 320}, {0.05, -240, 2.5, 280},
                        {0.1, -160, 5, 240}, {0.2, 0, 10, 160}, {5, 0, 10, 160}};
  for (const Case& c : cases) {
    CGRect f = a.frameAt(c.t);
    EXPECT_DOUBLE_EQ(f.origin.x, c.x) << c.t;
    EXPECT_DOUBLE_EQ(f.origin.y, c.y) << c.t;
    EXPECT_DOUBLE_EQ(f.size.width, c.w) << c.t;
  }
  a.duration = 0;
  EXPECT_DOUBLE_EQ(a.frameAt(0).origin.x, 0) << "no duration: at the end at once";
}

TEST(FrameAnimationTest, BeginCommitKeepsTheChangeAndTellsTheEndOnce) {
  UIView v(CGRectMake(0, 0, 10, 10));
  v.setFrame(CGRectMake(1, 0, 10, 10));
  EXPECT_FALSE(v.frameAnimation()) << "outside an animation nothing is kept";
  int context = 0;
  std::vector<std::string> ends;
  UIView::beginAnimations("slide", &context);
  UIView::setAnimationDuration(0.3);
  UIView::setAnimationDidStopHandler([&](const std::string& name, bool finished, void* ctx) {
    ends.push_back(name + (finished ? " finished" : " stopped") + (ctx == &context ? " ctx" : ""));
  });
  v.setFrame(CGRectMake(5, 0, 10, 10));
  EXPECT_TRUE(ends.empty()) << "not before the commit";
  UIView::commitAnimations();
  UIView::commitAnimations();  // nothing open: nothing told again
  EXPECT_EQ(ends, std::vector<std::string>{"slide finished ctx"});
  ASSERT_TRUE(v.frameAnimation());
  EXPECT_EQ(v.frameAnimation()->name, "slide");
  EXPECT_DOUBLE_EQ(v.frameAnimation()->from.origin.x, 1);
  EXPECT_DOUBLE_EQ(v.frameAnimation()->to.origin.x, 5);
  EXPECT_DOUBLE_EQ(v.frameAnimation()->duration, 0.3);
  EXPECT_DOUBLE_EQ(v.frame().origin.x, 5);
  EXPECT_DOUBLE_EQ(UIView::lastAnimationDuration(), 0.3);

  UIView::animateWithDuration(0.5, [&] { v.setFrame(CGRectMake(9, 0, 10, 10)); });
  EXPECT_EQ(v.frameAnimation()->name, "");
  EXPECT_DOUBLE_EQ(v.frameAnimation()->duration, 0.5);
  EXPECT_DOUBLE_EQ(v.frameAnimation()->from.origin.x, 5);
}

TEST(FrameAnimationTest, ADrawingFollowsTheAnimationClock) {
  double now = 100;
  UIView::setAnimationClock([&now] { return now; });
  UIView v(CGRectMake(-320, 0, 320, 480));
  EXPECT_DOUBLE_EQ(v.presentationFrame(now).origin.x, -320) << "no animation: the frame";
  UIView::beginAnimations("moveIntoFrame", nullptr);
  UIView::setAnimationDuration(0.2);
  v.setFrame(CGRectMake(0, 0, 320, 480));
  UIView::commitAnimations();
  UIView::setAnimationClock(nullptr);
  ASSERT_TRUE(v.frameAnimation());
  EXPECT_DOUBLE_EQ(v.frameAnimation()->start, 100);
  EXPECT_DOUBLE_EQ(v.presentationFrame(100).origin.x, -320);
  EXPECT_NEAR(v.presentationFrame(100.05).origin.x, -240, 1e-6);
  EXPECT_DOUBLE_EQ(v.presentationFrame(101).origin.x, 0);
  EXPECT_DOUBLE_EQ(v.frame().origin.x, 0) << "the model is at the end at once";
}

class NamedWindow : public UIWindow {
 public:
  explicit NamedWindow(const CGRect& f) : UIWindow(f) {}
  std::string className() const override { return "UITextEffectsWindow"; }
};

TEST(UIWindowTest, WindowsListTheLivingAndOneIsKey) {
  const size_t before = UIWindow::windows().size();
  auto a = std::make_unique<UIWindow>(CGRectMake(0, 0, 320, 480));
  EXPECT_TRUE(a->isHidden()) << "shown by makeKeyAndVisible";
  auto b = std::make_unique<NamedWindow>(CGRectMake(0, 0, 320, 480));
  std::vector<UIWindow*> all = UIWindow::windows();
  ASSERT_EQ(all.size(), before + 2);
  EXPECT_EQ(all[before], a.get());
  EXPECT_EQ(all[before + 1], b.get());
  a->makeKeyAndVisible();
  EXPECT_FALSE(a->isHidden());
  EXPECT_EQ(UIWindow::keyWindow(), a.get());
  b->makeKeyWindow();
  EXPECT_FALSE(a->isKeyWindow());
  EXPECT_EQ(b->description().rfind("<UITextEffectsWindow: ", 0), 0u) << b->description();
  EXPECT_EQ(a->description().rfind("<UIWindow: ", 0), 0u);
  EXPECT_NE(a->description().find("frame = (0 0; 320 480)>"), std::string::npos) << a->description();
  b.reset();
  EXPECT_EQ(UIWindow::keyWindow(), nullptr) << "the key window ended";
  EXPECT_EQ(UIWindow::windows().size(), before + 1);
}

TEST(UIActivityIndicatorViewTest, StyleSizesItAndStoppingHidesIt) {
  UIActivityIndicatorView large(UIActivityIndicatorViewStyleWhiteLarge),
      gray(UIActivityIndicatorViewStyleGray);
  EXPECT_DOUBLE_EQ(large.frame().size.width, 37);
  EXPECT_DOUBLE_EQ(gray.frame().size.height, 20);
  EXPECT_TRUE(gray.isHidden());
  gray.startAnimating();
  EXPECT_FALSE(gray.isHidden());
  gray.stopAnimating();
  EXPECT_TRUE(gray.isHidden());
  gray.setHidesWhenStopped(false);
  EXPECT_FALSE(gray.isHidden()) << "a stopped indicator that keeps showing";
  gray.startAnimating();
  gray.stopAnimating();
  EXPECT_FALSE(gray.isHidden());
}

TEST(UIActivityIndicatorViewTest, TheBrightSpokeTurnsOnceASecond) {
  UIActivityIndicatorView v(UIActivityIndicatorViewStyleGray);
  EXPECT_EQ(v.brightSpokeAt(0.5), -1) << "stopped";
  v.startAnimating();
  struct Case {
    double t;
    int spoke;
  };
  const Case cases[] = {{0, 0}, {0.08, 0}, {1.0 / 12 + 1e-9, 1}, {0.5, 6}, {0.99, 11}, {1.0, 0}, {2.25, 3}};
  for (const Case& c : cases) EXPECT_EQ(v.brightSpokeAt(c.t), c.spoke) << c.t;
}

TEST(UIViewTest, InsertSubviewPutsAViewAtTheBack) {
  auto parent = std::make_shared<UIView>();
  auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>(), c = std::make_shared<UIView>();
  parent->addSubview(a);
  parent->addSubview(b);
  parent->insertSubview(c, 0);
  ASSERT_EQ(parent->subviews().size(), 3u);
  EXPECT_EQ(parent->subviews()[0], c);
  EXPECT_EQ(parent->subviews()[2], b);
  parent->insertSubview(c, 99);
  EXPECT_EQ(parent->subviews()[2], c) << "moved to the front";
  EXPECT_EQ(c->superview(), parent.get());
}

TEST(UIImageTest, StretchableCopyKeepsItsCaps) {
  UIImage image("bar.png", CGSize{4, 2});
  auto s = image.stretchableImageWithLeftCapWidth(320, 44);
  EXPECT_EQ(s->leftCapWidth(), 320);
  EXPECT_EQ(s->topCapHeight(), 44);
  EXPECT_EQ(s->path(), "bar.png");
  EXPECT_EQ(image.leftCapWidth(), 0) << "the original is unchanged";
}

}  // namespace
