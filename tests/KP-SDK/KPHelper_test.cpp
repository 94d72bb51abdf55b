// The push client's environment record, gzip and JSON helpers.
#include "KP-SDK/KPHelper.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "base/system/zelSettings.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/UIDevice.h"
#include "support/wyz/WyzTestTypes.h"

namespace {

using fnd::Bytes;
using fnd::Value;
using kp::KPHelper;

TEST(KPHelperTest, TheEnvironmentTakesTheDeviceFactsAndTheVendorIdFromSystemSix) {
  struct Case {
    const char* version;
    bool hasIfv;
  };
  zelframe::Settings::set("zel.device.vendor_id", "0A1B2C3D-0000-4000-8000-000000000001");
  zelframe::Settings::set("zel.device.machine", "iPhone5,2");
  zelframe::Settings::set("net.carrier_mcc", "460");
  zelframe::Settings::set("net.carrier_mnc", "01");
  for (const Case& c : {Case{"5.1.1", false}, Case{"6.0", true}, Case{"10.3", true}}) {
    SCOPED_TRACE(c.version);
    zelframe::Settings::set("zel.device.system_version", c.version);
    kp::KPEnv env = KPHelper::makeEnv();
    EXPECT_EQ(env.os_version, c.version);
    EXPECT_EQ(env.devicename, "iPhone5,2");
    EXPECT_EQ(env.mccmnc, "46001");
    EXPECT_EQ(env.sdk_version, "2.0.1");
    EXPECT_EQ(env.timezone, fnd::NSTimeZone::systemTimeZone().name());
    EXPECT_EQ(env.app_version, KPHelper::getAppVersion());
    EXPECT_FALSE(env.deviceid);
    EXPECT_FALSE(env.ifa);
    EXPECT_EQ(env.ifv.has_value(), c.hasIfv);
    if (c.hasIfv) {
      EXPECT_EQ(*env.ifv, "0A1B2C3D-0000-4000-8000-000000000001");
    }
    fnd::UIScreen* screen = fnd::UIScreen::mainScreen();
    char pixels[64];
    std::snprintf(pixels, sizeof pixels, "%.fx%.f", screen->bounds().size.width * screen->scale(),
                  screen->bounds().size.height * screen->scale());
    EXPECT_EQ(env.resolution, pixels);
  }
  zelframe::Settings::unset("net.carrier_mcc");
  EXPECT_EQ(KPHelper::makeEnv().mccmnc, "") << "no SIM, no carrier";
  for (const char* k :
       {"zel.device.vendor_id", "zel.device.machine", "net.carrier_mnc", "zel.device.system_version"})
    zelframe::Settings::unset(k);
}

// "hello" gzipped by hand: header, fixed-Huffman block, CRC-32 and length.
const Bytes kHelloGzip =
    wyztest::B({0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xCB, 0x48, 0xCD,
                0xC9, 0xC9, 0x07, 0x00, 0x86, 0xA6, 0x10, 0x36, 0x05, 0x00, 0x00, 0x00});

TEST(KPHelperTest, GzipPacksAndUnpacksAndRefusesWhatIsNotAWholeStream) {
  Bytes out;
  ASSERT_EQ(KPHelper::GUnzip(kHelloGzip, &out), 0);
  EXPECT_EQ(std::string(out.begin(), out.end()), "hello");

  Bytes text(20000, 'k');
  Bytes packed, unpacked;
  ASSERT_EQ(KPHelper::GZip(text, &packed), 0);
  ASSERT_GE(packed.size(), 18u);
  EXPECT_EQ(packed[0], 0x1F);
  EXPECT_EQ(packed[1], 0x8B);
  ASSERT_EQ(KPHelper::GUnzip(packed, &unpacked), 0);
  EXPECT_EQ(unpacked, text);

  struct Case {
    const char* what;
    Bytes in;
  };
  Bytes cut(kHelloGzip.begin(), kHelloGzip.end() - 9);
  Bytes bad = kHelloGzip;
  bad[10] = 0xFF;
  for (const Case& c : {Case{"empty", {}}, Case{"cut short", cut}, Case{"bad data", bad}}) {
    SCOPED_TRACE(c.what);
    Bytes kept = wyztest::B({7});
    EXPECT_EQ(KPHelper::GUnzip(c.in, &kept), -1);
    EXPECT_EQ(kept, wyztest::B({7})) << "the out bytes stay as they were";
  }
  EXPECT_EQ(KPHelper::GZip({}, &out), -1);
  EXPECT_EQ(KPHelper::GZip(text, nullptr), -1);
  EXPECT_EQ(KPHelper::GUnzip(kHelloGzip, nullptr), -1);
}

TEST(KPHelperTest, JsonTextsGiveOnlyDictionariesAndArrays) {
  struct Case {
    const char* text;
    bool dictionary, array;
  };
  const Case cases[] = {
      {"{\"bid\":5}", true, false}, {"[1,2]", false, true}, {"3", false, false},
      {"\"x\"", false, false},      {"{bad", false, false}, {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Value v = KPHelper::json2Obj(c.text);
    EXPECT_EQ(v.isDictionary(), c.dictionary);
    EXPECT_EQ(v.isArray(), c.array);
    EXPECT_EQ(v.isNull(), !c.dictionary && !c.array);
  }
  EXPECT_EQ(KPHelper::json2Obj("{\"bid\":5}")["bid"].intValue(), 5);

  auto text = KPHelper::getJson(Value(fnd::Dictionary{{"a", Value(fnd::Array{Value(1), Value("b")})}}));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "{\"a\":[1,\"b\"]}");
  EXPECT_FALSE(KPHelper::getJson(Value::data(wyztest::B({1, 2})))) << "bytes are no JSON";
}

}  // namespace
