// The logo scene: its dialogs and their buttons, the upgrade prompt, and
// the hand-over to the login at the end of the start-up.
#include "client/Protocol/Messages.h"
#include "client/Scene/Logo/LogoScene.h"

#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "compat/uikit/UIApplication.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Utils/GlobalDataUtil.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "client/Scene/Login/LoginScenes.h"
#include "client/Scene/Logo/upgrade/ResUpgradeScene.h"
#include "server/Directory.h"
#include "server/FileServer.h"
#include "support/zip/ZipWriter.h"
#include "tests/client/Scene/Logo/StartupFixture.h"

namespace startuptest {
namespace {

class LogoSceneTest : public StartupTest {};

// A signed configuration asking for an update: the update scene takes the
// logo's place, installs the incremental package of the local server, and
// the start-up hands over to the login once, whose start screen follows.
TEST_F(LogoSceneTest, UpdatesTheResourcesThenHandsOverToTheLoginOnce) {
  zeltest::TempDir served;
  zeltest::FileServer files(served.path());
  ASSERT_TRUE(files.start());
  zeltest::ZipWriter inc, full;
  inc.add("res/Varnok/updated.txt", "from the update");
  full.add("res/Varnok/full.txt", "whole");
  ASSERT_TRUE(inc.writeTo(served.file("inc.zip")));
  ASSERT_TRUE(full.writeTo(served.file("full.zip")));
  zeltest::DirectoryOptions d = options();
  d.config = zeltest::DirectoryOptions::Config::Ini;
  d.resMaxVersion = 10000460;
  d.configStamp = 9;
  d.packageBaseUrl = files.url();
  d.incPackageFile = served.file("inc.zip");
  d.fullPackageFile = served.file("full.zip");
  zeltest::installDirectory(*server, d);
  LogoScene* logo = new LogoScene();
  ASSERT_NE(logo->getScene(), nullptr);  // map scene 0 of the login package
  EXPECT_EQ(logo->getController().getListener(), logo);
  SystemManager::show(logo);
  ASSERT_TRUE(
      runUntil([&] { return dynamic_cast<ResUpgradeScene*>(SystemManager::getRoot()) != nullptr; }, 4.0f));
  ASSERT_TRUE(runUntil([] { return LoginManager::sharedInstance()->loginStarts() > 0; }, 20.0f));
  std::vector<char> text;
  ASSERT_TRUE(FileUtil::getContentsOfFile((zelGetFlashResRoot() + "/res/Varnok/updated.txt").c_str(), text));
  EXPECT_EQ(std::string(text.begin(), text.end()), "from the update");
  ResVersionInfo record = ResUpgradeHelper::readResVersionInfo();
  EXPECT_EQ(record.version, 10000460);
  EXPECT_EQ(record.stamp, 9u);
  EXPECT_TRUE(record.pendingCrc.empty());
  // No platform login is stored: the login start screen takes the logo's place.
  EXPECT_EQ(SystemManager::getRoot(),
            static_cast<Component*>(LoginManager::sharedInstance()->loginStartScene()));
  runFor(2.5f);
  EXPECT_EQ(LoginManager::sharedInstance()->loginStarts(), 1);
  closeDialogs(SystemManager::getRoot());
  game->setComponent(nullptr, 0);
}

TEST_F(LogoSceneTest, ALoginScreenShownInTheHandOverMakesTheLogoGoAtTheFramesEnd) {
  LogoScene* logo = new LogoScene();
  SystemManager::show(logo);
  Component next;
  SystemManager::show(&next);  // as the login screen will
  logo->showLoginScene();
  EXPECT_EQ(LoginManager::sharedInstance()->loginStarts(), 1);
  EXPECT_TRUE(game->isQueuedForDeletion(logo));  // deleted at the frame's end
  game->gc();
  game->setComponent(nullptr, 0);
}

TEST_F(LogoSceneTest, ReconnectionDialogsRetryTheirStepOrExit) {
  server->setSilent(true);
  LogoScene* logo = new LogoScene();
  SystemManager::show(logo);
  ASSERT_TRUE(runUntil([&] { return server->receivedCount() == 1; }));
  logo->onCfgFileTimeout(ZAduzev::G_CodeConverter::toGbk("主公，网络好像被敌军切断了！要不再尝试一下？"));
  EXPECT_EQ(topDialogText(game.get()), "主公，网络好像被敌军切断了！要不再尝试一下？");
  // A retry after the configuration time-out asks for the zone list again.
  Button retry(0), exit(1);
  EXPECT_TRUE(logo->zoneDialogBtnItemAction(&retry.sprite, nullptr));
  ASSERT_TRUE(runUntil([&] { return server->receivedCount() == 2; }));
  EXPECT_EQ(server->received().back().msgId, msg::ZoneList::kId);
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(logo->zoneDialogBtnItemAction(&exit.sprite, nullptr));
  EXPECT_TRUE(logo->dnsDialogBtnItemAction(&exit.sprite, nullptr));
  EXPECT_TRUE(logo->dnsDialogBtnItemAction(nullptr, nullptr));
  EXPECT_EQ(exits, 3);
  int before = logo->getController().getScheduler()->numberOfTimersInTarget(&logo->getController());
  EXPECT_TRUE(logo->dnsDialogBtnItemAction(&retry.sprite, nullptr));  // the poll again
  EXPECT_EQ(logo->getController().getScheduler()->numberOfTimersInTarget(&logo->getController()), before + 1);
  closeDialogs(game.get());
  game->setComponent(nullptr, 0);
  delete logo;
}

TEST_F(LogoSceneTest, UpgradePromptOpensOnlyAnAllowedLinkAndAlwaysExits) {
  LogoScene* logo = new LogoScene();
  SystemManager::show(logo);
  std::string empty;
  logo->onPackageUpdate(empty);
  EXPECT_EQ(topDialogText(logo), "是否版本升级？");
  closeDialogs(logo);
  UIApplication::sharedApplication()->clearOpenedURLs();
  struct Case {
    const char* link;
    int button;
    bool opened;
  };
  Settings::set(kUpgradeHostsSetting, "dl.varnok.example");
  const Case cases[] = {
      {"https://dl.varnok.example/app", 0, true},
      {"http://dl.varnok.example/app", 0, false},
      {"https://other.example/app", 0, false},
      {"https://dl.varnok.example/app", 1, false},  // no: exits at once
  };
  int exitsBefore = exits;
  for (const Case& c : cases) {
    DirSvrClientProto::TGetZoneListRsp reply;
    reply.sAppDownloadUrl = c.link;
    GlobalDataUtil::putZoneListData(&reply);
    size_t opened = UIApplication::sharedApplication()->openedURLs().size();
    Button b(c.button);
    EXPECT_TRUE(logo->packageUpgradeComfirm(&b.sprite, nullptr));
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs().size(), opened + (c.opened ? 1 : 0)) << c.link;
  }
  EXPECT_EQ(exits, exitsBefore + 4);
  game->setComponent(nullptr, 0);
  delete logo;
}

}  // namespace
}  // namespace startuptest
