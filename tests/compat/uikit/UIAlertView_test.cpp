#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/uikit/UIAlertView.h"

namespace {

struct Recorder : UIAlertViewDelegate {
  std::vector<std::string> calls;
  void alertViewClickedButtonAtIndex(UIAlertView* a, long i) override {
    calls.push_back("click " + a->buttonTitleAtIndex(i));
  }
  void alertViewDidDismissWithButtonIndex(UIAlertView*, long i) override {
    calls.push_back("dismiss " + std::to_string(i));
  }
};

}  // namespace

TEST(UIAlertView, ShownAlertWaitsForAPressThatReachesItsDelegate) {
  Recorder r;
  auto a =
      std::make_shared<UIAlertView>("分享失败", "msg", &r, "取消", std::vector<std::string>{"OK", "More"});
  EXPECT_EQ(a->cancelButtonIndex(), 0);
  EXPECT_EQ(a->numberOfButtons(), 3);
  EXPECT_FALSE(a->pressButton(1));  // not shown yet
  a->show();
  ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
  EXPECT_EQ(UIAlertView::visibleAlerts()[0], a);
  EXPECT_FALSE(a->pressButton(3));
  EXPECT_TRUE(a->pressButton(1));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"click OK", "dismiss 1"}));
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
  EXPECT_FALSE(a->isVisible());

  // No delegate and no cancel button; dismissed by code.
  auto b = std::make_shared<UIAlertView>("Error", "m", nullptr, "");
  EXPECT_EQ(b->cancelButtonIndex(), -1);
  b->addButtonWithTitle("x");
  b->show();
  b->dismissWithClickedButtonIndex(0, false);
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}
