// The push client's store and exchanges against the test peer's push server.
#include "KP-SDK/KPPush.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "KP-SDK/KPDornExchange.h"
#include "KP-SDK/KPHelper.h"
#include "KP-SDK/KPStore.h"
#include "KP-SDK/dorn_client/DornClient.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/UILocalNotification.h"
#include "compat/foundation/net/Reachability.h"
#include "compat/uikit/UIAlertView.h"
#include "compat/uikit/UIApplication.h"
#include "support/clock/FakeClock.h"
#include "support/net/NetTestUtil.h"
#include "support/sdkpeer/PushPeer.h"
#include "support/wyz/WyzTestTypes.h"
#include "support/stores/StoreRoots.h"

namespace {

using fnd::Value;
using wyz::Bytes;
using zeltest::PushPeer;

class KPPushTest : public zeltest::StoreRoots {
 protected:
  void SetUp() override {
    StoreRoots::SetUp();
    zelframe::Settings::set("zel.keychain_file", zeltest::testFile("home/Library/Keychains/keychain.plist"));
    zelframe::Settings::set("kp.server", "127.0.0.1");
    zelframe::Settings::set("kp.port", std::to_string(peer.port()));
    fnd::NetworkReachability::setFlagsForTesting(uint32_t(fnd::kReachabilityReachable));
    kp::KPDornExchange::setCallbackQueue(fnd::dispatch_queue_create("kp-test"));
    kp::KPSqlite::getInstance()->closeDB();
    kp::KPSqlite::getInstance()->initDB();
    *kp::KPConfig::getInstance() = kp::KPConfig();
  }
  void TearDown() override {
    EXPECT_TRUE(zeltest::waitFor([] { return kp::KPDornExchange::liveCount() == 0; }, 5000));
    kp::KPSqlite::getInstance()->waitForQueue();
    kp::KPSqlite::getInstance()->closeDB();
    kp::KPDornExchange::setCallbackQueue(nullptr);
    fnd::NetworkReachability::setFlagsForTesting(std::nullopt);
    UIApplication::sharedApplication()->setApplicationState(UIApplicationStateActive);
    for (const char* k : {"zel.keychain_file", "kp.server", "kp.port", "kp.timeout_s", "zel.device.machine",
                          "kp.tls", "kp.ca_file"})
      zelframe::Settings::unset(k);
    StoreRoots::TearDown();
  }
  bool exchangesEnd() {
    return zeltest::waitFor([] { return kp::KPDornExchange::liveCount() == 0; }, 5000);
  }
  template <class T>
  std::shared_ptr<T> seenAs(size_t i) {
    auto s = peer.seen();
    return i < s.size() ? T::objectFromData(Bytes(s[i].message.begin(), s[i].message.end())) : nullptr;
  }
  std::string databasePath() const { return fnd::documentsDirectory() + "/.orvex_analysis.db"; }

  PushPeer peer;
};

TEST_F(KPPushTest, RegisteringSendsTheTokenItsKeyDigestAndTheFirstAutoTag) {
  kp::KPPush::startApp(7, "key");
  kp::KPPush::setAccount("lord");
  auto text = kp::KPPush::registerDevice(wyztest::B({0xAB, 0x0A, 0x00, 0xFF}));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "ab0a00ff");
  ASSERT_TRUE(peer.waitForSeen(1));
  EXPECT_EQ(peer.seen()[0].command, kp::kCmdRegister);
  auto req = seenAs<kp::KPDornRegisterReq>(0);
  ASSERT_TRUE(req);
  EXPECT_EQ(req->wyz_accessId(), 7u);
  EXPECT_EQ(req->wyz_token().str(), "ab0a00ff");
  EXPECT_EQ(req->wyz_accessKey().str(), kp::KPHelper::md5("ab0a00ffkey"));
  EXPECT_EQ(req->wyz_account().str(), "lord");
  EXPECT_EQ(req->wyz_deviceType(), 1);
  EXPECT_EQ(req->wyz_keyEncrypted(), 1);
  EXPECT_EQ(req->wyz_updateAutoTag(), 2);
  ASSERT_TRUE(req->wyz_mutableInfo());
  EXPECT_EQ(req->wyz_mutableInfo()->wyz_ssid().str(), "not found");
  EXPECT_EQ(req->wyz_mutableInfo()->wyz_mac().str().find("failure"), std::string::npos);
  EXPECT_TRUE(exchangesEnd());
  EXPECT_EQ(kp::KPStore::getInstance()->getLocalToken().value_or(""), "ab0a00ff");
}

// An address that cannot be read is no address: the failure's text is
// never sent in its place.
TEST_F(KPPushTest, AnUnreadableMacAddressIsLeftEmpty) {
  zelframe::Settings::set("net.interface.en0", "nosuch0");
  kp::KPPush::startApp(7, "key");
  kp::KPPush::registerDevice(wyztest::B({0xAB}));
  ASSERT_TRUE(peer.waitForSeen(1));
  auto req = seenAs<kp::KPDornRegisterReq>(0);
  zelframe::Settings::unset("net.interface.en0");
  ASSERT_TRUE(req);
  EXPECT_EQ(req->wyz_mutableInfo()->wyz_mac().str(), "");
}

TEST_F(KPPushTest, BeforeStartingNothingIsSentAndTheStoredTokenAnswers) {
  kp::KPStore::getInstance()->saveToken("cafe");
  EXPECT_EQ(kp::KPPush::registerDevice(wyztest::B({1, 2})).value_or(""), "cafe");
  kp::KPPush::setTag("t");
  // The call decides at once: an exchange it began would still be live or
  // its frame already seen, since the peer records a frame before replying.
  EXPECT_EQ(kp::KPDornExchange::liveCount(), 0);
  EXPECT_TRUE(peer.seen().empty());
}

// The automatic tag goes out again once nine hours passed since the last
// full registration.
TEST_F(KPPushTest, TheAutoTagFollowsTheNineHourRuleOnTheClock) {
  zeltest::FakeClock clock(1700000000000ull);
  kp::KPPush::startApp(7, "key");
  struct Step {
    int64_t advanceMs;
    int autoTag;
  };
  const Step steps[] = {
      {0, 2},                            // nothing stored
      {(8 * 3600 + 59 * 60) * 1000, 1},  // 8 h 59 min later: the time stays
      {60 * 1000, 2},                    // exactly 9 h after the stored time
      {-3600 * 1000, 1},                 // the clock set back
  };
  size_t n = 0;
  for (const Step& s : steps) {
    clock.advance(s.advanceMs);
    kp::KPPush::registerDevice(wyztest::B({0xAB}));
    ASSERT_TRUE(peer.waitForSeen(++n));
    ASSERT_TRUE(exchangesEnd());
    kp::KPSqlite::getInstance()->waitForQueue();
    auto req = seenAs<kp::KPDornRegisterReq>(n - 1);
    ASSERT_TRUE(req);
    EXPECT_EQ(req->wyz_updateAutoTag(), s.autoTag) << "step " << n;
  }
}

TEST_F(KPPushTest, ANewTokenUnregistersTheOldOneFirstInTwoSteps) {
  kp::KPPush::startApp(7, "key");
  kp::KPStore::getInstance()->saveToken("0001");
  peer.script(kp::kCmdReconnect, {PushPeer::Reply::Kind::Split, 0, {0x0C}});
  kp::KPPush::registerDevice(wyztest::B({0x00, 0x01}));
  EXPECT_TRUE(peer.waitForSeen(1));
  ASSERT_TRUE(exchangesEnd());
  EXPECT_EQ(peer.seen().size(), 1u) << "the same token: no unregister";

  kp::KPPush::registerDevice(wyztest::B({0x00, 0x02}));
  ASSERT_TRUE(peer.waitForSeen(4));
  ASSERT_TRUE(exchangesEnd());
  std::map<int, std::vector<int>> byConnection;
  for (const auto& s : peer.seen()) byConnection[s.connection].push_back(s.command);
  std::vector<std::vector<int>> flows;
  for (const auto& e : byConnection) flows.push_back(e.second);
  EXPECT_NE(std::find(flows.begin(), flows.end(), std::vector<int>{6, 5}), flows.end());
  for (size_t i = 0; i < peer.seen().size(); ++i) {
    if (peer.seen()[i].command != kp::kCmdUnregister) continue;
    auto unreg = seenAs<kp::KPDornUnregisterReq>(i);
    ASSERT_TRUE(unreg);
    EXPECT_EQ(unreg->wyz_unregInfo()->wyz_appInfo()->wyz_accessKey().str(), kp::KPHelper::md5("0001key"));
    EXPECT_EQ(unreg->wyz_unregInfo()->wyz_isUninstall(), 1);
  }
}

TEST_F(KPPushTest, TagsAndClickReportsFollowAnyReconnectReply) {
  kp::KPPush::startApp(7, "key");
  kp::KPStore::getInstance()->saveToken("abcd");
  peer.script(kp::kCmdReconnect, {PushPeer::Reply::Kind::Frame, 1, {}});
  kp::KPPush::setTag("vip");
  ASSERT_TRUE(peer.waitForSeen(2));
  ASSERT_TRUE(exchangesEnd());
  auto seen = peer.seen();
  EXPECT_EQ(seen[0].frame.size(), 32u) << "the reconnect frame of a four-character token";
  EXPECT_EQ(seen[1].command, kp::kCmdTokenTag);
  auto tag = seenAs<kp::KPDornTokenTagReq>(1);
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->wyz_tag().str(), "vip");
  EXPECT_EQ(tag->wyz_flag(), 1);

  UIApplication::sharedApplication()->setApplicationState(UIApplicationStateActive);
  fnd::Dictionary kpPart{{Value("bid"), Value(5)}, {Value("ts"), Value(9)}};
  kp::KPPush::handleReceiveNotification(Value(fnd::Dictionary{{Value("kp"), Value(kpPart)}}));
  ASSERT_TRUE(peer.waitForSeen(4));
  ASSERT_TRUE(exchangesEnd());
  auto click = seenAs<kp::KPDornPushClickReq>(3);
  ASSERT_TRUE(click);
  auto report = click->wyz_msgClickList().objectAtIndex(0).objectAs<kp::KPDornClickClientReport>();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->wyz_broadcastId(), 5u);
  EXPECT_EQ(report->wyz_timestamp(), 9u);
  EXPECT_EQ(report->wyz_type(), 2u) << "arrived while in front";

  kp::KPPush::handleReceiveNotification(Value(fnd::Dictionary{{Value("aps"), Value("x")}}));
  EXPECT_EQ(kp::KPDornExchange::liveCount(), 0) << "no kp part: nothing starts";
  EXPECT_EQ(peer.seen().size(), 4u);
}

// A server that never answers, or closes early, ends the exchange.
TEST_F(KPPushTest, SilenceAndAnEarlyCloseEndTheExchange) {
  zelframe::Settings::set("kp.timeout_s", "1");
  kp::KPPush::startApp(7, "key");
  kp::KPStore::getInstance()->saveToken("abcd");
  for (auto kind : {PushPeer::Reply::Kind::Silence, PushPeer::Reply::Kind::Close}) {
    peer.script(kp::kCmdReconnect, {kind, 0, {}});
    kp::KPPush::unRegisterDevice();
    EXPECT_TRUE(zeltest::waitFor([] { return kp::KPDornExchange::liveCount() == 0; }, 4000));
  }
  for (const auto& s : peer.seen()) EXPECT_EQ(s.command, kp::kCmdReconnect);
}

TEST_F(KPPushTest, KeychainItemsAndTheSimulatorToken) {
  kp::KPStore* store = kp::KPStore::getInstance();
  store->saveToken("beef");
  store->saveToken("");
  EXPECT_EQ(store->getLocalToken().value_or(""), "beef");
  EXPECT_EQ(store->getDeviceTokenRetryNum(), 0);
  store->saveDeviceTokenRetryNum(3);
  EXPECT_EQ(store->getDeviceTokenRetryNum(), 3);
  EXPECT_FALSE(store->ifDeviceTokenRegistered());
  store->saveDeviceTokenRegistered();
  EXPECT_TRUE(store->ifDeviceTokenRegistered());
  zelframe::Settings::set("zel.device.machine", "x86_64");
  EXPECT_EQ(store->getLocalToken().value_or("").size(), 64u);
  EXPECT_EQ(kp::KPHelper::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  fnd::NSDate start(100.0);
  EXPECT_EQ(kp::KPHelper::secondsBetweenTimes(start, fnd::NSDate(101.9)), 1);
  EXPECT_EQ(kp::KPHelper::secondsBetweenTimes(start, fnd::NSDate(98.5)), -1);
}

// The database file is the analytics store's: the push store adds its table
// and leaves the file, its old name and the other tables alone.
TEST_F(KPPushTest, TheRegisterTableLivesBesideTheAnalyticsTablesWithoutTouchingThem) {
  kp::KPSqlite* sql = kp::KPSqlite::getInstance();
  sql->closeDB();
  std::string folder = fnd::documentsDirectory();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(databasePath().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "create table qiv_events(id INTEGER); insert into qiv_events values(5);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(zeltest::writeFileBytes(folder + "/orvex_analysis.db", {'o', 'l', 'd'}));

  sql->initDB();
  EXPECT_FALSE(sql->loadRegisterUpdateTime());
  sql->storeRegisterUpdateTime();
  sql->waitForQueue();
  auto stored = sql->loadRegisterUpdateTime();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(kp::KPHelper::strToTime(*stored));
  sql->closeDB();

  EXPECT_TRUE(zeltest::fileExists(folder + "/orvex_analysis.db")) << "the old name is not moved";
  ASSERT_EQ(sqlite3_open(databasePath().c_str(), &db), SQLITE_OK);
  int count = -1;
  sqlite3_exec(
      db, "select count(*) from qiv_events;",
      [](void* c, int, char** v, char**) {
        *static_cast<int*>(c) = std::atoi(v[0]);
        return 0;
      },
      &count, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(count, 1);
}

TEST_F(KPPushTest, AMalformedDatabaseIsNeverDeleted) {
  kp::KPSqlite* sql = kp::KPSqlite::getInstance();
  sql->closeDB();
  Bytes junk(4096, 0x5A);
  ASSERT_TRUE(zeltest::writeFileBytes(databasePath(), junk));
  sql->initDB();
  sql->storeRegisterUpdateTime();
  sql->waitForQueue();
  EXPECT_FALSE(sql->loadRegisterUpdateTime());
  sql->closeDB();
  Bytes after;
  ASSERT_TRUE(zeltest::readFileBytes(databasePath(), after));
  EXPECT_EQ(after, junk);
}

// The push connection under TLS: the same exchanges reach a server whose
// certificate the CA file vouches for, replies split over TLS reads too.
class KPPushTlsTest : public KPPushTest {
 protected:
  void SetUp() override {
    KPPushTest::SetUp();
    ASSERT_EQ(tlsPeer.error(), "");
    zelframe::Settings::set("kp.port", std::to_string(tlsPeer.port()));
    zelframe::Settings::set("kp.tls", "1");
    zelframe::Settings::set("kp.ca_file", tlsPeer.caFile());
  }
  zeltest::TempDir pki;
  PushPeer tlsPeer{0, pki.path()};
};

TEST_F(KPPushTlsTest, RegisterAndATwoStepExchangeRunOverTls) {
  kp::KPPush::startApp(7, "key");
  ASSERT_TRUE(kp::KPPush::registerDevice(wyztest::B({0xAB, 0x0A})));
  ASSERT_TRUE(tlsPeer.waitForSeen(1));
  ASSERT_TRUE(exchangesEnd());
  auto first = tlsPeer.seen()[0];
  EXPECT_EQ(first.command, kp::kCmdRegister);
  auto req = kp::KPDornRegisterReq::objectFromData(Bytes(first.message.begin(), first.message.end()));
  ASSERT_TRUE(req);
  EXPECT_EQ(req->wyz_token().str(), "ab0a");
  EXPECT_EQ(req->wyz_accessKey().str(), kp::KPHelper::md5("ab0akey"));

  tlsPeer.script(kp::kCmdReconnect, {PushPeer::Reply::Kind::Split, 0, {0x0C}});
  kp::KPPush::setTag("vip");
  ASSERT_TRUE(tlsPeer.waitForSeen(3));
  ASSERT_TRUE(exchangesEnd());
  auto seen = tlsPeer.seen();
  EXPECT_EQ(seen[1].command, kp::kCmdReconnect);
  EXPECT_EQ(seen[2].command, kp::kCmdTokenTag) << "the split reply was put together";
  EXPECT_TRUE(peer.seen().empty());
}

// A certificate that no trusted CA signed ends the exchange before any
// message is sent, and nothing goes out in the clear instead.
TEST_F(KPPushTlsTest, AnUntrustedCertificateIsRefused) {
  struct Case {
    const char* what;
    std::string caFile;
  };
  for (const Case& c : {Case{"another CA", tlsPeer.otherCaFile()}, Case{"the system's CAs", ""}}) {
    SCOPED_TRACE(c.what);
    zelframe::Settings::set("kp.ca_file", c.caFile);
    kp::KPPush::startApp(7, "key");
    kp::KPPush::registerDevice(wyztest::B({0x01, static_cast<uint8_t>(c.caFile.size())}));
    EXPECT_TRUE(exchangesEnd());
  }
  // Once the peer has seen both connections end it has read all they sent.
  EXPECT_TRUE(zeltest::waitFor([this] { return tlsPeer.closedCount() >= 2; }, 5000));
  EXPECT_TRUE(tlsPeer.seen().empty());
}

// Local notifications go to the application's schedule; nothing fires them
// here, so the schedule and the alerts shown are what the tests read.
class KPLocalNotificationTest : public zeltest::StoreRoots {
 protected:
  void SetUp() override {
    StoreRoots::SetUp();
    ASSERT_TRUE(fnd::writePropertyListFile(res + "/Info.plist",
                                           Value(fnd::Dictionary{{"CFBundleDisplayName", "Varnok"}})));
    forget();
    app->cancelAllLocalNotifications();
    UIAlertView::dismissAll();
  }
  void TearDown() override {
    app->cancelAllLocalNotifications();
    UIAlertView::dismissAll();
    app->setApplicationState(UIApplicationStateActive);
    StoreRoots::TearDown();
  }
  static Value info(const char* key, Value value) { return Value(fnd::Dictionary{{Value(key), value}}); }
  UIApplication* app = UIApplication::sharedApplication();
};

TEST_F(KPLocalNotificationTest, SchedulingKeepsTheTextsTheSoundAndABadgeOtherThanMinusOne) {
  struct Case {
    int badge;
    long expected;
  };
  for (const Case& c : {Case{3, 3}, Case{0, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.badge);
    app->cancelAllLocalNotifications();
    fnd::NSDate when(1.8e9);
    auto n = kp::KPPush::localNotification(when, "march", c.badge, "open", info("id", Value("a")));
    ASSERT_TRUE(n);
    auto scheduled = app->scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0], n);
    EXPECT_EQ(n->fireDate.timeIntervalSince1970(), 1.8e9);
    EXPECT_EQ(n->timeZone, fnd::NSTimeZone::defaultTimeZone().name());
    EXPECT_EQ(n->alertBody, "march");
    EXPECT_EQ(n->alertAction, "open") << "no strings table: the key itself";
    EXPECT_EQ(n->soundName, UILocalNotificationDefaultSoundName);
    EXPECT_EQ(n->applicationIconBadgeNumber, c.expected);
    EXPECT_EQ(n->userInfo.objectForKey(Value("id")).str(), "a");
  }
}

TEST_F(KPLocalNotificationTest, AnAlertInFrontOnlyForTheMatchingValueWhileActive) {
  auto n = kp::KPPush::localNotification(fnd::NSDate(), "troops are back", -1, "", info("id", Value("a")));
  auto numbered = kp::KPPush::localNotification(fnd::NSDate(), "x", -1, "", info("id", Value(1)));
  struct Case {
    const char* what;
    std::shared_ptr<UILocalNotification> notification;
    UIApplicationState state;
    const char* key;
    const char* value;
    bool shown;
  };
  const Case cases[] = {
      {"matching, active", n, UIApplicationStateActive, "id", "a", true},
      {"in the background", n, UIApplicationStateBackground, "id", "a", false},
      {"inactive", n, UIApplicationStateInactive, "id", "a", false},
      {"another value", n, UIApplicationStateActive, "id", "b", false},
      {"another key", n, UIApplicationStateActive, "kind", "a", false},
      {"a number, not a string", numbered, UIApplicationStateActive, "id", "1", false},
      {"no notification", nullptr, UIApplicationStateActive, "id", "a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIAlertView::dismissAll();
    app->setApplicationState(c.state);
    EXPECT_EQ(kp::KPPush::localNotificationAtFrontEnd(c.notification, c.key, c.value), c.shown);
    auto alerts = UIAlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), c.shown ? 1u : 0u);
    if (!c.shown) continue;
    EXPECT_EQ(alerts[0]->title(), "Varnok");
    EXPECT_EQ(alerts[0]->message(), "troops are back");
    ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "关闭");
    EXPECT_EQ(alerts[0]->delegate(), nullptr);
  }
}

TEST_F(KPLocalNotificationTest, CancellingByValueByObjectAndAll) {
  kp::KPPush::delLocationNotification("id", "a");  // nothing scheduled: nothing happens
  auto a1 = kp::KPPush::localNotification(fnd::NSDate(), "1", -1, "", info("id", Value("a")));
  auto b = kp::KPPush::localNotification(fnd::NSDate(), "2", -1, "", info("id", Value("b")));
  auto a2 = kp::KPPush::localNotification(fnd::NSDate(), "3", -1, "", info("id", Value("a")));
  auto none = kp::KPPush::localNotification(fnd::NSDate(), "4", -1, "", Value());
  kp::KPPush::delLocationNotification("id", "a");
  auto left = app->scheduledLocalNotifications();
  EXPECT_EQ(left, (std::vector<std::shared_ptr<UILocalNotification>>{b, none}));
  kp::KPPush::delLocationNotification(b);
  EXPECT_EQ(app->scheduledLocalNotifications(), std::vector<std::shared_ptr<UILocalNotification>>{none});
  kp::KPPush::localNotification(fnd::NSDate(), "5", -1, "", Value());
  kp::KPPush::clearLocalNotifications();
  EXPECT_TRUE(app->scheduledLocalNotifications().empty());
}

}  // namespace

namespace {

// The settings nothing here reads start unset; a failed token request is
// told by the error's own description.
TEST(KPConfigTest, TheReportingSettingsStartUnsetAndTokenErrorsReadAsTheirDescription) {
  kp::KPConfig fresh;
  EXPECT_FALSE(fresh.lumo);
  EXPECT_FALSE(fresh.customerUserID);
  EXPECT_FALSE(fresh.customerAppVersion);
  fresh.lumo = "lumo-1";
  fresh.customerUserID = "u-9";
  fresh.customerAppVersion = "2.1";
  EXPECT_EQ(*fresh.customerUserID, "u-9");
  EXPECT_FALSE(fresh.isStarted()) << "they start nothing";

  fnd::Dictionary info;
  info.setObject(Value("no valid aps-environment"), Value(fnd::NSLocalizedDescriptionKey));
  fnd::NSError described("NSCocoaErrorDomain", 3000, info);
  EXPECT_EQ(kp::KPDevice::getInstance()->getDeviceTokenErrorInfo(described), "no valid aps-environment");
  EXPECT_EQ(kp::KPPush::registerError(described), "no valid aps-environment");
  EXPECT_EQ(kp::KPDevice::getInstance()->getDeviceTokenErrorInfo(fnd::NSError("NSCocoaErrorDomain", 3010)),
            "NSCocoaErrorDomain error 3010");
}

}  // namespace
