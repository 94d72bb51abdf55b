// The directory server's resource configuration as the local server writes
// it, against a text worked out by hand.
#include "server/Directory.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "base/util/SignedText.h"
#include "support/net/NetTestUtil.h"

namespace {

TEST(LocalDirectory, ConfigurationTextNamesThePackagesWithTheirCrcSizeAndDigest) {
  zeltest::TempDir dir;
  ASSERT_TRUE(zeltest::writeFileBytes(dir.path() + "/full.zip", {'a', 'b', 'c'}));  // CRC-32 352441C2
  zeltest::DirectoryOptions o;
  o.resMaxVersion = 10000459;
  o.packageBaseUrl = "http://127.0.0.1:8080/";
  o.fullPackageFile = dir.path() + "/full.zip";
  o.incPackageFile = dir.path() + "/missing.zip";
  const std::string golden =
      "; resource packages of the local server\n"
      "[Main]\n"
      "ResPkgMinVer = 10000457\n"
      "ResPkgMaxVer = 10000459\n"
      "ResPkgStamp = 1\n"
      "FullResPkgUrl = http://127.0.0.1:8080/full.zip\n"
      "FullResPkgCRC = 352441C2\n"
      "FullResPkgSize = 3\n"
      "FullResPkgSHA256 = ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n"
      "[10000457_10000459]\n"
      "IncResPkgUrl = http://127.0.0.1:8080/missing.zip\n"
      "IncResPkgCRC = 00000000\n"
      "IncResPkgSize = 0\n"
      "IncResPkgSHA256 = \n";
  EXPECT_EQ(zeltest::resourceConfigText(o, 10000457), golden);
  // What goes on the wire inflates back to the text.
  std::vector<unsigned char> packed = zeltest::deflateBytes(golden);
  std::vector<unsigned char> back(golden.size());
  uLongf length = uLongf(back.size());
  ASSERT_EQ(uncompress(back.data(), &length, packed.data(), uLong(packed.size())), Z_OK);
  EXPECT_EQ(std::string(back.begin(), back.begin() + long(length)), golden);
}

}  // namespace

namespace {

// What each fault makes of the text the directory sends.
TEST(LocalDirectory, ServedConfigurationIsSignedUnlessAFaultSaysOtherwise) {
  using zelframe::SignedText::Bytes;
  namespace st = zelframe::SignedText;
  zeltest::TempDir dir;
  Bytes priv, pub;
  ASSERT_TRUE(st::generateKeyPair(priv, pub));
  std::string pem = st::privateKeyPem(priv);
  ASSERT_TRUE(zeltest::writeFileBytes(dir.file("key.pem"), std::vector<uint8_t>(pem.begin(), pem.end())));
  ASSERT_TRUE(zeltest::writeFileBytes(dir.path() + "/inc.zip", {'a', 'b', 'c'}));
  zeltest::DirectoryOptions o;
  o.update.signingKeyFile = dir.file("key.pem");
  o.incPackageFile = dir.path() + "/inc.zip";
  o.fullPackageFile = dir.path() + "/full.zip";
  const std::string plain = zeltest::resourceConfigText(o, 10000457);
  using F = zeltest::UpdateOptions::Fault;
  struct Case {
    F fault;
    bool verifies;
    const char* lineOf;  // a line the text must hold
  };
  const Case cases[] = {
      {F::None, true, "IncResPkgCRC = 352441C2\n"},
      {F::BadCrc, true, "IncResPkgCRC = 352441C3\n"},
      {F::BadHash, true,
       "IncResPkgSHA256 = ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ae\n"},
      {F::BadSignature, false, "ResPkgMaxVer = 10000459\n"},
      {F::Unsigned, false, "IncResPkgCRC = 352441C2\n"},
  };
  for (const Case& c : cases) {
    o.update.fault = c.fault;
    std::string text = zeltest::servedResourceConfig(o, 10000457), body;
    EXPECT_EQ(st::verify(text, {pub}, body), c.verifies) << int(c.fault);
    EXPECT_NE(text.find(c.lineOf), std::string::npos) << int(c.fault);
    EXPECT_EQ(text.find("#sig ") != std::string::npos, c.fault != F::Unsigned) << int(c.fault);
  }
  o.update.fault = F::None;
  std::string body;
  ASSERT_TRUE(st::verify(zeltest::servedResourceConfig(o, 10000457), {pub}, body));
  EXPECT_EQ(body, plain);
  // Only the full package offered: no incremental section.
  o.update.incremental = false;
  EXPECT_EQ(zeltest::resourceConfigText(o, 10000457).find("[10000457_"), std::string::npos);
}

}  // namespace

#include "LocalWire.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/DirSvrClientReq.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/WireText.h"

namespace {

// GBK worked by hand from the code page: 白 B0D7, 虎 BBA2, 区 C7F8.
const char* const kWhiteTigerGbk = "\xB0\xD7\xBB\xA2\xC7\xF8";

TEST(WireText, Utf8GoesOutAsGbkAndWhatIsNotUtf8StaysAsItIs) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"zone one", "zone one"},
      {"", ""},
      {"白虎区", kWhiteTigerGbk},
      {"2区 白虎", "2\xC7\xF8 \xB0\xD7\xBB\xA2"},
      // Already GBK (as a caller that converted first gives it): kept.
      {kWhiteTigerGbk, kWhiteTigerGbk},
      // A character the code page lacks becomes a mark, not a zero that
      // would end the text.
      {"a\xF0\x9F\x98\x80z", "a?z"},
      // Broken UTF-8 is no UTF-8: kept.
      {"\xE7\x99", "\xE7\x99"},
      {"\xC0\xAF", "\xC0\xAF"},
  };
  for (const Case& c : cases) EXPECT_EQ(zeltest::wireText(c.in), c.out) << c.in;
}

// The zone list as the client reads it off the wire: its texts are GBK,
// and the client's converter makes the names given back of them.
TEST(LocalDirectory, AZoneListReplyDecodesToTheZoneNames) {
  zeltest::GameTestServer::Options o;
  o.directory.zones = {{"青龙区", 0}, {"白虎区", 4}};
  o.directory.announcement = "公告";
  o.directory.upgrade = zeltest::DirectoryOptions::Upgrade::Full;
  o.directory.upgradePrompt = "请下载新版本";
  zeltest::GameTestServer server(o);
  ASSERT_TRUE(server.start());
  zeltest::LocalWire wire(server, 10001);
  DirSvrClientProto::TGetZoneListReq req;
  DirSvrClientProto::TGetZoneListRsp rsp;
  ASSERT_TRUE(wire.ask(msg::ZoneList::kId, req, rsp, true));
  ASSERT_EQ(rsp.vecGameZoneInfo.size(), 2u);
  EXPECT_EQ(rsp.vecGameZoneInfo[1].sZoneName, kWhiteTigerGbk);
  using ZAduzev::G_CodeConverter;
  EXPECT_EQ(G_CodeConverter::toUtf8(rsp.vecGameZoneInfo[1].sZoneName), "白虎区");
  EXPECT_EQ(G_CodeConverter::toUtf8(rsp.vecGameZoneInfo[0].sZoneName), "青龙区");
  EXPECT_EQ(G_CodeConverter::toUtf8(rsp.sAnnouncement), "公告");
  EXPECT_EQ(G_CodeConverter::toUtf8(rsp.sUpgradeTip), "请下载新版本");
  EXPECT_TRUE(server.errors().empty());
}

// The configuration follows the request's resource version: a body that is
// not the request's fields is refused in the reader's words and never
// answered, and the server goes on to the next.
TEST(LocalDirectory, AConfigurationRequestThatDoesNotReadIsRefused) {
  zeltest::GameTestServer server;
  ASSERT_TRUE(server.start());
  DirSvrClientProto::TGetCfgFileReq req;
  req.iResVersion = 10000457;
  std::vector<unsigned char> trailing = zeltest::wyzPayload(req);
  trailing.push_back(0);
  const std::vector<std::vector<unsigned char>> bad = {{}, trailing};
  zeltest::LocalWire wire(server, 10001);
  for (const std::vector<unsigned char>& body : bad) ASSERT_TRUE(wire.send(msg::ConfigFile::kId, body, true));
  DirSvrClientProto::TGetCfgFileRsp rsp;
  ASSERT_TRUE(wire.ask(msg::ConfigFile::kId, req, rsp, true));
  EXPECT_EQ(rsp.nReturn, 201);  // up to date
  const std::vector<std::string> errors = server.errors();
  ASSERT_EQ(errors.size(), 2u);
  for (const std::string& e : errors) EXPECT_EQ(e.rfind("DirSvrClientProto::TGetCfgFileReq: ", 0), 0u) << e;
  EXPECT_EQ(errors[1],
            "DirSvrClientProto::TGetCfgFileReq: the body is not the fields of its structure in tag order");
}

}  // namespace
