// The figure line the client logs at each milestone after the game login
// and at the run's end, which a play's checker holds against the local
// server's world line: the data centre's figures, worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/PromiseLog.h"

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
      const std::string t(tag);
      if (t.find("] figures") != std::string::npos) lines().push_back(text);
      if (t.find("] promise") != std::string::npos) lines().push_back("promise " + std::string(text));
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
  dc->territoryDataSource.getData().iTroops = 2300;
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
  s.iEvolution = 40;
  dc->skillDataSource.getData().vecSkillSimpleInfo.push_back(s);
  // Pieces by instance: their equipment, and their rank and progress when not 0.
  for (auto p : {std::make_tuple(61, 500, 1, 2), std::make_tuple(62, 501, 0, 0)}) {
    gs::TEquipmentInfo e;
    e.iID = std::get<0>(p);
    e.iEquipId = std::get<1>(p);
    e.iEvolutionLevel = std::get<2>(p);
    e.iEvolution = std::get<3>(p);
    dc->equipDataSource.getData().vecEquipSimpleInfo.push_back(e);
  }
  // The lord's skills by slot: their level and experience into it, when not 0.
  for (auto k : {std::make_tuple(2, 3, 40), std::make_tuple(4, 1, 0), std::make_tuple(7, 0, 0)}) {
    gs::TCustSkill c;
    c.iCustSkillSlot = std::get<0>(k);
    c.iCustSkillLevel = std::get<1>(k);
    c.iCustSkillProgress = std::get<2>(k);
    dc->lordDataSource.getData().customHeroInfo.mapCustSkill[c.iCustSkillSlot] = c;
  }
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
      " ingots=300 prestige=350 orders=28 grain=44 honour=100 troops=2300 gifts=1 pills=2 exp=0 item.60001=3 "
      "item.60210=3 skill.3004=4 skillexp.3004=40 position.2=1015 piece.500=1 piece.501=1 gear.61=500 "
      "gear.62=501 rank.61=1 evolution.61=2 lordskill.2=3 lordskill.4=1 lordskillexp.2=40";
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"game-login-answered silver=58000" + figures,
                                      "main-screen silver=58000" + figures, "end silver=56000" + figures}));
}

// A promise goes after the figures the screen held as it made it, and only
// once the login is answered (as the figures); an empty one is not logged.
TEST_F(FigureLogTest, APromiseFollowsTheFiguresItWasMadeOver) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->mainCityDataSource.getData().iSilverBalance = 58000;
  Promise bought("shop-bought");
  bought.movesBy("silver", -2000).movesBy(Promise::figureKey("item", 60002), 1).endsAt("rank.61", 0);
  bought.log();
  EXPECT_TRUE(lines().empty());
  zelReachMilestone("game-login-answered");
  lines().clear();
  Promise("shop-bought").log();
  bought.log();
  const std::string held =
      "silver=58000 ingots=0 prestige=0 orders=0 grain=0 honour=0 troops=0 gifts=0 pills=0 exp=0";
  EXPECT_EQ(lines(), (std::vector<std::string>{"shop-bought.promised " + held,
                                               "promise shop-bought silver=-2000 item.60002=+1 rank.61=0"}));
}

// A second action of a kind reaches its milestone again: its figures are
// logged again, so that its promise is held at its own result (not at the
// run's end, nor replaced by a later action's promise of the same name).
TEST_F(FigureLogTest, EachReachOfAMilestoneLogsItsFiguresAfterItsPromise) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  MainData& m = dc->mainCityDataSource.getData();
  m.iSilverBalance = 58000;
  zelReachMilestone("game-login-answered");
  lines().clear();
  for (int fight = 1; fight <= 2; ++fight) {
    Promise("fight-result").movesBy("silver", 1200).log();
    m.iSilverBalance += 1200;
    zelReachMilestone("fight-result");
  }
  const std::string rest = " ingots=0 prestige=0 orders=0 grain=0 honour=0 troops=0 gifts=0 pills=0 exp=0";
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "fight-result.promised silver=58000" + rest, "promise fight-result silver=+1200",
                         "fight-result silver=59200" + rest, "fight-result.promised silver=59200" + rest,
                         "promise fight-result silver=+1200", "fight-result silver=60400" + rest}));
}

TEST_F(FigureLogTest, MakesNoDataCentreOfItsOwn) {
  zelReachMilestone("game-login-answered");
  zelTellRunEnd();
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(DataCenter::existingDataCenter(), nullptr);
}

}  // namespace
}  // namespace zelframe
