// The Lumo login manager: from a stored or reported platform login through
// the safe login at the local server to the account record, and every way
// it fails.
#include "client/Scene/AccessSdks/Belvo/TL/Lumo/CLumoLoginManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/Scene/AccessSdks/Belvo/TL/CRememberLoginInfoManager.h"
#include "client/Scene/AccessSdks/Belvo/TL/CTLAccount.h"
#include "client/Scene/AccessSdks/Belvo/TL/SafeLogin.h"
#include "client/Scene/AccessSdks/Belvo/TL/TLCrypto.h"
#include "support/net/LoopbackListener.h"
#include "tests/client/Scene/AccessSdks/AccessFixture.h"

namespace {

using accesstest::AccessTest;
using zelframe::CLumoLoginManager;

const char kRetry[] = "failed:登录失败，请重试。";
const char kTimeout[] = "failed:哎呀，登录超时了！稍后再试试看！";

std::string bytesOf(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

class LumoLoginManager : public AccessTest {
 protected:
  // The reply text the service sends, with the keys sealed under the
  // exchange's random key.
  std::string sealed(const std::string& key) {
    std::vector<unsigned char> c = zeltest::encodeReplyCipher(
        std::vector<unsigned char>(key.begin(), key.end()),
        reinterpret_cast<const unsigned char*>(manager()->getAccountFromLumo()->randkey.data()));
    std::vector<unsigned char> text(c.size() * 2 + 8);
    unsigned int n = unsigned(text.size());
    zelframe::base64_encode(c.data(), unsigned(c.size()), text.data(), n);
    return std::string(text.begin(), text.begin() + n);
  }
  bool platformLoggedIn() {
    belvo::loginRet_ r;
    return belvo::BVPlatform::GetInstance()->BVGetLoginRecord(r) != 0;
  }
};

TEST_F(LumoLoginManager, AStoredLumoLoginEndsInTheAccountAndItsKeys) {
  storeLogin(storedLumoLogin());
  manager()->login(&listener);
  EXPECT_TRUE(adapterCalls.empty()) << "the stored record is used, the platform not asked";
  ASSERT_TRUE(pumpUntil([&] { return listener.ended(); }));
  ASSERT_EQ((std::vector<std::string>{"begin", "succ"}), listener.events);

  zeltest::AccountKeys::Keys issued;
  ASSERT_TRUE(keys.find(accesstest::kUin, issued));
  zelframe::CTLAccount* account = zelframe::CTLAccount::shareTLAccount();
  EXPECT_EQ(uint64_t(accesstest::kUin), account->getUin()) << "above 2^31, kept unsigned";
  EXPECT_EQ(issued.option, bytesOf(account->getSkey()));
  EXPECT_EQ(issued.bodyKey, bytesOf(account->getEncKey()));
  EXPECT_EQ(accesstest::kOpenId, account->getOpenId());
  EXPECT_EQ(accesstest::kToken, account->getAccessToke());
  EXPECT_EQ(16u, manager()->getAccountFromLumo()->randkey.size());
  EXPECT_EQ(accesstest::kUin,
            zelframe::CRememberLoginInfoManager::shareRLoginInfoManager()->info().lumoKey.uin);
  EXPECT_EQ(2, zelframe::CRememberLoginInfoManager::shareRLoginInfoManager()->info().platform);

  // What went over the wire: the key, then one login with its head fields.
  auto seen = safeLogin->requests();
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ("GET", seen[0].method);
  EXPECT_EQ(zeltest::SafeLoginService::kPublicKeyPath, seen[0].path);
  EXPECT_EQ("POST", seen[1].method);
  EXPECT_EQ("http://referer.example/client/1107/64/0", seen[1].referer);
  EXPECT_NE(std::string::npos, seen[1].body.find("{\"gameid\":1107,\"appid\":100200300,\"plattype\":0,"
                                                 "\"terminaltype\":64,\"a1\":\""));
  EXPECT_EQ(std::string::npos, seen[1].body.find(accesstest::kOpenId)) << "the open id travels enciphered";
  EXPECT_EQ(std::string::npos, seen[1].cookie.find(accesstest::kToken));
}

TEST_F(LumoLoginManager, ASecondLoginReusesTheCachedKeyOnlyWhileItMatchesThePin) {
  storeLogin(storedLumoLogin());
  manager()->login(&listener);
  ASSERT_TRUE(pumpUntil([&] { return listener.ended(); }));
  ASSERT_TRUE(zelCheckFileExist(keyFilePath().c_str()));
  listener.events.clear();
  // Without the zone list's flag the default asks for a fresh key.
  manager()->login(&listener);
  ASSERT_TRUE(pumpUntil([&] { return listener.ended(); }));
  EXPECT_EQ((std::vector<std::string>{"begin", "succ"}), listener.events);
  EXPECT_EQ(4u, safeLogin->requests().size());
}

TEST_F(LumoLoginManager, AKeyOffItsPinIsDeletedAndTheLoginFails) {
  zelframe::Settings::set("safelogin.pubkey_sha256", std::string(64, 'a'));
  storeLogin(storedLumoLogin());
  manager()->login(&listener);
  ASSERT_TRUE(pumpUntil([&] { return listener.ended(); }));
  EXPECT_EQ((std::vector<std::string>{"begin", kRetry}), listener.events);
  EXPECT_FALSE(zelCheckFileExist(keyFilePath().c_str())) << "the next attempt fetches it again";
  EXPECT_FALSE(platformLoggedIn()) << "a failed safe login logs out of the platform";
  EXPECT_EQ(1u, safeLogin->requests().size()) << "nothing was sent with the wrong key";
}

TEST_F(LumoLoginManager, AStallingOrMissingServiceEndsInTheTimeOut) {
  zeltest::LoopbackListener stalling;  // takes the connection, never answers
  const std::string urls[] = {"http://127.0.0.1:" + std::to_string(stalling.port()) + "/login",
                              safeLogin->url("/no/such/service")};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    zelframe::Settings::set("safelogin.lumo_url", url);
    listener.events.clear();
    storeLogin(storedLumoLogin());
    manager()->login(&listener);
    ASSERT_TRUE(pumpUntil([] { return zelframe::CDownloadSkey::shareDownloadSkey()->isRunning(); }));
    pumpUntil([] { return false; }, 300);  // a 404 arrives and is not reported
    advanceScheduler(14.5f);
    pump();
    EXPECT_EQ(std::vector<std::string>{"begin"}, listener.events);
    advanceScheduler(1.0f);
    EXPECT_EQ((std::vector<std::string>{"begin", kTimeout}), listener.events);
    EXPECT_FALSE(zelframe::CDownloadSkey::shareDownloadSkey()->isRunning()) << "the request is dropped";
    EXPECT_TRUE(platformLoggedIn()) << "a time-out keeps the platform login";
  }
}

struct ReplyCase {
  const char* name;
  std::string reply;  // "%S" and "%E": the sealed session key and body key
  const char* event;
};

TEST_F(LumoLoginManager, RepliesThatAreNoSuccessFailWithTheirResult) {
  const std::string longKey = "SESSIONKEY-0123456789";
  const ReplyCase cases[] = {
      {"not JSON", "<html>busy</html>", "failed:登录失败, 请再尝试一次(1)。"},
      {"a JSON array", "[0]", "failed:登录失败, 请再尝试一次(1)。"},
      {"no result", "{\"myuin\":5}", "failed:登录失败, 请再尝试一次(-1)。"},
      {"a result of another type", "{\"result\":\"0\",\"skey\":\"%S\",\"enckey\":\"%E\"}",
       "failed:登录失败, 请再尝试一次(-1)。"},
      {"a refusal", "{\"result\":7,\"resultstr\":\"no\"}", "failed:登录失败, 请再尝试一次(7)。"},
      {"success without keys", "{\"result\":0,\"myuin\":5}", "failed:登录失败, 请再尝试一次(0)。"},
      {"success with a short body key", "{\"result\":0,\"myuin\":5,\"skey\":\"%S\",\"enckey\":\"%s\"}",
       "failed:登录失败, 请再尝试一次(0)。"},
      {"success with a session key too long for the packet head",
       "{\"result\":0,\"myuin\":5,\"skey\":\"%L\",\"enckey\":\"%E\"}", "failed:登录失败, 请再尝试一次(0)。"},
      {"success with an empty session key", "{\"result\":0,\"myuin\":5,\"skey\":\"%0\",\"enckey\":\"%E\"}",
       "failed:登录失败, 请再尝试一次(0)。"},
      {"success with keys that do not decipher",
       "{\"result\":0,\"myuin\":5,\"skey\":\"QUJD\",\"enckey\":\"%E\"}",
       "failed:登录失败, 请再尝试一次(0)。"},
      {"success with both keys", "{\"result\":0,\"myuin\":5,\"skey\":\"%S\",\"enckey\":\"%E\"}", "succ"},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    storeLogin(storedLumoLogin());
    std::ofstream(keyFilePath()) << "cached";
    listener.events.clear();
    manager()->setLoginListnenr(&listener);
    manager()->getAccountFromLumo()->randkey = "0123456789abcdef";
    std::string reply = c.reply;
    auto put = [&reply](const std::string& mark, const std::string& value) {
      size_t at = reply.find(mark);
      if (at != std::string::npos) reply.replace(at, mark.size(), value);
    };
    put("%S", sealed(longKey));
    put("%E", sealed("BODYKEY-0123456789"));
    put("%s", sealed("SHORT-15-BYTES!"));
    put("%L", sealed(std::string(256, 'L')));
    put("%0", sealed(""));
    manager()->NotifyEvent(zelframe::kEventSafeLoginRaw, &reply);
    ASSERT_EQ(std::vector<std::string>{c.event}, listener.events);
    bool ok = std::string(c.event) == "succ";
    EXPECT_EQ(!ok, !zelCheckFileExist(keyFilePath().c_str())) << "a failed reply deletes the key file";
    EXPECT_EQ(ok, platformLoggedIn());
    if (ok) {
      EXPECT_EQ(longKey, bytesOf(zelframe::CTLAccount::shareTLAccount()->getSkey()));
      EXPECT_EQ(5u, zelframe::CTLAccount::shareTLAccount()->getUin());
    } else {
      EXPECT_TRUE(zelframe::CTLAccount::shareTLAccount()->getSkey().empty()) << "no half key is left";
    }
  }
  manager()->NotifyEvent(zelframe::kEventSafeLoginRaw, nullptr);
  manager()->NotifyEvent(3, nullptr);
  EXPECT_EQ(1u, listener.events.size()) << "a null reply and other events do nothing";
}

TEST_F(LumoLoginManager, PlatformResultsEachHaveTheirAnswer) {
  const struct {
    int flag;
    int platform;
    const char* event;
  } cases[] = {
      {1001, 2, "cancel"},
      {1002, 2, "failed:Lumo授权失败：没有登录Lumo!"},
      {1003, 2, "failed:网络错误!"},
      {1004, 2, "failed:我们没有找到Lumo，请先安装Lumo!"},
      {1005, 2, "failed:当前Lumo版本不支持，请先升级您的Lumo!"},
      {0, 1, "failed:抱歉，登录出错了，错误码0"},
      {-1, 2, "failed:抱歉，登录出错了，错误码-1"},
      {1006, 2, "failed:抱歉，登录出错了，错误码1006"},
  };
  storeLogin(storedLumoLogin());
  manager()->setLoginListnenr(&listener);
  for (const auto& c : cases) {
    listener.events.clear();
    belvo::loginRet_ r = storedLumoLogin();
    r.flag = c.flag;
    r.platform = c.platform;
    manager()->OnLoginNotify(r);
    EXPECT_EQ(std::vector<std::string>{c.event}, listener.events) << c.flag;
    EXPECT_TRUE(platformLoggedIn()) << "platform failures do not log out";
  }
}

TEST_F(LumoLoginManager, TheLastAccessTokenOfTheResultIsKept) {
  manager()->setLoginListnenr(&listener);
  belvo::loginRet_ r = storedLumoLogin();
  r.token = {{1, "FIRST", 0}, {2, "PAY", 0}, {1, "SECOND", 0}};
  manager()->OnLoginNotify(r);
  EXPECT_EQ("SECOND", manager()->getAccountFromLumo()->accesstoken);
  manager()->cancelAllNetRequest();
}

TEST_F(LumoLoginManager, WithoutAUsableStoredLoginThePlatformIsAsked) {
  // No record at all, then a valid record of the Tavvi platform, which the
  // Lumo login cannot go on from.
  manager()->login(&listener);
  EXPECT_EQ(1u, adapterCalls.size());
  storeLogin(tavviLogin());
  ASSERT_TRUE(manager()->checkRecordValid());
  adapterCalls.clear();
  manager()->login(&listener);
  ASSERT_EQ(1u, adapterCalls.size());
  EXPECT_EQ("lumo doAuth 16777215", adapterCalls[0]) << "a Lumo login with all permissions";
  EXPECT_TRUE(listener.events.empty());
}

TEST_F(LumoLoginManager, TheAccessTokenCountsAsValidUpToSixHoursBeforeItsEnd) {
  const long long now = belvotest::kStart;
  const struct {
    long long expiry;
    bool valid;
  } cases[] = {{now + 21600, true}, {now + 21599, false}, {now - 1, false}, {now + 86400, true}};
  for (const auto& c : cases) {
    belvo::loginRet_ r = storedLumoLogin();
    r.token = {{2, "PAY", now + 999999}, {1, "AT", c.expiry}};
    storeLogin(r);
    EXPECT_EQ(c.valid, manager()->checkAccessTokenValid(true)) << c.expiry - now;
    EXPECT_EQ(c.expiry > now, manager()->checkAccessTokenValid(false)) << "an expired token marks the record";
  }
  belvo::loginRet_ r = storedLumoLogin();
  r.token = {{2, "PAY", now + 999999}};
  storeLogin(r);
  EXPECT_TRUE(manager()->checkAccessTokenValid(true)) << "no access token: valid";
  manager()->logout();
  EXPECT_FALSE(manager()->checkAccessTokenValid(false)) << "no record";
}

TEST_F(LumoLoginManager, LogoutForgetsTheKeysAndTheRememberedLogin) {
  storeLogin(storedLumoLogin());
  manager()->login(&listener);
  ASSERT_TRUE(pumpUntil([&] { return listener.ended(); }));
  ASSERT_FALSE(zelframe::CTLAccount::shareTLAccount()->getEncKey().empty());
  manager()->logout();
  EXPECT_TRUE(zelframe::CTLAccount::shareTLAccount()->getEncKey().empty());
  EXPECT_TRUE(zelframe::CTLAccount::shareTLAccount()->getSkey().empty());
  EXPECT_FALSE(platformLoggedIn());
  EXPECT_EQ(0, zelframe::CRememberLoginInfoManager::shareRLoginInfoManager()->info().platform);
  EXPECT_EQ(0u, zelframe::CRememberLoginInfoManager::shareRLoginInfoManager()->info().lumoKey.uin);
}

}  // namespace
