// The safe login's requests: the body, Cookie and referer as they are sent,
// a body that does not fit, a chunked reply, and the cached key.
#include "client/Scene/AccessSdks/Belvo/TL/SafeLogin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Utils/GlobalDataUtil.h"
#include "support/net/LoopbackListener.h"
#include "tests/client/Scene/AccessSdks/AccessFixture.h"

namespace {

using accesstest::AccessTest;
using zelframe::CDownloadPubKey;
using zelframe::CDownloadSkey;

struct Heard : zelframe::TAVVINetRequestListener {
  std::vector<int> events;
  std::string text;
  void NotifyEvent(int event, void* data) override {
    events.push_back(event);
    if (event == zelframe::kEventSafeLoginRaw) text = *static_cast<std::string*>(data);
  }
};

class SafeLoginRequests : public AccessTest {
 protected:
  void TearDown() override {
    zelframe::GlobalDataUtil::putZoneListData(&zones);  // back to the defaults
    AccessTest::TearDown();
  }
  DirSvrClientProto::TGetZoneListRsp zones;
  Heard heard;
};

TEST_F(SafeLoginRequests, TheBodyCookieAndRefererByteForByte) {
  EXPECT_EQ(
      "{\"gameid\":1107,\"appid\":100200300,\"plattype\":0,\"terminaltype\":64,\"a1\":\"A\",\"a2\":\"B\","
      "\"a3\":\"C\"}",
      CDownloadSkey::makeBody("A", "B", "C"));
  EXPECT_EQ(
      "accesstoken=B;accounttype=0;appid=100200300;channelid=;clientip=;clienttype=64;gameid=1107;"
      "openid=A;skey=;systemversion=917;uin=",
      CDownloadSkey::makeCookie("A", "B"));
  EXPECT_EQ("http://referer.example/client/1107/64/0", CDownloadSkey::makeReferer());

  // The same on the wire, with the reply handed on raw.
  CDownloadSkey* s = CDownloadSkey::shareDownloadSkey();
  s->setListener(&heard);
  ASSERT_TRUE(s->requestLumoSafeLogin("A", "B", "C"));
  ASSERT_TRUE(pumpUntil([&] { return !heard.events.empty(); }));
  auto seen = safeLogin->requests();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("POST", seen[0].method);
  EXPECT_EQ(CDownloadSkey::makeBody("A", "B", "C"), seen[0].body);
  EXPECT_EQ(CDownloadSkey::makeCookie("A", "B"), seen[0].cookie);
  EXPECT_EQ(CDownloadSkey::makeReferer(), seen[0].referer);
  EXPECT_EQ(std::vector<int>{zelframe::kEventSafeLoginRaw}, heard.events);
  EXPECT_EQ(seen[0].answer, heard.text);
  EXPECT_FALSE(s->isRunning());
}

TEST_F(SafeLoginRequests, ABodyThatDoesNotFitIsRefusedNotCut) {
  CDownloadSkey* s = CDownloadSkey::shareDownloadSkey();
  std::string fits(2047 - CDownloadSkey::makeBody("", "", "").size(), 'x');
  EXPECT_TRUE(s->requestLumoSafeLogin(fits.c_str(), "", ""));
  s->cancelRequest();
  std::string over = fits + "x";
  EXPECT_FALSE(s->requestLumoSafeLogin(over.c_str(), "", ""));
  EXPECT_FALSE(s->isRunning());
}

TEST_F(SafeLoginRequests, AChunkedReplyIsHandedOnOnceComplete) {
  zeltest::LoopbackListener raw;
  zelframe::Settings::set("safelogin.lumo_url", "http://127.0.0.1:" + std::to_string(raw.port()) + "/login");
  CDownloadSkey* s = CDownloadSkey::shareDownloadSkey();
  s->setListener(&heard);
  ASSERT_TRUE(s->requestLumoSafeLogin("A", "B", "C"));
  pumpUntil([&] { return raw.accept(10); }, 5000);
  ASSERT_TRUE(raw.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"res\r\n"));
  pumpUntil([] { return false; }, 200);
  EXPECT_TRUE(heard.events.empty()) << "not yet complete";
  ASSERT_TRUE(raw.write("6\r\nult\":7\r\n1\r\n}\r\n0\r\n\r\n"));
  ASSERT_TRUE(pumpUntil([&] { return !heard.events.empty(); }));
  EXPECT_EQ("{\"result\":7}", heard.text);
}

// A reply past the limit is dropped as it comes, and the listener hears of
// a failed reply at once instead of waiting for the rest.
TEST_F(SafeLoginRequests, AReplyPastTheLimitEndsTheRequest) {
  zeltest::LoopbackListener raw;
  zelframe::Settings::set("safelogin.lumo_url", "http://127.0.0.1:" + std::to_string(raw.port()) + "/login");
  zelframe::Settings::set("safelogin.max_reply_bytes", "1000");
  CDownloadSkey* s = CDownloadSkey::shareDownloadSkey();
  s->setListener(&heard);
  bool sent = s->requestLumoSafeLogin("A", "B", "C");
  zelframe::Settings::unset("safelogin.max_reply_bytes");  // read as the request starts
  ASSERT_TRUE(sent);
  pumpUntil([&] { return raw.accept(10); }, 5000);
  ASSERT_TRUE(raw.write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"result\":0,\"pad\":\"" +
                        std::string(1200, 'p')));
  ASSERT_TRUE(pumpUntil([&] { return !heard.events.empty(); }));
  EXPECT_EQ(std::vector<int>{zelframe::kEventSafeLoginRaw}, heard.events);
  EXPECT_EQ("", heard.text);
  EXPECT_FALSE(s->isRunning());
}

TEST_F(SafeLoginRequests, TheCachedKeyIsReusedOnlyWhenItHoldsThePinnedKey) {
  zones.bUpdatePubKey = false;
  DirSvrClientProto::TGetZoneListRsp stored = zones;
  zelframe::GlobalDataUtil::putZoneListData(&stored);
  zones.bUpdatePubKey = true;
  CDownloadPubKey* k = CDownloadPubKey::shareDownloadPubKey();
  k->setListener(&heard);
  zelCreateDirectory(zelGetRomDataRoot().c_str());

  // A cached file that is not the pinned key: fetched again all the same.
  std::ofstream(keyFilePath()) << "-----BEGIN RSA PUBLIC KEY-----\n";
  k->requestPubKeyCgi(zelframe::E_PNP_LUMO_PUBKEY);
  ASSERT_TRUE(pumpUntil([&] { return !heard.events.empty(); }));
  EXPECT_EQ(std::vector<int>{zelframe::kEventLumoPubKey}, heard.events);
  EXPECT_EQ(1u, safeLogin->requests().size());
  struct stat st;
  ASSERT_EQ(0, ::stat(keyFilePath().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 07777) << "the fetched key is the user's alone";

  // Now the pinned key lies there: no download, the event at the next pump.
  heard.events.clear();
  k->requestPubKeyCgi(zelframe::E_PNP_LUMO_PUBKEY);
  EXPECT_TRUE(heard.events.empty());
  k->handle();
  EXPECT_EQ(std::vector<int>{zelframe::kEventLumoPubKey}, heard.events);
  EXPECT_EQ(keyFilePath(), k->keyFile().path);
  EXPECT_EQ(0, k->keyFile().error);
  EXPECT_EQ(1u, safeLogin->requests().size());
}

}  // namespace
