#include "BVPlatform/BVPlatform/BVAuthRecord.h"

#include <gtest/gtest.h>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"
#include "support/belvo/BelvoTestKit.h"

namespace {

using belvo::BVAuthRecord;
using belvo::BVPlatform;
using belvo::loginRet_;
using belvo::TokenRet;
using fnd::Dictionary;
using fnd::Value;

class AuthRecord : public belvotest::BelvoTest {
 protected:
  BVPlatform* facade() { return BVPlatform::GetInstance(); }
  void allow(const Dictionary& funcs) {
    ASSERT_TRUE(belvo::PermissionDBHeper::shareInstance()->updateWith(funcs));
  }
};

TEST_F(AuthRecord, ALumoLoginWithoutPayTokenLoadsWithItsPlaceHolder) {
  facade()->currentPlatform = belvo::ePlatform_Lumo;
  loginRet_ login = lumoLogin();
  login.user_id = "U-7";
  login.pf = "pf-1";
  login.pf_key = "pfkey-1";
  login.token.pop_back();
  ASSERT_TRUE(BVAuthRecord::SaveLoginRecord(login));
  fnd::Array rows = belvo::LumoDBHelper::shareInstance()->query(nullptr, nullptr, nullptr);
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(-1, rows[0]["payTokenType"].intValue());
  EXPECT_EQ(-1, rows[0]["payTokenExpiration"].intValue());
  EXPECT_TRUE(rows[0]["payTokenValue"].isNull());
  EXPECT_EQ(belvotest::kStart, rows[0]["updateTime"].longLongValue());

  loginRet_ back;
  EXPECT_EQ(belvo::ePlatform_Lumo, BVAuthRecord::LoadLoginRecord(back));
  EXPECT_EQ("OPENID-LUMO-1", back.open_id);
  EXPECT_EQ("U-7", back.user_id);
  EXPECT_EQ("pf-1", back.pf);
  EXPECT_EQ("pfkey-1", back.pf_key);
  EXPECT_EQ(0, back.flag);
  ASSERT_EQ(2u, back.token.size());
  EXPECT_EQ(belvo::eToken_Lumo_Access, back.token[0].type);
  EXPECT_EQ("AT-OPENID-LUMO-1", back.token[0].value);
  EXPECT_EQ(belvotest::kStart + 7689600, back.token[0].expiration);
  EXPECT_EQ(-1, back.token[1].type);
  EXPECT_EQ("", back.token[1].value);
  EXPECT_EQ(-1, back.token[1].expiration);
}

TEST_F(AuthRecord, TheNewestRowIsTheCurrentLoginAndTheTableFollowsThePlatform) {
  facade()->currentPlatform = belvo::ePlatform_Lumo;
  ASSERT_TRUE(BVAuthRecord::SaveLoginRecord(lumoLogin("first")));
  clock.advance(1000);
  ASSERT_TRUE(BVAuthRecord::SaveLoginRecord(lumoLogin("second")));
  clock.advance(1000);
  loginRet_ again = lumoLogin("first");
  again.pf = "changed";
  ASSERT_TRUE(BVAuthRecord::SaveLoginRecord(again));
  EXPECT_EQ(2u, belvo::LumoDBHelper::shareInstance()->query(nullptr, nullptr, nullptr).size());
  loginRet_ current;
  BVAuthRecord::LoadLoginRecord(current);
  EXPECT_EQ("first", current.open_id);
  EXPECT_EQ("changed", current.pf);

  // A Tavvi record keeps no user id; the record's own platform chooses nothing.
  facade()->currentPlatform = belvo::ePlatform_Tavvi;
  loginRet_ none;
  EXPECT_EQ(0, BVAuthRecord::LoadLoginRecord(none));
  EXPECT_EQ(-1, none.flag);
  ASSERT_TRUE(BVAuthRecord::SaveLoginRecord(tavviLogin()));
  loginRet_ tavvi;
  EXPECT_EQ(belvo::ePlatform_Tavvi, BVAuthRecord::LoadLoginRecord(tavvi));
  EXPECT_EQ("", tavvi.user_id);
  ASSERT_EQ(2u, tavvi.token.size());
  EXPECT_EQ(belvo::eToken_Tavvi_Refresh, tavvi.token[1].type);
  EXPECT_EQ("TRT-oTv-1", tavvi.token[1].value);

  facade()->currentPlatform = belvo::ePlatform_None;
  EXPECT_FALSE(BVAuthRecord::SaveLoginRecord(lumoLogin("third")));
  loginRet_ nothing;
  EXPECT_EQ(0, BVAuthRecord::LoadLoginRecord(nothing));
  EXPECT_TRUE(nothing.open_id.empty());
}

TEST_F(AuthRecord, ExpiryMarksFromTheBoundarySecondOn) {
  struct Case {
    int platform;
    long long accessLeft, secondLeft;  // seconds from now to each expiry
    int flag;
  } cases[] = {
      {belvo::ePlatform_Lumo, 0, 0, 0},        // the exact second is still valid
      {belvo::ePlatform_Lumo, -1, 100, 1006},  // access expired
      {belvo::ePlatform_Lumo, -1, -1, 1006},   // access wins, whatever the pay token
      {belvo::ePlatform_Lumo, 100, -1, 1007},  // pay expired only
      {belvo::ePlatform_Tavvi, -1, 100, 2007}, {belvo::ePlatform_Tavvi, -1, -1, 2008},
      {belvo::ePlatform_Tavvi, 100, -1, 2008}, {belvo::ePlatform_Tavvi, 0, 0, 0},
      {belvo::ePlatform_None, -1, -1, 0},
  };
  for (const Case& c : cases) {
    loginRet_ r = c.platform == belvo::ePlatform_Tavvi ? tavviLogin() : lumoLogin();
    r.platform = c.platform;
    r.token[0].expiration = belvotest::kStart + c.accessLeft;
    r.token[1].expiration = belvotest::kStart + c.secondLeft;
    BVAuthRecord::CheckExperied(r);
    EXPECT_EQ(c.flag, r.flag) << c.platform << " " << c.accessLeft << " " << c.secondLeft;
  }
}

TEST_F(AuthRecord, AValidRecordReportsItsAccountOnceAndAnEmptyOneNever) {
  facade();
  loginRet_ r = lumoLogin("acct-9");
  BVAuthRecord::CheckExperied(r);
  BVAuthRecord::CheckExperied(r);
  loginRet_ anonymous = lumoLogin("");
  BVAuthRecord::CheckExperied(anonymous);
  loginRet_ expired = lumoLogin("acct-10");
  expired.token[0].expiration = belvotest::kStart - 1;
  BVAuthRecord::CheckExperied(expired);
  std::vector<std::string> setIds;
  for (const std::string& c : vny->calls) {
    if (c.rfind("setUserId", 0) == 0) setIds.push_back(c);
  }
  EXPECT_EQ((std::vector<std::string>{"setUserId(acct-9)"}), setIds);
}

TEST_F(AuthRecord, PermissionsAreDeniedUnlessTheRowAllowsThem) {
  // The row of a fresh install forbids; an empty table forbids too.
  EXPECT_FALSE(BVAuthRecord::CheckPermission("BVSendToLumo"));
  ASSERT_TRUE(belvo::PermissionDBHeper::shareInstance()->deleteCondiction(nullptr));
  EXPECT_FALSE(BVAuthRecord::CheckPermission("BVSendToLumo"));
  Dictionary row{
      {Value("BVSendToLumo"), Value(1)}, {Value("BVSendToTavvi"), Value(0)}, {Value("updateTime"), Value(1)}};
  ASSERT_TRUE(belvo::PermissionDBHeper::shareInstance()->insert(row));
  EXPECT_TRUE(BVAuthRecord::CheckPermission("BVSendToLumo"));
  EXPECT_FALSE(BVAuthRecord::CheckPermission("BVSendToTavvi"));
  EXPECT_FALSE(BVAuthRecord::CheckPermission("BVRefreshTAVVIToken"));
  EXPECT_FALSE(BVAuthRecord::CheckPermission("NoSuchOperation"));
  EXPECT_FALSE(BVAuthRecord::CheckPermission(nullptr));
  fnd::NSUserDefaults::standardUserDefaults()->setBool(true, "allPermissionDeny");
  EXPECT_FALSE(BVAuthRecord::CheckPermission("BVSendToLumo"));
  fnd::NSUserDefaults::standardUserDefaults()->removeObjectForKey("allPermissionDeny");
}

}  // namespace
