// The ladder feed from the local server's friends service: the feed record
// and the feed model's notice, refusals, and a failed reply keeping the
// feed held.
#include "client/Scene/Feed/PVPFeedRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/system/zelSettings.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Feed/model/FeedModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "server/FriendService.h"
#include "server/PlayerWorld.h"
#include "support/heros/RequestFixture.h"
#include "support/table/TableWriter.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::FriendService;

const int kServerTime = 1767607200;

struct FeedWorld {
  FeedWorld() {
    DBSearcher::destroyInstance();
    ModelManager::sharedInstance();
  }
  ~FeedWorld() {
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }
  zeltest::TableRoot tables;
};

struct Notices : Observer {
  std::vector<int> ids;
  void updateSelf(void* p) override { ids.push_back(static_cast<ObserverParam*>(p)->id); }
};

class FeedTest : public zeltest::RequestFixture<FeedWorld> {
 protected:
  void start(const std::string& ticket) {
    gs::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.stAutoIncreaseGoods.iServerTimeStamp = kServerTime;
    player.reset(new zeltest::PlayerWorld(u));
    friends.reset(new FriendService(*player, ticket));
    ASSERT_TRUE(friends->start());
    Settings::set(kFriendServiceUrlSetting, friends->url());
    FeedModel::sharedModel()->addObserver(&notices);
  }
  void TearDown() override {
    if (FeedModel* m = FeedModel::sharedModel()) m->removeObserver(&notices);
    Settings::unset(kFriendServiceUrlSetting);
    if (friends) friends->stop();
    RequestFixture::TearDown();
  }
  FeedData& feed() { return DataCenter::sharedDataCenter()->feedDataSource.getData(); }

  Notices notices;
  std::unique_ptr<zeltest::PlayerWorld> player;
  std::unique_ptr<FriendService> friends;
};

TEST_F(FeedTest, TheFeedArrivesWithAFightAtEveryAgeBorder) {
  start(zeltest::ProtocolState::kHttpTicket);
  PVPFeedRequest request;
  request.sendGetPVPFeedInfoReq();
  ASSERT_TRUE(pumpUntil([&] { return !notices.ids.empty(); }));
  EXPECT_EQ(notices.ids, std::vector<int>{FeedModel::PVP_FEED_INFO_UPDATE});
  EXPECT_EQ(feed().iTimeStamp, kServerTime);
  std::vector<int> ages;
  for (const VKFriendBean::TPVPMainFightInfo& f : feed().vecMainFight)
    ages.push_back(feed().iTimeStamp - f.iTime);
  EXPECT_EQ(ages, (std::vector<int>{59, 60, 3600, 3601, 86400, 86401, 259200, 259201}));
  EXPECT_EQ(feed().vecMainFight[0].iType, 1);
  EXPECT_EQ(feed().vecMainFight[1].iType, 2);
  EXPECT_EQ(feed().tMinorFight.iParam1, FriendService::kFendedAttacks);
  EXPECT_EQ(feed().iTopFeedFlag, 1);
  EXPECT_EQ(friends->commands(), std::vector<int>{msg::GetPvpFeedInfo::kId});
}

TEST_F(FeedTest, AnEnvelopeWithoutTheRunsTicketIsRefused) {
  start("another ticket");
  feed().iTimeStamp = 5;
  PVPFeedRequest request;
  request.sendGetPVPFeedInfoReq();
  // Nothing is answered in the envelope: the feed stays, nobody is told.
  ASSERT_TRUE(pumpUntil([&] { return friends->refusals() == 1; }));
  for (int i = 0; i < 10; ++i) game->handle(0.016f);
  EXPECT_TRUE(friends->commands().empty());
  EXPECT_TRUE(notices.ids.empty());
  EXPECT_EQ(feed().iTimeStamp, 5);
}

TEST_F(FeedTest, AFailedFeedIsShownAndTheFeedHeldStays) {
  start(zeltest::ProtocolState::kHttpTicket);
  feed().vecMainFight.resize(2);
  feed().iTimeStamp = 77;
  VKFriendBean::TGetPVPFeedInfoRsp failed;
  failed.iReturn = 9;
  failed.iParam5 = 99;
  PVPFeedRequest::parseGetPVPFeedInfoRsp(failed);
  EXPECT_EQ(feed().vecMainFight.size(), 2u);
  EXPECT_EQ(feed().iTimeStamp, 77);
  EXPECT_TRUE(notices.ids.empty());
  EXPECT_EQ(toastText(), "服务器返回错误码 = 9");
}

}  // namespace
}  // namespace zelframe
