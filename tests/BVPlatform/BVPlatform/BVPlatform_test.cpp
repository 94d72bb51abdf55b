#include "BVPlatform/BVPlatform/BVPlatform.h"

#include <gtest/gtest.h>

#include <fstream>

#include "BVPlatform/BVPlatform/BVAuthRecord.h"
#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"
#include "support/belvo/BelvoTestKit.h"
#include "compat/foundation/Paths.h"

namespace {

using belvo::BVAuthRecord;
using belvo::BVPlatform;
using belvo::loginRet_;
using fnd::Dictionary;
using fnd::Value;
using Calls = std::vector<std::string>;

using belvotest::defaults;

class Facade : public belvotest::BelvoTest {
 protected:
  // A Lumo login stored as a finished login leaves it.
  void storeLumoLogin(const loginRet_& login) {
    BVPlatform::GetInstance()->currentPlatform = belvo::ePlatform_Lumo;
    ASSERT_TRUE(BVAuthRecord::SaveLoginRecord(login));
    defaults()->setInteger(belvo::ePlatform_Lumo, BVPlatform::kCurrentPlatformType);
    defaults()->setObject(Value(login.open_id), BVPlatform::kCurrentOpenId);
  }
  void allowAll() {
    Dictionary all;
    for (const char* op : {"BVLoginLumo", "BVLoginTAVVI", "BVSendToLumo", "BVSendToTavvi",
                           "BVSendToTavviWithPhoto", "BVRefreshTAVVIToken"}) {
      all.setObject(Value(1), Value(op));
    }
    ASSERT_TRUE(belvo::PermissionDBHeper::shareInstance()->updateWith(all));
  }
};

TEST_F(Facade, StartingReportsToVnyAndStartsQivOnce) {
  defaults()->setObject(Value("OPEN-7"), BVPlatform::kCurrentOpenId);
  BVPlatform::GetInstance();
  EXPECT_EQ((Calls{"enableAnalytics(OPEN-7,none)", "enableCrashReport(true)"}), vny->calls);
  const std::string key = std::string("Ilumo") + belvotest::kLumoAppId;
  EXPECT_EQ((Calls{"setAutoExceptionCaught(false)", "setChannel(10010)", "setDebugEnable(true)",
                   "setChannel(10010)", "startWithAppkeyCheckedSdkVersion(" + key + ",1.2.6)"}),
            qiv->calls);
}

TEST_F(Facade, WithoutALumoIdQivIsKeyedByTheTavviIdAndAnUnknownUserIsNone) {
  writeInfo(Dictionary{{Value("LumoAppID"), Value()}});
  qiv->versionAccepted = false;
  BVPlatform::GetInstance();
  EXPECT_EQ("enableAnalytics(none,none)", vny->calls.at(0));
  EXPECT_EQ(std::string("startWithAppkeyCheckedSdkVersion(Itavvi") + belvotest::kTavviAppId + ",1.2.6)",
            qiv->calls.back());
}

TEST_F(Facade, AFreshInstallHasNoLoginAndDefaultAnswers) {
  BVPlatform* p = BVPlatform::GetInstance();
  loginRet_ r;
  EXPECT_EQ(0, p->BVGetLoginRecord(r));
  EXPECT_EQ(-1, r.flag);
  EXPECT_EQ("-1", p->BVGetRegisterChannelId());
  EXPECT_EQ("", p->BVGetPf());
  EXPECT_EQ("", p->BVGetPfKey());
  EXPECT_EQ("1.3.0.7i", p->BVGetVersion());
  EXPECT_EQ(belvotest::kChannel, p->BVGetChannelId());
  EXPECT_FALSE(p->BVIsPlatformInstalled(belvo::ePlatform_None));
  EXPECT_FALSE(p->BVIsPlatformSupportApi(belvo::ePlatform_None));
  writeInfo(Dictionary{{Value("CHANNEL_KRELL"), Value()}});
  EXPECT_EQ("9528", p->BVGetChannelId());
}

TEST_F(Facade, ARestartForgetsThePlatformFieldsButKeepsTheLogin) {
  storeLumoLogin(lumoLogin());
  defaults()->setObject(Value("pf-x"), BVPlatform::kPf);
  defaults()->setObject(Value("lumo_m"), BVPlatform::kPlatformId);
  defaults()->setObject(Value("OPENID-LUMO-1"), BVPlatform::kCurrentReportOpenId);
  restart();
  BVPlatform* p = BVPlatform::GetInstance();
  EXPECT_EQ(belvo::ePlatform_Lumo, p->currentPlatform);
  for (const char* key :
       {BVPlatform::kPf, BVPlatform::kPfKey, BVPlatform::kPlatformId, BVPlatform::kCurrentReportOpenId}) {
    EXPECT_TRUE(defaults()->objectForKey(key).isNull()) << key;
  }
  loginRet_ r;
  EXPECT_EQ(belvo::ePlatform_Lumo, p->BVGetLoginRecord(r));
  EXPECT_EQ("OPENID-LUMO-1", r.open_id);
}

TEST_F(Facade, AWakeUpKeptForLaterReachesTheObserverOnceItRegisters) {
  storeLumoLogin(lumoLogin());
  defaults()->setObject(Value("WAKE-OPENID"), BVPlatform::kShareCode);
  BVPlatform::GetInstance()->BVSetObserver(&observer);
  ASSERT_EQ(1u, observer.wakeups.size());
  EXPECT_EQ(0, observer.wakeups[0].flag);
  EXPECT_EQ(belvo::ePlatform_Lumo, observer.wakeups[0].platform);
  EXPECT_EQ("WAKE-OPENID", observer.wakeups[0].open_id);
  EXPECT_EQ("", observer.wakeups[0].message_ext);
  EXPECT_TRUE(defaults()->objectForKey(BVPlatform::kShareCode).isNull());

  // With a Tavvi login the kept value stays.
  BVPlatform::GetInstance()->currentPlatform = belvo::ePlatform_Tavvi;
  ASSERT_TRUE(BVAuthRecord::SaveLoginRecord(tavviLogin()));
  defaults()->setObject(Value("LATER"), BVPlatform::kShareCode);
  BVPlatform::GetInstance()->BVSetObserver(&observer);
  EXPECT_EQ(1u, observer.wakeups.size());
  EXPECT_EQ("LATER", defaults()->stringForKey(BVPlatform::kShareCode));
}

TEST_F(Facade, LogoutErasesTokensAndPlatformFields) {
  loginRet_ login = lumoLogin();
  login.pf = "pf-1";
  login.pf_key = "pfkey-1";
  storeLumoLogin(login);
  BVPlatform* p = BVPlatform::GetInstance();
  p->BVGetLoginRecord(login);
  defaults()->setObject(Value("pf-1"), BVPlatform::kPf);
  defaults()->setObject(Value(*belvo::sealSecret("pfkey-1")), BVPlatform::kPfKey);
  EXPECT_EQ("pfkey-1", p->BVGetPfKey());
  std::string old = fnd::documentsDirectory() + "/BVGameSDKAuth.dat";
  std::ofstream(old) << "old";

  EXPECT_TRUE(p->BVLogout());
  EXPECT_EQ(0, p->currentPlatform);
  EXPECT_EQ(0, defaults()->integerForKey(BVPlatform::kCurrentPlatformType));
  EXPECT_TRUE(defaults()->objectForKey(BVPlatform::kPf).isNull());
  EXPECT_TRUE(defaults()->objectForKey(BVPlatform::kPfKey).isNull());
  EXPECT_TRUE(defaults()->objectForKey(BVPlatform::kCurrentReportOpenId).isNull());
  EXPECT_TRUE(belvo::LumoDBHelper::shareInstance()->query(nullptr, nullptr, nullptr).empty());
  EXPECT_FALSE(std::ifstream(old).good());
  EXPECT_EQ("", p->BVGetPf());
  // Once more, with nothing left to remove.
  EXPECT_TRUE(p->BVLogout());
}

TEST_F(Facade, SharesAskTheirPermissionAndGoToTheirAdapter) {
  useFakeAdapters();
  BVPlatform* p = BVPlatform::GetInstance();
  int scene = 1, len = 3;
  const uint8_t img[3] = {1, 2, 3};
  p->BVSendToLumo(scene, "t", "d", "u", img, len);
  p->BVSendToLumoWithPhoto(scene, img, len);
  p->BVSendToTavvi(scene, "t", "d", "u", "tag", img, len);
  p->BVSendToTavviWithPhoto(scene, "tag", img, len);
  EXPECT_TRUE(adapterCalls.empty());
  allowAll();
  scene = 2;
  p->BVSendToLumo(scene, "t", "d", "u", img, len);
  p->BVSendToLumoWithPhoto(scene, img, len);
  p->BVSendToTavvi(scene, "t", "d", "u", "tag", img, len);
  p->BVSendToTavviWithPhoto(scene, "tag", img, len);
  EXPECT_EQ((Calls{"lumo sendAppContent 2 t d u 3", "lumo sendPhotoContent 2 null 3",
                   "tavvi sendAppContentMediaTagName 2 t tag 3", "tavvi sendPhotoContent 2 tag 3"}),
            adapterCalls);
}

TEST_F(Facade, LoginGoesToTheAdapterWithThePermissionBits) {
  useFakeAdapters();
  BVPlatform* p = BVPlatform::GetInstance();
  defaults()->setObject(Value("tavvi"), BVPlatform::kPlatformId);
  p->BVSetPermission(0x00FFFFFF);
  p->BVLogin(belvo::ePlatform_Lumo);
  EXPECT_EQ(belvo::ePlatform_Lumo, p->currentPlatform);
  EXPECT_TRUE(defaults()->objectForKey(BVPlatform::kPlatformId).isNull());
  p->BVLogin(static_cast<belvo::_ePlatform>(3));
  EXPECT_EQ((Calls{"lumo doAuth 16777215"}), adapterCalls);
}

TEST_F(Facade, EventsGoToVnyBeforeTheirLoginTypeAndToQivWithIt) {
  BVPlatform* p = BVPlatform::GetInstance();
  vny->calls.clear();
  qiv->calls.clear();
  p->BVReportEvent("levelUp", "{\"lv\":3}", true);
  p->BVReportEvent("shop", "b", false);
  EXPECT_EQ((Calls{"onDirectUserAction(levelUp,true,0,0)", "onUserAction(shop,true,0,0)"}), vny->calls);
  EXPECT_EQ((Calls{"trackCustomKeyValueEvent(levelUp)", "trackCustomKeyValueEvent(shop)"}), qiv->calls);
  ASSERT_EQ(2u, vny->params.size());
  EXPECT_EQ(1u, vny->params[0].count());
  EXPECT_EQ("{\"lv\":3}", vny->params[0].objectForKey(Value("evtBody")).str());
  EXPECT_EQ("None", qiv->props[0].objectForKey(Value("loginType")).str());
  EXPECT_EQ("{\"lv\":3}", qiv->props[0].objectForKey(Value("evtBody")).str());
}

TEST_F(Facade, FeedbackNeedsALoginAndAnAddress) {
  useFakeAdapters();
  BVPlatform* p = BVPlatform::GetInstance();
  EXPECT_EQ(0, p->BVFeedback("1", "text"));  // no login started: no adapter
  p->BVLogin(belvo::ePlatform_Lumo);
  EXPECT_EQ(belvo::BVInterfaceImpl::kFeedbackNoLogin, p->BVFeedback("1", "text"));
  storeLumoLogin(lumoLogin());
  EXPECT_EQ(belvo::BVInterfaceImpl::kFeedbackNoService, p->BVFeedback("1", "text"));
}

}  // namespace
