#include "sources/common/model/NSRequestPackage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/common/model/common.h"
#include "support/vny/VnyNetFixture.h"

namespace vnytest {
namespace {

std::string hex(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

std::string written(const common::RequestPackage& model) {
  vny::AnaWyzOutputStream os;
  model.writeTo(os);
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

class NSRequestPackageTest : public VnyTest {
 protected:
  void TearDown() override {
    vny::AnaProtocolDataRegister::sharedInstance()->resetForTesting();
    VnyTest::TearDown();
  }
};

// Worked by hand: every field in tag order, strings with one length byte,
// zeros as bare heads, tags 15 and 16 with two-byte heads.
TEST_F(NSRequestPackageTest, ARequestWithoutBodyWritesEveryFieldInTagOrder) {
  auto p = vny::NSRequestPackage::initWithData("p", "1", "s", "2", 200, nullptr);
  common::RequestPackage model;
  p->createHIXModel(&model);
  EXPECT_EQ(
      "00 02 16 01 70 26 01 31 36 01 73 46 01 32 51 00 C8 6D 00 0C 76 00 86 00 9C AC B6 00 C6 00 D6 00 EC F6 "
      "0F 00 F6 "
      "10 00",
      hex(written(model)));
}

TEST_F(NSRequestPackageTest, NilTextsWriteEmptyAndTheBodyWritesItself) {
  auto p =
      vny::NSRequestPackage::initWithData(std::nullopt, "1", "s", "2", 5, std::make_shared<TextBody>("ab"));
  p->lumoua = "u";
  common::RequestPackage model;
  p->createHIXModel(&model);
  EXPECT_EQ("", model.productId);
  EXPECT_EQ("", model.hardwareOs);
  EXPECT_EQ("u", model.lumoua);
  EXPECT_EQ(textBodyBytes("ab"), std::string(model.sBuffer.begin(), model.sBuffer.end()));
  EXPECT_EQ(2, model.platformId);
}

TEST_F(NSRequestPackageTest, ReplyBodiesComeFromTheRegisteredClass) {
  vny::AnaProtocolDataRegister::sharedInstance()->registResponseObjectType<TextReply>(300);
  std::string body = textBodyBytes("common strategy");
  common::ResponsePackage model;
  model.sBuffer.assign(body.begin(), body.end());
  model.gateWayIp = "10.0.0.1";

  model.cmd = 0;
  EXPECT_EQ(nullptr, vny::NSResponsePackage::initWithHIXModel(&model)->sBuffer) << "cmd 0 has no body";
  model.cmd = 999;
  EXPECT_EQ(nullptr, vny::NSResponsePackage::initWithHIXModel(&model)->sBuffer) << "not registered";
  model.cmd = 300;
  auto reply = vny::NSResponsePackage::initWithHIXModel(&model);
  auto text = std::dynamic_pointer_cast<TextReply>(reply->sBuffer);
  ASSERT_TRUE(text);
  EXPECT_EQ("common strategy", text->text);
  EXPECT_EQ("10.0.0.1", reply->gateWayIp.value_or("nil"));
  model.gateWayIp = "\xff\xfe";
  EXPECT_FALSE(vny::NSResponsePackage::initWithHIXModel(&model)->gateWayIp.has_value()) << "not UTF-8";
}

TEST_F(NSRequestPackageTest, AMixedReplyKeepsOnlyRegisteredEntries) {
  vny::AnaProtocolDataRegister::sharedInstance()->registResponseObjectType<TextReply>(300);
  std::string mix = zeltest::VnyPeer::mixBody({{300, textBodyBytes("a")}, {999, textBodyBytes("b")}});
  vny::AnaWyzInputStream is;
  is.setBuffer(mix.data(), mix.size());
  vny::NSMixPackage package;
  package.initLocalObjWithHixBuffer(&is);
  ASSERT_EQ(1u, package.mixMap().size());
  EXPECT_EQ(300, package.mixMap()[0].key);
  EXPECT_EQ("a", std::dynamic_pointer_cast<TextReply>(package.replyBody(300))->text);

  vny::NSMixPackage garbage;
  std::string bad = "\x06\x01x";
  is.setBuffer(bad.data(), bad.size());
  garbage.initLocalObjWithHixBuffer(&is);
  EXPECT_FALSE(garbage.hasMixMap()) << "a decode error is caught and leaves the package empty";
}

TEST_F(NSRequestPackageTest, AMixedRequestWritesItsBodiesByKey) {
  vny::NSMixPackage package;
  package.setRequestBody(110, std::make_shared<TextBody>("summary"));
  package.setRequestBody(2, std::make_shared<TextBody>("speed"));
  vny::AnaWyzOutputStream os;
  package.setDataToBuffer(&os);
  EXPECT_EQ(zeltest::VnyPeer::mixBody({{2, textBodyBytes("speed")}, {110, textBodyBytes("summary")}}),
            std::string(os.getBuffer(), os.getBuffer() + os.getLength()));

  vny::NSMixPackage empty;
  empty.addUploadElements({});
  EXPECT_FALSE(empty.hasMixMap());
}

}  // namespace
}  // namespace vnytest
