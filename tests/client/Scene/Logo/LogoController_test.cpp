// The start-up controller against the local server: the three events that
// end the logo in any order, the fallback switches of a silent directory
// server, the zone-list and configuration replies each to its outcome.
#include "client/Protocol/Messages.h"
#include "client/Scene/Logo/LogoController.h"

#include <gtest/gtest.h>

#include "ZEL_Framework/framework/http/CHttpUrlTracker.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/net/CNetUtility.h"
#include "client/MsgMgr/FramedRequest.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Utils/GlobalDataUtil.h"
#include "client/Utils/UserDefault.h"
#include "server/Directory.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "client/Scene/Logo/upgrade/ResPackageInstaller.h"
#include "tests/client/Scene/Logo/StartupFixture.h"

namespace startuptest {
namespace {

const char* const kCut = "主公，网络好像被敌军切断了！要不再尝试一下？";

uint32_t ip(int last) { return 0x7F000000u | uint32_t(last); }

TEST_F(StartupTest, ConfigurationBeforeTheTwoSecondFloorWaitsForIt) {
  RecordingListener l;
  LogoController c;
  c.setListener(&l);
  ASSERT_TRUE(LogoController::isRequestComplete());  // "Nothing" came at once
  runFor(0.6f);                                      // past the network poll
  ASSERT_TRUE(waitStill([&] { return c.isCfgChecked(); }));
  EXPECT_TRUE(l.events.empty());
  EXPECT_FALSE(LogoController::isLogoComplete());
  runFor(2.0f);
  EXPECT_EQ(l.events, std::vector<std::string>{"goto"});
  ASSERT_TRUE(server->waitForRequest(msg::ZoneList::kId));
  ASSERT_TRUE(server->waitForRequest(msg::ConfigFile::kId));
}

// An update that ends before the splash does: neither the splash's end nor
// the configuration's reply starts a second login.
TEST_F(StartupTest, AnUpdateEndingBeforeTheSplashStartsTheLoginOnce) {
  RecordingListener l;
  LogoController c;
  c.setListener(&l);
  ASSERT_TRUE(LogoController::isRequestComplete());
  c.onResUpgradeFinised();
  EXPECT_EQ(l.events, std::vector<std::string>{"goto"});
  runFor(2.5f);
  ASSERT_TRUE(server->waitForRequest(msg::ConfigFile::kId));
  runFor(0.5f);
  EXPECT_EQ(l.events, std::vector<std::string>{"goto"});
}

TEST_F(StartupTest, ConfigurationAfterTheFloorEndsTheLogoWhenItArrives) {
  zeltest::GamePacket held;
  bool asked = false;
  server->on(msg::ConfigFile::kId, [&](const zeltest::GamePacket&) {
    asked = true;
    return std::vector<zeltest::GamePacket>();
  });
  RecordingListener l;
  LogoController c;
  c.setListener(&l);
  ASSERT_TRUE(runUntil([&] { return asked; }));
  runFor(2.5f);
  EXPECT_TRUE(LogoController::isLogoComplete());
  EXPECT_TRUE(l.events.empty());
  DirSvrClientProto::TGetCfgFileRsp rsp;
  rsp.nReturn = 201;
  zeltest::GamePacket r = server->reply(msg::ConfigFile::kId, zeltest::wyzPayload(rsp), false);
  r.service = 181;
  ASSERT_TRUE(server->push(r));
  ASSERT_TRUE(runUntil([&] { return !l.events.empty(); }));
  EXPECT_EQ(l.events, std::vector<std::string>{"goto"});
}

// A first run: the copy's answer comes on the main thread, and the lookup
// waits for it; here it is held back past the floor.
TEST_F(StartupTest, TheCopyLastHoldsTheLookupAndThenEverything) {
  ASSERT_TRUE(zelDeleteFile(ZELGeneralPlatformRequestResponser::versionRecordPath().c_str()));
  RecordingListener l;
  LogoController c;
  c.setListener(&l);
  EXPECT_FALSE(LogoController::isRequestComplete());
  // Frames without the main thread's tasks: the copy's answer waits.
  for (int i = 0; i < 60; ++i) {
    clock.advance(50);
    game->handle(kFrame);
  }
  EXPECT_TRUE(LogoController::isLogoComplete());
  EXPECT_EQ(c.getUrlTracker(), nullptr);
  EXPECT_EQ(server->receivedCount(), 0u);
  ASSERT_TRUE(runUntil([&] { return !l.events.empty(); }));
  EXPECT_EQ(l.events, std::vector<std::string>{"goto"});
  EXPECT_TRUE(LogoController::isRequestComplete());
}

TEST_F(StartupTest, ACopyForgetsEarlierUpdatesNothingKeepsThem) {
  ResVersionInfo updated;
  updated.stamp = 3;
  updated.version = 10000470;
  ASSERT_TRUE(ResUpgradeHelper::saveResVersionInfo(updated));
  requestComplete_CallBack(1, "Nothing", 4);
  EXPECT_EQ(ResUpgradeHelper::readResVersionInfo().version, 10000470);
  requestComplete_CallBack(2, "Copy", 4);  // another request: ignored
  EXPECT_EQ(ResUpgradeHelper::readResVersionInfo().version, 10000470);
  requestComplete_CallBack(1, "Copy", 4);
  EXPECT_EQ(ResUpgradeHelper::readResVersionInfo().version, 10000457);
  EXPECT_EQ(ResUpgradeHelper::readResVersionInfo().stamp, 0u);
}

TEST_F(StartupTest, FourSilentSwitchesThenTheDialogAndAfterARetryAtOnce) {
  server->setSilent(true);
  Settings::set(kZoneTimeoutSetting, "1");
  RecordingListener l;
  LogoController c;
  c.setListener(&l);
  CommunicationMgr* comm = game->getCommunicationMgr();
  ASSERT_TRUE(runUntil([&] { return server->receivedCount() == 1; }));
  EXPECT_EQ(comm->getServerAddress(), ip(1));
  EXPECT_EQ(comm->getServerPort(), server->port());  // the port setting, not 80
  std::vector<uint32_t> switched;
  for (int i = 0; i < 4; ++i) {
    int left = LogoController::reconnectCount();
    ASSERT_TRUE(runUntil([&] { return LogoController::reconnectCount() < left; }, 3.0f)) << i;
    switched.push_back(comm->getServerAddress());
    EXPECT_EQ(utf8(Toast::getInstance()->getTextItem()->getString()),
              "连接服务器127.0.0." + std::to_string(i + 1));
    EXPECT_TRUE(l.events.empty());
  }
  EXPECT_EQ(switched, (std::vector<uint32_t>{ip(1), ip(2), ip(3), ip(4)}));
  EXPECT_EQ(LogoController::serverIndex(), 4);
  ASSERT_TRUE(runUntil([&] { return !l.events.empty(); }, 3.0f));
  EXPECT_EQ(l.events, std::vector<std::string>{std::string("zone:") + kCut});
  // The retry does not refill the switches: the next time-out asks again.
  l.events.clear();
  c.sendZoneRequest();
  runFor(1.2f);
  EXPECT_EQ(l.events, std::vector<std::string>{std::string("zone:") + kCut});
  EXPECT_EQ(LogoController::reconnectCount(), 0);
}

TEST_F(StartupTest, FailedLookupUsesTheDefaultServerAndALateOneStillAsks) {
  Settings::set(kDirectoryUrlSetting, "http://dir.varnok.invalid/");
  CNetUtility::setResolver([](const char*, uint32_t&) { return false; });
  Settings::set(kFallbackServersSetting, "127.0.0.1");
  RecordingListener l;
  LogoController c;
  c.setListener(&l);
  ASSERT_TRUE(runUntil([&] { return server->receivedCount() >= 2; }));
  CNetUtility::setResolver(nullptr);
  EXPECT_EQ(game->getCommunicationMgr()->getServerAddress(), ip(1));
  // A lookup answered after its dialog still starts the zone request.
  c.dnsTimeoutCallback(0);
  unsigned address = ip(1);
  EXPECT_TRUE(c.httpUrlTrackCallBack(&address));
  EXPECT_FALSE(c.httpUrlTrackCallBack(nullptr));
  ASSERT_TRUE(runUntil([&] { return server->receivedCount() >= 4; }));
  EXPECT_EQ(l.events.front(), std::string("dns:") + kCut);
}

// With no interface but the loopback, only a directory server on this
// machine is asked.
TEST_F(StartupTest, NoNetworkStopsThePollAndAsksUnlessTheDirectoryIsLocal) {
  struct Case {
    const char* url;
    bool asks;
  } const cases[] = {
      {"http://dir.varnok.invalid/", false},
      {"http://127.0.0.1/", true},
      {"http://localhost:18800/", true},
      {"http://127.example.com/", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.url);
    LogoController::resetProcessState();
    Settings::set(kDirectoryUrlSetting, k.url);
    Device::setInterfaceSource([] {
      Device::NetInterface lo;
      lo.name = "lo";
      lo.up = lo.ipv4 = lo.loopback = true;
      return std::vector<Device::NetInterface>{lo};
    });
    RecordingListener l;
    LogoController c;
    c.setListener(&l);
    if (k.asks) {
      const size_t before = server->receivedCount();
      EXPECT_TRUE(runUntil([&] { return server->receivedCount() > before; }));
      EXPECT_TRUE(l.events.empty() || l.events.front() != "dns:主公，当前没有网络连接，请检查手机网络设置。");
    } else {
      runFor(1.2f);
      EXPECT_EQ(l.events, std::vector<std::string>{"dns:主公，当前没有网络连接，请检查手机网络设置。"});
    }
  }
}

struct ReplyCase {
  const char* what;
  zeltest::DirectoryOptions::Config config;
  int16_t result;
  int maxVersion;
  std::string event;  // what the listener hears
  zeltest::UpdateOptions::Fault fault;
  uint32_t storedStamp;  // of the version record before the reply
};

// Every refusal leaves the version record as it was.
TEST_F(StartupTest, ConfigurationRepliesEachToTheirOutcome) {
  GameDBConfigProto::TErrorInfo row;
  row.iID = 7;
  row.sErrorDesc = ZAduzev::G_CodeConverter::toGbk("资源服务器维护中");
  ASSERT_TRUE((tables->writeRangeFile<ClientDataTable::TDErrorInfo>("errorinfo/", 0, 99, {{7, row}})));
  using C = zeltest::DirectoryOptions::Config;
  using F = zeltest::UpdateOptions::Fault;
  const std::string refused = "cfg:资源配置文件解析失败";
  const ReplyCase cases[] = {
      {"up to date", C::UpToDate, 0, 0, "goto", F::None, 0},
      {"no bytes", C::Empty, 0, 0, "goto", F::None, 0},
      {"an update", C::Ini, 0, 10000460, "update:10000460:1", F::None, 0},
      {"already there", C::Ini, 0, 10000457, "goto", F::None, 0},
      {"does not parse", C::BadIni, 0, 0, refused, F::None, 0},
      {"does not inflate", C::Corrupt, 0, 0, refused, F::None, 0},
      {"code with a text", C::Error, 7, 0, "cfg:资源服务器维护中", F::None, 0},
      {"code without one", C::Error, 42, 0, "cfg:获取资源配置文件失败", F::None, 0},
      {"unsigned", C::Ini, 0, 10000460, refused, F::Unsigned, 0},
      {"tampered after signing", C::Ini, 0, 10000460, refused, F::BadSignature, 0},
      {"unsigned and current", C::Ini, 0, 10000457, refused, F::Unsigned, 0},
      {"a stamp not above the stored one", C::Ini, 0, 10000460, refused, F::None, 1},
      {"a stamp above it", C::Ini, 0, 10000460, "update:10000460:1", F::None, 0},
  };
  for (const ReplyCase& rc : cases) {
    LogoController::resetProcessState();
    ResVersionInfo stored;
    stored.stamp = rc.storedStamp;
    stored.version = kResVersionBaseline;
    ASSERT_TRUE(ResUpgradeHelper::saveResVersionInfo(stored));
    zeltest::DirectoryOptions d = options();
    d.config = rc.config;
    d.configResult = rc.result;
    d.resMaxVersion = rc.maxVersion;
    d.update.fault = rc.fault;
    zeltest::installDirectory(*server, d);
    RecordingListener l;
    {
      LogoController c;
      c.setListener(&l);
      ASSERT_TRUE(runUntil([&] { return !l.events.empty(); }, 4.0f)) << rc.what;
      EXPECT_EQ(l.events, std::vector<std::string>{rc.event}) << rc.what;
    }
    std::vector<char> bytes;
    ASSERT_TRUE(FileUtil::getContentsOfFile(ResUpgradeHelper::resVersionPath().c_str(), bytes));
    std::vector<unsigned char> expected = ResUpgradeHelper::encodeResVersionInfo(stored);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()), expected) << rc.what;
  }
}

// A swap of resources that never ended: the start-up deletes "/res" and the
// record and has the shipped resources copied again before anything else.
TEST_F(StartupTest, AnInterruptedUpdateIsRecoveredFromTheShippedResources) {
  const std::string root = zelGetFlashResRoot();
  zelCreateDirectory((root + "/res/half").c_str());
  ASSERT_TRUE(FileUtil::setContentsOfFile((root + "/res/half/file.txt").c_str(), "x", 1));
  zelCreateDirectory((root + "/resdownload").c_str());
  ASSERT_TRUE(FileUtil::setContentsOfFile((root + "/resdownload/installing").c_str(), "", 0) == 0);
  ASSERT_TRUE(ResPackageInstaller::interruptedInstall(root));
  ResVersionInfo r;
  r.stamp = 4;
  r.version = 10000470;
  ASSERT_TRUE(ResUpgradeHelper::saveResVersionInfo(r));
  RecordingListener l;
  LogoController c;
  c.setListener(&l);
  ASSERT_TRUE(waitStill([] { return LogoController::isRequestComplete(); }));
  EXPECT_FALSE(zelCheckFileExist((root + "/res/half").c_str()));
  EXPECT_FALSE(ResPackageInstaller::interruptedInstall(root));
  ResVersionInfo after = ResUpgradeHelper::readResVersionInfo();
  EXPECT_EQ(after.version, kResVersionBaseline);  // the earlier update is forgotten
  EXPECT_EQ(after.stamp, 0u);
}

// Without the development key (or with another one) nothing is trusted.
TEST_F(StartupTest, AConfigurationOfAnotherKeyIsRefused) {
  UpdateKeys other;
  for (const std::string& trusted : {std::string(), other.publicPath()}) {
    LogoController::resetProcessState();
    Settings::set(kUpdateDevKeySetting, trusted);
    zeltest::DirectoryOptions d = options();
    d.config = zeltest::DirectoryOptions::Config::Ini;
    d.resMaxVersion = 10000460;
    zeltest::installDirectory(*server, d);
    RecordingListener l;
    LogoController c;
    c.setListener(&l);
    ASSERT_TRUE(runUntil([&] { return !l.events.empty(); }, 4.0f));
    EXPECT_EQ(l.events, std::vector<std::string>{"cfg:资源配置文件解析失败"}) << trusted;
  }
}

TEST_F(StartupTest, ZoneListRepliesEachToTheirOutcome) {
  using U = zeltest::DirectoryOptions::Upgrade;
  struct Case {
    const char* what;
    int16_t result;
    U upgrade;
    std::string event;
  };
  const Case cases[] = {
      {"refused", 3, U::None, "zone:获取分区列表失败"},
      {"whole package", 0, U::Full, "package:请下载新版本"},
      {"incremental package", 0, U::Incremental, "package:请下载增量包"},
  };
  for (const Case& zc : cases) {
    LogoController::resetProcessState();
    zeltest::DirectoryOptions d = options();
    d.zoneResult = zc.result;
    d.upgrade = zc.upgrade;
    d.announcement = "公告";
    d.upgradePrompt =
        ZAduzev::G_CodeConverter::toGbk(zc.upgrade == U::Full ? "请下载新版本" : "请下载增量包");
    zeltest::installDirectory(*server, d);
    size_t before = server->receivedCount();
    RecordingListener l;
    {
      LogoController c;
      c.setListener(&l);
      ASSERT_TRUE(runUntil([&] { return !l.events.empty(); }, 4.0f)) << zc.what;
      runFor(0.5f);
      EXPECT_EQ(l.events, std::vector<std::string>{zc.event}) << zc.what;
    }
    // Neither asks for the configuration.
    std::vector<zeltest::GamePacket> got = server->received();
    for (size_t i = before; i < got.size(); ++i) EXPECT_NE(got[i].msgId, msg::ConfigFile::kId) << zc.what;
    if (zc.result == 0) {
      // Kept as it came: wire text, as the zone screen's dialog shows it.
      EXPECT_EQ(UserDefault::sharedInstance()->getStringForKey("ANNOUCEMENT"),
                ZAduzev::G_CodeConverter::toGbk("公告"));
      EXPECT_EQ(GlobalDataUtil::getZoneListData().iNeedUpgrade, 1);
    }
  }
}

// A game system that records the requests sent instead of sending them.
class DirectoryRecordingGame : public LumoGameSystem {
 public:
  struct Sent {
    int id;
    bool timed;
  };
  int startSocketCommunicatorCenter() override { return 0; }
  void closeSocketCommunicatorCenter(bool) override {}
  void sendSocketMsg(char* data, int len, bool startTimer) override {
    FramedRequest r;
    if (data && MsgEncoder::unframe(reinterpret_cast<const unsigned char*>(data), len, r))
      sent.push_back({r.id, startTimer});
  }
  std::vector<Sent> sent;
};

// The start-up's and the login's directory requests go with the reply
// timer their descriptions give, as every other request does.
// The start-up and the login keep their own time-outs with their fallbacks:
// the zone list starts no reply timer of the connection.
TEST(DirectoryRequests, GoWithTheirDescriptionsTimer) {
  static_assert(!msg::ZoneList::kTimed && !msg::ConfigFile::kTimed, "described as untimed");
  DirectoryRecordingGame game;
  ASSERT_EQ(LumoGameSystem::getSystemInstance(), &game);
  sendGetZoneList();
  LoginManager::sharedInstance()->sendGetZoneList(std::string());
  LoginManager::destroy();
  ASSERT_EQ(game.sent.size(), 2u);
  for (const DirectoryRecordingGame::Sent& s : game.sent) {
    EXPECT_EQ(s.id, msg::ZoneList::kId);
    EXPECT_FALSE(s.timed);
  }
}

TEST(UpgradeLink, OnlyHttpsToAnAllowedHostOpens) {
  Settings::set(kUpgradeHostsSetting, "dl.varnok.example, Mirror.Example");
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://dl.varnok.example/app.ipa", true},     {"HTTPS://MIRROR.example:8443/x", true},
      {"http://dl.varnok.example/app.ipa", false},     {"https://dl.varnok.example.evil.test/", false},
      {"https://dl.varnok.example@evil.test/", false}, {"https://evil.test/?dl.varnok.example", false},
      {"itms-services://dl.varnok.example/", false},   {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LogoController::isUpgradeLinkAllowed(c.url), c.allowed) << c.url;
  Settings::unset(kUpgradeHostsSetting);
  EXPECT_FALSE(LogoController::isUpgradeLinkAllowed("https://dl.varnok.example/app.ipa"));
}

TEST(FallbackServers, FourEntriesFromTheSetting) {
  Settings::set(kFallbackServersSetting, "10.0.0.1, 10.0.0.2,bogus");
  std::vector<uint32_t> got = LogoController::fallbackServers();
  EXPECT_EQ(got, (std::vector<uint32_t>{0x0A000001u, 0x0A000002u, 0x0A000001u, 0x0A000001u}));
  Settings::unset(kFallbackServersSetting);
  got = LogoController::fallbackServers();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], 0xC0000201u);  // 192.0.2.1: no deployment by default
}

}  // namespace
}  // namespace startuptest
