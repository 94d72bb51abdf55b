// The game's system object on a set clock with the demo resources, the
// local server on loopback as the directory server, and the start-up's
// settings pointing at it. Frames run the main thread's tasks and the
// system object's frame (scheduler, then the network pump).
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelApp.h"
#include "ZEL_Platform/platform/zelDevice.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelResourceCopy.h"
#include "base/system/zelSettings.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Login/LoginManager.h"
#include "base/util/SignedText.h"
#include "client/Scene/Logo/LogoController.h"
#include "client/Scene/Logo/upgrade/UpdateTrust.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/Toast.h"
#include "client/Utils/UserDefault.h"
#include "server/GameTestServer.h"
#include "support/clock/FakeClock.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "support/table/TableWriter.h"
#include "tools/demores/DemoRes.h"

namespace startuptest {

using namespace zelframe;

inline std::string utf8(const std::string& gbk) { return ZAduzev::G_CodeConverter::toUtf8(gbk); }

// What the controller tells its listener, in order, texts in UTF-8.
struct RecordingListener : LogoController::ControllerListener {
  std::vector<std::string> events;
  void gotoNextScene() override { events.push_back("goto"); }
  void onDnsTimeout(std::string text) override { events.push_back("dns:" + utf8(text)); }
  void onZoneTimeout(std::string text) override { events.push_back("zone:" + utf8(text)); }
  void onCfgFileTimeout(std::string text) override { events.push_back("cfg:" + utf8(text)); }
  void onPackageUpdate(std::string& text) override { events.push_back("package:" + utf8(text)); }
  void onResUpdate(ResUpgradeCfg& cfg, int stamp) override {
    events.push_back("update:" + std::to_string(cfg.resPkgMaxVer) + ":" + std::to_string(stamp));
  }
};

// A key pair of the test's own: the server signs with one half, the client
// trusts the other through the development-key setting.
struct UpdateKeys {
  UpdateKeys() {
    SignedText::Bytes priv, pub;
    EXPECT_TRUE(SignedText::generateKeyPair(priv, pub));
    std::string a = SignedText::privateKeyPem(priv), b = SignedText::publicKeyPem(pub);
    EXPECT_TRUE(zeltest::writeFileBytes(privatePath(), std::vector<uint8_t>(a.begin(), a.end())));
    EXPECT_TRUE(zeltest::writeFileBytes(publicPath(), std::vector<uint8_t>(b.begin(), b.end())));
  }
  std::string privatePath() const { return dir.file("update.pem"); }
  std::string publicPath() const { return dir.file("update.pub.pem"); }
  zeltest::TempDir dir;
};

// A press of dialog button `id` as the dialogs hand it to their callbacks.
struct Button {
  explicit Button(int id) : sprite(nullptr) { sprite.SetID(id); }
  CSprite sprite;
};

class StartupTest : public ::testing::Test {
 protected:
  // The text of the dialog on top of `parent`, in UTF-8; empty without one.
  std::string topDialogText(Component* parent) {
    int n = parent->getPopComponentsCount();
    if (n == 0) return std::string();
    StudioDialog* d = dynamic_cast<StudioDialog*>(parent->getPopComponent(n - 1));
    TextItem* t = d ? dynamic_cast<TextItem*>(d->getDialog()) : nullptr;
    return t ? utf8(t->getString()) : std::string();
  }
  // Closes every dialog on `parent` as its buttons would; they go at the
  // frame's end.
  void closeDialogs(Component* parent) {
    while (int n = parent->getPopComponentsCount()) {
      Component* top = parent->getPopComponent(n - 1);
      if (StudioDialog* d = dynamic_cast<StudioDialog*>(top)) {
        d->dispose();
      } else {
        parent->removePopComponent(top);
      }
    }
    game->gc();
  }

  const float kFrame = 0.05f;

  // The directory's defaults, its configuration signed by the trusted key.
  zeltest::DirectoryOptions options() const {
    zeltest::DirectoryOptions d;
    d.update.signingKeyFile = keys.privatePath();
    return d;
  }

  void SetUp() override {
    Settings::set(kUpdateDevKeySetting, keys.publicPath());
    Settings::set("zel.res_root", demores::bundleRoot());
    reloadStorageRoots();
    game.reset(static_cast<LumoGameSystem*>(ZEL()));
    game->setFirstSceneFactory(nullptr);
    tables.reset(new zeltest::TableRoot());
    DBSearcher::destroyInstance();
    // The shipped resources were copied before: the copy answers at once.
    ASSERT_TRUE(globalResponser.saveGameVersion(ZELGeneralPlatformRequestResponser::kGameVersion));
    LogoController::resetProcessState();
    LoginManager::destroy();
    DialogUtil::setExitRequest([this] { ++exits; });
    startServer(options());
    Settings::set(kFallbackServersSetting, "127.0.0.1,127.0.0.2,127.0.0.3,127.0.0.4");
    Settings::set(kDirectoryUrlSetting, "http://127.0.0.1/");
    // A network is there, whatever the machine running the tests has.
    Device::setInterfaceSource([] {
      Device::NetInterface eth;
      eth.name = "eth0";
      eth.up = eth.ipv4 = true;
      return std::vector<Device::NetInterface>{eth};
    });
  }

  void TearDown() override {
    DialogUtil::setExitRequest(nullptr);
    Device::setInterfaceSource(nullptr);
    Toast::destroyInstance();
    LoginManager::destroy();
    LogoController::resetProcessState();
    // A zone list's announcement is kept for the run's zone screen: the
    // next test is another run.
    UserDefault::sharedInstance()->setStringForKey(kAnnouncementKey, "");
    game->setComponent(nullptr, 0);
    game->removeAllPopComponent();
    server.reset();
    game.reset();
    tables.reset();
    DBSearcher::destroyInstance();
    for (const char* k : {kFallbackServersSetting, kDirectoryUrlSetting, kServerPortSetting,
                          kZoneTimeoutSetting, kUpgradeHostsSetting, "zel.res_root", kUpdateDevKeySetting})
      Settings::unset(k);
    reloadStorageRoots();
  }

  void startServer(const zeltest::DirectoryOptions& d) {
    zeltest::GameTestServer::Options o;
    o.directory = d;
    server.reset(new zeltest::GameTestServer(o));
    ASSERT_TRUE(server->start());
    Settings::set(kServerPortSetting, std::to_string(server->port()));
  }

  // One frame of `dt` seconds of the engine.
  void frame(float dt) {
    clock.advance(int64_t(dt * 1000));
    mainThreadTasks().execute();
    game->handle(dt);
  }
  // Frames until the condition holds; after each, a few frames that take no
  // engine time give the network threads a moment. False after `seconds`
  // of engine time.
  bool runUntil(const std::function<bool()>& done, float seconds = 5.0f) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      frame(kFrame);
      for (int i = 0; i < 10 && !done(); ++i) {
        frame(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    return done();
  }
  // Frames that take no engine time (timers stand still) until the
  // condition holds or `realMs` have passed.
  bool waitStill(const std::function<bool()>& done, int realMs = 5000) {
    for (int waited = 0; waited < realMs; waited += 2) {
      if (done()) return true;
      frame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  void runFor(float seconds) {
    for (float t = 0; t + kFrame / 2 < seconds; t += kFrame) {
      frame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  UpdateKeys keys;
  zeltest::ProtocolState state;
  zeltest::FakeClock clock;
  std::unique_ptr<LumoGameSystem> game;
  std::unique_ptr<zeltest::TableRoot> tables;
  std::unique_ptr<zeltest::GameTestServer> server;
  int exits = 0;
};

}  // namespace startuptest
