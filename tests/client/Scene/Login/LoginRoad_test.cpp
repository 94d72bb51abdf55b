// The login road end to end against the local server: first logins, the
// same and another account, reconnection, logout both ways, the results
// that stop a login, the zone list's time-out and the expired key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/AppEntry/ResManager.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/AccessSdks/Belvo/TL/CRememberLoginInfoManager.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/RootController.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/GaugeScene.h"
#include "client/Scene/Util/Setting.h"
#include "server/RunServices.h"
#include "server/SafeLoginService.h"
#include "support/fs/TestDir.h"
#include "tests/client/Scene/Login/LoginFixture.h"

namespace logintest {
namespace {

// A file as it stands: inode, change time and mode.
using Stamp = std::tuple<ino_t, long long, unsigned>;

// Every plain file below the client's data roots (links not followed).
std::map<std::string, Stamp> dataFiles() {
  std::map<std::string, Stamp> out;
  std::vector<std::string> roots = {zelGetFlashResRoot(), zelGetRomDataRoot()};
  if (Settings::has("zel.data_dir")) roots.push_back(Settings::get("zel.data_dir"));
  for (const std::string& root : roots) {
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end;
         it.increment(ec)) {
      struct stat st;
      if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      out[it->path().string()] = Stamp(
          st.st_ino, (long long)st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec, st.st_mode & 07777);
    }
  }
  return out;
}

// What the client writes on a first login, the settings and the
// remembered login with it, is its user's alone.
TEST_F(LoginRoadTest, EveryFileALoginWritesIsTheUsersAlone) {
  const std::map<std::string, Stamp> before = dataFiles();
  loginToMainScreen();
  Setting::sharedInstance()->saveSetting();
  CRememberLoginInfoManager::shareRLoginInfoManager()->saveLoginInfo();
  std::map<std::string, unsigned> kept;  // file name: mode
  for (const auto& f : dataFiles()) {
    kept[std::filesystem::path(f.first).filename().string()] = std::get<2>(f.second);
    auto was = before.find(f.first);
    if (was == before.end() || was->second != f.second) {
      EXPECT_EQ(0600u, std::get<2>(f.second)) << f.first;
    }
  }
  // The stores a login leaves, written now or by an earlier run of the road.
  for (const char* name : {"ticketsInfo", "lInfo.dat", "setting"}) {
    ASSERT_EQ(1u, kept.count(name)) << name << " is missing";
    EXPECT_EQ(0600u, kept[name]) << name;
  }
}

TEST_F(LoginRoadTest, AFirstLoginGoesFromTheZonesToTheMainScreenOfTheDemoPlayer) {
  verify();
  LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  EXPECT_EQ("10001", info.getUin());
  EXPECT_EQ(kBodyKey, TicketsProtocol::tickets.sessionKey);
  EXPECT_EQ(kOption, TicketsProtocol::tickets.packetOption);
  ASSERT_TRUE(runUntil([&] { return zoneShown(); }));
  EXPECT_EQ(1u, requests(kZoneListId));
  runFor(0.1f);
  // The account's latest zone is chosen, not the device's (none).
  EXPECT_EQ(2, info.getSelectZoneID());
  EXPECT_EQ("zone two", info.getSelectZoneName());
  ASSERT_NE(nullptr, manager()->zoneScene()->zoneLabel());
  EXPECT_STREQ("zone two", manager()->zoneScene()->zoneLabel()->getString());
  EXPECT_STREQ("10001", manager()->zoneScene()->accountLabel()->getString());
  pressStart();
  EXPECT_EQ(SystemManager::getRoot(), manager()->gameLoginScene());
  ASSERT_TRUE(runUntil([&] { return mainShown(); }));
  EXPECT_EQ(1u, requests(kBookingId));
  EXPECT_EQ(1u, requests(kLoginId));
  EXPECT_EQ(10001u, server->received().back().uin);
  EXPECT_TRUE(info.isLogined());
  EXPECT_TRUE(zelMilestoneReached("main-screen"));
  // The screens of the road are gone; the data centre holds the demo lord.
  EXPECT_FALSE(LoginManager::isInitialized());
  EXPECT_EQ(nullptr, manager()->zoneScene());
  GameSvrClientProto::TGameLoginUserInfo* user = DataCenter::sharedDataCenter()->getGameLoginUserInfo();
  ASSERT_NE(nullptr, user);
  EXPECT_EQ(12, user->iLevel);
  EXPECT_FALSE(user->vecGameHerosInfo.empty());
  CommunicationMgr* c = game->getCommunicationMgr();
  EXPECT_TRUE(c->isReconnectionEnabled());
  EXPECT_FALSE(c->isReconnecting());
}

TEST_F(LoginRoadTest, TheSameAccountAfterALogoutUsesTheStoredZonesAnotherAsksAgain) {
  loginToMainScreen();
  manager()->loginOut(false);
  EXPECT_EQ(SystemManager::getRoot(), manager()->gameLoginScene());
  ASSERT_TRUE(runUntil([&] { return zoneShown(); }));
  EXPECT_EQ(nullptr, RootScene::shareRootScene());
  EXPECT_FALSE(TicketsProtocol::getInstance()->getLoginInfo().isLogined());
  EXPECT_TRUE(server->waitForRequest(msg::GameLogout::kId));
  // The platform login stays: the same account goes on without a zone list.
  verify();
  runFor(0.5f);
  EXPECT_TRUE(zoneShown());
  EXPECT_EQ(1u, requests(kZoneListId));
  pressStart();
  ASSERT_TRUE(runUntil([&] { return mainShown(); }));
  EXPECT_EQ(2u, requests(kLoginId));
  // Another account always asks for its zones.
  manager()->loginOut(false);
  ASSERT_TRUE(runUntil([&] { return zoneShown(); }));
  verify(kUin + 1);
  ASSERT_TRUE(runUntil([&] { return requests(kZoneListId) == 2; }));
}

TEST_F(LoginRoadTest, LogoutWithThePlatformEndsOnTheStartScreenWithoutKeys) {
  loginToMainScreen();
  manager()->loginOut(true);
  ASSERT_TRUE(runUntil([&] { return SystemManager::getRoot() == manager()->loginStartScene(); }));
  EXPECT_TRUE(manager()->loginStartScene() != nullptr);
  EXPECT_TRUE(TicketsProtocol::tickets.sessionKey.empty());
  EXPECT_TRUE(TicketsProtocol::tickets.packetOption.empty());
  EXPECT_EQ(0, CLumoLoginManager::sharedLoginManager()->getAccountFromLumo()->skeylen);
  EXPECT_EQ(0, CRememberLoginInfoManager::shareRLoginInfoManager()->info().platform);
  EXPECT_TRUE(server->waitForRequest(msg::GameLogout::kId)) << "sent while the keys were there";
  // The stored tickets hold no key either.
  TicketsProtocol::tickets = tickets_t();
  TicketsProtocol::getInstance()->getLoginInfo().loadTicketsInfo();
  EXPECT_TRUE(TicketsProtocol::tickets.sessionKey.empty());
}

// A request of the main screen still waits at the logout: its wait does not
// stay up over the zone screen (no reply will take it down).
TEST_F(LoginRoadTest, ALogoutTakesDownAWaitForAReply) {
  loginToMainScreen();
  WaitingAnimation::notifyShow();
  ASSERT_TRUE(WaitingAnimation::hasWaitingAnimation());
  manager()->loginOut(false);
  ASSERT_TRUE(runUntil([&] { return zoneShown(); }));
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_EQ(0, game->getPopComponentsCount());
}

// The zone screen readies the main screen's pictures before the start (the
// main package held, the city's images decoded), and lets them go once the
// main screen holds its own: after a logout to the start screen nothing
// keeps the package.
TEST_F(LoginRoadTest, TheZoneScreenReadiesTheMainScreensPicturesAndLetsThemGo) {
  verify();
  ASSERT_TRUE(runUntil([&] { return zoneShown() && manager()->isMainScreenPreloaded(); }));
  ResManager* res = ResManager::sharedInstance();
  ASSERT_GT(res->countOf(kMainScenePackage), 0);
  CProject* main = res->loadRes(kMainScenePackage);
  CScene* city = dynamic_cast<CScene*>(main->GetObject(MainCityScene::kCityMapScene, ATYPE_SCENE));
  ASSERT_NE(nullptr, city);
  std::vector<CResFile*> files;
  for (int i = 0; i < main->GetSize(ATYPE_FILE); ++i)
    if (CResFile* f = dynamic_cast<CResFile*>(main->GetObject(i, ATYPE_FILE)))
      if (f->getUsedTime() > 0) files.push_back(f);
  ASSERT_FALSE(files.empty());
  for (CResFile* f : files) {
    ASSERT_NE(nullptr, f->getProxyTexture()) << f->getFileName();
    EXPECT_GT(f->getProxyTexture()->getWidth(), 0) << f->getFileName();
  }
  res->releaseRes(kMainScenePackage);
  pressStart();
  ASSERT_TRUE(runUntil([&] { return mainShown(); }));
  EXPECT_FALSE(manager()->isMainScreenPreloaded());
  manager()->loginOut(true);
  ASSERT_TRUE(runUntil([&] { return SystemManager::getRoot() == manager()->loginStartScene(); }));
  EXPECT_EQ(0, res->countOf(kMainScenePackage));
}

// No frame of the zone screen uploads more than one large picture's worth
// of the main screen's (4 MiB, a 1024 x 1024 RGBA image): the root scene
// alone has two.
TEST_F(LoginRoadTest, TheZoneScreenUploadsTheMainScreensPicturesAFewAFrame) {
  HeadlessGL gl;
  if (!gl.create(640, 1024)) GTEST_SKIP() << gl.error();
  verify();
  ASSERT_TRUE(runUntil([&] { return zoneShown(); }));
  ResManager* res = ResManager::sharedInstance();
  std::vector<CResFile*> files;
  for (const char* package : {kMainScenePackage, "Activity.pakx"}) {
    CProject* p = res->loadRes(package);
    ASSERT_NE(nullptr, p) << package;
    for (int i = 0; i < p->GetSize(ATYPE_FILE); ++i)
      if (CResFile* f = dynamic_cast<CResFile*>(p->GetObject(i, ATYPE_FILE))) files.push_back(f);
  }
  // Whole pictures and the strips of rows sent of those going up in strips.
  auto uploadedBytes = [&] {
    size_t bytes = 0;
    for (CResFile* f : files)
      if (ProxyTexture* t = f->getProxyTexture())
        bytes += size_t(t->getWidth()) * size_t(t->getHeight()) * 4 - t->bytesToUpload();
    return bytes;
  };
  size_t before = uploadedBytes(), most = 0;
  int frames = 0;
  // Frames that take no engine time until the worker's pictures are in.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!manager()->isMainScreenPreloaded() && std::chrono::steady_clock::now() < until) {
    frame(0);
    ++frames;
    const size_t now = uploadedBytes();
    most = std::max(most, now - before);
    before = now;
    std::this_thread::yield();
  }
  ASSERT_TRUE(manager()->isMainScreenPreloaded());
  EXPECT_GT(before, size_t(8) << 20);
  EXPECT_LE(most, size_t(4) << 20) << "over " << frames << " frames";
  for (const char* package : {kMainScenePackage, "Activity.pakx"}) res->releaseRes(package);
}

TEST_F(LoginRoadTest, AReconnectionReplaysTheLoginAndKeepsTheMainScreen) {
  loginToMainScreen();
  RootScene* root = RootScene::shareRootScene();
  server->dropConnection();
  ASSERT_TRUE(runUntil([&] { return requests(kLoginId) == 2; }, 20.0f));
  // A minute of engine time: no false time-out, no dialog, the same screen.
  runFor(60.0f);
  CommunicationMgr* c = game->getCommunicationMgr();
  EXPECT_FALSE(c->isReconnecting());
  EXPECT_EQ(0, c->getReconnectionAttempts());
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_EQ(2u, requests(kBookingId));
  EXPECT_EQ(2u, requests(kLoginId));
  EXPECT_EQ(root, RootScene::shareRootScene());
  EXPECT_EQ(SystemManager::getRoot(), root);
  EXPECT_EQ(0, game->getPopComponentsCount());
  EXPECT_TRUE(c->hasConnection());
}

// Told of the timed requests a lost connection left unanswered.
struct FailedRequests : CommunicationListener {
  bool execute(int, void*) override { return false; }
  bool requestFailed(int id, const std::string& reason) override {
    ids.push_back(id);
    reasons.push_back(reason);
    return true;
  }
  std::vector<int> ids;
  std::vector<std::string> reasons;
};

// Sends a request of the running game when told that a replay starts: a
// screen asking while the login is replayed.
struct AsksDuringTheReplay : ReconnectionListener {
  void replayStart() override {
    MsgEncoder e;
    e.encodeDailyQuestGetMsgReq();
    LumoGameSystem::getSystemInstance()->sendSocketMsg(e.getBuffer(), e.getLength(), true);
  }
  void replaySuccess() override {}
};

// The local server (the program's services over the demo player) stopped
// and started again on its port mid-session, its sessions kept in the run
// folder: the new process reads the replayed login under the session's
// keys (not its own), the request asked for during the replay reaches it
// once, after the login and with the dialog id that login gave, and the
// purchase the old process took and never answered is reported to its
// sender as failed, not bought again.
TEST_F(LoginRoadTest, AServerRestartedMidSessionKnowsItsSessionsAndNothingRunsTwice) {
  // The safe login's keys for the account, not the server's own key.
  const char* kSessionOption = "SESSION-OPTION-9";
  const char* kSessionKey = "SESSION-BODYKEY9";
  const std::string sessions = zeltest::testFile("localserver.sessions");
  std::unique_ptr<zeltest::AccountKeys> sessionKeys(new zeltest::AccountKeys);
  ASSERT_TRUE(sessionKeys->keepIn(sessions));
  sessionKeys->learn(kUin, {kSessionOption, kSessionKey});
  zeltest::GameTestServer::Options so;
  so.sessionKey = kBodyKey;
  so.directory = zones();
  game->closeSocketCommunicatorCenter(false);
  // As the program starts: its whole service list on a server of its own.
  std::unique_ptr<zeltest::RunServices> services;
  auto startProgram = [&] {
    server.reset();
    services.reset(new zeltest::RunServices(loginOptions().player, loginOptions()));
    server.reset(new zeltest::GameTestServer(so));
    std::string why;
    ASSERT_TRUE(services->install(*server, "", &why)) << why;
    server->setAccountKeys(sessionKeys.get());
    ASSERT_TRUE(server->start());
  };
  startProgram();
  CommunicationMgr* c = game->getCommunicationMgr();
  c->setServerPort(server->port());
  loginToMainScreen(kUin, kSessionOption, kSessionKey);
  // What the main screen asks when shown is answered first.
  ASSERT_TRUE(waitStill([&] { return c->unansweredRequestCount() == 0 && !c->isReplyTimerRunning(); }));
  FailedRequests sender;
  AsksDuringTheReplay asking;
  game->registerMsgListener(&sender);
  game->registerReconnectionListener(&asking);

  // The old process takes a purchase and ends before it answers.
  server->setSilent(true);
  MsgEncoder buy;
  buy.encodeBuyShopGoods(301, 1, 1);
  game->sendSocketMsg(buy.getBuffer(), buy.getLength(), true);
  ASSERT_TRUE(server->waitForRequest(msg::ShopGoodsBuy::kId));
  so.port = server->port();
  so.loginDialogId = 0x0305;
  // The process ends, its memory with it; a new one reads the run folder.
  server.reset();
  services.reset();
  sessionKeys.reset(new zeltest::AccountKeys);
  std::string why;
  ASSERT_TRUE(sessionKeys->keepIn(sessions, &why)) << why;
  startProgram();

  // The replay and the request asked meanwhile answered (the server's
  // thread answers in real time), a quiet while past the reply time shows
  // no time-out and no second replay.
  ASSERT_TRUE(runUntil(
      [&] {
        return requests(msg::DailyQuestList::kId) == 1 && !c->isReconnecting() &&
               c->unansweredRequestCount() == 0 && !c->isReplyTimerRunning();
      },
      20.0f));
  runFor(15.0f);
  EXPECT_TRUE(server->errors().empty()) << server->errors()[0];
  std::vector<int> ids;
  for (const zeltest::GamePacket& p : server->received()) ids.push_back(p.msgId);
  // What the screens ask after a reconnection may follow.
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ((std::vector<int>{kBookingId, kLoginId, msg::DailyQuestList::kId}),
            std::vector<int>(ids.begin(), ids.begin() + 3));
  EXPECT_EQ(1u, requests(msg::DailyQuestList::kId));
  EXPECT_EQ(0u, requests(msg::ShopGoodsBuy::kId));
  zeltest::GamePacket asked;
  ASSERT_TRUE(server->waitForRequest(msg::DailyQuestList::kId, &asked));
  EXPECT_EQ(0x0305, asked.dialogId);
  // Told once, with the reply timer's text (a screen's own request the old
  // process took meanwhile fails as well).
  EXPECT_EQ(1, std::count(sender.ids.begin(), sender.ids.end(), int(msg::ShopGoodsBuy::kId)));
  EXPECT_EQ(0, std::count(sender.ids.begin(), sender.ids.end(), int(msg::DailyQuestList::kId)));
  EXPECT_EQ(std::vector<std::string>(sender.ids.size(), kNoReplyText), sender.reasons);
  EXPECT_FALSE(c->isReconnecting());
  EXPECT_EQ(0, c->getReconnectionAttempts());
  EXPECT_EQ(0, game->getPopComponentsCount());
  game->unregisterReconnectionListener(&asking);
  game->unregisterMsgListener(&sender);
  // Its services answer on the server's thread: it stops before they go.
  server->stop();
}

// The wallet and the forage the screens show (the main model's record)
// and the server's.
struct Wallet {
  int ingots = 0, forage = 0;
  bool operator==(const Wallet& o) const { return ingots == o.ingots && forage == o.forage; }
};
Wallet shownWallet() {
  const TMainParam* p = MainModel::sharedModel()->getMainParam();
  return Wallet{p->ingotLeftAmount, p->tAutoIncreaseGoods ? p->tAutoIncreaseGoods->iForage : -1};
}
Wallet worldWallet(zeltest::RunServices& run) {
  const GameSvrClientProto::TGameLoginUserInfo u = run.world().player();
  return Wallet{u.iIngotLeftAmount, u.stAutoIncreaseGoods.iForage};
}

// A purchase the server carried out whose reply the cut link lost: the
// replayed login's reply is applied as a first login's is, so after the
// reconnection the screens show the wallet the server holds, the purchase
// is made once, and until that reply is applied the wait box keeps the
// player from acting on the figures of before.
TEST_F(LoginRoadTest, APurchaseWhoseReplyWasLostShowsTheServersWalletAfterTheReconnection) {
  game->closeSocketCommunicatorCenter(false);
  server.reset();
  login = nullptr;
  // As the program starts: its whole service list over the one world.
  loginRun.reset(new zeltest::RunServices(loginOptions().player, loginOptions()));
  zeltest::GameTestServer::Options so;
  so.sessionKey = kBodyKey;
  so.directory = zones();
  server.reset(new zeltest::GameTestServer(so));
  std::string why;
  ASSERT_TRUE(loginRun->install(*server, "", &why)) << why;
  ASSERT_TRUE(server->start());
  CommunicationMgr* c = game->getCommunicationMgr();
  c->setServerPort(server->port());
  loginToMainScreen();
  ASSERT_TRUE(waitStill([&] { return c->unansweredRequestCount() == 0 && !c->isReplyTimerRunning(); }));
  const Wallet before = worldWallet(*loginRun);
  ASSERT_EQ(before, shownWallet());

  server->dropAfterRequest(msg::CommonBuy::kId);
  RootScene::shareRootScene()->getRootControler()->requestBuyForage(RootController::kForageGoodsId);
  // Every frame from the purchase on: the player may act (no wait box, no
  // dialog) only on the server's figures.
  int actedOnStale = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        const bool blocked = WaitingAnimation::hasWaitingAnimation() || game->getPopComponentsCount() > 0;
        if (!blocked && !(shownWallet() == worldWallet(*loginRun))) ++actedOnStale;
        return requests(kLoginId) == 2 && !c->isReconnecting() && !blocked;
      },
      20.0f));
  // What the player reads over those figures: the network is back, not
  // "try again".
  EXPECT_EQ(kRecoveredText, toastText());
  runFor(15.0f);
  EXPECT_EQ(0, actedOnStale);
  const Wallet after = worldWallet(*loginRun);
  // Charged once, and never asked again.
  EXPECT_LT(after.ingots, before.ingots);
  EXPECT_GT(after.forage, before.forage);
  EXPECT_EQ(1u, requests(msg::CommonBuy::kId));
  const Wallet shown = shownWallet();
  EXPECT_EQ(after.ingots, shown.ingots);
  EXPECT_EQ(after.forage, shown.forage);
  EXPECT_EQ(after.ingots, DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_EQ(0, game->getPopComponentsCount());
  EXPECT_TRUE(server->errors().empty());
  server->stop();
}

TEST_F(LoginRoadTest, ANewAccountCreatesItsLordUnderTheNameRules) {
  zeltest::LoginService::Options o = loginOptions();
  o.newAccount = true;
  startLoginServer(o);
  verify();
  ASSERT_TRUE(runUntil([&] { return zoneShown(); }));
  runFor(0.1f);
  pressStart();
  ASSERT_TRUE(
      runUntil([&] { return manager()->lordScene() && SystemManager::getRoot() == manager()->lordScene(); }));
  LordChooseScene* lord = manager()->lordScene();
  ASSERT_NE(nullptr, lord->carousel());
  // Three of the four offered portraits, and the first proposed name.
  EXPECT_EQ(3u, lord->carousel()->items().size());
  const std::string proposed = startuptest::utf8(lord->nameField()->getCString());
  EXPECT_TRUE(proposed == "赵云" || proposed == "小乔") << proposed;
  struct Case {
    const char* name;
    const char* toast;
  };
  const Case refused[] = {
      {"", "主公，请输入主公名字"},
      {"一二三四五六七", "主公，昵称最长只能输入6个字"},
      {"a b", "主公，昵称不能含有空格字符"},
  };
  for (const Case& c : refused) {
    lord->nameField()->setString(ZAduzev::G_CodeConverter::toGbk(c.name).c_str());
    lord->okActionCallback(nullptr, nullptr);
    EXPECT_EQ(c.toast, toastText()) << c.name;
  }
  // Once the carousel has come to rest, only the name rules stop a request.
  runFor(2.0f);
  EXPECT_EQ(0u, requests(kLordId));
  // Twelve bytes pass the length rule; the server has the name already.
  lord->nameField()->setString("taken");
  lord->okActionCallback(nullptr, nullptr);
  ASSERT_TRUE(runUntil([&] { return toastText() == "该昵称已经存在,请更换一个新昵称"; }));
  EXPECT_EQ(lord, manager()->lordScene());
  lord->nameField()->setString(ZAduzev::G_CodeConverter::toGbk("六个字的名字").c_str());
  lord->okActionCallback(nullptr, nullptr);
  // The login ends; a new account's tutorial opening takes over from there.
  ASSERT_TRUE(runUntil([&] { return TicketsProtocol::getInstance()->getLoginInfo().isLogined(); }));
  EXPECT_EQ(nullptr, manager()->lordScene());
  EXPECT_EQ(std::vector<std::string>{"六个字的名字"}, login->createdNames());
  EXPECT_EQ("六个字的名字",
            startuptest::utf8(DataCenter::sharedDataCenter()->mainCityDataSource.getData().sName));
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
}

TEST_F(LoginRoadTest, AClientTooOldCanOnlyExit) {
  zeltest::LoginService::Options o = loginOptions();
  o.loginReturn = 86;
  startLoginServer(o);
  verify();
  ASSERT_TRUE(runUntil([&] { return zoneShown(); }));
  pressStart();
  ASSERT_TRUE(runUntil([&] { return game->getPopComponentsCount() > 0; }));
  EXPECT_EQ("游戏版本过低，请退出游戏后安装最新版本的游戏。", topDialogText(game.get()));
  EXPECT_FALSE(game->getCommunicationMgr()->isReconnectionEnabled());
  // A failed login leaves the data centre as it was.
  EXPECT_EQ(nullptr, DataCenter::sharedDataCenter()->getGameLoginUserInfo());
  EXPECT_FALSE(mainShown());
  EXPECT_TRUE(manager()->clientPkgNoMatch(nullptr, nullptr));
  EXPECT_EQ(1, exits);
}

TEST_F(LoginRoadTest, TheZoneListTimeOutAsksAgainOrExits) {
  server->setSilent(true);
  verify();
  ASSERT_TRUE(server->waitForRequest(kZoneListId));
  runFor(14.5f);
  EXPECT_EQ(0, SystemManager::getRoot() ? SystemManager::getRoot()->getPopComponentsCount() : 0);
  runFor(1.0f);
  EXPECT_EQ("主公，网络好像不太给力， 请重新登录试试", toastText());
  Component* root = SystemManager::getRoot();
  ASSERT_NE(nullptr, root);
  EXPECT_EQ("主公，网络好像不太给力，请重试一下。", topDialogText(root));
  server->setSilent(false);
  startuptest::Button yes(0), no(1);
  EXPECT_TRUE(manager()->zoneTimeoutItemAction(&yes.sprite, nullptr));
  ASSERT_TRUE(runUntil([&] { return zoneShown(); }));
  EXPECT_EQ(2u, requests(kZoneListId));
  // The answer came: the time-out does not fire any more.
  closeDialogs(root);
  runFor(16.0f);
  EXPECT_EQ(0, manager()->zoneScene()->getPopComponentsCount());
  EXPECT_TRUE(manager()->zoneTimeoutItemAction(&no.sprite, nullptr));
  EXPECT_EQ(1, exits);
}

TEST_F(LoginRoadTest, TheDefaultZoneSkipsMaintenanceAndFollowsTheAccount) {
  struct Case {
    std::vector<zeltest::ZoneEntry> zones;
    std::vector<int16_t> loginZones;
    int stored;  // the device's last choice
    bool sameAccount;
    int chosen;
  };
  const Case cases[] = {
      {{{"a", 4}, {"b", 0}, {"c", 0}}, {}, -1, false, 2},  // first not in maintenance
      {{{"a", 4}, {"b", 4}}, {}, 7, false, 1},             // all in maintenance: the first
      {{{"a", 0}, {"b", 0}, {"c", 0}}, {3}, 1, false, 3},  // another account: its latest
      {{{"a", 0}, {"b", 0}, {"c", 0}}, {3}, 1, true, 1},   // the same account keeps the device's
      {{{"a", 0}, {"b", 0}}, {}, 9, true, 1},              // a choice no longer listed
  };
  for (const Case& c : cases) {
    zeltest::DirectoryOptions d = zones();
    d.zones = c.zones;
    d.loginZones = c.loginZones;
    startLoginServer(loginOptions(), &d);
    LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
    info.setUin(c.sameAccount ? "10001" : "");
    // What an earlier zone list of the same account left (the server's ids
    // run from 1).
    DirSvrClientProto::TGetZoneListRsp stored;
    int16_t id = 1;
    for (const zeltest::ZoneEntry& e : c.zones) {
      DirSvrClientProto::TGameZoneInfo z;
      z.nZoneID = id++;
      z.nZoneStatus = e.state;
      z.sZoneName = e.name;
      stored.vecGameZoneInfo.push_back(z);
    }
    for (int16_t z : c.loginZones) {
      DirSvrClientProto::TLoginZoneInfo l;
      l.nZoneID = z;
      stored.vecLoginZoneInfo.push_back(l);
    }
    GlobalDataUtil::putZoneListData(&stored);
    info.setSelectZoneID(c.stored);
    verify();
    ASSERT_TRUE(runUntil([&] { return zoneShown(); })) << c.stored;
    runFor(0.1f);
    EXPECT_EQ(c.chosen, info.getSelectZoneID()) << c.stored;
    EXPECT_EQ(c.chosen, manager()->zoneScene()->shownZoneId());
    LoginManager::destroy();
    game->gc();
  }
}

TEST_F(LoginRoadTest, ABookingReplyWithoutABookingIsDropped) {
  verify();
  ASSERT_TRUE(runUntil([&] { return zoneShown(); }));
  EXPECT_FALSE(manager()->isBookingOutstanding());
  EXPECT_TRUE(manager()->execute(kBookingId, nullptr));
  runFor(0.2f);
  EXPECT_EQ(0u, requests(kLoginId));
}

TEST_F(LoginRoadTest, AnExpiredKeyAsksForANewLoginInsteadOfReconnecting) {
  zeltest::LoginService::Options o = loginOptions();
  o.keyLifetime = 10800 + 60;  // given up a minute after the login
  startLoginServer(o);
  loginToMainScreen();
  EXPECT_EQ(10860, TicketsProtocol::getInstance()->getLoginInfo().getKeyLifetime());
  clock.advance(120 * 1000);
  game->getCommunicationMgr()->handleReconnection(nullptr, true);
  runFor(0.1f);
  EXPECT_EQ(1u, requests(kLoginId));
  EXPECT_GT(game->getPopComponentsCount(), 0);
}

}  // namespace
}  // namespace logintest
