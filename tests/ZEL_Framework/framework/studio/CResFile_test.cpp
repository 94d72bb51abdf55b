// A resource file's bytes read on demand from beside its package: names that
// lead to a folder (or no name at all, which names the resource folder
// itself) give no bytes instead of a length the file system made up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "support/package/PackageDir.h"

using namespace zelframe;

namespace {

TEST(ResFileData, FoldersGiveNoBytesAndFilesTheirOwn) {
  zeltest::PackageDir dir;
  const std::string pkg = "/res/R/m.pakx";
  ASSERT_TRUE(dir.putRes(pkg, "img.bin", {1, 2, 3}, true));
  ASSERT_TRUE(dir.putRes(pkg, "sub/inner.bin", {9}, true));
  CProject project(pkg, 0);  // no package there: only its folder matters
  struct Case {
    const char* name;
    ByteBuffer bytes;
  };
  const Case cases[] = {
      {"img.bin", {1, 2, 3}},
      {"sub", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    CResFile file(&project, 0);
    file.setFileName(c.name);
    EXPECT_EQ(c.bytes, file.GetFileData()) << '"' << c.name << '"';
  }
}

}  // namespace
