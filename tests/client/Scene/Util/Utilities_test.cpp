// The small utilities: number texts cut without rounding, the fight's effect
// ids, named events, sprites of a package table column and one-call labels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/Geometry.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Util/CommEvent.h"
#include "client/Scene/Util/MathUtil.h"
#include "client/Scene/Util/PreLoadRes.h"
#include "client/Scene/Util/StringItemUtils.h"
#include "support/package/PackageDir.h"

using namespace zelframe;
using namespace zeltest;

namespace {

TEST(MathUtilTest, FractionsAreCutNeverRounded) {
  struct Case {
    long double value;
    int n;
    const char* text;
  };
  const Case cases[] = {
      {3.14159L, 3, "3.14"}, {2.0L, 3, "2"},     {0.5L, 1, "0."},    {0.5L, 0, "0"},
      {2.999L, 2, "2.9"},    {1.25L, 3, "1.25"}, {1.25L, 9, "1.25"}, {-7.777L, 3, "-7.77"},
  };
  for (const Case& c : cases) EXPECT_EQ(MathUtil::do_fraction(c.value, c.n), c.text) << c.text;
  EXPECT_EQ(MathUtil::sign(-7), -1);
  EXPECT_EQ(MathUtil::sign(0), 0);
  EXPECT_EQ(MathUtil::sign(12), 1);
}

TEST(PreLoadResTest, EffectIdsSortedWithoutRepeats) {
  GameSvrClientProto::TFightSequence fight;
  for (int ids : {0, 1}) {
    GameSvrClientProto::TRound r;
    GameSvrClientProto::TFightTurn t;
    t.iEffectID = ids == 0 ? 30 : 10;
    r.vecFightTurns.push_back(t);
    if (ids == 1) {
      t.iEffectID = 30;
      r.vecFightTurns.push_back(t);
    }
    fight.vecRounds.push_back(r);
  }
  std::vector<unsigned> ids = {99};
  PreLoadRes::sharedInstance()->getIdsFromWyzData(ids, fight);
  EXPECT_EQ(ids, (std::vector<unsigned>{10, 30}));
}

struct Events : CommEvent {
  void add(const std::string& name, ZelObject* target, SEL_CommEvent f) {
    m_handlers[name].push_back({target, f});
  }
};

struct Receiver : ZelObject {
  std::vector<int> got;
  Events* source = nullptr;
  void onA(void* d) {
    got.push_back(*static_cast<int*>(d));
    // Added during the call: heard from the next trigger.
    if (source && got.size() == 1) source->add("a", this, static_cast<SEL_CommEvent>(&Receiver::onB));
  }
  void onB(void* d) { got.push_back(100 + *static_cast<int*>(d)); }
};

TEST(CommEventTest, HandlersInOrderOverACopyOfTheList) {
  Events e;
  Receiver r;
  r.source = &e;
  int v = 1;
  e.trigger("a", &v);  // nobody listens
  EXPECT_TRUE(r.got.empty());
  e.add("a", &r, static_cast<SEL_CommEvent>(&Receiver::onA));
  e.add("a", nullptr, static_cast<SEL_CommEvent>(&Receiver::onB));  // no target: skipped
  e.add("a", &r, nullptr);
  e.trigger("a", &v);
  EXPECT_EQ(r.got, (std::vector<int>{1}));
  v = 2;
  e.trigger("a", &v);
  EXPECT_EQ(r.got, (std::vector<int>{1, 2, 102}));
}

// Table 0: five rows whose "icon" cells name sprites 0 and 1, a missing
// sprite and a cell left out; table 1 holds only numbers.
TEST(TableDataSearcherTest, EverySpriteOfAColumnNullsIncluded) {
  PackageDir dir;
  PackageWriter w(4, 2);
  SpriteRec s;
  w.addSprite(s);
  w.addSprite(s);
  TableRec t;
  t.name = "icons";
  t.rows = 5;
  t.columns = {{"id", "int", {Cell{"", 0}, Cell{"", 1}, Cell{"", 2}, Cell{"", 3}, Cell{"", 4}}},
               {"icon", "Sprite", {Cell{"", 1}, Cell{"", 0}, Cell{"", 7}, Cell{"", 1}, Cell{"", 0}}}};
  w.addTable(t);
  TableRec n;
  n.name = "numbers";
  n.rows = 2;
  n.columns = {{"v", "int", {Cell{"", 0}, Cell{"", 1}}}};
  w.addTable(n);
  ASSERT_TRUE(dir.put(w, "/res/t.pakx"));
  std::unique_ptr<CProject> p(new CProject("/res/t.pakx", 0));
  ASSERT_TRUE(p->isLoaded());
  CSprite* s0 = dynamic_cast<CSprite*>(p->GetObject(0, ATYPE_SPRITE));
  CSprite* s1 = dynamic_cast<CSprite*>(p->GetObject(1, ATYPE_SPRITE));
  ASSERT_NE(s0, nullptr);
  EXPECT_EQ(TableDataSearcher::getAllSprite(p.get(), 0, 1), (std::vector<CSprite*>{s1, s0, nullptr, s1, s0}));
  // A number column names no objects; a number is no sprite id there.
  EXPECT_EQ(TableDataSearcher::getAllSprite(p.get(), 1, 0), (std::vector<CSprite*>{nullptr, nullptr}));
  EXPECT_TRUE(TableDataSearcher::getAllSprite(p.get(), 5, 1).empty());
  EXPECT_TRUE(TableDataSearcher::getAllSprite(nullptr, 0, 1).empty());
}

TEST(StringItemUtilsTest, LabelsTakeTheirRectangleColourAndLines) {
  Component parent;
  StringItem* multi =
      StringItemUtils::appendString(&parent, "abc", orect(10, 20, 110, 44), 0xFF123456, 1, false);
  ASSERT_EQ(parent.getComponentsCount(), 1);
  EXPECT_EQ(parent.getComponent(0), multi);
  EXPECT_EQ(multi->getFontHeight(), 24);
  EXPECT_TRUE(multi->isMultiLine());
  EXPECT_EQ(multi->getX(), 10);
  EXPECT_EQ(multi->getY(), 20);
  EXPECT_EQ(multi->getWidth(), 100);
  EXPECT_EQ(multi->getFrontColor(), static_cast<int>(0xFF123456));
  EXPECT_EQ(multi->getAlign(), 1);
  EXPECT_FALSE(multi->isFocusable());
  EXPECT_STREQ(multi->getString(), "abc");

  StringItem* one = StringItemUtils::appendString(nullptr, "x", orect(0, 0, 50, 20), 0, 0, true);
  EXPECT_FALSE(one->isMultiLine());
  EXPECT_FALSE(one->getClipRectSetting());
  EXPECT_EQ(one->getWidth(), 50);
  delete one;

  std::unique_ptr<StringItem> stroked(
      StringItemUtils::createStringItem("s", orect(0, 0, 40, 30), 0xFFFFFFFF, 0xFF000000, 0, false));
  EXPECT_EQ(stroked->getFontHeight(), 30);
  EXPECT_EQ(stroked->getStrokeColor(), static_cast<int>(0xFF000000));
  std::unique_ptr<StringItem> sized(
      StringItemUtils::createStringItem("s", orect(0, 0, 40, 30), 18, 0, -1, 0, false));
  EXPECT_EQ(sized->getFontHeight(), 18);
  EXPECT_EQ(parent.getComponentsCount(), 1);  // created labels are not appended
}

}  // namespace
