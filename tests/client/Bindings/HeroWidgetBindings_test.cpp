// The hero makers and the hero item as scripts meet them, on a small
// package whose sprite holds nine frames: which frame each maker picks,
// what the text makers make, and what an item shows before its parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/AppEntry/ResManager.h"
#include "client/Bindings/LuaVarnok.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "support/package/ScenePackage.h"
#include "tests/client/Script/BindingTest.h"

namespace {

using namespace zelframe;

const char* const kHeroWidgetResPath = "/res/Varnok/ScreenSize.640x1024/";
const char* const kHeroWidgetPackage = "HeroWidgets.pakx";
const int kHeroWidgetFrames = 9;

class HeroWidgetBindings : public zeltest::BindingTest {
 protected:
  HeroWidgetBindings() {
    sys.setPhysicalWidth(640);
    sys.setPhysicalHeight(1024);
    sys.setSize(640, 1024);
    sys.setResPath(kHeroWidgetResPath);
    // Sprite 0: nine frames, frame i a clip i + 1 pixels wide, so that each
    // frame is told by its width.
    zeltest::ScenePackage p(dir, std::string(kHeroWidgetResPath) + kHeroWidgetPackage);
    p.image("gold.png", 64, 64, 0xFFFFCC00u);
    std::vector<int> actions;
    for (int i = 0; i < kHeroWidgetFrames; ++i) {
      int frame = p.frame(p.clip(0, i + 1, 10));
      actions.push_back(p.action(1, 1, frame));
    }
    p.sprites(actions, 1);
    p.scene({zeltest::layoutLayer(), zeltest::layoutLayer(), zeltest::layoutLayer()});
    p.fillerTable();
    p.write();
    project = ResManager::sharedInstance()->loadRes(kHeroWidgetPackage);
    sprite = project ? packageSprite(project, 0) : nullptr;
    tolua_VarnokProtocol_open(L);
    EXPECT_EQ(1, tolua_Varnok_open(L));
    give("sprite", sprite, "CSprite");
    give("project", project, "CProject");
    EXPECT_EQ("", run("function area(x, y, w, h) local a = CTableType() a:setPosition(x, y) a:setSize(w, h)"
                      " return a end"));
  }
  ~HeroWidgetBindings() override {
    EXPECT_EQ("", run("sprite, project = nil collectgarbage() collectgarbage()"));
    if (project) ResManager::sharedInstance()->releaseRes(kHeroWidgetPackage);
  }
  // The frame of the sprite a maker's result is, by its width; -1 for nil.
  int frameOf(const std::string& expression) {
    EXPECT_EQ("", run("picked = " + expression));
    lua_getglobal(L, "picked");
    auto* a = static_cast<CABase*>(tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    EXPECT_EQ("", run("picked = nil"));
    if (!a) return -1;
    for (int i = 0; i < sprite->GetActionCount(); ++i)
      if (sprite->GetAction(i) == a) return i;
    return -2;
  }

  zeltest::PackageDir dir;
  SystemManager sys;
  CProject* project = nullptr;
  CSprite* sprite = nullptr;
};

// Which frame each maker picks of the sprite a script passes: the quality
// rule for the five quality makers, the rank and job frames, nil outside.
TEST_F(HeroWidgetBindings, TheMakersPickTheFramesOfTheRules) {
  ASSERT_NE(nullptr, sprite);
  ASSERT_EQ(kHeroWidgetFrames, sprite->GetActionCount());
  const struct {
    const char* call;
    int frame;
  } cases[] = {
      {"HeroFactory:makeQualityIconSmall(sprite, 1, true)", 1},
      {"HeroFactory:makeQualityIconSmall(sprite, 5, false)", 0},
      {"HeroFactory:makeQualityIconSmall(sprite, -1, false)", -1},
      {"HeroFactory:makeQualityIconSmall(sprite, -1, true)", 3},
      {"HeroFactory:makeQualityIconSmall(nil, 1, true)", -1},
      {"HeroFactory:makeQualityIconBig(sprite, 0, false)", 3},
      {"HeroFactory:makeHeadBorder(sprite, 2, false)", 1},
      {"HeroFactory:makeHeadBorderBig(sprite, 2, true)", 0},
      {"HeroFactory:makeLevelPanel(sprite, 1, nil)", 2},
      {"HeroFactory:makeRankIcon(sprite, 1)", 0},
      {"HeroFactory:makeRankIcon(sprite, 9)", 8},
      {"HeroFactory:makeRankIcon(sprite, 10)", -1},
      {"HeroFactory:makeRankIcon(sprite, 0)", -1},
      {"HeroFactory:makeJobIcon(sprite, 0)", 1},
      {"HeroFactory:makeJobIcon(sprite, 3)", 0},
      {"HeroFactory:makeJobIcon(sprite, 4)", -1},
      {"HeroFactory:makeJobIcon(nil, 1)", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.frame, frameOf(c.call)) << c.call;
  EXPECT_EQ("1 -1 3 0", text("HeroFactory:getActionIndexOfHeadBorder(2, false) .. ' ' .."
                             " HeroFactory:getActionIndexOfHeadBorder(-2, true) .. ' ' .."
                             " HeroFactory:getActionIndexOfHeadBorder(0, false) .. ' ' .."
                             " HeroFactory:getActionIndexOfHeadBorder(7, true)"));
  // The maker picks a frame the sprite keeps: the same object each time.
  EXPECT_EQ("true",
            text("tostring(HeroFactory:makeRankIcon(sprite, 2) == HeroFactory:makeRankIcon(sprite, 2))"));
  EXPECT_EQ("nil nil", text("tostring(HeroFactory:makeLeveNumberSprite(nil, 1, false)) .. ' ' .."
                            " tostring(HeroFactory:makeLeveNumberSprite(project, -1, false))"));
}

// A text made for an area stands at its place in its height; a name is
// stacked one character a text; the script's name comes back.
TEST_F(HeroWidgetBindings, TheTextMakersMakeTextsAtTheArea) {
  ASSERT_EQ("", run("t = HeroFactory:makeSingleText(area(10, 20, 40, 24), 'Lv', 0xff112233)"
                    " s = HeroFactory:makeSingleStrokeText(area(5, 6, 30, 18), nil, 1, 2, 3)"));
  lua_getglobal(L, "t");
  auto* t = static_cast<StringItem*>(tolua_tousertype(L, -1, nullptr));
  lua_getglobal(L, "s");
  auto* s = static_cast<StringItem*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 2);
  ASSERT_TRUE(t && s);
  EXPECT_EQ(10, t->getX());
  EXPECT_EQ(20, t->getY());
  EXPECT_STREQ("Lv", t->getString());
  EXPECT_FALSE(t->isFocusable());
  EXPECT_EQ(nullptr, s->getString());
  EXPECT_EQ(5, s->getX());
  ASSERT_EQ("", run("t:delete() s:delete() t, s = nil"));

  // Two double-byte characters: two texts, one under the other.
  ASSERT_EQ("", run("v, back = HeroFactory:makeNameVerticalShow(area(100, 50, 20, 22), '\xb9\xd8\xd3\xf0', 7)"
                    " empty = HeroFactory:makeNameVerticalShow(area(0, 0, 20, 22), '', 7)"));
  EXPECT_EQ("\xb9\xd8\xd3\xf0", text("back"));
  lua_getglobal(L, "v");
  auto* texts = static_cast<std::vector<StringItem*>*>(tolua_tousertype(L, -1, nullptr));
  lua_getglobal(L, "empty");
  auto* none = static_cast<std::vector<StringItem*>*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 2);
  ASSERT_TRUE(texts && none);
  EXPECT_TRUE(none->empty());
  ASSERT_EQ(2u, texts->size());
  EXPECT_EQ(100, (*texts)[1]->getX());
  EXPECT_EQ(50 + 22, (*texts)[1]->getY());
  EXPECT_STREQ("\xd3\xf0", (*texts)[1]->getString());
  // The texts are nobody's: the caller deletes them.
  for (StringItem* item : *texts) delete item;
  ASSERT_EQ("", run("v, empty = nil collectgarbage() collectgarbage()"));

  // The number is nobody's either.
  ASSERT_EQ("", run("n = HeroFactory:makeImageLevel(project, 0, -12)"));
  lua_getglobal(L, "n");
  auto* number = static_cast<ImageNumber*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  ASSERT_NE(nullptr, number);
  delete number;
  ASSERT_EQ("", run("n = nil"));
}

// An item before its parts: no rectangle, no deploy note without a name,
// places relative to its area, and the texts it replaces.
TEST_F(HeroWidgetBindings, AnItemPlacesItsPartsRelativeToItsArea) {
  ASSERT_EQ("",
            run("item = HeroItem() r = item:getIconRect()"
                " assert(r.iax == 0 and r.iay == 0 and r.ibx == 0 and r.iby == 0)"
                " assert(item:getHead() == nil and item:getEvolveBtn() == nil)"
                " item:setDeploy(area(0, 0, 10, 10), true)"
                " item:setItemArea(area(100, 200, 300, 80))"
                " rx, ry = item:getRelativeX(area(130, 210, 1, 1)), item:getRelativeY(area(130, 210, 1, 1))"
                " name = item:setName(area(120, 205, 60, 20), 'Guan')"
                " level = item:setLevel(area(120, 230, 60, 18), '12')"
                " souls = item:setSoulCountRecruit(area(200, 205, 60, 18), '3/10', 0xff000000)"
                " item:setJob(area(0, 0, 10, 10), sprite, 7)"
                " item:setQuality(area(100, 200, 80, 80), sprite, sprite, sprite, true, 1, 4, true)"));
  lua_getglobal(L, "item");
  auto* item = static_cast<HeroItem*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  ASSERT_NE(nullptr, item);
  EXPECT_EQ(nullptr, item->getDeployText());
  EXPECT_EQ("30 10 Guan 12 3/10", text("rx .. ' ' .. ry .. ' ' .. name .. ' ' .. level .. ' ' .. souls"));
  ASSERT_NE(nullptr, item->getNameText());
  EXPECT_EQ(20, item->getNameText()->getX());
  EXPECT_EQ(5, item->getNameText()->getY());
  EXPECT_EQ(nullptr, item->getJobIcon());
  // Quality 1 with its rank: frame 1, the rank's frame 3 and the evolve
  // button shown.
  ASSERT_NE(nullptr, item->getQualityFrame());
  EXPECT_EQ(2, item->getQualityFrame()->getWidth());
  ASSERT_NE(nullptr, item->getRankBadge());
  EXPECT_EQ(4, item->getRankBadge()->getWidth());
  EXPECT_EQ("true", text("tostring(item:getEvolveBtn() ~= nil)"));
  ASSERT_EQ("", run("item:setDeploy(area(0, 230, 10, 18), true)"));
  ASSERT_NE(nullptr, item->getDeployText());
  ASSERT_EQ("", run("item:setDeploy(nil, false)"));
  EXPECT_EQ(nullptr, item->getDeployText());
  ASSERT_EQ("", run("item = nil collectgarbage() collectgarbage()"));
}

TEST_F(HeroWidgetBindings, WrongCallsAreRefused) {
  const zeltest::BindingTest::Faulty faulty[] = {
      {"HeroFactory:makeRankIcon(project, 1)", "argument #2 is 'CProject'; 'const CSprite' expected."},
      {"HeroFactory:makeNameVerticalShow(nil, nil, 1, 2)",
       "argument #5 is 'number'; '[no object]' expected."},
      {"HeroFactory.makeJobIcon(sprite, 1)", "error in function 'makeJobIcon'."},
      {"HeroItem():setName(nil)", "error in function 'setName'."},
      {"HeroItem():setQuality(nil, nil, nil, nil, true, 1, 2)",
       "argument #9 is '[no object]'; 'boolean' expected."},
      {"HeroItem.getIconRect(nil)", "in function 'getIconRect'"},
  };
  expectErrors(faulty);
}

}  // namespace
