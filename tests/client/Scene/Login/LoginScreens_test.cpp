// The zone screen against the local server: the zone list dialog (two zones
// a row, the state's colour or badge, maintenance refused, a choice shown on
// the next frame), the version line and the once-per-run announcement.
#include <gtest/gtest.h>

#include "client/Scene/Login/ZoneList/ZoneListScene.h"
#include "client/Scene/Logo/upgrade/ResUpgradeHelper.h"
#include "client/Utils/UserDefault.h"
#include "tests/client/Scene/Login/LoginFixture.h"

namespace logintest {
namespace {

class ZoneScreenTest : public LoginRoadTest {
 protected:
  void startWith(const std::vector<zeltest::ZoneEntry>& list) {
    zeltest::DirectoryOptions d = zones();
    d.zones = list;
    d.loginZones = {};
    startLoginServer(loginOptions(), &d);
    verify();
    ASSERT_TRUE(runUntil([&] { return zoneShown(); }));
    runFor(0.1f);
  }
  ZoneListScene* openList() {
    TLZoneScene* zone = manager()->zoneScene();
    EXPECT_TRUE(zone->zoneListAction(nullptr, nullptr));
    const int n = zone->getPopComponentsCount();
    return n ? dynamic_cast<ZoneListScene*>(zone->getPopComponent(n - 1)) : nullptr;
  }
  static std::vector<ZoneListItem*> itemsOf(ZoneListScene* list) {
    std::vector<ZoneListItem*> out;
    for (const auto& row : list->rows())
      for (Component* c : row) out.push_back(dynamic_cast<ZoneListItem*>(c));
    return out;
  }
  static std::string text(StringItem* s) {
    return s && s->getString() ? startuptest::utf8(s->getString()) : std::string();
  }
};

TEST_F(ZoneScreenTest, TheListShowsTwoZonesARowEachInItsStatesLook) {
  startWith({{"zone a", 0}, {"zone b", 4}, {"zone c", 8}, {"zone d", 16}, {"zone e", 2}});
  ZoneListScene* list = openList();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(3u, list->rows().size());
  EXPECT_EQ(2u, list->rows()[0].size());
  EXPECT_EQ(2u, list->rows()[1].size());
  EXPECT_EQ(1u, list->rows()[2].size());
  struct Want {
    const char* name;
    int id;
    unsigned colour;
    bool badge;
  } const want[] = {
      {"zone a", 1, ZoneListItem::kNormalColour, false},
      {"zone b", 2, ZoneListItem::kMaintenanceColour, false},
      {"zone c", 3, ZoneListItem::kFrontColour, true},
      {"zone d", 4, ZoneListItem::kFrontColour, true},
      {"zone e", 5, ZoneListItem::kFrontColour, false},  // a state without a look of its own
  };
  const std::vector<ZoneListItem*> items = itemsOf(list);
  ASSERT_EQ(5u, items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    ASSERT_NE(nullptr, items[i]);
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(want[i].name, text(items[i]->label()));
    EXPECT_EQ(want[i].id, items[i]->zoneId());
    EXPECT_EQ(int(want[i].colour), items[i]->label()->getFrontColor());
    EXPECT_EQ(want[i].badge, items[i]->badge() != nullptr);
    if (CSprite* b = items[i]->badge()) {
      EXPECT_EQ(items[i]->getWidth() - b->getWidth() - ZoneListItem::kBadgeRight, b->getX());
      EXPECT_EQ(ZoneListItem::kBadgeTop, b->getY());
    }
  }
  // The two badges are different pictures (actions 1 and 0 of one sprite).
  ASSERT_TRUE(items[2]->badge() && items[3]->badge());
  EXPECT_EQ(1, items[2]->badge()->GetSubIndex());
  EXPECT_EQ(0, items[3]->badge()->GetSubIndex());
}

TEST_F(ZoneScreenTest, AZoneInMaintenanceIsRefusedAndAChoiceShowsOnTheNextFrame) {
  startWith({{"zone a", 0}, {"zone b", 4}, {"zone c", 0}});
  LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  ASSERT_EQ(1, info.getSelectZoneID());
  TLZoneScene* zone = manager()->zoneScene();
  ZoneListScene* list = openList();
  ASSERT_NE(nullptr, list);
  runFor(0.5f);  // slid up
  const std::vector<ZoneListItem*> items = itemsOf(list);
  ASSERT_EQ(3u, items.size());

  EXPECT_TRUE(list->zoneItemAction(items[1], items[1]));
  EXPECT_EQ("该区正在维护中,请稍后再试！", toastText());
  EXPECT_EQ(1, info.getSelectZoneID());
  EXPECT_TRUE(list->isFocusable()) << "the list stays open";

  EXPECT_TRUE(list->zoneItemAction(items[2], items[2]));
  EXPECT_EQ(3, info.getSelectZoneID());
  EXPECT_EQ("zone a", text(zone->zoneLabel())) << "the label follows on the next frame";
  // A second press during the slide starts nothing more.
  const int y = list->getY();
  EXPECT_TRUE(list->zoneItemAction(items[2], items[2]));
  EXPECT_EQ(3, info.getSelectZoneID());
  EXPECT_FALSE(list->isFocusable());
  runFor(kFrame);
  EXPECT_EQ("zone c", text(zone->zoneLabel()));
  EXPECT_EQ(3, zone->shownZoneId());
  EXPECT_GE(list->getY(), y) << "sliding down";
  ASSERT_TRUE(runUntil([&] { return zone->getPopComponentsCount() == 0; }));
  // The start button logs in to the chosen zone.
  pressStart();
  ASSERT_TRUE(runUntil([&] { return mainShown(); }));
  EXPECT_EQ("zone c", info.getSelectZoneName());
}

TEST_F(ZoneScreenTest, TheVersionLineNamesTheGameAndResourceVersions) {
  struct Case {
    int32_t resources;
    const char* shown;
  } const cases[] = {
      {10000457, "IOS917-457"}, {0, "IOS917-0"}, {1000000, "IOS917-0"}, {999999, "IOS917-999999"}};
  for (const Case& c : cases) {
    ResVersionInfo v = ResUpgradeHelper::readResVersionInfo();
    v.version = c.resources;
    ASSERT_TRUE(ResUpgradeHelper::saveResVersionInfo(v));
    manager()->lazyinit();
    TLZoneScene* zone = manager()->zoneScene();
    ASSERT_NE(nullptr, zone);
    StringItem* line = zone->versionLabel();
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(c.shown, text(line)) << c.resources;
    EXPECT_EQ(zone->getWidth() - line->getWidth(), line->getX());
    EXPECT_EQ(0, line->getY());
    EXPECT_EQ(int(TLZoneScene::kVersionColour), line->getFrontColor());
    manager()->freeall();
  }
}

TEST_F(ZoneScreenTest, TheAnnouncementShowsOncePerRunClosedEitherWay) {
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "button");
    UserDefault::sharedInstance()->setStringForKey("ANNOUCEMENT",
                                                   ZAduzev::G_CodeConverter::toGbk("今日公告"));
    manager()->lazyinit();
    TLZoneScene* zone = manager()->zoneScene();
    ASSERT_EQ(1, zone->getPopComponentsCount());
    StudioDialog* d = dynamic_cast<StudioDialog*>(zone->getPopComponent(0));
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("今日公告", topDialogText(zone));
    if (backKey) {
      EXPECT_TRUE(zone->annoucementDiaologBackKeyHandler(d, d));
    } else {
      startuptest::Button ok(0);
      EXPECT_TRUE(zone->annoucementDiaologCallback(&ok.sprite, d));
      d->dispose();
    }
    EXPECT_EQ("", UserDefault::sharedInstance()->getStringForKey("ANNOUCEMENT"));
    game->gc();
    EXPECT_EQ(0, zone->getPopComponentsCount());
    // Built again (after a logout): no announcement.
    manager()->freeall();
    manager()->lazyinit();
    EXPECT_EQ(0, manager()->zoneScene()->getPopComponentsCount());
    manager()->freeall();
  }
}

}  // namespace
}  // namespace logintest
