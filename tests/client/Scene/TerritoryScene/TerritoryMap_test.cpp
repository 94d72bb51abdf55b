// The territory map's touch machine through the system object's touch
// entry on a set clock (press delay, slop, capped flings, edges and
// corners), the view's bounds and selection over a small map package; the
// upgrade countdown's texts and confirms, and the text shortening.
#include "client/Scene/TerritoryScene/AbstractTerritoryMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "base/util/TextUtil.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/TerritoryScene/CastleUpgradeTimeComponent.h"
#include "client/Scene/TerritoryScene/TerritoryMap.h"
#include "support/clock/FakeClock.h"
#include "support/package/ScenePackage.h"
#include "support/table/TableWriter.h"
#include "support/territory/TerritoryTables.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"
#include "client/Scene/Util/Toast.h"

namespace zelframe {
namespace {

namespace T = TerritoryClient;

const char* const kResPath = "/res/Varnok/ScreenSize.640x1024/";
const int kSceneW = 4000, kSceneH = 800, kMapW = 400, kMapH = 300;
const int kCityW = 100, kCityH = 60;
// City 101 at (500, 400), 102 at (700, 400) in the scene; a third row
// names elements the scene lacks.
const int kCityX = 500, kCityY = 400;

void writeMapPackage(const zeltest::PackageDir& dir) {
  using namespace zeltest;
  ScenePackage p(dir, std::string(kResPath) + "Territory.pakx");
  p.image("city.png", kCityW, kCityH, 0xFF336699);
  p.clip(0, kCityW, kCityH);
  p.clip(0, 10, 10);
  p.frame(0);
  for (int i = 0; i < 6; ++i) p.action();
  // Sprite objects up to 150 (the marks); the cities use sprite 0's kind.
  p.sprites({0, 1, 2, 3, 4, 5}, 151);
  p.scene({layoutLayer({1}, 40, kSceneW, kSceneH), spriteLayer({0}), layoutLayer()});
  MapRec marks = layoutLayer({1, 1}, 40, kSceneW, kSceneH);
  marks.entries = {{0, kCityX, kCityY}, {1, kCityX + 200, kCityY}};
  MapRec cities = spriteLayer({0, 1});
  cities.entries = {{0, kCityX, kCityY}, {1, kCityX + 200, kCityY}};
  p.scene({marks, cities, layoutLayer()});
  TableRec t;
  t.name = "cities";
  t.rows = 3;
  Column id{"city", "int", {}}, sprite{"sprite", "int", {}}, mark{"mark", "int", {}};
  const int rows[3][3] = {{101, 0, 0}, {102, 1, 1}, {103, 9, 9}};
  for (const auto& r : rows) {
    id.cells.push_back(Cell{"", r[0]});
    sprite.cells.push_back(Cell{"", r[1]});
    mark.cells.push_back(Cell{"", r[2]});
  }
  t.columns = {id, sprite, mark};
  p.table(t);
  p.write();
}

// The city list without tables: two cities, one owned.
class TwoCities : public AbstractTerritoryModel {
 public:
  TwoCities() {
    for (int id : {101, 102}) {
      auto* c = new CityInfo();
      c->cityId = id;
      c->owned = id == 101;
      m_cities.push_back(c);
    }
  }
  void initFromSrvMsg(void*) override {}
};

class TestMap : public AbstractTerritoryMap {
 public:
  explicit TestMap(AbstractTerritoryModel* m) : AbstractTerritoryMap(m) {}
  int toCityState(CityInfo* city, CityUI*) override { return city->owned ? 0 : 3; }
  int viewX() { return getViewWindow().iax; }
  int viewY() { return getViewWindow().iay; }
};

struct Clicks : CityClickListener {
  std::vector<int> ids;
  void onCityClick(int id) override { ids.push_back(id); }
};

class MapTouchTest : public ::testing::Test {
 protected:
  MapTouchTest() {
    sys.setPhysicalWidth(640);
    sys.setPhysicalHeight(1024);
    sys.setSize(640, 1024);
    sys.setResPath(kResPath);
    writeMapPackage(dir);
    studiohost::setTouchIndexForTest(0);
    map = new TestMap(&model);
    map->setProject(ResManager::sharedInstance()->loadRes("Territory.pakx"));
    map->initUI();
    // Loading sizes the window to the screen: the test's map is smaller.
    map->setSize(kMapW, kMapH);
    map->setViewCenter();
    map->updateUI();
    map->addCityClickListener(&clicks);
    sys.append(map);
  }
  ~MapTouchTest() override {
    sys.removeAll();
    map->destroyUI();
    map->setProject(nullptr);
    delete map;
    ResManager::sharedInstance()->releaseRes("Territory.pakx");
    studiohost::setTouchIndexForTest(-1);
    SystemManager::gc();
  }
  void frame(int ms = 16) {
    clock.advance(ms);
    map->handle(0.016f);
  }
  // The frame a touch between frames counts in, and the next.
  void nextFrames() {
    for (int i = 0; i < 2; ++i) {
      clock.advance(16);
      sys.handle(0.016f);
    }
  }
  // The window point over city 101 once the view is at (vx, vy).
  int cityPointX() { return kCityX + kCityW / 2 - map->viewX(); }
  int cityPointY() { return kCityY + kCityH / 2 - map->viewY(); }
  // A drag of (dx, dy) in `steps` moves of `ms` each, then the release.
  void swipe(int x0, int y0, int dx, int dy, int steps, int ms) {
    clock.advance(500);  // the last touch's samples are history
    sys.touchEventDown(x0, y0);
    for (int i = 1; i <= steps; i++) {
      clock.advance(ms);
      sys.touchEventMoved(x0 + dx * i / steps, y0 + dy * i / steps);
      map->handle(0.016f);
    }
    sys.touchEventUp(x0 + dx, y0 + dy);
  }
  int flingToRest() {
    int n = 0;
    for (; n < 2000 && map->touchMode() != AbstractTerritoryMap::kRest; ++n) frame();
    return n;
  }

  zeltest::FakeClock clock;
  zeltest::PackageDir dir;
  SystemManager sys;
  TwoCities model;
  TestMap* map = nullptr;
  Clicks clicks;
};

TEST_F(MapTouchTest, TheViewStartsCentredAndStaysInTheScene) {
  EXPECT_EQ(map->viewX(), (kSceneW - kMapW) / 2);
  EXPECT_EQ(map->viewY(), (kSceneH - kMapH) / 2);
  struct Case {
    int x, y, vx, vy;
  } cases[] = {{-50, -1, 0, 0}, {5000, 5000, kSceneW - kMapW, kSceneH - kMapH}, {120, 90, 120, 90}};
  for (const Case& c : cases) {
    map->setViewWindowPos(c.x, c.y);
    EXPECT_EQ(map->viewX(), c.vx);
    EXPECT_EQ(map->viewY(), c.vy);
  }
  // A scene narrower than the window: the view sits at the negative offset.
  map->setSize(kSceneW + 200, kMapH);
  map->setViewWindowPos(10, 0);
  EXPECT_EQ(map->viewX(), -200);
  map->setSize(kMapW, kMapH);
}

TEST_F(MapTouchTest, CityRecordsFollowTheTableAndSkipMissingElements) {
  ASSERT_EQ(map->cityUIs().size(), 3u);
  EXPECT_NE(map->cityUIById(101)->citySprite, nullptr);
  EXPECT_FALSE(map->cityUIById(101)->cityMark->isVisible());  // owned
  EXPECT_TRUE(map->cityUIById(102)->cityMark->isVisible());
  EXPECT_FALSE(map->cityUIById(102)->cityMark->isFocusable());
  EXPECT_EQ(map->cityUIById(103)->citySprite, nullptr);
  EXPECT_EQ(map->cityUIById(103)->cityMark, nullptr);
  EXPECT_EQ(map->cityUIById(102)->citySprite->GetSubIndex(), 3);
}

TEST_F(MapTouchTest, AQuickTapPressesAtOnceAndReleasesOnTheNextFrame) {
  map->setViewWindowPos(kCityX - 100, kCityY - 100);
  const int x = cityPointX(), y = cityPointY();
  sys.touchEventDown(x, y);
  clock.advance(20);
  sys.touchEventUp(x, y);
  EXPECT_EQ(map->touchMode(), AbstractTerritoryMap::kRest);
  EXPECT_TRUE(clicks.ids.empty());  // pressed, not yet released
  nextFrames();
  EXPECT_EQ(clicks.ids, std::vector<int>{101});
  EXPECT_EQ(map->selectedCity(), map->cityUIById(101));
  // The same city again: told again, the selection stays.
  sys.touchEventDown(x, y);
  sys.touchEventUp(x, y);
  nextFrames();
  EXPECT_EQ(clicks.ids, (std::vector<int>{101, 101}));
  map->restoreSelectedCityState();
  EXPECT_EQ(map->selectedCity(), nullptr);
}

// A component that hands a release on from its own frame handling, after
// the frame's scheduler update (as a guide replaying a tap does).
struct LateRelease : Component {
  std::function<void()> release;
  void handle(float dt) override {
    Component::handle(dt);
    if (release) std::exchange(release, nullptr)();
  }
};

// Frame by frame as the engine runs them: the frame a quick tap's release
// comes in paints the press, the next frame releases it, wherever in its
// frame the release came.
TEST_F(MapTouchTest, AQuickTapsReleaseReachesTheCityInTheNextFrame) {
  map->setViewWindowPos(kCityX - 100, kCityY - 100);
  const int x = cityPointX(), y = cityPointY();
  auto* late = new LateRelease();
  sys.append(late);
  auto engineFrame = [&] {
    clock.advance(16);
    sys.handle(0.016f);
  };
  struct Case {
    const char* name;
    bool handedOnLate;
  } cases[] = {{"from the input queue", false}, {"again right after", false}, {"handed on late", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.ids.clear();
    sys.touchEventDown(x, y);
    engineFrame();
    if (c.handedOnLate)
      late->release = [&] { sys.touchEventUp(x, y); };
    else
      sys.touchEventUp(x, y);
    engineFrame();  // the frame the release came in
    EXPECT_TRUE(clicks.ids.empty());
    engineFrame();
    EXPECT_EQ(clicks.ids, std::vector<int>{101});
  }
  sys.remove(late);
  delete late;
}

TEST_F(MapTouchTest, AHeldPressReachesTheCityAndADragPastTheSlopCancelsIt) {
  map->setViewWindowPos(kCityX - 100, kCityY - 100);
  const int x = cityPointX(), y = cityPointY();
  const int vx = map->viewX();
  struct Case {
    const char* name;
    int heldMs, moveBy;
    int mode;  // after the move
    bool clicked;
  } cases[] = {
      {"held, still", 60, 0, AbstractTerritoryMap::kPressed, true},
      {"held, within the slop", 60, 25, AbstractTerritoryMap::kPressed, true},
      {"held, past the slop", 60, 26, AbstractTerritoryMap::kDragging, false},
      {"quick, past the slop", 10, 40, AbstractTerritoryMap::kDragging, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.ids.clear();
    map->setViewWindowPos(vx, map->viewY());
    sys.touchEventDown(x, y);
    frame(c.heldMs);
    sys.touchEventMoved(x - c.moveBy, y);
    EXPECT_EQ(map->touchMode(), c.mode);
    frame();
    // The drag's first step counts from the down point only after the slop.
    EXPECT_EQ(map->viewX(), vx);
    clock.advance(400);  // slow: no fling
    sys.touchEventMoved(x - c.moveBy, y);
    sys.touchEventUp(x - c.moveBy, y);
    EXPECT_EQ(map->touchMode(), AbstractTerritoryMap::kRest);
    nextFrames();
    EXPECT_EQ(clicks.ids.size(), c.clicked ? 1u : 0u);
  }
}

TEST_F(MapTouchTest, AFastReleaseFlingsAndATouchCatchesTheMap) {
  map->setViewWindowPos(100, 100);
  swipe(300, 200, -120, 0, 6, 10);  // 120 px left in 60 ms
  ASSERT_EQ(map->touchMode(), AbstractTerritoryMap::kFlinging);
  const int x = map->viewX();
  frame();
  frame();
  EXPECT_GT(map->viewX(), x);  // the map follows the finger's way
  // A touch during the fling stops it and drags, pressing nothing.
  sys.touchEventDown(200, 150);
  EXPECT_EQ(map->touchMode(), AbstractTerritoryMap::kDragging);
  const int held = map->viewX();
  frame(100);
  EXPECT_EQ(map->viewX(), held);
  sys.touchEventUp(200, 150);
  nextFrames();
  EXPECT_TRUE(clicks.ids.empty());
}

TEST_F(MapTouchTest, SlowReleasesDoNotFlingAndFastOnesAreCapped) {
  map->setViewWindowPos(0, 100);
  swipe(300, 200, -40, 0, 8, 200);  // 40 px in 1.6 s
  EXPECT_EQ(map->touchMode(), AbstractTerritoryMap::kRest);
  // 3000 and 6000 px/s fling alike: both are held to 2000.
  std::vector<int> travel;
  for (int ms : {10, 5}) {
    SCOPED_TRACE(ms);
    map->setViewWindowPos(0, 100);
    swipe(330, 200, -30, 0, 1, ms);
    ASSERT_EQ(map->touchMode(), AbstractTerritoryMap::kFlinging);
    const int from = map->viewX();
    flingToRest();
    travel.push_back(map->viewX() - from);
  }
  // Below the cap a faster release flings farther.
  map->setViewWindowPos(0, 100);
  swipe(330, 200, -30, 0, 1, 30);
  const int from = map->viewX();
  flingToRest();
  EXPECT_LT(map->viewX() - from, travel[0]);
  EXPECT_GT(travel[0], 0);
  EXPECT_EQ(travel[0], travel[1]);
}

TEST_F(MapTouchTest, AFlingIntoACornerStopsThere) {
  map->setViewWindowPos(10, 10);
  swipe(100, 100, 100, 100, 4, 10);  // towards the top-left corner
  ASSERT_EQ(map->touchMode(), AbstractTerritoryMap::kFlinging);
  const int frames = flingToRest();
  EXPECT_LT(frames, 10);
  EXPECT_EQ(map->viewX(), 0);
  EXPECT_EQ(map->viewY(), 0);
}

TEST_F(MapTouchTest, AFlingAlongAnEdgeSlowsOnThatAxisOnly) {
  // Against the left edge while moving down: x is halved twice, y runs on.
  map->setViewWindowPos(0, 0);
  swipe(300, 250, 60, -200, 4, 10);
  ASSERT_EQ(map->touchMode(), AbstractTerritoryMap::kFlinging);
  frame();
  frame();
  EXPECT_EQ(map->viewX(), 0);
  EXPECT_GT(map->viewY(), 0);
}

// The own map over the six-city tables and the small map package: pictures
// by level and ownership, the silver mark at the cap, countdowns on
// upgrading cities and the garrison mark.
class OwnMapTest : public ::testing::Test {
 protected:
  OwnMapTest() {
    sys.setPhysicalWidth(640);
    sys.setPhysicalHeight(1024);
    sys.setSize(640, 1024);
    sys.setResPath(kResPath);
    writeMapPackage(dir);
    // The tables lie below the system object's resource path.
    tables.reset(new zeltest::TableRoot());
    DBSearcher::destroyInstance();
    zeltest::writeTerritoryTables(*tables);
    ModelManager::sharedInstance();
  }
  ~OwnMapTest() override {
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
    Toast::destroyInstance();
    SystemManager::gc();
  }
  // The cities given as owned at their levels, 102 upgrading, 101 open to friends.
  void serverState(int level101, int silver101, int level102) {
    T::TGetTerritoryProgressRsp rsp;
    auto put = [&](int id, int level, int silver) {
      TerritoryComm::TCity c;
      c.iGroupID = 1;
      c.iCityID = id;
      c.iParam2 = level;
      c.iCanPayTaxes = silver;
      rsp.mapCityGroup[1].mapCity[id] = c;
    };
    put(101, level101, silver101);
    put(102, level102, 0);
    TerritoryComm::TUpgradeCity u;
    u.iCityID = 102;
    u.iParam1 = u.iParam2 = u.iParam3 = 1;
    u.iParam4 = 3725;
    rsp.vecUpgradeCity = {u};
    GameFriendSvrComm::TGarrisonCityInfo g;
    g.iParam0 = 101;
    g.iParam1 = 1;
    rsp.vecGarrisonCityInfo = {g};
    TerritoryController().execute(msg::TerritoryProgress::kId, &rsp);
  }

  zeltest::FakeClock clock;
  zeltest::PackageDir dir;
  SystemManager sys;
  std::unique_ptr<zeltest::TableRoot> tables;
};

TEST_F(OwnMapTest, PicturesMarksCountdownsAndGarrisonsFollowTheModel) {
  TerritoryModel* model = TerritoryModel::sharedModel();
  ASSERT_NE(model, nullptr);
  TerritoryMap map(model);
  ASSERT_EQ(map.cityUIs().size(), 3u);
  struct Case {
    int level101, silver101, level102;
    int frame101, frame102;
    bool silverMark;
  } cases[] = {
      {3, 1500, 1, 0, 0, true},   // a silver city at its level's cap (1500 at level 3)
      {3, 1499, 8, 0, 2, false},  // one short of it
      {5, 0, 5, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level101);
    serverState(c.level101, c.silver101, c.level102);
    CityUI* a = map.cityUIById(101);
    CityUI* b = map.cityUIById(102);
    EXPECT_EQ(a->citySprite->GetSubIndex(), c.frame101);
    EXPECT_EQ(b->citySprite->GetSubIndex(), c.frame102);
    EXPECT_EQ(a->silverMark != nullptr && a->silverMark->isVisible(), c.silverMark);
    ASSERT_NE(b->upgradeTime, nullptr);
    EXPECT_EQ(b->upgradeTime->text(), "01:02:05");
    EXPECT_EQ(a->upgradeTime, nullptr);
    EXPECT_NE(a->garrisonMark, nullptr);
  }
  // Not owned: frames 3 to 5 by level, the attack mark on a neighbour.
  CityInfo* enemy = model->searchCityInfoById(103);
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(enemy->attackable);
  struct Enemy {
    int level, frame;
  } enemies[] = {{4, 3}, {5, 4}, {8, 5}};
  CityUI probe;
  for (const Enemy& e : enemies) {
    enemy->level = e.level;
    EXPECT_EQ(map.toCityState(enemy, &probe), e.frame) << e.level;
  }
  EXPECT_EQ(TerritoryMap::levelTier(7), 1);
  // Without the collection animation (combiner 3) the silver stays; its
  // end clears the owned silver cities.
  serverState(3, 700, 1);
  map.createSilverAnimation();
  EXPECT_EQ(model->searchCityInfoById(101)->silverNow, 700);
  map.onSilverAnimationEndCallBack();
  EXPECT_EQ(model->searchCityInfoById(101)->silverNow, 0);
}

TEST(CastleUpgradeTimeTest, TimeTexts) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{3725, "01:02:05"}, {59, "00:00:59"}, {360000, "100:00:00"},
               {1, "00:00:01"},    {0, "00:00:00"},  {-5, "00:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(CastleUpgradeTimeComponent::timeText(c.seconds), c.text) << c.seconds;
}

TEST(WidthStrTest, ShortensOnlyTextsThatDoNotFit) {
  const unsigned size = 18;
  const int w = TextUtil::getGBKStringWidth("a", size);
  const int dot = TextUtil::getGBKStringWidth(".", size);
  ASSERT_GT(w, 0);
  struct Case {
    const char* name;
    std::string text;
    int maxWidth;
    std::string expected;
  } cases[] = {
      {"fits", "abc", 3 * w + 1, "abc"},
      {"exactly as wide: never past the width", "abc", 3 * w, "abc"},
      {"over by one letter", "abcdef", 5 * w, ""},  // worked out below
      {"empty", "", 10, ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string t = c.text;
    getWidthStr(t, size, unsigned(c.maxWidth));
    if (c.expected.empty() && !c.text.empty()) {
      // The letters whose sum with four dots stays below the width, then "...".
      int keep = 0;
      while (keep < 6 && (keep + 1) * w + 4 * dot < c.maxWidth) ++keep;
      c.expected = c.text.substr(0, size_t(keep)) + "...";
    }
    EXPECT_EQ(t, c.expected);
  }
}

}  // namespace
}  // namespace zelframe
