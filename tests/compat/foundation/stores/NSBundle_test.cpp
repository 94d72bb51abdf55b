#include "compat/foundation/NSBundle.h"

#include <gtest/gtest.h>

#include "support/stores/StoreRoots.h"
#include "compat/foundation/PropertyList.h"
#include "support/media/MediaFiles.h"

using fnd::Dictionary;
using fnd::NSBundle;
using fnd::Value;

using Bundle = zeltest::StoreRoots;

namespace {

void writeText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(zeltest::writeBytes(path, fnd::Bytes(text.begin(), text.end())));
}

}  // namespace

TEST_F(Bundle, InfoDictionaryAndUrlTypesComeFromTheListBesideTheResources) {
  Dictionary scheme;
  scheme.setObject(Value(fnd::Array{Value("orvex1234")}), Value("CFBundleURLSchemes"));
  Dictionary info;
  info.setObject(Value("com.example.game"), Value("CFBundleIdentifier"));
  info.setObject(Value("1.2.3"), Value("CFBundleShortVersionString"));
  info.setObject(Value(fnd::Array{Value(scheme)}), Value("CFBundleURLTypes"));
  // The XML form serves as well as the binary one.
  ASSERT_TRUE(fnd::writePropertyListFile(res + "/Info.plist", Value(info), fnd::PropertyListFormat::Xml));
  NSBundle* b = NSBundle::mainBundle();
  EXPECT_EQ(b->bundleIdentifier(), "com.example.game");
  EXPECT_EQ(b->objectForInfoDictionaryKey("CFBundleShortVersionString").str(), "1.2.3");
  Value types = b->objectForInfoDictionaryKey("CFBundleURLTypes");
  EXPECT_EQ(types.objectAtIndex(0)["CFBundleURLSchemes"].objectAtIndex(0).str(), "orvex1234");
  EXPECT_TRUE(b->objectForInfoDictionaryKey("LumoAppID").isNull());
  EXPECT_EQ(b->bundlePath(), res);
}

TEST_F(Bundle, MissingOrBrokenInfoListGivesAnEmptyDictionary) {
  NSBundle* b = NSBundle::mainBundle();
  EXPECT_TRUE(b->infoDictionary().isDictionary());
  EXPECT_EQ(b->infoDictionary().count(), 0u);
  writeText(res + "/Info.plist", "<plist><dict><key>a</key>");
  b->reload();
  EXPECT_EQ(b->infoDictionary().count(), 0u);
  EXPECT_EQ(b->bundleIdentifier(), "");
}

TEST_F(Bundle, ResourcePathsStayInsideTheRoot) {
  writeText(res + "/Icon.png", "png");
  NSBundle* b = NSBundle::mainBundle();
  EXPECT_EQ(b->pathForResource("Icon", "png"), res + "/Icon.png");
  EXPECT_EQ(b->pathForResource("Icon.png", ""), res + "/Icon.png");
  EXPECT_EQ(b->pathForResource("Absent", "png"), "");
  EXPECT_EQ(b->pathForResource("../res/Icon", "png"), "");
  EXPECT_EQ(b->pathForResource("/etc/passwd", ""), "");
}

TEST_F(Bundle, LocalisedStringsByPreferredLanguageWithFallbacks) {
  zelCreateDirectory((res + "/zh-Hans.lproj").c_str());
  zelCreateDirectory((res + "/en.lproj").c_str());
  writeText(res + "/zh-Hans.lproj/Localizable.strings",
            "\xEF\xBB\xBF/* action */\n\"open\" = \"打开\";\n// line\n\"quote\" = \"say \\\"hi\\\"\\n\";\n"
            "\"esc\" = \"\\U4e2d\\u6587\";\n\"self\";\n");
  writeText(res + "/en.lproj/Push.strings", "\"view\" = \"View\";");
  NSBundle* b = NSBundle::mainBundle();
  EXPECT_EQ(b->localizedStringForKey("open", ""), "打开");
  EXPECT_EQ(b->localizedStringForKey("quote", ""), "say \"hi\"\n");
  EXPECT_EQ(b->localizedStringForKey("esc", ""), "中文");
  EXPECT_EQ(b->localizedStringForKey("self", ""), "self");
  EXPECT_EQ(b->localizedStringForKey("missing", "fallback"), "fallback");
  EXPECT_EQ(b->localizedStringForKey("missing", ""), "missing");
  EXPECT_EQ(b->localizedStringForKey("view", "", "Push"), "View");  // from "en"
}

TEST(StringsTable, RefusesTextOfAnotherForm) {
  for (const char* bad : {"\"a\" = \"b\"", "\"a\" = b;", "/* open", "\"a\" = \"b", "key = \"v\";",
                          "\"a\" \"b\";", "\"a\" = \"\\U12\";"}) {
    EXPECT_FALSE(fnd::parseStringsTable(bad)) << bad;
  }
  auto empty = fnd::parseStringsTable("  // nothing\n");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  auto pair = fnd::parseStringsTable("\"\\UD83D\\UDE00\" = \"x\";");
  ASSERT_TRUE(pair.has_value());
  EXPECT_EQ(pair->entries()[0].first.str(), "\xF0\x9F\x98\x80");
}
