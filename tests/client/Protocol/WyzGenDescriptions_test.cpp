// The generator refuses descriptions it could only turn into a wrong
// reader: tags out of order, fields twice, unknown types, defaults that do
// not fit their type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/net/NetTestUtil.h"

namespace {

int generate(const zeltest::TempDir& dir, const std::string& text, const std::string& emit) {
  const char* src = std::getenv("ZEL_SOURCE_DIR");
  std::string source = src ? src : ".";
  std::ofstream(dir.file("Check.wyz")) << text;
  std::string cmd = "/usr/bin/python3 " + source + "/tools/wyzgen.py --out " + dir.file("out") + " --emit " +
                    emit + " " + dir.file("Check.wyz") + " 2>" + dir.file("err");
  return std::system(cmd.c_str());
}

TEST(WyzGenDescriptions, RefusesWhatWouldReadWrongly) {
  struct Case {
    const char* what;
    const char* fields;
  } cases[] = {
      {"tags out of order", "  1 a int32 required\n  0 b int32 required\n"},
      {"a tag twice", "  1 a int32 required\n  1 b int32 required\n"},
      {"a field twice", "  0 a int32 required\n  1 a int32 required\n"},
      {"a tag above 255", "  256 a int32 required\n"},
      {"an unknown type", "  0 a int31 required\n"},
      {"an unknown structure", "  0 a TNowhere required\n"},
      {"a default out of range", "  0 a int16 required 40000\n"},
      {"an unquoted string default", "  0 a string required abc\n"},
      {"a default on a container", "  0 a vector<int32> required 1\n"},
      {"a list of bools", "  0 a vector<bool> required\n"},
      {"no required flag", "  0 a int32\n"},
  };
  for (const Case& c : cases) {
    zeltest::TempDir dir;
    std::string text = std::string("namespace Check\nstruct T\n") + c.fields;
    EXPECT_NE(generate(dir, text, "header"), 0) << c.what;
  }
  zeltest::TempDir dir;
  EXPECT_EQ(generate(dir, "namespace Check\nstruct T\n  0 a int32 required 3\n  15 b string optional \"x\"\n",
                     "pkg"),
            0);
  std::ifstream pkg(dir.file("out/Check.pkg"));
  std::string all((std::istreambuf_iterator<char>(pkg)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("class T : public oyb::WyzStructBase"), std::string::npos);
  EXPECT_NE(all.find("std::string b;"), std::string::npos);
}

TEST(WyzGenDescriptions, ASecondFileOfANamespaceGeneratesUnderItsOwnName) {
  zeltest::TempDir dir;
  ASSERT_EQ(generate(dir, "namespace Check\nstruct TReq\n  0 a int32 required\n",
                     "header --emit source --emit samples"),
            0);
  // Written as Check.wyz above; the outputs follow the file, not the namespace.
  std::ofstream(dir.file("CheckReq.wyz")) << "namespace Check\nstruct TMore\n  0 b int32 required\n";
  const char* src = std::getenv("ZEL_SOURCE_DIR");
  std::string cmd = "/usr/bin/python3 " + std::string(src ? src : ".") + "/tools/wyzgen.py --out " +
                    dir.file("out") + " --emit header --emit source --emit samples " +
                    dir.file("CheckReq.wyz");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto read = [&](const char* name) {
    std::ifstream in(dir.file(std::string("out/") + name));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_NE(read("Check.h").find("struct TReq"), std::string::npos);
  EXPECT_NE(read("CheckReq.h").find("namespace Check {"), std::string::npos);
  EXPECT_NE(read("CheckReq.h").find("struct TMore"), std::string::npos);
  EXPECT_NE(read("CheckReq.cpp").find("#include \"client/Protocol/CheckReq.h\""), std::string::npos);
  // Its list of structures stands apart, so both sample headers fit in one file.
  EXPECT_NE(read("CheckReq_samples.h").find("namespace CheckReq {"), std::string::npos);
  EXPECT_EQ(read("Check_samples.h").find("namespace Check {\nnamespace"), std::string::npos);
}

}  // namespace
