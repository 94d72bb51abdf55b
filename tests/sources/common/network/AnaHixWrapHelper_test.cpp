#include "sources/common/network/AnaHixWrapHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "compat/foundation/Crypto.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/model/common.h"
#include "support/vny/VnyNetFixture.h"
#include "sources/common/utils/HixPacket.h"

namespace vnytest {
namespace {

const char* const kRequestKey = "%~=Q&Z+?";

class AnaHixWrapHelperTest : public VnyNetTest {
 protected:
  std::optional<fnd::Bytes> pack(const std::shared_ptr<vny::NSRequestPackage>& p, int zipAlg, int encAlg,
                                 std::optional<std::string> key, fnd::NSError* error,
                                 std::optional<std::string> service = "upload") {
    return vny::AnaHixWrapHelper::createReqData(p, "detail", service, "access", zipAlg, encAlg, key, error);
  }
  static std::shared_ptr<vny::NSRequestPackage> withBody(const std::string& text) {
    return vny::NSRequestPackage::initWithData("app", "1.0", "vny", "1.7.2", 110,
                                               std::make_shared<TextBody>(text));
  }
  static std::string str(const fnd::Bytes& b) { return std::string(b.begin(), b.end()); }
};

TEST_F(AnaHixWrapHelperTest, ABodyIsCompressedEncipheredAndEnvelopedWithCountingIds) {
  fnd::NSError error;
  int first = vny::AnaHixWrapHelper::nextRequestId();
  auto a = pack(withBody("events"), -1, -1, std::nullopt, &error);
  auto b = pack(withBody("events"), 2, 1, std::string(kRequestKey), &error);
  ASSERT_TRUE(a && b) << error.description();
  zeltest::VnyPeerUpload ua, ub;
  ASSERT_TRUE(zeltest::openVnyUpload(str(*a), kRequestKey, ua)) << ua.error;
  ASSERT_TRUE(zeltest::openVnyUpload(str(*b), kRequestKey, ub)) << ub.error;
  EXPECT_EQ(first, ua.requestId);
  EXPECT_EQ(first + 1, ub.requestId);
  EXPECT_EQ(2, ua.zipType);
  EXPECT_EQ(1, ua.encryType);
  EXPECT_EQ(textBodyBytes("events"), ua.body);
  EXPECT_EQ(ua.body, ub.body);
}

TEST_F(AnaHixWrapHelperTest, AnEmptyBodyIsSentAsItIs) {
  fnd::NSError error;
  auto p = vny::NSRequestPackage::initWithData("app", "1.0", "vny", "1.7.2", 200, nullptr);
  auto bytes = pack(p, 0, 0, std::nullopt, &error);
  ASSERT_TRUE(bytes) << "no utility is asked";
  zeltest::VnyPeerUpload u;
  ASSERT_TRUE(zeltest::openVnyUpload(str(*bytes), kRequestKey, u)) << u.error;
  EXPECT_EQ(0, u.zipType);
  EXPECT_EQ(0, u.encryType);
  EXPECT_EQ("", u.body);
}

TEST_F(AnaHixWrapHelperTest, PackingFailuresAreErrorValues) {
  struct Case {
    const char* name;
    int zipAlg, encAlg;
    std::optional<std::string> service;
    std::optional<std::string> key;
    long code;
    const char* description;
  } cases[] = {
      {"compression 0", 0, 1, "upload", kRequestKey, 5, "error got zip util"},
      {"cipher 3", 2, 3, "upload", kRequestKey, 5, "error got encrypt util"},
      {"no service", 2, 1, std::nullopt, kRequestKey, 8, "error requestService is nil "},
      {"empty service", 2, 1, "", kRequestKey, 7, "error encode req packet ServiceName must not be empty"},
      // Only a cipher left open (-1) falls back on the default key.
      {"DES named, no key", 2, 1, "upload", std::nullopt, 5, "error encrypt or zip data"},
      {"DES named, no key, zip open", -1, 1, "upload", std::nullopt, 5, "error encrypt or zip data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fnd::NSError error;
    EXPECT_FALSE(pack(withBody("x"), c.zipAlg, c.encAlg, c.key, &error, c.service));
    EXPECT_EQ(c.code, error.code());
    EXPECT_EQ(c.description, error.localizedDescription());
  }
}

TEST_F(AnaHixWrapHelperTest, RepliesOpenOnlyWithBothStepsNamed) {
  vny::AnaProtocolDataRegister::sharedInstance()->registResponseObjectType<TextReply>(300);
  zeltest::VnyPeerAnswer plain;
  plain.cmd = 300;
  plain.body = textBodyBytes("as it is");
  plain.plainBody = true;
  std::string bytes = vnyPeer_->encodeAnswer(plain);
  fnd::NSError error;
  auto reply = vny::AnaHixWrapHelper::createRspData(fnd::Bytes(bytes.begin(), bytes.end()), "detail",
                                                    std::nullopt, &error);
  ASSERT_TRUE(reply);
  EXPECT_TRUE(error.domain().empty()) << error.description();
  EXPECT_EQ("as it is", std::dynamic_pointer_cast<TextReply>(reply->sBuffer)->text);

  zeltest::VnyPeerAnswer sealed = plain;
  sealed.plainBody = false;
  bytes = vnyPeer_->encodeAnswer(sealed, true);
  error = fnd::NSError();
  reply = vny::AnaHixWrapHelper::createRspData(fnd::Bytes(bytes.begin(), bytes.end()), "detail", std::nullopt,
                                               &error);
  EXPECT_EQ(5, error.code());
  EXPECT_EQ("error got encrypt util", error.localizedDescription());

  // A body that does not decipher under the key fails the reply through
  // the error; the package keeps the body as it came.
  bytes = vnyPeer_->encodeAnswer(sealed);
  error = fnd::NSError();
  common::ResponsePackage model;
  EXPECT_EQ(0, vny::AnaHixWrapHelper::createRespPkg(&model, fnd::Bytes(bytes.begin(), bytes.end()), "detail",
                                                    std::string("wrongkey"), &error));
  EXPECT_EQ(5, error.code());
  EXPECT_EQ("error encrypt or zip data", error.localizedDescription());
  common::ResponsePackage sent;
  analyticshix::HixPacket packet;
  packet.decode(bytes.data(), bytes.size());
  packet.get("detail", sent);
  ASSERT_FALSE(sent.sBuffer.empty());
  EXPECT_EQ(sent.sBuffer, model.sBuffer);
}

TEST_F(AnaHixWrapHelperTest, AReplyThatDoesNotOpenHandsOnItsBodyAsItCame) {
  vny::AnaProtocolDataRegister::sharedInstance()->registResponseObjectType<TextReply>(300);
  // Marked gzip, but the body is the plain text body: unzipping fails.
  common::ResponsePackage model;
  model.cmd = 300;
  model.encryType = char(-1);
  model.zipType = char(2);
  std::string plain = textBodyBytes("as it is");
  model.sBuffer.assign(plain.begin(), plain.end());
  analyticshix::HixPacket packet;
  packet.iRequestId = 0;
  packet.sServiceName = "upload";
  packet.sFuncName = "access";
  packet.put("detail", model);
  std::string bytes;
  packet.encode(bytes);

  fnd::NSError error;
  auto reply = vny::AnaHixWrapHelper::createRspData(fnd::Bytes(bytes.begin(), bytes.end()), "detail",
                                                    std::nullopt, &error);
  EXPECT_EQ(5, error.code());
  EXPECT_EQ("error encrypt or zip data", error.localizedDescription());
  ASSERT_TRUE(reply);
  EXPECT_EQ(300, reply->cmd);
  auto body = std::dynamic_pointer_cast<TextReply>(reply->sBuffer);
  ASSERT_TRUE(body);
  EXPECT_EQ("as it is", body->text);
}

TEST_F(AnaHixWrapHelperTest, AShortReplyIsAnErrorButStillAPackage) {
  fnd::NSError error;
  auto reply = vny::AnaHixWrapHelper::createRspData(fnd::Bytes{0, 0, 9}, "detail", std::nullopt, &error);
  ASSERT_TRUE(reply);
  EXPECT_EQ(0, reply->cmd);
  EXPECT_EQ(nullptr, reply->sBuffer);
  EXPECT_EQ(7, error.code());
  EXPECT_EQ("error decode rsp packet packet length too short", error.localizedDescription());
}

}  // namespace
}  // namespace vnytest
