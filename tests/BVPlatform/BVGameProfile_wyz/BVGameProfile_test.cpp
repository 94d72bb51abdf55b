// The platform SDK's structures against bytes worked out by hand.
#include "BVPlatform/BVGameProfile_wyz/BVGameProfile.h"

#include <gtest/gtest.h>

#include "BVPlatform/BVGameAccess_wyz/BVGameAccess.h"
#include "base/system/zelSettings.h"
#include "support/wyz/WyzTestTypes.h"

namespace {

using fnd::Value;
using wyz::Bytes;
using wyztest::B;
using wyztest::hex;

TEST(BVGameProfileTest, StructuresEncodeTheirFieldsInTagOrder) {
  hix::VIP vip;
  vip.setWyz_flag(1);
  vip.setWyz_level(3);
  Bytes out;
  ASSERT_TRUE(vip.toData(out));
  EXPECT_EQ(hex(out), hex(B({0x10, 0x01, 0x2C, 0x30, 0x03})));

  hix::LoadVipRsp rsp;
  ASSERT_TRUE(rsp.toData(out));
  EXPECT_EQ(hex(out), hex(B({0x1C, 0x26, 0x00, 0x39, 0x0C})));

  hix::CheckAccountReq req;
  req.setWyz_uin(4294967296LL);
  ASSERT_TRUE(req.toData(out));
  EXPECT_EQ(hex(out), hex(B({0x1C, 0x26, 0x00, 0x33, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00})));
  EXPECT_EQ(req.wyzType(), "BVGameProfile.CheckAccountReq");
}

TEST(BVGameProfileTest, RequiredStringsWithoutValueFailTheEncoding) {
  hix::QueryChannelReq q;
  Bytes out;
  EXPECT_FALSE(q.toData(out)) << "channel unset";
  q.setWyz_channel("");
  EXPECT_TRUE(q.toData(out));
  hix::QueryChannelRsp r;
  EXPECT_FALSE(r.toData(out)) << "regChannel unset";
}

TEST(BVGameProfileTest, RepliesDecodeListsAndKeepOptionalDefaults) {
  Bytes bytes = B({0x1C, 0x26, 0x02, 'o',  'k',  0x39, 0x00, 0x02, 0x0A, 0x10,
                   0x01, 0x2C, 0x3C, 0x0B, 0x0A, 0x1C, 0x2C, 0x30, 0x07, 0x0B});
  auto rsp = hix::LoadVipRsp::objectFromData(bytes);
  ASSERT_TRUE(rsp);
  EXPECT_EQ(rsp->wyz_msg().str(), "ok");
  ASSERT_EQ(rsp->wyz_vips().count(), 2u);
  EXPECT_EQ(rsp->wyz_vips().objectAtIndex(1).objectAs<hix::VIP>()->wyz_level(), 7);
  EXPECT_FALSE(hix::LoadVipRsp::objectFromData(B({0x1C, 0x26, 0x00}))) << "vips missing";

  // openid and uin absent: they keep their initial values.
  auto req = hix::LoadVipReq::objectFromData(B({0x10, 0x05, 0x20, 0x01, 0x50, 0x02}));
  ASSERT_TRUE(req);
  EXPECT_EQ(req->wyz_appid(), 5);
  EXPECT_EQ(req->wyz_openid().str(), "");
  EXPECT_EQ(req->wyz_uin(), 0);
  EXPECT_EQ(req->wyz_vip(), 2);
}

TEST(BVGameAccessTest, TheTokenRequestTakesItsSecretFromASettingEmptyByDefault) {
  auto req = hix::tavviGetTokenReq("app", "code", "authorization_code");
  EXPECT_EQ(req->wyz_secret().str(), "");
  zelframe::Settings::set("belvo.tavvi_secret", "s3");
  EXPECT_EQ(hix::tavviGetTokenReq("app", "code", "authorization_code")->wyz_secret().str(), "s3");
  zelframe::Settings::unset("belvo.tavvi_secret");
}

}  // namespace
