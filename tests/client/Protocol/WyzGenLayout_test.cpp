// Structures with more optional fields than one word of arrival marks, and
// descriptions generated into another folder than the protocol's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/wyz/WyzTestBytes.h"
#include "client/Protocol/WyzGenWide.h"
#include "support/net/NetTestUtil.h"

namespace {

using namespace wyztest;

// Tags 1, 63, 64 and 69 only: int8 values 5, 6, 7 and 8 (tags above 14
// take the two-byte head).
const char* const kFourFields = "10 05  F0 3F 06  F0 40 07  F0 45 08";

TEST(WyzGenWide, ArrivalMarksReachPastTheFirstWord) {
  Bytes b = hex(kFourFields);
  WyzGenWide::TWide s;
  oyb::WyzReader is(b.data(), b.size());
  s.readFrom(is);
  EXPECT_EQ(s.iField1, 5);
  EXPECT_EQ(s.iField63, 6);
  EXPECT_EQ(s.iField64, 7);
  EXPECT_EQ(s.iField69, 8);
  struct {
    int tag;
    bool received;
  } cases[] = {{0, false}, {1, true},   {62, false}, {63, true},
               {64, true}, {65, false}, {68, false}, {69, true}};
  for (const auto& c : cases) EXPECT_EQ(s.received(c.tag), c.received) << c.tag;

  // A merge takes only what arrived: held values past the first word stay.
  WyzGenWide::TWide held;
  held.iField65 = 42;
  held.iField69 = 1;
  held.mergeFrom(s);
  EXPECT_EQ(held.iField65, 42);
  EXPECT_EQ(held.iField69, 8);
  EXPECT_EQ(held.iField64, 7);
  EXPECT_TRUE(held.received(69));

  // A new reading forgets the marks of the last one, in every word.
  Bytes none;
  oyb::WyzReader empty(none.data(), none.size());
  s.readFrom(empty);
  EXPECT_FALSE(s.received(1));
  EXPECT_FALSE(s.received(69));
  EXPECT_EQ(s.iField69, 0);
}

std::string slurp(const std::string& path) {
  std::ifstream f(path);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(WyzGenLayout, HeadersIncludeEachOtherFromTheirFolders) {
  zeltest::TempDir dir;
  const char* src = std::getenv("ZEL_SOURCE_DIR");
  std::string source = src ? src : ".";
  std::ofstream(dir.file("Rows.wyz")) << "namespace Rows\ninclude GameSvrClientProto client/Protocol\n"
                                         "include Near\nstruct TRow\n  0 iID int32 optional\n";
  std::string cmd = "/usr/bin/python3 " + source + "/tools/wyzgen.py --out " + dir.file("out") +
                    " --prefix client/Scene/X --emit header --emit source --emit samples " +
                    dir.file("Rows.wyz");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string header = slurp(dir.file("out/Rows.h"));
  EXPECT_NE(header.find("#include \"client/Protocol/GameSvrClientProto.h\""), std::string::npos);
  EXPECT_NE(header.find("#include \"client/Scene/X/Near.h\""), std::string::npos);
  EXPECT_NE(slurp(dir.file("out/Rows.cpp")).find("#include \"client/Scene/X/Rows.h\""), std::string::npos);
  std::string samples = slurp(dir.file("out/Rows_samples.h"));
  EXPECT_NE(samples.find("#include \"client/Protocol/GameSvrClientProto_samples.h\""), std::string::npos);
  EXPECT_NE(samples.find("#include \"client/Scene/X/Near_samples.h\""), std::string::npos);
}

}  // namespace
