#include "ZEL_Platform/platform/AppUtility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/system/zelSettings.h"
#include "compat/uikit/UIApplication.h"

namespace {

class AppUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override { install(""); }
  void TearDown() override {
    zelframe::Settings::unset("apps.installed_schemes");
    zelframe::Settings::unset("apps.ipad_hall_url");
    UIApplication::sharedApplication()->setInstalledSchemes({});
    UIApplication::sharedApplication()->clearOpenedURLs();
  }
  void install(const std::string& schemes) {
    zelframe::Settings::set("apps.installed_schemes", schemes);
    UIApplication::sharedApplication()->clearOpenedURLs();
  }
  std::vector<std::string> opened() { return UIApplication::sharedApplication()->openedURLs(); }
};

TEST_F(AppUtilityTest, VersionedSchemesGiveTheirInstalledState) {
  struct Case {
    const char* installed;
    const char* scheme;
    int minVer, maxVer;
    int state;
  };
  const Case cases[] = {
      {"x.4", "x.5", 3, 5, APP_OTHER_VERSION},     // an older version answers
      {"x.5", "x.5", 3, 5, APP_INSTALLED},         // the version asked for, base silent
      {"x, x.5", "x.5", 3, 5, APP_OTHER_VERSION},  // the base answers first
      {"x.2", "x.5", 3, 5, APP_NOT_INSTALLED},     // below minVer
      {"x.5", "x.4", 3, 5, APP_NOT_INSTALLED},     // 4 < maxVer and x.3, x.4 silent
      {"", "x.5", 3, 5, APP_NOT_INSTALLED},       {"plain", "plain", 0, 0, APP_INSTALLED},
      {"", "plain", 0, 0, APP_NOT_INSTALLED},
  };
  for (const Case& c : cases) {
    install(c.installed);
    EXPECT_EQ(AppUtility::checkApplication(c.scheme, c.minVer, c.maxVer), c.state)
        << c.installed << " / " << c.scheme;
  }
  install("lumoproduct009");
  EXPECT_EQ(AppUtility::checkApplication("lumoproduct009"), APP_INSTALLED);
  EXPECT_EQ(AppUtility::checkApplication("lumoproduct1009"), APP_NOT_INSTALLED);
  EXPECT_TRUE(opened().empty());  // testing never opens anything
}

TEST_F(AppUtilityTest, OpeningFormsTheUrlFromCommandAndParametersInOrder) {
  install("lumoproduct008");
  EXPECT_TRUE(AppUtility::openApplication("lumoproduct008"));
  EXPECT_TRUE(AppUtility::openApplication("lumoproduct008", "", {{"a", "1"}}));
  EXPECT_TRUE(AppUtility::openApplication("lumoproduct008", "share", {}));
  EXPECT_TRUE(AppUtility::openApplication("lumoproduct008", "share", {{"z", "1"}, {"a", "x y"}}));
  EXPECT_FALSE(AppUtility::openApplication("lumoproduct1008"));
  EXPECT_TRUE(AppUtility::openApplication("lumoproduct008", "", {}));
  EXPECT_EQ(opened(),
            (std::vector<std::string>{"lumoproduct008://", "lumoproduct008://?a=1", "lumoproduct008://share",
                                      "lumoproduct008://share?z=1&a=x y", "lumoproduct008://"}));
}

TEST_F(AppUtilityTest, FamilyAppsLaunchTheFirstSchemeThatAnswers) {
  EXPECT_FALSE(AppUtility::canOpenSarn());
  EXPECT_FALSE(AppUtility::launchSarn());
  install("lumoproduct008, lumoproduct1008, lumoproduct009");
  EXPECT_TRUE(AppUtility::canOpenSarn());
  EXPECT_TRUE(AppUtility::launchSarn());
  EXPECT_TRUE(AppUtility::canOpenDunmere());
  EXPECT_TRUE(AppUtility::launchDunmere());
  EXPECT_EQ(opened(), (std::vector<std::string>{"lumoproduct1008://", "lumoproduct009://"}));

  for (const char* s : {"lumoproduct009", "lumoproduct1009"}) EXPECT_TRUE(AppUtility::isDunmere(s)) << s;
  for (const char* s : {"lumoproduct008", "lumoproduct1008"}) EXPECT_TRUE(AppUtility::isSarn(s)) << s;
  EXPECT_FALSE(AppUtility::isDunmere("lumoproduct008"));
  EXPECT_FALSE(AppUtility::isSarn("lumoproduct10008"));
}

TEST_F(AppUtilityTest, StorePagesComeFromSettings) {
  EXPECT_FALSE(AppUtility::visitIpadHall());
  zelframe::Settings::set("apps.ipad_hall_url", "https://store.example/hall-ipad");
  EXPECT_TRUE(AppUtility::visitIpadHall());
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://store.example/hall-ipad"}));
}

TEST(AppLaunchUrl, ParsesSchemeHostAndQuery) {
  auto o = AppUtility::parseLaunchOptionsFromURL("lumoproduct009://login?a=1&b&c=x=y&a=2");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->openid, "lumoproduct009");
  EXPECT_EQ(o->command, "login");
  ASSERT_EQ(o->parameters.size(), 3u);
  EXPECT_EQ(*o->parameter("a"), "2");  // a later key replaces an earlier one
  EXPECT_EQ(*o->parameter("b"), "");
  EXPECT_EQ(*o->parameter("c"), "x");  // further parts are dropped
  EXPECT_EQ(o->parameter("d"), nullptr);

  o = AppUtility::parseLaunchOptionsFromURL("app://host:80/path#frag");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, "host");
  EXPECT_TRUE(o->parameters.empty());

  o = AppUtility::parseLaunchOptionsFromURL("app:opaque?a=1");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, "");
  EXPECT_EQ(*o->parameter("a"), "1");

  for (const char* bad : {"", "no scheme", "app://a b", "app://x?%zz", "1app://x", "app://\xe4\xb8\xbb"})
    EXPECT_FALSE(AppUtility::parseLaunchOptionsFromURL(bad)) << bad;
}

TEST(AppHexData, PairsOfDigitsBecomeBytes) {
  struct Case {
    std::string text;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"00ff7F", {0x00, 0xFF, 0x7F}},
      {"AbC", {0xAB, 0xC0}},   // an odd last digit is the high half
      {"g1zz", {0x01, 0x00}},  // non-digits count 0
  };
  for (const Case& c : cases) EXPECT_EQ(AppUtility::DataWithHexString(c.text), c.bytes) << c.text;
  EXPECT_EQ(AppUtility::DataWithHexString(std::string(600, 'f')).size(), 256u);
}

}  // namespace
