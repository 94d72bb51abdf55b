// The tap audit on a fixture of its own: a silent tap told from one that
// answers, covered and hidden controls left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/Util/Toast.h"
#include "tools/screens/Stage.h"
#include "tools/screens/TapAudit.h"

using namespace zelframe;

namespace {

// The audit's own fixture: a button that does nothing, one that toasts, one
// under a panel that covers it, and a hidden one.
class TapButton : public Component {
 public:
  explicit TapButton(const char* toast) : m_toast(toast) {
    setFocusable(true);
    setSize(100, 60);
    registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&TapButton::tapped));
  }
  bool tapped(ZelNode*, ZelNode*) {
    if (m_toast) Toast::show(ZAduzev::G_CodeConverter::toGbk(m_toast));
    return true;
  }

 private:
  const char* m_toast;
};

class TapFixture : public StudioWindow {};

const bool fixture = screens::registerScreen("taps-fixture", [](screens::Stage& s) {
  auto* page = new TapFixture();
  page->setSize(screens::kScreenW, screens::kScreenH);
  page->setFocusable(true);
  const char* const toasts[] = {nullptr, "主公，此路不通", "covered", "hidden"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new TapButton(toasts[i]);
    b->setPosition(40, 40 + 100 * i);
    page->append(b);
    page->addToRecycleList(b);
  }
  page->getComponent(3)->setVisible(false);
  // Focusable and over the third button: the touch ends on it.
  auto* cover = new Component();
  cover->setFocusable(true);
  cover->setPosition(20, 220);
  cover->setSize(200, 100);
  page->append(cover);
  page->addToRecycleList(cover);
  s.adopt(page);
});

TEST(TapAudit, TellsASilentTapFromAToastAndLeavesOutCoveredAndHiddenControls) {
  std::vector<screens::TapResult> results;
  std::string error;
  ASSERT_TRUE(screens::auditTaps("taps-fixture", results, &error)) << error;
  ASSERT_EQ(results.size(), 3u);  // the hidden one is not listed
  EXPECT_EQ(results[0].control.id, "TapFixture/0 TapButton");
  EXPECT_EQ(results[0].control.cx(), 90);
  EXPECT_EQ(results[0].control.cy(), 70);
  EXPECT_TRUE(results[0].silent());
  EXPECT_TRUE(results[1].reached);
  EXPECT_FALSE(results[1].silent());
  ASSERT_FALSE(results[1].responses.empty());
  EXPECT_EQ(results[1].responses[0], "toast: 主公，此路不通");
  EXPECT_FALSE(results[2].reached);  // covered
  EXPECT_FALSE(results[2].silent());
}

}  // namespace
