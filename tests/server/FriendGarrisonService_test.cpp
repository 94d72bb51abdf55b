// The local server's garrison in a friend's city, over the run's friend
// book: a free place takes the player once and every friend's numbers come
// back; a friend without places, a full city or someone not a friend is
// refused with nothing taken.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "server/FriendBook.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace T = TerritoryClient;

const uint32_t kGarrisonAccount = 34;
// Friends: 101 two places free, 102 none at all, 103 its one place taken;
// 104 known but not a friend.
const uint32_t kOpen = 101, kNoPlaces = 102, kFull = 103, kStranger = 104;

FriendBook::Person person(uint32_t uin, int limit, int count) {
  FriendBook::Person p;
  p.info.iUin = uin;
  p.info.iGarrisonLimit = limit;
  p.info.iGarrisonCount = count;
  return p;
}

std::shared_ptr<FriendBook> book() {
  return std::make_shared<FriendBook>(
      std::vector<FriendBook::Person>{person(kOpen, 2, 0), person(kNoPlaces, 0, 0), person(kFull, 1, 1),
                                      person(kStranger, 3, 0)},
      std::vector<uint32_t>{kOpen, kNoPlaces, kFull}, std::vector<uint32_t>());
}

G::TGameLoginUserInfo friendGarrisonPlayer() {
  G::TGameLoginUserInfo u;
  u.iUin = kGarrisonAccount;
  return u;
}

struct Garrison : ::testing::Test {
  Garrison() : services(friendGarrisonPlayer(), RunPart().add<FriendGarrisonService>().friends(book())) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  T::TGarrisonFriendCityRsp garrison(uint32_t friendUin) {
    LocalWire wire(server, kGarrisonAccount);
    T::TGarrisonFriendCityReq req;
    req.iUin = kGarrisonAccount;
    req.iFriendUin = friendUin;
    req.iZoneID = 1;
    T::TGarrisonFriendCityRsp rsp;
    EXPECT_TRUE(wire.ask(msg::GarrisonFriendCity::kId, req, rsp));
    return rsp;
  }
  int count(uint32_t uin) {
    VKFriendBean::TFriendInfo f;
    return services.friends().friendOf(uin, &f) ? f.iGarrisonCount : -1;
  }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(Garrison, AFreePlaceTakesThePlayerOnceAndEveryFriendsNumbersComeBack) {
  const T::TGarrisonFriendCityRsp rsp = garrison(kOpen);
  ASSERT_EQ(rsp.iReturn, 0);
  ASSERT_EQ(rsp.mapGarrisonCityNum.size(), 3u);
  const T::TGarrisinCityNumInfo& open = rsp.mapGarrisonCityNum.at(kOpen);
  EXPECT_EQ(open.iCityNum, 2);
  EXPECT_EQ(open.iGarrisonNum, 1);
  EXPECT_EQ(open.vecGarrisonUin, std::vector<uint32_t>{kGarrisonAccount});
  EXPECT_EQ(rsp.mapGarrisonCityNum.at(kFull).iGarrisonNum, 1);
  EXPECT_EQ(count(kOpen), 1);
  // The player stands there already: a second garrison is refused.
  EXPECT_EQ(garrison(kOpen).iReturn, GameSvrClientProto::E_SVR_RET_INVALID_STATTUS_FOR_GARRISON_CITY);
  EXPECT_EQ(count(kOpen), 1);
}

TEST_F(Garrison, NoPlacesAFullCityOrAStrangerIsRefusedWithNothingTaken) {
  const struct {
    const char* name;
    uint32_t uin;
    int code;
  } refused[] = {
      {"a friend without places", kNoPlaces, GameSvrClientProto::E_SVR_RET_GET_GARRISON_NO_ENOUGH_CITY},
      {"a full city", kFull, GameSvrClientProto::E_SVR_RET_GET_GARRISON_NO_ENOUGH_CITY},
      {"someone not a friend", kStranger, GameSvrClientProto::E_SVR_RET_TERRITORY_NOT_FIND_FRIEND_USER_INFO},
      {"no one", 999, GameSvrClientProto::E_SVR_RET_TERRITORY_NOT_FIND_FRIEND_USER_INFO},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    const T::TGarrisonFriendCityRsp rsp = garrison(r.uin);
    EXPECT_EQ(rsp.iReturn, r.code);
    // The numbers still come back, unchanged.
    ASSERT_EQ(rsp.mapGarrisonCityNum.size(), 3u);
    EXPECT_EQ(rsp.mapGarrisonCityNum.at(kOpen).iGarrisonNum, 0);
    EXPECT_EQ(count(kNoPlaces), 0);
    EXPECT_EQ(count(kFull), 1);
  }
}

}  // namespace
}  // namespace zeltest
