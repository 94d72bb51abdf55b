// The game modules' generator rules on small packages: what scripts would
// own without a collector of its class fails the generation, a by-value
// result of any type name is copied into a box that frees it, and every
// integer argument, at any position, is converted with saturation, in the
// engine's module as in the game's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct Generated {
  bool ok = false;
  std::string log;   // the generator's own output
  std::string code;  // the generated source when it succeeded
};

// Runs the game modules' generation step (or the engine module's, `script`)
// on a package text.
Generated generate(const std::string& name, const std::string& package,
                   const char* script = "client/Script/ToluaModule.cmake") {
  // A folder of this run's own: other runs of the program (another
  // checkout's included) write the same names at the same time.
  const std::string dir = ::testing::TempDir() + "zel-generator-rules-" + std::to_string(getpid()) + "/";
  std::filesystem::create_directories(dir);
  const std::string pkg = dir + name + ".pkg";
  const std::string out = dir + name + ".cpp";
  std::remove(out.c_str());
  std::ofstream(pkg) << package;
  const std::string command = std::string("'") + ZEL_CMAKE_COMMAND + "' -DTOLUA='" + ZEL_TOLUA_EXECUTABLE +
                              "' -DMODULE=Probe -DPKG='" + pkg + "' -DOUT='" + out + "' -P '" +
                              ZEL_TEST_SOURCE_DIR + "/" + script + "' 2>&1";
  Generated g;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return g;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) g.log.append(buffer, n);
  // CMake wraps its messages where the path makes them long: one line.
  g.log = std::regex_replace(g.log, std::regex("\\n +"), " ");
  int status = pclose(p);
  g.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  g.code = text.str();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return g;
}

TEST(GeneratorRules, AScriptOwnedResultWithoutItsCollectorFailsTheGeneration) {
  struct Case {
    const char* name;
    const char* package;
    const char* failure;  // "" when the generation succeeds
  };
  const Case cases[] = {
      {"owned_without_collector", "class Held {\n};\ntolua_owned Held* makeHeld();\n",
       "a script-owned Held without a collector"},
      {"owned_with_collector", "class Held {\n  ~Held();\n};\ntolua_owned Held* makeHeld();\n", ""},
      {"copy_of_a_qualified_name", "vector<oyb::Int32> heldIds();\n", ""},
      {"copy_of_a_spaced_name", "unsigned long long total();\nconst vector<unsigned int> counts();\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Generated g = generate(c.name, c.package);
    if (*c.failure) {
      EXPECT_FALSE(g.ok);
      EXPECT_NE(g.log.find(c.failure), std::string::npos) << g.log;
    } else {
      ASSERT_TRUE(g.ok) << g.log;
      // The runtime's default collector would free() what new made.
      EXPECT_EQ(g.code.find("Mtolua_new(("), std::string::npos) << g.code;
    }
  }
}

TEST(GeneratorRules, EveryIntegerArgumentIsConvertedWithSaturation) {
  Generated g = generate(
      "integer_slots",
      "class Probe {\n"
      "  void take(int a, unsigned b, long c, unsigned long d, unsigned int e, long long f, short g);\n"
      "  static void put(unsigned int a, int b, long c);\n"
      "};\n"
      "void global(long a, unsigned int b);\n");
  ASSERT_TRUE(g.ok) << g.log;
  // No plain cast of a script number to an integer is left, at any slot.
  std::smatch raw;
  EXPECT_FALSE(std::regex_search(
      g.code, raw, std::regex(R"(\(\((const )?(unsigned|long|int|short|char)[a-z ]*\)  tolua_tonumber)")))
      << raw.str();
  EXPECT_NE(g.code.find("zelbind::toUint32(tolua_tonumber(tolua_S,3,0))"), std::string::npos);
  EXPECT_NE(g.code.find("zelbind::toLong<unsigned long>(tolua_tonumber(tolua_S,5,0))"), std::string::npos);
  EXPECT_NE(g.code.find("zelbind::toLong<long long>(tolua_tonumber(tolua_S,7,0))"), std::string::npos);
  EXPECT_NE(g.code.find("static_cast<short>(zelbind::toInt32(tolua_tonumber(tolua_S,8,0)))"),
            std::string::npos);
}

// The engine's module takes its numbers by the same rule: every integer
// type, enums, members and array indexes.
TEST(GeneratorRules, TheEngineModuleSaturatesItsIntegersAsTheGameModulesDo) {
  Generated g = generate("engine_slots",
                         "enum Kind { KIND_A = 0 };\n"
                         "class Probe {\n"
                         "  int member;\n"
                         "  int cells[3];\n"
                         "  void take(int a, unsigned int b, long long c, unsigned char d, short e, Kind f,\n"
                         "            signed char g, char h);\n"
                         "};\n",
                         "ZEL_Framework/framework/script/bindings/ToluaGenerate.cmake");
  ASSERT_TRUE(g.ok) << g.log;
  std::smatch raw;
  EXPECT_FALSE(std::regex_search(
      g.code, raw,
      std::regex(
          R"(\(\((const )?(unsigned|long|int|short|char|signed)[a-z ]*\)  tolua_tonumber|\(int\) *tolua_tonumber)")))
      << raw.str();
  for (const char* converted : {"self->member = zelbind::toInt32(tolua_tonumber(tolua_S,2,0))",
                                "tolua_index = zelbind::toInt32(tolua_tonumber(tolua_S,2,0));",
                                "zelbind::toUint32(tolua_tonumber(tolua_S,3,0))",
                                "zelbind::toLong<long long>(tolua_tonumber(tolua_S,4,0))",
                                "static_cast<unsigned char>(zelbind::toInt32(tolua_tonumber(tolua_S,5,0)))",
                                "((Kind) zelbind::toInt32(tolua_tonumber(tolua_S,7,0)))",
                                "static_cast<char>(zelbind::toInt32(tolua_tonumber(tolua_S,9,0)))"})
    EXPECT_NE(g.code.find(converted), std::string::npos) << converted;
}

}  // namespace
