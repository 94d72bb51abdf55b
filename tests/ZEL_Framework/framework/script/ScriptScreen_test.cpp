// A screen built by a script from a package the test writes, animated by an
// action and a scheduled script function, read back as pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "support/gl/GLFixture.h"
#include "support/package/PackageWriter.h"
#include "support/script/LuaEngineFixture.h"
#include "tolua++.h"

using namespace zeltest;

namespace {

std::string screenScript() {
  std::string dir;
  if (const char* source = std::getenv("ZEL_SOURCE_DIR"))
    dir = std::string(source) + "/tests/ZEL_Framework/framework/script/lua/";
  else
    dir = std::string(__FILE__).substr(0, std::string(__FILE__).find_last_of('/')) + "/lua/";
  std::ifstream in(dir + "screen.lua", std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class ScriptScreen : public GLTest {
 protected:
  // A 4 x 4 board of red and blue 16-pixel tiles, red at the top left.
  void writeBoard(const std::string& path) { ASSERT_TRUE(lua.dirs().putCheckerboard(PAKX, path)); }

  static bool isRed(Pixel p) { return p.r > 200 && p.g < 50 && p.b < 50; }
  static bool isBlue(Pixel p) { return p.b > 200 && p.r < 50 && p.g < 50; }
  static bool isGreen(Pixel p) { return p.g > 200 && p.r < 50 && p.b < 50; }
  static bool isWhite(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

  LuaEngineFixture lua;
};

TEST_F(ScriptScreen, ActionsAndAScheduledFunctionShowInThePixels) {
  startGL(64, 64);
  if (!haveGL()) GTEST_SKIP() << "no headless GL";
  zelframe::SystemManager sys;
  sys.setPhysicalWidth(64);
  sys.setPhysicalHeight(64);
  const std::string path = "/res/Screen/board.pakx";
  writeBoard(path);
  lua.run("package = '" + path + "'");
  std::string script = screenScript();
  ASSERT_FALSE(script.empty());
  lua.run(script);
  lua_getglobal(lua.L(), "screen");
  auto* screen = static_cast<zelframe::Component*>(tolua_tousertype(lua.L(), -1, nullptr));
  lua_pop(lua.L(), 1);
  ASSERT_NE(screen, nullptr);

  zelframe::ZCScheduler* scheduler = zelframe::ZelNode::sharedScheduler();
  scheduler->update(0);  // the first frame starts the action and primes the timer
  clear();
  screen->draw();
  std::vector<uint8_t> px = readPixels();
  EXPECT_TRUE(isRed(atIn(px, 8, 8)));
  EXPECT_TRUE(isBlue(atIn(px, 24, 8)));
  EXPECT_TRUE(isGreen(atIn(px, 8, 48))) << "the box at its start";

  scheduler->update(0.5);
  scheduler->update(0.5);
  EXPECT_EQ(2, lua.number("ticks"));
  clear();
  screen->draw();
  px = readPixels();
  EXPECT_TRUE(isBlue(atIn(px, 8, 48))) << "the tile the box left";
  EXPECT_TRUE(isGreen(atIn(px, 40, 48))) << "the box moved 32 pixels";

  scheduler->update(0.1);
  clear();
  screen->draw();
  px = readPixels();
  EXPECT_TRUE(isWhite(atIn(px, 40, 48))) << "turned white by the scheduled function";
  EXPECT_TRUE(isRed(atIn(px, 8, 8)));
  lua.run("finish()");
}

}  // namespace
