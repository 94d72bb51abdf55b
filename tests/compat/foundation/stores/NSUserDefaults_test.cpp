#include "compat/foundation/NSUserDefaults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Plistutil.h"
#include "support/stores/StoreRoots.h"
#include "compat/foundation/PropertyList.h"
#include "support/media/MediaFiles.h"

using fnd::NSUserDefaults;
using fnd::Value;

using UserDefaults = zeltest::StoreRoots;

TEST_F(UserDefaults, ValuesSurviveAFreshReadingAndTypedReadersConvert) {
  NSUserDefaults* d = NSUserDefaults::standardUserDefaults();
  d->setInteger(-3, "QIV_SDK_DB_VER");
  d->setBool(true, "BelvoPermissionInited");
  d->setObject(Value("42abc"), "text");
  d->setObject(Value::data(fnd::Bytes{9, 8}), "blob");
  d->setDouble(2.5, "real");
  EXPECT_TRUE(d->synchronize());

  d->reload();  // as the next run would
  EXPECT_EQ(d->integerForKey("QIV_SDK_DB_VER"), -3);
  EXPECT_TRUE(d->boolForKey("BelvoPermissionInited"));
  EXPECT_EQ(d->integerForKey("text"), 42);
  EXPECT_EQ(d->stringForKey("text"), "42abc");
  EXPECT_EQ(d->dataForKey("blob"), (fnd::Bytes{9, 8}));
  EXPECT_DOUBLE_EQ(d->doubleForKey("real"), 2.5);
  EXPECT_EQ(d->stringForKey("real"), "2.5");
  EXPECT_TRUE(d->dataForKey("text").empty());
  EXPECT_TRUE(d->arrayForKey("text").isNull());
  EXPECT_EQ(d->integerForKey("missing"), 0);
  EXPECT_FALSE(d->boolForKey("missing"));
  EXPECT_TRUE(d->objectForKey("missing").isNull());

  d->removeObjectForKey("text");
  d->setObject(Value(), "real");  // null removes too
  d->reload();
  EXPECT_TRUE(d->objectForKey("text").isNull());
  EXPECT_TRUE(d->objectForKey("real").isNull());
  EXPECT_EQ(d->integerForKey("QIV_SDK_DB_VER"), -3);
}

TEST_F(UserDefaults, FileIsABinaryListPlistutilReadsWithOwnerOnlyMode) {
  NSUserDefaults* d = NSUserDefaults::standardUserDefaults();
  d->setObject(Value("orvex"), "BV_Channel");
  d->setInteger(7, "count");
  ASSERT_TRUE(d->synchronize());
  std::string path = d->path();
  EXPECT_EQ(path, home + "/Library/Preferences/defaults.plist");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto raw = zeltest::readBytes(path);
  ASSERT_GE(raw.size(), 8u);
  EXPECT_EQ(std::string(raw.begin(), raw.begin() + 8), "bplist00");
  std::string s = zeltest::plistutilXml(path);
  EXPECT_NE(s.find("<key>BV_Channel</key>\n\t<string>orvex</string>"), std::string::npos) << s;
  EXPECT_NE(s.find("<key>count</key>\n\t<integer>7</integer>"), std::string::npos);
}

TEST_F(UserDefaults, FileIsNamedAfterTheBundleAndRegisteredValuesAreNotStored) {
  fnd::Dictionary info;
  info.setObject(Value("com.example.game"), Value("CFBundleIdentifier"));
  ASSERT_TRUE(fnd::writePropertyListFile(res + "/Info.plist", Value(info)));
  forget();
  NSUserDefaults* d = NSUserDefaults::standardUserDefaults();
  EXPECT_EQ(d->path(), home + "/Library/Preferences/com.example.game.plist");

  fnd::Dictionary reg;
  reg.setObject(Value(5), Value("retries"));
  d->registerDefaults(reg);
  EXPECT_EQ(d->integerForKey("retries"), 5);
  d->setInteger(6, "retries");
  EXPECT_EQ(d->integerForKey("retries"), 6);
  d->removeObjectForKey("retries");
  EXPECT_EQ(d->integerForKey("retries"), 5);
  EXPECT_TRUE(d->dictionaryRepresentation()["retries"].isNull());
  // The languages come from the device.
  EXPECT_EQ(d->arrayForKey("AppleLanguages").objectAtIndex(0).str(), "zh-Hans");
}

TEST_F(UserDefaults, ABrokenFileReadsAsEmptyAndIsReplacedWhole) {
  NSUserDefaults* d = NSUserDefaults::standardUserDefaults();
  std::string path = d->path();
  ASSERT_TRUE(zeltest::writeBytes(path, fnd::Bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2}));
  d->reload();
  EXPECT_TRUE(d->objectForKey("anything").isNull());
  d->setObject(Value("v"), "k");
  d->reload();
  EXPECT_EQ(d->stringForKey("k"), "v");
}

TEST_F(UserDefaults, ValuesAListCannotHoldAreRefused) {
  NSUserDefaults* d = NSUserDefaults::standardUserDefaults();
  d->setObject(Value(fnd::Array{Value(1), Value()}), "bad");
  EXPECT_TRUE(d->objectForKey("bad").isNull());
  d->setObject(Value("fine"), "good");
  d->reload();
  EXPECT_EQ(d->stringForKey("good"), "fine");
}
