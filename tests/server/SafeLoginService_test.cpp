// The local server's safe-login service and its Lumo and platform
// stand-ins: the reply cipher against blocks worked out from the scheme,
// the key file whole and by range, a login enciphered as the client does
// it, and the refusals.
#include "server/SafeLoginService.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/util/CCrypt.h"
#include "server/DevAccountServices.h"
#include "support/net/NetTestUtil.h"

namespace {

using zeltest::AccountKeys;
using zeltest::DevAccountServices;
using zeltest::SafeLoginService;

const unsigned char kKey[] = "0123456789abcdef";

std::string hex(const std::vector<unsigned char>& v) {
  std::string out;
  char two[3];
  for (unsigned char c : v) {
    std::snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

TEST(ReplyCipher, MatchesTheWorkedBlocks) {
  // First byte's high bits and pad/salt as given; pad count from the length.
  const struct {
    std::string message;
    std::vector<unsigned char> filler;
    const char* cipher;
  } cases[] = {
      {"AB", {0xA8, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}, "2490fad3d143898e3bc331b66367b7de"},
      {"", {0x00, 1, 2, 3, 4, 5, 6, 7, 8}, "4e2ef8c5849db413c163e37601e41271"},
      {"0123456789", {0x00, 1, 2, 3, 4, 5, 6}, "62fb929b96b1cada0e9a0d389c1ebf4005aac431c8516ad7"},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> m(c.message.begin(), c.message.end());
    EXPECT_EQ(c.cipher, hex(zeltest::encodeReplyCipher(m, kKey, c.filler.data()))) << c.message;
  }
  // Drawn filler: the engine's decipher reads it back, and two differ.
  std::vector<unsigned char> m(300, 'k');
  std::vector<unsigned char> a = zeltest::encodeReplyCipher(m, kKey), b = zeltest::encodeReplyCipher(m, kKey);
  EXPECT_NE(a, b);
  zelframe::CCrypt crypt;
  crypt.SetKey(kKey, 16);
  std::vector<unsigned char> out(400);
  int n = int(out.size());
  ASSERT_EQ(1, crypt.Decrypt(a.data(), int(a.size()), out.data(), n));
  EXPECT_EQ(m, std::vector<unsigned char>(out.begin(), out.begin() + n));
}

std::string ask(uint16_t port, const std::string& request) {
  return zeltest::exchangeOnLoopback(port, request);
}

std::string bodyOf(const std::string& reply) {
  size_t at = reply.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : reply.substr(at + 4);
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SafeLoginServer : public ::testing::Test {
 protected:
  void SetUp() override {
    SafeLoginService::Options o;
    o.accounts.push_back({"OPEN-1", "TOKEN-1", 4000000000u});
    o.appKeys["100200300"] = "c1a5e5ecb4b3d7e1";
    service.reset(new SafeLoginService(o, &keys));
    ASSERT_TRUE(service->start());
  }
  std::string post(const std::string& body) {
    return bodyOf(ask(service->port(), std::string("POST ") + SafeLoginService::kLoginPath +
                                           " HTTP/1.1\r\nHost: x\r\nCookie: c=1\r\nContent-Length: " +
                                           std::to_string(body.size()) + "\r\n\r\n" + body));
  }
  AccountKeys keys;
  std::unique_ptr<SafeLoginService> service;
};

TEST_F(SafeLoginServer, TheKeyFileWholeByRangeAndItsHead) {
  const std::string key = fileText(SafeLoginService::defaultPublicKeyFile());
  ASSERT_NE(std::string::npos, key.find("-----BEGIN RSA PUBLIC KEY-----")) << "PKCS#1";
  std::string whole = ask(service->port(), "GET /safelogin/pubkey.key HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(0u, whole.find("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(key, bodyOf(whole));
  std::string part = ask(service->port(), "GET /safelogin/pubkey.key HTTP/1.1\r\nRange: bytes=5-14\r\n\r\n");
  EXPECT_EQ(0u, part.find("HTTP/1.1 206 Partial Content\r\n"));
  EXPECT_NE(std::string::npos, part.find("Content-Range: bytes 5-14/" + std::to_string(key.size())));
  EXPECT_EQ(key.substr(5, 10), bodyOf(part));
  std::string head = ask(service->port(), "HEAD /safelogin/pubkey.key HTTP/1.1\r\n\r\n");
  EXPECT_NE(std::string::npos, head.find("Content-Length: " + std::to_string(key.size())));
  EXPECT_EQ("", bodyOf(head));
  EXPECT_EQ(0u, ask(service->port(), "GET /safelogin/pubkey.key HTTP/1.1\r\nRange: bytes=9999-\r\n\r\n")
                    .find("HTTP/1.1 416"));
  EXPECT_EQ(0u, ask(service->port(), "GET /nothing HTTP/1.1\r\n\r\n").find("HTTP/1.1 404"));
  EXPECT_EQ(64u, SafeLoginService::pinOf(SafeLoginService::defaultPublicKeyFile()).size());
}

TEST_F(SafeLoginServer, BadRequestsAndUnknownAccountsAreRefused) {
  Json::Value v;
  std::istringstream(post("not json")) >> v;
  EXPECT_EQ(-2, v["result"].asInt());
  std::istringstream(post("{\"a1\":\"QUJD\",\"a2\":\"QUJD\",\"a3\":\"QUJD\"}")) >> v;
  EXPECT_EQ(-4, v["result"].asInt()) << "fields that are no cipher of the modulus' size";
  uint32_t none = 0;
  AccountKeys::Keys k;
  EXPECT_FALSE(keys.find(none, k));
}

TEST(DevServices, TheLumoStandInIssuesTheAccountsTokens) {
  DevAccountServices s({{"OPEN-1", "TOKEN-1", 7}}, {{"100200300", "c1a5e5ecb4b3d7e1"}});
  auto r = s.answer(
      "GET", "/oauth2.0/m_authorize?client_id=100200300&redirect_uri=http%3A%2F%2Fcb.example%2Fp&state=S1",
      "");
  EXPECT_EQ(302, r.status);
  EXPECT_EQ(
      "Location: http://cb.example/p#access_token=TOKEN-1&openid=OPEN-1&pay_token=PAY-TOKEN-1"
      "&expires_in=7776000&state=S1\r\n",
      r.extraHead);
  EXPECT_NE(std::string::npos,
            s.answer("GET", "/oauth2.0/m_me?access_token=TOKEN-1", "").body.find("OPEN-1"));
  EXPECT_NE(std::string::npos,
            s.answer("GET", "/oauth2.0/m_me?access_token=OTHER", "").body.find("error_code"));
  EXPECT_EQ(0, s.answer("GET", "/elsewhere", "").status);

  // The platform's login service: the signed URL, then the account.
  const std::string body = "{\"userid\":\"OPEN-1\",\"accessToken\":\"PAY-TOKEN-1\"}";
  EXPECT_EQ(403, s.answer("POST", "/auth/getlogin_info/?appid=100200300&timestamp=1&sig=6a1b", body).status);
  unsigned char md[16];
  unsigned int n = 0;
  std::string text = std::string("c1a5e5ecb4b3d7e1") + "1700000000";
  EVP_Digest(text.data(), text.size(), md, &n, EVP_md5(), nullptr);
  std::string good = "/auth/getlogin_info/?appid=100200300&version=1&timestamp=1700000000&sig=" +
                     hex(std::vector<unsigned char>(md, md + n)) + "&encode=1";
  auto ok = s.answer("POST", good, body);
  EXPECT_EQ(200, ok.status);
  EXPECT_NE(std::string::npos, ok.body.find("\"msg\":\"success\""));
  EXPECT_NE(
      std::string::npos,
      s.answer("POST", good, "{\"userid\":\"OPEN-1\",\"accessToken\":\"x\"}").body.find("\"msg\":\"fail\""));
}

}  // namespace
