// The local server's official positions as a run makes them (hero 1002 in
// the first): a designation moves a hero and its buffs, and what the rules
// refuse changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

const uint32_t kPositionsAccount = 32;

// Heroes 1002 and 1003; prestige 60 opens the first two positions (0 and 50).
G::TGameLoginUserInfo lordPositionPlayer() {
  G::TGameLoginUserInfo u;
  u.iUin = kPositionsAccount;
  u.iPrestigeCount = 60;
  for (int id : {1002, 1003}) {
    G::TGameHeroInfo h;
    h.iID = id;
    u.vecGameHerosInfo.push_back(h);
  }
  return u;
}

std::vector<int> buffsOf(const G::TGameLoginUserInfo& u, int hero) {
  for (const G::TGameHeroInfo& h : u.vecGameHerosInfo)
    if (h.iID == hero) {
      auto found = h.mapBuff.find(LordPositionService::kBuffGroup);
      return found == h.mapBuff.end() ? std::vector<int>() : found->second;
    }
  return {};
}

struct Positions : ::testing::Test {
  Positions() : services(lordPositionPlayer(), RunPart().add<LordPositionService>()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  G::TOfficialPositionDesignatedRsp designate(int position, int hero) {
    LocalWire wire(server, kPositionsAccount);
    G::TOfficialPositionDesignatedReq req;
    req.iUin = kPositionsAccount;
    req.iPositionID = position;
    req.iHeroID = hero;
    G::TOfficialPositionDesignatedRsp rsp;
    EXPECT_TRUE(wire.ask(msg::OfficialPositionDesignate::kId, req, rsp));
    return rsp;
  }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(Positions, TheRunsHolderStartsWithTheFirstPositionsBuff) {
  EXPECT_EQ(buffsOf(services.world().player(), 1002),
            (std::vector<int>{LordPositionService::kFirstBuff + 1}));
  EXPECT_TRUE(buffsOf(services.world().player(), 1003).empty());
}

// Hero 1002 moves to the second position: the first is left empty, and the
// buffs follow (301 off, 302 and 402 on).
TEST_F(Positions, ADesignationMovesTheHeroAndItsBuffs) {
  const G::TOfficialPositionDesignatedRsp rsp = designate(2, 1002);
  ASSERT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.iReleasedGHeroID, -1);
  ASSERT_EQ(rsp.mapPosition.count(1), 1u);
  EXPECT_EQ(rsp.mapPosition.at(1).iState, LordPositionService::kEmptyState);
  ASSERT_EQ(rsp.mapPosition.count(2), 1u);
  EXPECT_EQ(rsp.mapPosition.at(2).iGHeroID, 1002);
  EXPECT_EQ(buffsOf(services.world().player(), 1002),
            (std::vector<int>{LordPositionService::kFirstBuff + 2, LordPositionService::kSecondBuff + 2}));
  EXPECT_EQ(services.lordPositions().position(1).iState, LordPositionService::kEmptyState);
  // Hero 1003 takes the first; releasing it gives it back empty.
  ASSERT_EQ(designate(1, 1003).iReturn, 0);
  const G::TOfficialPositionDesignatedRsp released = designate(1, -1);
  EXPECT_EQ(released.iReturn, 0);
  EXPECT_EQ(released.iReleasedGHeroID, 1003);
  EXPECT_TRUE(buffsOf(services.world().player(), 1003).empty());
}

TEST_F(Positions, WhatTheRulesRefuseChangesNothing) {
  const struct {
    const char* name;
    int position, hero, code;
  } refused[] = {
      {"no position 0", 0, 1003, GameSvrClientProto::E_SVR_RET_INVALID_OFFICE_POSITION},
      {"no position 19", 19, 1003, GameSvrClientProto::E_SVR_RET_INVALID_OFFICE_POSITION},
      {"the third needs 100 prestige", 3, 1003, GameSvrClientProto::E_SVR_RET_POPULARITY_NOT_ENOUGH},
      {"a hero not held", 2, 1009, GameSvrClientProto::E_SVR_RET_NOT_HAVE_THE_GENERAL},
      {"the holder again", 1, 1002, GameSvrClientProto::E_SVR_RET_ONCE_MORE_DESIGNATE},
      {"an empty position released", 2, -1, GameSvrClientProto::E_SVR_RET_INVALID_OFFICE_POSITION},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(designate(r.position, r.hero).iReturn, r.code);
    EXPECT_EQ(services.lordPositions().position(1).iGHeroID, 1002);
    EXPECT_EQ(services.lordPositions().position(2).iState, LordPositionService::kEmptyState);
    EXPECT_EQ(buffsOf(services.world().player(), 1002),
              (std::vector<int>{LordPositionService::kFirstBuff + 1}));
  }
}

}  // namespace
}  // namespace zeltest
