// The friends controller against the local server's friends service and
// friend requests as a run installs them: listing, adding by nickname,
// accepting, deleting, fighting and garrisoning change the run's friends
// and what the client holds alike; refusals and unreadable replies.
#include "client/Scene/Friend/FriendControler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/system/zelSettings.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Protocol/WyzStream.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Friend/model/FriendModel.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ScreenKit.h"
#include "server/ForageService.h"
#include "server/PurchaseRouter.h"
#include "server/GroupService.h"
#include "server/FriendBook.h"
#include "server/FriendGarrisonService.h"
#include "server/FriendService.h"
#include "server/PVPService.h"
#include "server/PlayerWorld.h"
#include "server/WireText.h"
#include "server/RunServices.h"
#include "support/gameserver/HttpsServer.h"
#include "support/heros/RequestFixture.h"
#include "support/net/NetTestUtil.h"
#include "support/table/TableWriter.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
namespace V = VKFriendBean;
using zeltest::FriendBook;

struct FriendWorld {
  FriendWorld() {
    DBSearcher::destroyInstance();
    ModelManager::sharedInstance();
  }
  ~FriendWorld() {
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }
  zeltest::TableRoot tables;
};

struct FriendNotices : Observer {
  std::vector<int> ids;
  void updateSelf(void* p) override { ids.push_back(static_cast<ObserverParam*>(p)->id); }
};

// One friend beyond the int range, fought and garrisoned like the others.
const uint32_t kFarUin = 3000000000u;

class FriendServerTest : public zeltest::RequestFixture<FriendWorld> {
 protected:
  void start(std::unique_ptr<FriendBook> bookOfTest = nullptr,
             const std::string& ticket = zeltest::ProtocolState::kHttpTicket, int orders = 5) {
    gs::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.iSilverBalance = 1000;
    u.stAutoIncreaseGoods.iMilitaryOrders = orders;
    // The item a won fight pays, held already on both sides: a win adds one.
    gs::TUserItemInfo held;
    held.iItemID = FriendBook::kWinItem;
    held.iCount = 12;
    u.vecItemInfo = {held};
    DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems = {held};
    zeltest::RunPart part;
    part.add<zeltest::ForageService>()
        .add<zeltest::GroupService>()
        .add<zeltest::PVPService>()
        .add<zeltest::FriendGarrisonService>();
    if (bookOfTest) part.friends(std::shared_ptr<FriendBook>(std::move(bookOfTest)));
    run.reset(new zeltest::RunServices(u, part));
    player = &run->world();
    book = &run->friends();
    formations = &run->get<zeltest::GroupService>();
    forage = &run->get<zeltest::ForageService>();
    ladder = &run->get<zeltest::PVPService>();
    garrison = &run->get<zeltest::FriendGarrisonService>();
    ASSERT_TRUE(run->install(server, ""));
    // The friends' web service is the test peer's, outside the run, over
    // the run's world and friends.
    connect();
    friends.reset(new zeltest::FriendService(*player, *book, ticket));
    ASSERT_TRUE(friends->start());
    Settings::set(kFriendServiceUrlSetting, friends->url());
    model = FriendModel::sharedModel();
    ASSERT_NE(model, nullptr);
    model->addObserver(&notices);
    controler.reset(new FriendControler());
  }
  void TearDown() override {
    controler.reset();
    if (model) model->removeObserver(&notices);
    Settings::unset(kFriendServiceUrlSetting);
    if (friends) friends->stop();
    RequestFixture::TearDown();
  }
  bool told(int id) {
    return pumpUntil([&] {
      for (int seen : notices.ids)
        if (seen == id) return true;
      return false;
    });
  }
  std::vector<uint32_t> modelUins() {
    std::vector<uint32_t> out;
    for (const auto& f : *model->getFriendList()) out.push_back(f.iUin);
    return out;
  }
  std::vector<uint32_t> bookUins() {
    std::vector<uint32_t> out;
    for (const auto& f : book->friends()) out.push_back(f.iUin);
    return out;
  }
  FriendData& data() { return DataCenter::sharedDataCenter()->friendDataSource.getData(); }

  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  FriendBook* book = nullptr;
  zeltest::GroupService* formations = nullptr;
  zeltest::ForageService* forage = nullptr;
  zeltest::PVPService* ladder = nullptr;
  zeltest::FriendGarrisonService* garrison = nullptr;
  std::unique_ptr<zeltest::FriendService> friends;
  std::unique_ptr<FriendControler> controler;
  FriendModel* model = nullptr;
  FriendNotices notices;
};

TEST_F(FriendServerTest, AddAcceptDeleteAndFightAFriend) {
  start();
  controler->getFriendRequest();
  ASSERT_TRUE(told(FriendModel::kNotifyList));
  EXPECT_EQ(modelUins(), bookUins());
  ASSERT_EQ(model->getAddNotify()->size(), 2u);
  EXPECT_EQ((*model->getAddNotify())[0].iStatus, 0);

  // Accepting a request is adding its sender by nickname.
  const std::string requester = (*model->getAddNotify())[0].stAddMsg.sName;
  controler->addFriendRequest(requester.c_str());
  ASSERT_TRUE(told(FriendModel::kNotifyAdded));
  EXPECT_EQ(modelUins().front(), 3500000007u);
  EXPECT_EQ(bookUins().back(), 3500000007u);
  EXPECT_EQ((*model->getAddNotify())[0].iStatus, 1);
  EXPECT_EQ(toastText(), "已成功添加“玩家7”为好友");

  controler->addFriendRequest(zeltest::wireText("玩家9").c_str());
  ASSERT_TRUE(pumpUntil([&] { return modelUins().front() == 3500000009u; }));

  controler->deleteFriendRequest(3500000003u);
  ASSERT_TRUE(told(FriendModel::kNotifyDeleted));
  EXPECT_EQ(model->searchFriendInfoByUin(3500000003u), nullptr);
  EXPECT_FALSE(book->isFriend(3500000003u));

  // A won fight: the replay's sequence, the pay, and the friend's notice.
  controler->requestFightWithFriend(zeltest::wireText("好友1"), 3500000001u,
                                    FriendControler::kFriendFightType);
  ASSERT_TRUE(told(FriendModel::kNotifyFightReady));
  EXPECT_EQ(data().fightFriendUin, 3500000001u);
  EXPECT_EQ(data().friendBattle.iReqType, 1);
  EXPECT_EQ(model->friendFightSequence().iWin, 0);
  EXPECT_EQ(data().friendBattle.stRewardBag.mapCurrency.at(1), FriendBook::kWinSilver);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance,
            1000 + FriendBook::kWinSilver);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().tAutoIncreaseGoods.iMilitaryOrders,
            4);
  // The bag's item is the player's, as the world holds it.
  const std::vector<gs::TUserItemInfo>& items =
      DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].iCount, 13);
  ASSERT_EQ(player->player().vecItemInfo.size(), 1u);
  EXPECT_EQ(player->player().vecItemInfo[0].iCount, 13);
  ASSERT_TRUE(pumpUntil([&] { return data().fightNotify.iFriendUin == 3500000001u; }));
  EXPECT_EQ(data().fightNotify.iMyStatus, 2);

  // The next list shows the fought friend's brand.
  controler->getFriendRequest();
  notices.ids.clear();
  ASSERT_TRUE(told(FriendModel::kNotifyList));
  const V::TFriendInfo* fought = model->searchFriendInfoByUin(3500000001u);
  ASSERT_NE(fought, nullptr);
  EXPECT_EQ(fought->iFightStatus, FriendBook::kWon);
}

// 10003 tells the main city from the same friends: a pending request, and
// a friend fight since the last list.
TEST_F(FriendServerTest, TheNoticeFlagsFollowTheRequestsAndFights) {
  start();
  MainModel* main = MainModel::sharedModel();
  ASSERT_NE(main, nullptr);
  main->sendFriendStateMsg();
  ASSERT_TRUE(pumpUntil([&] { return data().friendNotifyFlag == 1; }));
  EXPECT_EQ(data().fightNotifyFlag, 0);
  controler->requestFightWithFriend(zeltest::wireText("好友1"), 3500000001u,
                                    FriendControler::kFriendFightType);
  ASSERT_TRUE(told(FriendModel::kNotifyFightReady));
  main->sendFriendStateMsg();
  ASSERT_TRUE(pumpUntil([&] { return data().fightNotifyFlag == 1; }));
  // The list clears the fight flag; accepting both requests the other.
  controler->getFriendRequest();
  ASSERT_TRUE(told(FriendModel::kNotifyList));
  for (const char* name : {"玩家7", "玩家8"}) controler->addFriendRequest(zeltest::wireText(name).c_str());
  ASSERT_TRUE(pumpUntil([&] { return book->friends().size() == 5; }));
  data().friendNotifyFlag = 1;
  data().fightNotifyFlag = 1;
  main->sendFriendStateMsg();
  ASSERT_TRUE(pumpUntil([&] { return data().friendNotifyFlag == 0 && data().fightNotifyFlag == 0; }));
}

TEST_F(FriendServerTest, RefusedAddsAndDeletesAreShownAndChangeNothing) {
  start();
  controler->getFriendRequest();
  ASSERT_TRUE(told(FriendModel::kNotifyList));
  const std::vector<uint32_t> before = modelUins();
  struct Case {
    const char* what;
    std::function<void()> send;
    const char* toast;
  } cases[] = {
      {"an unknown name", [&] { controler->addFriendRequest(zeltest::wireText("无名").c_str()); },
       "服务器返回错误码=10051"},
      {"a friend's name", [&] { controler->addFriendRequest(zeltest::wireText("好友2").c_str()); },
       "服务器返回错误码=10052"},
      {"no friend", [&] { controler->deleteFriendRequest(3500000009u); }, "服务器返回错误码=10055"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Toast::destroyInstance();
    c.send();
    ASSERT_TRUE(pumpUntil([&] { return toastText() == c.toast; }));
    EXPECT_EQ(modelUins(), before);
    EXPECT_EQ(bookUins(), before);
  }
}

TEST_F(FriendServerTest, AListWithAnotherTicketHandsOverToTheLoginExpiry) {
  int expired = 0;
  MainLoginHooks hooks;
  hooks.handleTokenInvalid = [&] { ++expired; };
  MainModel::setLoginHooks(hooks);
  start(nullptr, "another ticket");
  controler->getFriendRequest();
  ASSERT_TRUE(pumpUntil([&] { return expired == 1; }));
  EXPECT_TRUE(model->getFriendList()->empty());
  for (int seen : notices.ids) EXPECT_NE(seen, FriendModel::kNotifyListFailed);
  MainModel::setLoginHooks(MainLoginHooks());
}

TEST_F(FriendServerTest, TooFewOrdersAskToBuyThemWithoutAToast) {
  start(nullptr, zeltest::ProtocolState::kHttpTicket, 0);
  controler->requestFightWithFriend(zeltest::wireText("好友1"), 3500000001u,
                                    FriendControler::kFriendFightType);
  ASSERT_TRUE(told(FriendModel::kNotifyNoOrders));
  EXPECT_EQ(toastText(), "");
  EXPECT_EQ(player->player().iSilverBalance, 1000);
}

// A fight reply without its goods (tag 10, optional) leaves the held orders:
// its default's 0 is no figure of the world.
TEST_F(FriendServerTest, AFightReplyWithoutGoodsKeepsTheHeldOrders) {
  start();
  DataCenter::sharedDataCenter()->mainCityDataSource.getData().tAutoIncreaseGoods.iMilitaryOrders = 5;
  gs::TPVPBattleRsp rsp;  // nothing received: no tag 10 either
  rsp.iReturn = 0;
  rsp.iReqType = FriendControler::kFriendRequestType;
  rsp.iSilverBalance = 1200;
  ASSERT_FALSE(rsp.received(10));
  EXPECT_TRUE(controler->execute(msg::PvpBattle::kId, &rsp));
  const MainData& main = DataCenter::sharedDataCenter()->mainCityDataSource.getData();
  EXPECT_EQ(main.tAutoIncreaseGoods.iMilitaryOrders, 5);
  EXPECT_EQ(main.iSilverBalance, 1200);
}

TEST_F(FriendServerTest, LadderFightRepliesAreLeftToTheLadder) {
  start();
  gs::TPVPBattleRsp fight;
  fight.iReqType = 0;
  EXPECT_FALSE(controler->execute(msg::PvpBattle::kId, &fight));
  gs::TGetPlayerBattlesRsp formation;
  formation.iReqType = 0;
  EXPECT_FALSE(controler->execute(msg::PvpBattleInfo::kId, &formation));
  EXPECT_FALSE(controler->execute(msg::PvpBattle::kId, nullptr));
  EXPECT_TRUE(notices.ids.empty());
}

TEST_F(FriendServerTest, AnUnreadableReplyBodyIsDroppedWithAToast) {
  start();
  HttpProto::THttpComm env;
  env.stHead.iCmd = msg::GetFriend::kId;
  env.stBody.vecBytes = {'\x7f', '\x01'};
  controler->handleMessage(&env);
  EXPECT_EQ(toastText(), "好友服务的回复无法读取");
  EXPECT_TRUE(notices.ids.empty());
  controler->handleMessage(nullptr);
}

// The list over TLS: nginx's front passes the envelope on to the service,
// which checks its head (the account and the ticket) and answers.
TEST_F(FriendServerTest, TheListTravelsOverTlsWithItsHeadChecked) {
  start();
  zeltest::TempDir dir;
  zeltest::HttpsServer tls(dir.path());
  tls.setUpstream(friends->port());
  ASSERT_TRUE(tls.start()) << tls.error();
  Settings::set(kHttpCaFileSetting, tls.caFile());
  Settings::set(kFriendServiceUrlSetting, tls.tlsUrl());
  controler->getFriendRequest();
  const bool listed = told(FriendModel::kNotifyList);
  Settings::unset(kHttpCaFileSetting);
  ASSERT_TRUE(listed);
  EXPECT_EQ(modelUins(), bookUins());
  EXPECT_EQ(friends->commands(), std::vector<int>{msg::GetFriend::kId});
  EXPECT_EQ(friends->refusals(), 0);
  ASSERT_EQ(tls.requestBodies().size(), 1u);
  HttpProto::THttpComm sent;
  readHttpEnvelope(tls.requestBodies()[0].data(), tls.requestBodies()[0].size(), sent);
  EXPECT_EQ(sent.stHead.iCmd, msg::GetFriend::kId);
  EXPECT_EQ(sent.stHead.iUin, request::uin());
  EXPECT_EQ(sent.stHead.sTicket, zeltest::ProtocolState::kHttpTicket);
}

// Account numbers above 2^31 travel whole through every friend request.
TEST_F(FriendServerTest, AnAccountPastTheIntRangeIsFoughtGarrisonedAndDeleted) {
  std::vector<FriendBook::Person> people(1);
  people[0].info.iUin = kFarUin;
  people[0].info.sName = zeltest::wireText("远方");
  people[0].info.iGarrisonLimit = 2;
  people[0].fight = "melee-lost";
  start(std::unique_ptr<FriendBook>(new FriendBook(people, {kFarUin}, {})));
  controler->getFriendRequest();
  ASSERT_TRUE(told(FriendModel::kNotifyList));
  EXPECT_EQ(modelUins(), std::vector<uint32_t>{kFarUin});

  controler->requestFriendGroupInfo(kFarUin);
  ASSERT_TRUE(told(FriendModel::kNotifyFormation));
  EXPECT_EQ(lastRequest<gs::TGetPlayerBattlesReq>(msg::PvpBattleInfo::kId).iTargetUin, kFarUin);

  controler->requestFightWithFriend(people[0].info.sName, kFarUin, FriendControler::kFriendFightType);
  ASSERT_TRUE(told(FriendModel::kNotifyFightReady));
  EXPECT_EQ(lastRequest<gs::TPVPBattleReq>(msg::PvpBattle::kId).iTargetUin, kFarUin);
  EXPECT_NE(model->friendFightSequence().iWin, 0);
  EXPECT_EQ(data().friendBattle.stRewardBag.mapCurrency.at(1), FriendBook::kLossSilver);

  // The garrison count grows once; the second is full for the player.
  controler->sendGarrisonFriendCityReq(kFarUin);
  ASSERT_TRUE(told(FriendModel::kNotifyGarrison));
  EXPECT_EQ(toastText(), "成功支援好友");
  ASSERT_EQ(data().garrisonInfo.count(kFarUin), 1u);
  EXPECT_EQ(data().garrisonInfo[kFarUin].iGarrisonNum, 1);
  EXPECT_EQ(data().garrisonInfo[kFarUin].vecGarrisonUin, std::vector<uint32_t>{request::uin()});
  controler->sendGarrisonFriendCityReq(kFarUin);
  ASSERT_TRUE(pumpUntil([&] {
    return toastText() == "服务器返回未知错误码 = " +
                              std::to_string(GameSvrClientProto::E_SVR_RET_INVALID_STATTUS_FOR_GARRISON_CITY);
  }));

  controler->deleteFriendRequest(kFarUin);
  ASSERT_TRUE(told(FriendModel::kNotifyDeleted));
  EXPECT_EQ(*model->getDeleteFriendList(), std::vector<uint32_t>{kFarUin});
  EXPECT_TRUE(book->friends().empty());

  // No friend any more: the fight and the formation are refused.
  controler->requestFightWithFriend(people[0].info.sName, kFarUin, FriendControler::kFriendFightType);
  ASSERT_TRUE(pumpUntil([&] {
    return toastText() ==
           "服务器返回错误码 = " + std::to_string(GameSvrClientProto::E_SVR_RET_NOT_FIND_PLAYER_PVP_RANK);
  }));
}

}  // namespace
}  // namespace zelframe
