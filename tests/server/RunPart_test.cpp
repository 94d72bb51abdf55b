// A part of the run's service list, the fixture of the tests that need only
// some services: made in the list's order over the run's one world, and
// installed alone; what the list does not hold is refused.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

G::TGameLoginUserInfo runPartPlayer() {
  G::TGameLoginUserInfo u;
  u.iSilverBalance = 100;
  return u;
}

TEST(RunPart, IsMadeInTheListsOrderOverOneWorld) {
  std::vector<std::string> made;
  std::vector<PlayerWorld*> worlds;
  // Named against the list's order: the skills come after the heroes there.
  RunPart part;
  part.addMade<SkillService>([&](RunServices& run) {
        made.push_back("skills");
        worlds.push_back(&run.world());
        return std::make_shared<SkillService>(run.world());
      })
      .addMade<HerosService>([&](RunServices& run) {
        made.push_back("heroes");
        worlds.push_back(&run.world());
        return std::make_shared<HerosService>(run.world());
      });
  RunServices run(runPartPlayer(), part);
  EXPECT_EQ(made, (std::vector<std::string>{"heroes", "skills"}));
  EXPECT_EQ(worlds, (std::vector<PlayerWorld*>{&run.world(), &run.world()}));
  EXPECT_EQ(run.world().player().iSilverBalance, 100);
  EXPECT_EQ(run.world().logins(), RunServices::kLoginsBeforeRun);
}

TEST(RunPart, AServiceMadeByTheRunTakesTheEarlierOnesOfThePart) {
  RunServices run(runPartPlayer(), RunPart().add<PVPService>().add<GroupService>());
  EXPECT_NO_THROW(run.get<PVPService>());
  EXPECT_NO_THROW(run.get<GroupService>());
  // The ladder takes its formations from the run: without them it cannot
  // be made.
  EXPECT_THROW(RunServices(runPartPlayer(), RunPart().add<PVPService>()), std::logic_error);
}

TEST(RunPart, HoldsOnlyTheChosenServices) {
  RunServices run(runPartPlayer(), RunPart().add<SkillService>());
  EXPECT_NO_THROW(run.get<SkillService>());
  EXPECT_THROW(run.get<HerosService>(), std::logic_error);
  EXPECT_THROW(run.shop(), std::logic_error);
}

TEST(RunPart, RefusesWhatTheListDoesNotHoldAndAServiceChosenTwice) {
  EXPECT_THROW(RunServices(runPartPlayer(), RunPart().add<SkillService>().add<PurchaseRouter>()),
               std::invalid_argument);
  EXPECT_THROW(RunPart().add<SkillService>().add<SkillService>(), std::invalid_argument);
}

// The part answers its own requests and no others: a second skill service
// on the server is one owner too many, a heroes service is not.
TEST(RunPart, InstallsOnlyItsServices) {
  RunServices run(runPartPlayer(), RunPart().add<SkillService>());
  {
    GameTestServer server;
    std::string why;
    ASSERT_TRUE(run.install(server, "", &why)) << why;
    HerosService heroes(run.world());
    heroes.install(server);
    EXPECT_TRUE(server.start());
    EXPECT_TRUE(server.registrationErrors().empty());
  }
  RunServices again(runPartPlayer(), RunPart().add<SkillService>());
  GameTestServer server;
  ASSERT_TRUE(again.install(server, ""));
  SkillService second(again.world());
  second.install(server);
  EXPECT_FALSE(server.start());
  EXPECT_EQ(server.registrationErrors(),
            std::vector<std::string>{"request " + std::to_string(msg::SkillEvolution::kId) +
                                     " (TSkillEvolutionReq) is served twice"});
}

// A test's friend book is the run's friends, which its services share.
TEST(RunPart, TakesTheTestsFriendBook) {
  auto book = std::make_shared<FriendBook>(std::vector<FriendBook::Person>(), std::vector<uint32_t>(),
                                           std::vector<uint32_t>());
  RunServices run(runPartPlayer(), RunPart().add<FriendGarrisonService>().friends(book));
  EXPECT_EQ(&run.friends(), book.get());
  EXPECT_TRUE(run.friends().friends().empty());
  RunServices own(runPartPlayer(), RunPart().add<FriendGarrisonService>());
  EXPECT_FALSE(own.friends().friends().empty());
}

// The arguments of a chosen service come after the run's world: the run's
// own positions have hero 1002 in the first, the test's hero 1003 in the
// second.
TEST(RunPart, MakesAServiceWithTheTestsArguments) {
  G::TGameLoginUserInfo u = runPartPlayer();
  for (int id : {1002, 1003}) {
    G::TGameHeroInfo h;
    h.iID = id;
    u.vecGameHerosInfo.push_back(h);
  }
  RunServices own(u, RunPart().add<LordPositionService>());
  EXPECT_EQ(own.lordPositions().position(1).iGHeroID, 1002);
  LordPositionService::Options second;
  second.holders[2] = 1003;
  RunServices run(u, RunPart().add<LordPositionService>(second));
  EXPECT_EQ(run.lordPositions().position(1).iState, LordPositionService::kEmptyState);
  EXPECT_EQ(run.lordPositions().position(2).iGHeroID, 1003);
}

}  // namespace
}  // namespace zeltest
