#include "base/system/zelSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "support/fs/TestDir.h"

using namespace zelframe;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::clear(); }
  void TearDown() override { Settings::clear(); }
};

TEST_F(SettingsTest, SetValueWinsOverEnvironmentAndDefault) {
  EXPECT_EQ(Settings::get("a.b", "dflt"), "dflt");
  setenv("ZEL_SET_a_b", "env", 1);
  EXPECT_EQ(Settings::get("a.b", "dflt"), "env");
  Settings::set("a.b", "set");
  EXPECT_EQ(Settings::get("a.b", "dflt"), "set");
  unsetenv("ZEL_SET_a_b");
}

TEST_F(SettingsTest, FileAndAssignments) {
  std::string path = zeltest::testFile("settings.txt");
  {
    std::ofstream f(path);
    f << "# comment\n  net.iface = eth0 \n\nbad line\nn=12\nnotnum=12x\n";
  }
  ASSERT_TRUE(Settings::loadFile(path));
  EXPECT_EQ(Settings::get("net.iface"), "eth0");
  EXPECT_EQ(Settings::getInt("n", 0), 12);
  EXPECT_EQ(Settings::getInt("notnum", 7), 7);
  EXPECT_FALSE(Settings::has("bad line"));
  EXPECT_FALSE(Settings::parseAssignment("=x"));
  EXPECT_FALSE(Settings::loadFile(path + ".missing"));
  std::remove(path.c_str());
}
