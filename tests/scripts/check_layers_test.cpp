// scripts/check-layers over small trees of its own: the includes and the
// link dependencies of two layers, each either way round, written out, in
// variables or in generator expressions, in every shape CMake reads a link
// in; and top folders that hold layers out of order.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/fs/TestDir.h"

namespace {

void put(const std::string& root, const std::string& rel, const std::string& text) {
  std::string path = root + "/" + rel;
  for (size_t at = path.find('/', root.size()); at != std::string::npos; at = path.find('/', at + 1))
    ::mkdir(path.substr(0, at).c_str(), 0755);
  std::ofstream(path) << text;
}

struct Result {
  int status;
  std::string out;
};

Result checkLayers(const std::string& root) {
  const char* src = std::getenv("ZEL_SOURCE_DIR");
  std::string cmd = std::string(src ? src : ".") + "/scripts/check-layers --root '" + root + "' 2>&1";
  Result r{-1, ""};
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf;
  while (std::fgets(buf.data(), int(buf.size()), p)) r.out += buf.data();
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

struct Case {
  const char* name;
  const char* lowInclude;  // what low/a.cpp includes
  const char* lowCmake;    // low's CMakeLists.txt
  const char* highCmake;   // high's
  bool passes;
  const char* says;                 // a piece of the fault line, when it fails
  const char* rootCmake = nullptr;  // the top CMakeLists.txt, when the case has one
  const char* otherFile = nullptr;  // one more file of the tree, and its text
  const char* otherText = nullptr;
};

const Case kCases[] = {
    {"DownwardIsFine", "low/a.h", "zel_library(low DIRS . DEPS Threads::Threads)\n",
     "zel_library(high DIRS .\n  DEPS low\n  PRIVATE_DEPS ZLIB::ZLIB)\n", true, ""},
    {"UpwardIncludeFails", "high/b.h", "zel_library(low DIRS .)\n", "zel_library(high DIRS . DEPS low)\n",
     false, "low/a.cpp:1: low includes high/b.h of high"},
    {"UpwardDepsFails", "low/a.h", "zel_library(low DIRS .\n  DEPS high)\n", "zel_library(high DIRS .)\n",
     false, "low/CMakeLists.txt:1: low links high, which is not below it"},
    {"UpwardPrivateDepsFails", "low/a.h", "zel_library(low DIRS . PRIVATE_DEPS ZLIB::ZLIB high)\n",
     "zel_library(high DIRS .)\n", false, "low links high"},
    {"UpwardTargetLinkFails", "low/a.h", "zel_library(low DIRS .)\ntarget_link_libraries(low PRIVATE high)\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:2: low links high"},
    {"ACommentedLinkIsNone", "low/a.h", "zel_library(low DIRS .)\n# target_link_libraries(low high)\n",
     "zel_library(high DIRS .)\n", true, ""},
    {"DownwardVariableIsFine", "low/a.h", "zel_library(low DIRS .)\n",
     "set(HIGH_BELOW low)\nlist(APPEND HIGH_BELOW ZLIB::ZLIB)\nzel_library(high DIRS . DEPS ${HIGH_BELOW})\n",
     true, ""},
    {"UpwardVariableFails", "low/a.h",
     "set(LOW_BELOW Threads::Threads high)\nzel_library(low DIRS . DEPS ${LOW_BELOW})\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:2: low links high, which is not below it"},
    {"UpwardAppendedVariableFails", "low/a.h",
     "set(LOW_BELOW Threads::Threads)\nlist(APPEND LOW_BELOW high)\nzel_library(low DIRS . PRIVATE_DEPS "
     "${LOW_BELOW})\n",
     "zel_library(high DIRS .)\n", false, "low links high"},
    {"UpwardParentVariableFails", "low/a.h", "zel_library(low DIRS . DEPS ${ABOVE})\n",
     "zel_library(high DIRS .)\n", false, "low links high",
     "set(ABOVE high)\nadd_subdirectory(low)\nadd_subdirectory(high)\n"},
    {"AVariableSetAfterTheCallIsNotRead", "low/a.h",
     "zel_library(low DIRS . DEPS ${LATER})\nset(LATER high)\n", "zel_library(high DIRS .)\n", false,
     "low links ${LATER}, which no set()"},
    {"AVariableSetNowhereFails", "low/a.h",
     "target_link_libraries(low PUBLIC ${SOMEWHERE})\nzel_library(low DIRS .)\n",
     "zel_library(high DIRS .)\n", false, "low links ${SOMEWHERE}, which no set()"},
    {"UpwardGeneratorExpressionFails", "low/a.h", "zel_library(low DIRS . DEPS $<$<CONFIG:Debug>:high>)\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:1: low links high"},
    {"CMakesOwnVariableIsNoLayer", "low/a.h", "zel_library(low DIRS . PRIVATE_DEPS ${CMAKE_DL_LIBS})\n",
     "zel_library(high DIRS . DEPS $<BUILD_INTERFACE:low>)\n", true, ""},
    // The shapes a link takes beside a plain name, each upward.
    {"UpwardOneLevelGeneratorExpressionFails", "low/a.h",
     "zel_library(low DIRS . DEPS $<BUILD_INTERFACE:high>)\n", "zel_library(high DIRS .)\n", false,
     "low/CMakeLists.txt:1: low links high, which is not below it"},
    {"UpwardLinkOnlyFails", "low/a.h",
     "zel_library(low DIRS .)\ntarget_link_libraries(low PRIVATE $<LINK_ONLY:high>)\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:2: low links high"},
    {"AnUnknownVariableInsideASetFails", "low/a.h",
     "set(LOW_BELOW Threads::Threads ${NOWHERE})\nzel_library(low DIRS . DEPS ${LOW_BELOW})\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:2: low links ${NOWHERE}, which no set()"},
    {"UpwardQuotedListFails", "low/a.h", "zel_library(low DIRS . DEPS \"Threads::Threads;high\")\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:1: low links high"},
    {"UpwardQuotedListInASetFails", "low/a.h",
     "set(LOW_BELOW \"Threads::Threads;high\")\nzel_library(low DIRS . DEPS ${LOW_BELOW})\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:2: low links high"},
    {"UpwardStringAppendFails", "low/a.h",
     "set(LOW_BELOW Threads::Threads)\nstring(APPEND LOW_BELOW \";high\")\nzel_library(low DIRS . DEPS "
     "${LOW_BELOW})\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:3: low links high"},
    {"UpwardForeachVariableFails", "low/a.h",
     "zel_library(low DIRS .)\nset(dep Threads::Threads)\nforeach(dep ZLIB::ZLIB high)\n"
     "  target_link_libraries(low PRIVATE ${dep})\nendforeach()\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:4: low links high"},
    {"UpwardForeachOverAListFails", "low/a.h",
     "zel_library(low DIRS .)\nset(dep Threads::Threads)\nset(ALL ZLIB::ZLIB high)\nforeach(dep IN LISTS "
     "ALL)\n"
     "  target_link_libraries(low PRIVATE ${dep})\nendforeach()\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:5: low links high"},
    // What the same reading of CMake gives besides.
    {"ASetThatMayNotRunKeepsTheValueBefore", "low/a.h",
     "set(LOW_BELOW high)\nif(LOW_ALONE)\n  set(LOW_BELOW Threads::Threads)\nendif()\n"
     "zel_library(low DIRS . DEPS ${LOW_BELOW})\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:5: low links high"},
    {"AParentsSetAfterTheFolderIsAddedMayNotHold", "low/a.h", "zel_library(low DIRS . DEPS ${ABOVE})\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:1: low links high",
     "set(ABOVE high)\nadd_subdirectory(low)\nset(ABOVE Threads::Threads)\nadd_subdirectory(high)\n"},
    {"ASetForTheFolderAboveLeavesThisOnesValue", "low/a.h",
     "set(LOW_BELOW high)\nset(LOW_BELOW Threads::Threads PARENT_SCOPE)\nzel_library(low DIRS . DEPS "
     "${LOW_BELOW})\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:3: low links high"},
    {"AVariableAnotherCallSetsFails", "low/a.h",
     "set(LOW_BELOW Threads::Threads)\nstring(REPLACE Threads high LOW_BELOW \"${LOW_BELOW}\")\n"
     "zel_library(low DIRS . DEPS ${LOW_BELOW})\n",
     "zel_library(high DIRS .)\n", false,
     "low/CMakeLists.txt:3: low links ${LOW_BELOW}, which string(REPLACE) at low/CMakeLists.txt:2 may set"},
    {"AnEnvironmentVariableFails", "low/a.h", "zel_library(low DIRS . DEPS $ENV{LOW_LIBS})\n",
     "zel_library(high DIRS .)\n", false, "low links $ENV{LOW_LIBS}, which the environment"},
    {"ALibraryNamedByAVariableIsChecked", "low/a.h",
     "set(ME low)\nzel_library(low DIRS .)\ntarget_link_libraries(${ME} PRIVATE high)\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:3: low links high"},
    {"AnIncludedFilesSetIsRead", "low/a.h",
     "set(LOW_BELOW Threads::Threads)\ninclude(below.cmake)\nzel_library(low DIRS . DEPS ${LOW_BELOW})\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:3: low links high", nullptr, "low/below.cmake",
     "list(APPEND LOW_BELOW high)\n"},
    {"AQuotedParenthesisLeavesTheCallWhole", "low/a.h",
     "zel_library(low DIRS . EXCLUDE \"/(old|gone)/\" DEPS high)\n", "zel_library(high DIRS .)\n", false,
     "low/CMakeLists.txt:1: low links high"},
    {"ABracketArgumentIsAWord", "low/a.h", "zel_library(low DIRS . #[[ an aside ]] DEPS [[high]])\n",
     "zel_library(high DIRS .)\n", false, "low/CMakeLists.txt:1: low links high"},
    {"DownwardShapesAreFine", "low/a.h", "zel_library(low DIRS .)\n",
     "set(B Threads::Threads)\nstring(APPEND B \";low\")\nif(HIGH_ALONE)\n  list(APPEND B "
     "ZLIB::ZLIB)\nendif()\n"
     "foreach(d IN LISTS B)\n  target_link_libraries(high PRIVATE ${d})\nendforeach()\n"
     "zel_library(high DIRS . DEPS \"ZLIB::ZLIB;low\" $<LINK_ONLY:low> $<$<CONFIG:Debug>:low> ${B})\n",
     true, ""},
};

class CheckLayers : public ::testing::TestWithParam<Case> {};

TEST_P(CheckLayers, RefusesWhatIsNotBelow) {
  const Case& c = GetParam();
  const std::string root = zeltest::testFile(c.name);
  put(root, "docs/layers.md", "# Layers\n\n```\nlow   low\nhigh  high\n```\n");
  put(root, "low/a.h", "#pragma once\n");
  put(root, "low/a.cpp", std::string("#include \"") + c.lowInclude + "\"\n");
  put(root, "low/CMakeLists.txt", c.lowCmake);
  put(root, "high/b.h", "#pragma once\n#include \"low/a.h\"\n");
  put(root, "high/CMakeLists.txt", c.highCmake);
  if (c.rootCmake) put(root, "CMakeLists.txt", c.rootCmake);
  if (c.otherFile) put(root, c.otherFile, c.otherText);
  ASSERT_EQ(0, std::system(("git -C '" + root + "' init -q 2>/dev/null").c_str()));
  Result r = checkLayers(root);
  EXPECT_EQ(c.passes ? 0 : 1, r.status) << r.out;
  if (!c.passes) {
    EXPECT_NE(std::string::npos, r.out.find(c.says)) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, CheckLayers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Each top folder one span of layers: an include between top folders is
// refused when the included folder holds a library not below every library
// of the includer's, though the header's own library lies below.
struct FolderCase {
  const char* name;
  const char* layers;   // the lines of docs/layers.md's block
  const char* from;     // the file that includes
  const char* include;  // the header it includes
  bool passes;
  const char* says;
};

const FolderCase kFolderCases[] = {
    {"BaseLibraryInAHigherFolderFails", "util frame/util\nplat plat\nwidgets frame/widgets\n", "plat/p.cpp",
     "frame/util/u.h", false,
     "plat/p.cpp:1: folder plat/ includes frame/util/u.h of folder frame/, which holds widgets, not below "
     "plat "
     "of plat/"},
    {"LowAndHighLibrarySharingAFolderAroundAThirdFails", "stand stand\nplat plat\nfound stand/found\n",
     "stand/found/f.cpp", "plat/p.h", false,
     "stand/found/f.cpp:1: folder stand/ includes plat/p.h of folder plat/, which holds plat, not below "
     "stand "
     "of stand/"},
    {"BaseLibraryInAFolderOfItsOwnIsFine", "util base/util\nplat plat\nwidgets frame/widgets\n", "plat/p.cpp",
     "base/util/u.h", true, ""},
    {"AFolderWhollyBelowIsFine", "util frame/util\nwidgets frame/widgets\napp app\n", "app/a.cpp",
     "frame/util/u.h", true, ""},
    {"WithinOneFolderTheLibrariesDecide", "util frame/util\nplat plat\nwidgets frame/widgets\n",
     "frame/widgets/w.cpp", "frame/util/u.h", true, ""},
};

class CheckLayerFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(CheckLayerFolders, RefusesAFolderThatIncludesOneAbove) {
  const FolderCase& c = GetParam();
  const std::string root = zeltest::testFile(std::string("folders-") + c.name);
  put(root, "docs/layers.md", std::string("# Layers\n\n```\n") + c.layers + "```\n");
  put(root, c.include, "#pragma once\n");
  put(root, c.from, std::string("#include \"") + c.include + "\"\n");
  ASSERT_EQ(0, std::system(("git -C '" + root + "' init -q 2>/dev/null").c_str()));
  Result r = checkLayers(root);
  EXPECT_EQ(c.passes ? 0 : 1, r.status) << r.out;
  if (!c.passes) {
    EXPECT_NE(std::string::npos, r.out.find(c.says)) << r.out;
  } else {
    EXPECT_EQ("", r.out);
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, CheckLayerFolders, ::testing::ValuesIn(kFolderCases),
                         [](const ::testing::TestParamInfo<FolderCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
