#include "sources/common/utils/HixPacket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using analyticshix::HixPacket;

// A stand-in for a package body: one int at tag 0, under the request
// package's type name (and a reply's).
template <const char* const* Name>
struct OneInt : analyticsoyb::WyzStructBase {
  int value = 0;
  static const char* wyzTypeName() { return *Name; }
  void readFrom(analyticsoyb::VnyReader& is) { is.read(value, 0, true); }
  void writeTo(analyticsoyb::VnyWriter& os) const { os.write(value, 0); }
};
const char* const kRequestName = "common.RequestPackage";
const char* const kResponseName = "common.ResponsePackage";
using Request = OneInt<&kRequestName>;
using Response = OneInt<&kResponseName>;

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}
std::string text(const char* s) {
  std::string out;
  for (const char* p = s; *p; ++p) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", unsigned(static_cast<unsigned char>(*p)));
    out += std::string(" ") + b;
  }
  return out;
}

// The upload envelope worked out byte by byte: service "upload", function
// "report", request id 0, the attribute "detail" holding a request package
// whose one field is 1.
TEST(HixPacketTest, TheUploadEnvelopeMatchesTheWorkedBytes) {
  HixPacket packet;
  packet.sServiceName = "upload";
  packet.sFuncName = "report";
  Request body;
  body.value = 1;
  packet.put("detail", body);
  std::string out;
  packet.encode(out);

  std::string attributes =
      "08 00 01"  // map at tag 0, one entry
      " 06 06" +
      text("detail") +  // its name
      " 18 00 01"       // the type map at tag 1, one entry
      " 06 15" +
      text("common.RequestPackage") + " 1D 00 00 04 0A 00 01 0B";  // the package's bytes at tag 1
  std::string want =
      "00 00 00 4F"      // 79 bytes in all
      " 10 02 2C 3C 4C"  // version 2, type, message type, id 0
      " 56 06" +
      text("upload") + " 66 06" + text("report") + " 7D 00 00 2D " + attributes +  // the byte block, 45 bytes
      " 8C 98 0C A8 0C";  // time-out, context, status
  EXPECT_EQ(want, hex(out));

  HixPacket read;
  read.decode(out.data(), out.size());
  EXPECT_EQ(2, read.iVersion);
  EXPECT_EQ("upload", read.sServiceName);
  EXPECT_EQ("report", read.sFuncName);
  EXPECT_EQ(1, read.get<Request>("detail").value);
}

TEST(HixPacketTest, ARequestIdOfOneTakesTwoBytes) {
  HixPacket packet;
  packet.sServiceName = "s";
  packet.sFuncName = "f";
  packet.iRequestId = 1;
  std::string out;
  packet.encode(out);
  EXPECT_EQ("00 00 00 1B 10 02 2C 3C 40 01 56 01 73 66 01 66 7D 00 00 02 08 0C 8C 98 0C A8 0C", hex(out));
}

TEST(HixPacketTest, EncodingNeedsBothNames) {
  struct Case {
    const char* service;
    const char* func;
    const char* error;
  } cases[] = {{"", "f", "ServiceName must not be empty"},
               {"", "", "ServiceName must not be empty"},
               {"s", "", "FuncName must not be empty"}};
  for (const Case& c : cases) {
    HixPacket packet;
    packet.sServiceName = c.service;
    packet.sFuncName = c.func;
    std::string out = "untouched";
    try {
      packet.encode(out);
      ADD_FAILURE() << c.error;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(c.error, e.what());
    }
    EXPECT_EQ("untouched", out);
    EXPECT_TRUE(packet.sBuffer.empty());
  }
}

TEST(HixPacketTest, DecodingChecksLengthButNotNames) {
  HixPacket packet;
  try {
    packet.decode("\0\0\0", 3);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("packet length too short", e.what());
  }
  // A reply with an empty service name, a prefix that does not match and
  // trailing bytes still reads.
  std::string bytes("\x00\x00\x00\x00\x10\x02\x4C\x56\x00\x66\x01\x66\x7D\x00\x00\x03\x08\x00\x00\xFF\xFF",
                    21);
  packet.decode(bytes.data(), bytes.size());
  EXPECT_EQ("", packet.sServiceName);
  EXPECT_EQ("f", packet.sFuncName);
  EXPECT_TRUE(packet.attributes().empty());
}

TEST(HixPacketTest, AttributesAreFoundByNameAndType) {
  HixPacket packet;
  packet.sServiceName = "s";
  packet.sFuncName = "f";
  Request body;
  body.value = 7;
  packet.put("detail", body);
  packet.attributes()["any"]["?"] = packet.attributes()["detail"]["common.RequestPackage"];
  std::string out;
  packet.encode(out);
  HixPacket reply;
  reply.decode(out.data(), out.size());

  EXPECT_EQ(7, reply.get<Response>("any").value) << "a first type holding ? stands for any";
  struct Case {
    const char* name;
    const char* error;
  } cases[] = {
      {"missing", "HixAttribute not found key:missing,type:common.ResponsePackage"},
      {"detail",
       "HixAttribute type match fail,key:detail,type:common.ResponsePackage,may be:common.RequestPackage"},
  };
  for (const Case& c : cases) {
    try {
      reply.get<Response>(c.name);
      ADD_FAILURE() << c.name;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(c.error, e.what());
    }
  }
  reply.attributes()["empty"];
  try {
    reply.get<Response>("empty");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("HixAttribute type match fail,key:empty,type:common.ResponsePackage,", e.what());
  }
}

}  // namespace
