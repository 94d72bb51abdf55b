// The directory server's resource configuration as the local server writes
// it, against a text worked out by hand.
#include "server/Directory.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "support/net/NetTestUtil.h"

namespace {

TEST(LocalDirectory, ConfigurationTextNamesThePackagesWithTheirCrcAndSize) {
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
      "FullResPkgUrl = http://127.0.0.1:8080/full.zip\n"
      "FullResPkgCRC = 352441C2\n"
      "FullResPkgSize = 3\n"
      "[10000457_10000459]\n"
      "IncResPkgUrl = http://127.0.0.1:8080/missing.zip\n"
      "IncResPkgCRC = 00000000\n"
      "IncResPkgSize = 0\n";
  EXPECT_EQ(zeltest::resourceConfigText(o, 10000457), golden);
  // What goes on the wire inflates back to the text.
  std::vector<unsigned char> packed = zeltest::deflateBytes(golden);
  std::vector<unsigned char> back(golden.size());
  uLongf length = uLongf(back.size());
  ASSERT_EQ(uncompress(back.data(), &length, packed.data(), uLong(packed.size())), Z_OK);
  EXPECT_EQ(std::string(back.begin(), back.begin() + long(length)), golden);
}

}  // namespace
