#include "compat/uikit/UIApplication.h"

#include <gtest/gtest.h>

namespace {

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app->setInstalledSchemes({});
    app->clearOpenedURLs();
  }
  void TearDown() override { SetUp(); }
  UIApplication* app = UIApplication::sharedApplication();
};

TEST_F(UrlOpenerTest, SchemeIsTextBeforeFirstColonWhenWellFormed) {
  struct Case {
    const char* url;
    const char* scheme;
  };
  const Case cases[] = {
      {"http://a.b/c", "http"},
      {"HTTPS://x", "https"},
      {"lumoproduct009://?caller=x", "lumoproduct009"},
      {"app.5://", "app.5"},
      {"ios:lumoferrowShare(0)", "ios"},
      {"no-scheme-here", ""},
      {"://empty", ""},
      {"1abc://digit-first", ""},
      {"a b://space", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UIApplication::schemeOfURL(c.url), c.scheme) << c.url;
}

TEST_F(UrlOpenerTest, OnlyInstalledSchemesAndTheBrowserAnswer) {
  EXPECT_FALSE(app->canOpenURL("lumoproduct009://"));
  EXPECT_TRUE(app->canOpenURL("http://example.org"));
  EXPECT_TRUE(app->canOpenURL("https://example.org"));
  EXPECT_FALSE(app->canOpenURL("www.example.org"));

  app->setInstalledSchemes({"LumoProduct009", "other"});
  EXPECT_TRUE(app->canOpenURL("lumoproduct009://"));
  EXPECT_TRUE(app->canOpenURL("LUMOPRODUCT009://cmd?a=1"));
  EXPECT_FALSE(app->canOpenURL("lumoproduct1009://"));

  // Replacing the list forgets the earlier one.
  app->setInstalledSchemes({"lumoproduct1009"});
  EXPECT_FALSE(app->canOpenURL("lumoproduct009://"));
  EXPECT_TRUE(app->canOpenURL("lumoproduct1009://"));
}

TEST_F(UrlOpenerTest, RecordsOpenedUrlsInOrderAndRefusedOnesNot) {
  app->setInstalledSchemes({"lumoproduct008"});
  EXPECT_TRUE(app->openURL("lumoproduct008://share?a=1&b=2"));
  EXPECT_FALSE(app->openURL("lumoproduct1008://"));
  EXPECT_TRUE(app->openURL("https://example.org/x"));
  const std::vector<std::string> expected = {"lumoproduct008://share?a=1&b=2", "https://example.org/x"};
  EXPECT_EQ(app->openedURLs(), expected);

  app->clearOpenedURLs();
  EXPECT_TRUE(app->openedURLs().empty());
}

}  // namespace
