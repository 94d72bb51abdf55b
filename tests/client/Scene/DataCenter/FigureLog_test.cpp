// The figure line the client logs at each milestone after the game login
// and at the run's end, which a play's checker holds against the local
// server's world line: the data centre's figures, worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {
namespace {

std::vector<std::string>& lines() {
  static std::vector<std::string> seen;
  return seen;
}

class FigureLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelResetMilestones();
    lines().clear();
    setLogHook([](int, const char* tag, const char* text) {
      if (std::string(tag).find("] figures") != std::string::npos) lines().push_back(text);
    });
  }
  void TearDown() override {
    setLogHook(LogHook());
    zelResetMilestones();
    DataCenter::destroy();
  }
};

TEST_F(FigureLogTest, NamesTheFiguresTheScreensReadOnceTheLoginIsAnswered) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  MainData& m = dc->mainCityDataSource.getData();
  m.iSilverBalance = 58000;
  m.iIngotLeftAmount = 300;
  m.iPrestigeCount = 350;
  m.tAutoIncreaseGoods.iMilitaryOrders = 28;
  m.tAutoIncreaseGoods.iForage = 44;
  dc->territoryDataSource.getData().iHonor = 100;
  dc->lordDataSource.getData().customHeroInfo.iWashCapsCount = 2;
  dc->inboxDataSource.getData().vecInboxInfo.resize(1);
  // Two rows of one item count once, summed; an item with none left is no figure.
  for (auto item : {std::make_pair(60210, 2), std::make_pair(60001, 3), std::make_pair(60210, 1),
                    std::make_pair(60005, 0)}) {
    gs::TUserItemInfo i;
    i.iItemID = item.first;
    i.iCount = item.second;
    dc->itemsDataSource.getData().vecItems.push_back(i);
  }
  gs::TGameSkill s;
  s.iID = 3004;
  s.iLevel = 4;
  dc->skillDataSource.getData().vecSkillSimpleInfo.push_back(s);
  // An empty position is no figure.
  gs::TOfficialPositionInfo held, empty;
  held.iGHeroID = 1015;
  empty.iGHeroID = -1;
  dc->lordPositionDataSource.getData().mapPositionInfo[2] = held;
  dc->lordPositionDataSource.getData().mapPositionInfo[3] = empty;

  // Before the login's answer the data centre holds nothing of the player's.
  zelReachMilestone("login-start");
  EXPECT_TRUE(lines().empty());
  zelReachMilestone("game-login-answered");
  zelReachMilestone("main-screen");
  m.iSilverBalance -= 2000;
  zelTellRunEnd();
  const std::string figures =
      " ingots=300 prestige=350 orders=28 grain=44 honour=100 gifts=1 pills=2 exp=0 item.60001=3 "
      "item.60210=3 skill.3004=4 position.2=1015";
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"game-login-answered silver=58000" + figures,
                                      "main-screen silver=58000" + figures, "end silver=56000" + figures}));
}

TEST_F(FigureLogTest, MakesNoDataCentreOfItsOwn) {
  zelReachMilestone("game-login-answered");
  zelTellRunEnd();
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(DataCenter::existingDataCenter(), nullptr);
}

}  // namespace
}  // namespace zelframe
