// A resource file's bytes read on demand from beside its package: names that
// lead to a folder (or no name at all, which names the resource folder
// itself) give no bytes instead of a length the file system made up. Its
// picture going up in strips of rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "support/gl/GLFixture.h"
#include "support/media/MediaFiles.h"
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

class ResFileStrips : public zeltest::GLTest {};

// A file's picture sent a strip at a time has no texture to draw until it is
// whole; a draw asking for it before then gets it whole at once, and the
// file's pixels go as after any upload.
TEST_F(ResFileStrips, ADrawBeforeTheLastStripGetsThePictureWhole) {
  ZEL_START_GL(16, 16);
  zeltest::MediaDir media;
  const std::string png = media.file("strips.png");
  ASSERT_TRUE(zeltest::encodeRaw(zeltest::testPicture(16, 16, 4), 16, 16, "rgba", png));
  std::vector<uint8_t> bytes = zeltest::readBytes(png);
  for (bool drawnEarly : {false, true}) {
    SCOPED_TRACE(drawnEarly ? "drawn before its last strip" : "every strip sent");
    CResFile file(nullptr, 0);
    file.SetFileData(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_FALSE(file.CreatImageRows(16 * 4 * 4));  // a quarter
    ProxyTexture* t = file.getProxyTexture();
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(0u, t->getTextureID());
    EXPECT_NE(nullptr, t->getImageData()) << "kept for the strips to come";
    if (drawnEarly) {
      EXPECT_NE(0, file.getTextureId());
    } else {
      int strips = 1;
      while (!file.CreatImageRows(16 * 4 * 4)) ASSERT_LT(++strips, 4);
      EXPECT_EQ(3, strips);
    }
    EXPECT_NE(0u, t->getTextureID());
    EXPECT_EQ(0u, t->bytesToUpload());
    EXPECT_EQ(nullptr, t->getImageData());
    EXPECT_TRUE(file.CreatImageRows(16 * 4 * 4));
    file.DeleteTexture();
  }
}

}  // namespace
