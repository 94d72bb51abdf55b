// The help and level-guide pages the tutorial controller opens are real
// guide pages: drawn over the screen as a dark mask with a clear hole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "support/gl/GLFixture.h"
#include "support/package/GuidePackage.h"

using namespace zelframe;
using namespace guidetest;

namespace {

zeltest::Column intColumn(const char* name, const std::vector<int>& v) {
  zeltest::Column c{name, "int", {}};
  for (int x : v) c.cells.push_back(zeltest::Cell{"", x});
  return c;
}

class GuidePagePixels : public zeltest::GLTest {
 protected:
  void show(const std::function<void(GuideCenter&)>& open, const char* package) {
    SystemManager sys;
    sys.setPhysicalWidth(kPageW);
    sys.setPhysicalHeight(kPageH);
    sys.setSize(kPageW, kPageH);
    sys.setResPath(kResPath);
    Component screen;
    screen.setSize(kPageW, kPageH);
    screen.setBackColor(static_cast<int>(0xFFFFFFFFu));
    SystemManager::show(&screen);
    {
      GuideCenter guide;
      open(guide);
      ASSERT_TRUE(GuideCenter::isShowingGuide());
      GuideScene* page = dynamic_cast<GuideScene*>(sys.getLastComponent());
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->getPackageName(), package);
      page->showNotify();
      sys.handle(0);
      clear();
      sys.draw();
      std::vector<uint8_t> px = readPixels();
      auto white = [](zeltest::Pixel q) { return q.r > 220 && q.g > 220 && q.b > 220; };
      auto dark = [](zeltest::Pixel q) { return q.r < 90 && q.g < 90 && q.b < 90; };
      EXPECT_TRUE(white(atIn(px, kHoleX + kHoleW / 2, kHoleY + kHoleH / 2)));
      EXPECT_TRUE(dark(atIn(px, kHoleX - 10, kHoleY)));
      EXPECT_TRUE(dark(atIn(px, 600, 1000)));
      page->destroySelf();
      SystemManager::gc();
    }
    sys.remove(&screen);
  }
  zeltest::PackageDir dir;
};

TEST_F(GuidePagePixels, AHelpPageOverItsScreen) {
  ZEL_START_GL(kPageW, kPageH);
  zeltest::TableRec help;
  help.name = "help";
  help.rows = 1;
  zeltest::Column file{"file", "String", {zeltest::Cell{"HeroScene.pakx", 0}}};
  help.columns = {file, intColumn("scene", {2}), intColumn("page", {4})};
  GuidePackage g;
  g.pages = 6;
  g.rows = lastPages(0, 5);
  g.moreTables = {help};
  writeGuidePackage(dir, kHelpGuidePackage, g);
  show([](GuideCenter& guide) { guide.startHelpGuide("/x/HeroScene.pakx", 2); }, kHelpGuidePackage);
}

TEST_F(GuidePagePixels, ALevelGuideOnACampaignResult) {
  ZEL_START_GL(kPageW, kPageH);
  zeltest::TableRec levels;
  levels.name = "levels";
  levels.rows = 1;
  levels.columns = {intColumn("level", {7}), intColumn("after", {-1}), intColumn("campaign", {3}),
                    intColumn("territory", {-1})};
  GuidePackage g;
  g.pages = 6;
  g.rows = lastPages(0, 5);
  g.moreTables = {levels};
  writeGuidePackage(dir, kLevelGuidePackage, g);
  show([](GuideCenter& guide) { guide.onFightResultShowed(PVE_FIGHT_TYPE, 101, 7, true); },
       kLevelGuidePackage);
}

}  // namespace
