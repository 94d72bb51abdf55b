#include "sources/common/AnaModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "support/vny/VnyFixture.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/PropertyList.h"
#include "sources/common/utils/AnaBundleUtil.h"
#include "sources/common/utils/AnaDeviceUtil.h"
#include "support/clock/UtcZone.h"

namespace {

using vny::AnaModel;

class AnaModelTest : public vnytest::VnyTest {};

TEST_F(AnaModelTest, FactsComeFromTheBundleAndTheDevice) {
  writeInfo(fnd::Dictionary{{"CFBundleIdentifier", fnd::Value("com.varnok.game")},
                            {"CFBundleVersion", fnd::Value("917")},
                            {"CFBundleExecutable", fnd::Value("Varnok")},
                            {"APPKEY_KRELL", fnd::Value("KEY-1")},
                            {"CHANNEL_KRELL", fnd::Value("store")},
                            {"com.orvex.pyk.uuid", fnd::Value("B-UUID")}});
  AnaModel* m = AnaModel::getDefualtAnaModel();
  EXPECT_EQ(2, m->platformId());
  EXPECT_EQ("orvex.mlumo.analytics", m->sdkId());
  EXPECT_EQ("1.7.2", m->sdkVersion());
  EXPECT_EQ("KEY-1", m->appId()) << "the app key wins over the bundle id";
  EXPECT_EQ("com.varnok.game", m->bundleId());
  EXPECT_EQ("917", m->appVersion());
  EXPECT_EQ("B-UUID", m->appVerbuild());
  EXPECT_EQ("store", m->channel_id());
  EXPECT_EQ("Varnok", m->executeable());
  EXPECT_EQ("unknown", m->gatewayIP());
  EXPECT_EQ("10000", m->lumoua());
  EXPECT_EQ("iPhone5,2;iPhone OS7.0", m->hardwareOs());
  EXPECT_EQ("iPhone5,2", m->hardwareModel());
}

TEST_F(AnaModelTest, WithoutAppKeyOrExecutableTheDefaultsStand) {
  AnaModel* m = AnaModel::getDefualtAnaModel();
  EXPECT_EQ("com.varnok.game", m->appId());
  EXPECT_EQ("unknown", m->executeable());
  EXPECT_EQ("", m->appVerbuild());
  EXPECT_EQ("", m->channel_id());
}

TEST_F(AnaModelTest, AVersionChangeIsSeenOncePerNewVersion) {
  EXPECT_FALSE(fnd::readFile(documents() + "/.vny.plist"));
  EXPECT_TRUE(AnaModel::getDefualtAnaModel()->isVersionChanged()) << "first run";
  std::optional<fnd::Value> file = fnd::readPropertyListFile(documents() + "/.vny.plist");
  ASSERT_TRUE(file);
  EXPECT_EQ("917(null)1.7.2", file->objectForKey("ana_ver_hash").stringValue());

  restart();
  EXPECT_FALSE(AnaModel::getDefualtAnaModel()->isVersionChanged());

  for (const char* key : {"CFBundleVersion", "com.orvex.pyk.uuid"}) {
    fnd::Dictionary info{{"CFBundleIdentifier", fnd::Value("com.varnok.game")},
                         {"CFBundleVersion", fnd::Value("917")}};
    info.setObject(fnd::Value("918"), fnd::Value(key));
    writeInfo(info);
    restart();
    EXPECT_TRUE(AnaModel::getDefualtAnaModel()->isVersionChanged()) << key;
    restart();
    EXPECT_FALSE(AnaModel::getDefualtAnaModel()->isVersionChanged()) << key;
  }
}

TEST_F(AnaModelTest, OnlyWrittenKeysOutliveTheRun) {
  AnaModel* m = AnaModel::getDefualtAnaModel();
  m->persistKey("disk", fnd::Value("two"));
  m->setKey("memory", fnd::Value(1));
  vny::AnaBundleUtil::saveAnaOpenUdid("UDID-1");
  EXPECT_EQ("UDID-1", vny::AnaBundleUtil::getAnaOpenUdid());
  restart();
  m = AnaModel::getDefualtAnaModel();
  EXPECT_TRUE(m->getKey("memory").isNull());
  EXPECT_EQ("two", m->getKey("disk").stringValue());
  EXPECT_EQ("", vny::AnaBundleUtil::getAnaOpenUdid());
  vny::AnaBundleUtil::saveAnaOpenUdid("UDID-2");
  m->persistKey("other", fnd::Value(3));

  m->unSetKey("disk");
  EXPECT_TRUE(m->getKey("disk").isNull());
  m->persistAllKey();
  restart();
  m = AnaModel::getDefualtAnaModel();
  EXPECT_TRUE(m->getKey("disk").isNull());

  EXPECT_EQ("UDID-2", vny::AnaBundleUtil::getAnaOpenUdid()) << "written along with another key";
  m->removeAllKey();
  restart();
  m = AnaModel::getDefualtAnaModel();
  EXPECT_TRUE(m->getKey("ana_open_udid").isNull());
  std::optional<fnd::Value> file = fnd::readPropertyListFile(documents() + "/.vny.plist");
  ASSERT_TRUE(file);
  EXPECT_EQ(1u, file->dict().count()) << "only the version hash the new run wrote";
}

TEST_F(AnaModelTest, TheUinIsTheUserIdsLeadingNumber) {
  AnaModel* m = AnaModel::getDefualtAnaModel();
  struct Case {
    const char* user;
    unsigned uin;
  } cases[] = {{"10000", 10000}, {"abc", 0}, {"42x7", 42}, {"", 0}};
  for (const Case& c : cases) {
    m->setLumoua(c.user);
    EXPECT_EQ(c.uin, m->getIntUin()) << c.user;
    EXPECT_EQ(c.uin, m->uin());
  }
}

TEST_F(AnaModelTest, TheOsVersionNamesTheBuildWhenKnown) {
  EXPECT_EQ("7.0", vny::AnaDeviceUtil::getOSVersion()) << "no system-version file";
  std::string plist = home_ + "/SystemVersion.plist";
  fnd::writePropertyListFile(plist,
                             fnd::Value(fnd::Dictionary{{"ProductBuildVersion", fnd::Value("11A465")}}));
  zelframe::Settings::set("vny.system_version_plist", plist);
  EXPECT_EQ("7.0(11A465)", vny::AnaDeviceUtil::getOSVersion());
}

// A delayed block of one run (the crash reporter's identities, 3 s later)
// may still hold the model the next run replaces: it stays readable (ASan
// saw it freed under the block).
TEST_F(AnaModelTest, AModelReplacedForTheNextRunStaysReadableForItsHolders) {
  vny::AnaModel* held = vny::AnaModel::getDefualtAnaModel();
  held->setUdidVendor("vendor-of-the-run-before");
  restart();
  EXPECT_NE(vny::AnaModel::getDefualtAnaModel(), held);
  held->setUdidVendor("written-late");
  EXPECT_EQ(held->udidVendor(), "written-late");
}

// The dispatch pool's threads run on through the exit handlers, and their
// blocks read the model (ASan saw the launch event read it freed at the end
// of a test program): the model outlives them.
TEST_F(AnaModelTest, TheModelOutlivesTheExitHandlersForThreadsStillReadingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        AnaModel* m = AnaModel::getDefualtAnaModel();
        static std::atomic<bool> reading{false};
        std::thread([m] {
          for (;;) reading = !m->gatewayIP().empty();
        }).detach();
        while (!reading) std::this_thread::yield();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(AnaDeviceUtilTest, DayAndMonthTextsHaveTwoDigitFields) {
  zeltest::UtcZone utc;
  double march1 = 1709251200;  // 2024-03-01 00:00:00 UTC
  EXPECT_EQ("2024-03-01", vny::AnaDeviceUtil::getDayTimeStrBy(march1 + 0.9));
  EXPECT_EQ("2024-03", vny::AnaDeviceUtil::getMonthTimeStrBy(march1));
  EXPECT_EQ("2024-03-01 01:02:03", vny::AnaDeviceUtil::getFullTimeStrBy(march1 + 3723.7));
}

}  // namespace
