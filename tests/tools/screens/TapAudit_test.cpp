// Every control of every registered screen answers a tap: a request, a
// toast, a dialog opened or closed, another page, a milestone or at least a
// change on the screen. The few that may stay silent are listed below, each
// with why; one listed that answers now is taken off the list.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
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

struct Allowed {
  const char* screen;  // a name, or a prefix ending in '*'
  const char* id;      // as the audit names the control
  const char* why;
};

// Taps that may do nothing, and why.
const Allowed kAllowed[] = {
    {"taps-fixture", "TapFixture/0 TapButton", "the audit's own fixture: a button that does nothing"},
    // What is shown already: a tap on it keeps the page.
    {"heroes", "HerosScene sprite 0", "the 武将 tab, shown"},
    {"heroes-souls", "HerosScene sprite 1", "the 魂魄 tab, shown"},
    {"formation-weapons", "GroupScene/8 EquipIcon", "the weapon slot whose list is open"},
    {"formation-heroes", "GroupScene sprite 8", "the card slot, whose hero list is open"},
    // Decorations the package leaves clicking: progress bars, labels,
    // badges, a title and the blank plate that stands in for the share
    // button off the Lumo platform.
    {"accumulate-consume", "ActivityConsumeScene sprite 8", "the progress bar"},
    {"accumulate-login", "ActivityLoginScene sprite 9", "the progress bar"},
    {"daily-task*", "DailyTaskScene sprite 8", "the activity bar"},
    {"campaign-stage", "StageDialog sprite 1", "the enemy's picture"},
    {"campaign-stage", "StageDialog sprite 3", "the stars won"},
    {"dragon-start", "DefendDragonStartScene sprite 1", "the 今日可战 label"},
    {"dragon-start", "DefendDragonStartScene sprite 5", "the 剩余次数 label"},
    {"dragon-summary", "DragonRewardDetailScene sprite 1", "the 新纪录 badge"},
    {"dragon-summary", "DragonRewardDetailScene sprite 2", "the 新纪录 badge"},
    {"fight-result-ladder", "PVPFightResultScene sprite 1", "the share button's stand-in"},
    {"friend-result-win", "FriendFightResultScene sprite 4", "the share button's stand-in"},
    {"login-zones", "TLZoneScene sprite 3", "the game's title"},
    // The bar alone, without the main screen its 布阵 goes to; on main-city
    // the same button opens the formation.
    {"player-bar", "PlayerInfo sprite 0", "布阵"},
};

// Silent taps found and not mended yet, each a fault of another part of the
// game: taken off the list by the change that mends it (the test fails once
// one answers). A screen with the id "*" is not audited: the audit ends its
// stage.
const std::vector<Allowed> kPending = {};

bool matches(const Allowed& a, const std::string& screen) {
  const std::string s = a.screen;
  if (!s.empty() && s.back() == '*') return screen.compare(0, s.size() - 1, s, 0, s.size() - 1) == 0;
  return screen == s;
}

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

class EveryScreen : public testing::TestWithParam<std::string> {};

TEST_P(EveryScreen, AnswersEveryTap) {
  const std::string& screen = GetParam();
  std::set<std::string> allowed;
  std::vector<Allowed> listed(std::begin(kAllowed), std::end(kAllowed));
  listed.insert(listed.end(), std::begin(kPending), std::end(kPending));
  for (const Allowed& a : listed)
    if (matches(a, screen)) {
      if (std::string(a.id) == "*") GTEST_SKIP() << a.why;
      allowed.insert(a.id);
    }
  std::vector<screens::TapResult> results;
  std::string error;
  ASSERT_TRUE(screens::auditTaps(screen, results, &error)) << error;
  for (const screens::TapResult& r : results) {
    const bool onList = allowed.count(r.control.id) != 0;
    if (r.silent() && !onList) ADD_FAILURE() << "a silent tap: " << screens::describeTap(screen, r);
    if (onList && r.reached && !r.silent())
      ADD_FAILURE() << "allowed to be silent, but it answers now (take it off the list): "
                    << screens::describeTap(screen, r) << ": " << r.responses[0];
  }
}

std::vector<std::string> screenNames() {
  std::vector<std::string> names;
  for (const screens::Screen& s : screens::registeredScreens())
    if (s.name != "taps-fixture") names.push_back(s.name);
  return names;
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
  std::string n = info.param;
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(TapAudit, EveryScreen, testing::ValuesIn(screenNames()), testName);

}  // namespace
