// The login road in one process: the game's system object on the demo
// resources and a set clock, the local server as directory and game server
// with its login service (the demo player), and an account that the safe
// login has just verified (its number and keys as the Lumo login leaves
// them), handed to the login manager as the Lumo login would.
#pragma once
#include <memory>
#include <string>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/AccessSdks/Belvo/TL/Lumo/CLumoLoginManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/Scene/Login/LoginManager.h"
#include "client/Scene/Login/LoginScenes.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Tickets/TicketsProtocol.h"
#include "client/Utils/GlobalDataUtil.h"
#include "server/LoginService.h"
#include "server/RunServices.h"
#include "client/Scene/Login/LordChooseScene.h"
#include "client/Scene/Util/ShapeSwitcher.h"
#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "server/PlayerFile.h"
#include "tests/client/Scene/Logo/StartupFixture.h"

namespace logintest {

using namespace zelframe;

// The server's key for accounts it has no keys of: the account's body key.
constexpr const char* kBodyKey = "0123456789ABCDEF";
constexpr const char* kOption = "OPTION-BYTES-7";
constexpr uint32_t kUin = 10001;
constexpr int kZoneListId = msg::ZoneList::kId, kBookingId = msg::BookRouter::kId,
              kLoginId = msg::GameLogin::kId, kLordId = msg::LordCreation::kId;

class LoginRoadTest : public startuptest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    zelResetMilestones();
    TicketsProtocol::getInstance()->getLoginInfo().reset();
    startLoginServer(loginOptions());
    game->setAppStartPlatform(LoginManager::kLumoPlatform);
  }
  void TearDown() override {
    // The waiting animation first: it is one of the pop-ups closed below.
    WaitingAnimation::notifyDispose();
    WaitingAnimation::destroyInstance();
    closeDialogs(game.get());
    LoginManager::destroy();
    // Off the system before it goes, as a logout's scene change takes it
    // off: a later change of the system's children must not meet it.
    if (RootScene* root = RootScene::shareRootScene()) game->remove(root);
    RootScene::destroy();
    game->gc();
    DataCenter::destroy();
    GuideCenter::destroyInstance();
    // The client settings of this test's player are not the next one's.
    GameConfig::shareInstance()->onLogout();
    CLumoLoginManager::destroy();
    TicketsProtocol::tickets = tickets_t();
    TicketsProtocol::getInstance()->getLoginInfo().reset();
    login = nullptr;
    loginRun.reset();
    StartupTest::TearDown();
  }

  // The demo player, two zones, the account's latest zone the second.
  zeltest::LoginService::Options loginOptions() {
    zeltest::LoginService::Options o;
    EXPECT_TRUE(zeltest::readLoginFile(demores::replyPath("login"), o.player));
    return o;
  }
  zeltest::DirectoryOptions zones() {
    zeltest::DirectoryOptions d = options();
    d.zones = {{"zone one", 0}, {"zone two", 0}};
    d.loginZones = {2};
    return d;
  }
  void startLoginServer(const zeltest::LoginService::Options& o,
                        const zeltest::DirectoryOptions* d = nullptr) {
    game->closeSocketCommunicatorCenter(false);
    server.reset();
    zeltest::GameTestServer::Options so;
    so.sessionKey = kBodyKey;
    so.directory = d ? *d : zones();
    server.reset(new zeltest::GameTestServer(so));
    login = nullptr;
    loginRun.reset(new zeltest::RunServices(o.player, o, zeltest::RunPart().add<zeltest::LoginService>()));
    login = &loginRun->login();
    ASSERT_TRUE(loginRun->install(*server, ""));
    ASSERT_TRUE(server->start());
    // Where the start-up's look-up would have pointed the connection.
    game->getCommunicationMgr()->setServerAddress(0x7F000001);
    game->getCommunicationMgr()->setServerPort(server->port());
  }

  LoginManager* manager() { return LoginManager::sharedInstance(); }
  // The Lumo login's outcome for `uin`, reported to the manager.
  // With the keys `option` and `bodyKey` (16 bytes) the safe login gave.
  void verify(uint32_t uin = kUin, const char* option = kOption, const char* bodyKey = kBodyKey) {
    _RspAccountFromLumo* a = CLumoLoginManager::sharedLoginManager()->getAccountFromLumo();
    a->uin = uin;
    a->skeylen = int(std::string(option).size());
    std::copy(option, option + a->skeylen, a->skey);
    a->enckeylen = 16;
    std::copy(bodyKey, bodyKey + 16, a->enckey);
    manager()->notifyVerifyAccountSucc();
  }
  size_t requests(int id) const {
    size_t n = 0;
    for (const zeltest::GamePacket& p : server->received()) n += p.msgId == id;
    return n;
  }
  bool zoneShown() { return SystemManager::getRoot() == manager()->zoneScene() && manager()->zoneScene(); }
  bool mainShown() {
    return RootScene::shareRootScene() && SystemManager::getRoot() == RootScene::shareRootScene();
  }
  // The zone screen's start button.
  void pressStart() { manager()->zoneScene()->gameLoginStartCallback(nullptr, nullptr); }
  // From a verified account to the main screen.
  void loginToMainScreen(uint32_t uin = kUin, const char* option = kOption, const char* bodyKey = kBodyKey) {
    verify(uin, option, bodyKey);
    ASSERT_TRUE(runUntil([&] { return zoneShown(); }));
    runFor(0.1f);
    pressStart();
    ASSERT_TRUE(runUntil([&] { return mainShown(); }));
  }
  std::string toastText() {
    Toast* t = Toast::getInstance();
    const char* s = t->getTextItem() ? t->getTextItem()->getString() : nullptr;
    return s ? startuptest::utf8(s) : std::string();
  }

  std::unique_ptr<zeltest::RunServices> loginRun;
  zeltest::LoginService* login = nullptr;
};

}  // namespace logintest
