// The own territory map during a fling on the headless renderer: 40 cities
// of which 30 held, 8 counting down their upgrades and 6 open to friends,
// the attack marks on the others; the median painted frame against that of
// the bare map scene scrolled alike (the two shown in turns), and against
// the same frames' pictures drawn minimally (territory-paint).
#include <GLES/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelTime.h"
#include "bench_report.h"
#include "gles_replay.h"
#include "client/AppEntry/ResManager.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "client/Scene/TerritoryScene/TerritoryMap.h"
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"
#include "support/package/ScenePackage.h"
#include "support/table/TableWriter.h"

using namespace zelframe;

namespace {

const char* const kResPath = "/res/Varnok/ScreenSize.640x1024/";
const int kCities = 40, kColumns = 8, kHeld = 30, kUpgrading = 8, kOpen = 6;
const int kSceneW = 1920, kSceneH = 1600, kCityW = 120, kCityH = 80;
const int kFrames = 240;
// Shown in turns of one fling (60 frames) each.
const int kTurns = 4;

int cityX(int i) { return 60 + (i % kColumns) * 230; }
int cityY(int i) { return 60 + (i / kColumns) * 300; }

void writePackage(const zeltest::PackageDir& dir) {
  using namespace zeltest;
  ScenePackage p(dir, std::string(kResPath) + "Territory.pakx");
  p.image("city.png", kCityW, kCityH, 0xFF4E7D3A);
  p.image("ground.png", 40, 40, 0xFFC8B27A);
  p.clip(0, kCityW, kCityH);
  p.clip(0, 12, 12);
  p.clip(1, 40, 40);
  p.frame(0);
  for (int i = 0; i < 6; ++i) p.action();
  p.sprites({0, 1, 2, 3, 4, 5}, 151);
  p.scene({layoutLayer({2}, 40, 640, 1024), spriteLayer({0}), layoutLayer()});
  // Layout 0: the ground's tiles and the not-held marks; layout 1: the cities.
  std::vector<int> chips(kCities, 1);
  chips.push_back(2);
  MapRec ground = layoutLayer(chips, 40, kSceneW, kSceneH);
  for (int y = 0; y < kSceneH; y += 160)
    for (int x = 0; x < kSceneW; x += 160) ground.entries.push_back({kCities, x, y});
  for (int i = 0; i < kCities; ++i) ground.entries.push_back({i, cityX(i), cityY(i)});
  std::vector<int> sprites(kCities, 0);
  MapRec cities = spriteLayer(sprites);
  for (int i = 0; i < kCities; ++i) cities.entries.push_back({i, cityX(i), cityY(i)});
  p.scene({ground, cities, layoutLayer()});
  TableRec t;
  t.name = "cities";
  t.rows = kCities;
  Column id{"city", "int", {}}, sprite{"sprite", "int", {}}, mark{"mark", "int", {}};
  for (int i = 0; i < kCities; ++i) {
    id.cells.push_back(Cell{"", 1001 + i});
    sprite.cells.push_back(Cell{"", i});
    mark.cells.push_back(Cell{"", i});
  }
  t.columns = {id, sprite, mark};
  p.table(t);
  p.write();
}

void writeTables(const zeltest::TableRoot& tables) {
  zeltest::TableRows<ClientDataTable::TDTerritory> rows;
  for (int i = 0; i < kCities; ++i) {
    GameDBConfigProto::TTerritory r;
    r.iID = 1001 + i;
    r.sName = "city";
    r.iType = i % 3 + 1;
    r.iMaxLevel = 10;
    r.iLevel = 1;
    r.iGarrison = 1;
    std::string n;
    if (i % kColumns > 0) n += std::to_string(1000 + i);
    if (i % kColumns < kColumns - 1) n += (n.empty() ? "" : "|") + std::to_string(1002 + i);
    r.sNeighbours = n;
    r.sDefenceAdd = r.sTroopsAdd = r.sSilverOutput = r.sList35 = "1|2|3|4|5|6|7|8|9|10";
    rows[r.iID] = r;
  }
  tables.writeFile<ClientDataTable::TDTerritory>("territory.d", rows);
}

void serverState() {
  TerritoryClient::TGetTerritoryProgressRsp rsp;
  for (int i = 0; i < kHeld; ++i) {
    TerritoryComm::TCity c;
    c.iGroupID = i / kColumns + 1;
    c.iCityID = 1001 + i;
    c.iParam2 = 1 + i % 10;
    rsp.mapCityGroup[c.iGroupID].iGroupID = c.iGroupID;
    rsp.mapCityGroup[c.iGroupID].mapCity[c.iCityID] = c;
  }
  for (int i = 0; i < kUpgrading; ++i) {
    TerritoryComm::TUpgradeCity u;
    u.iCityID = 1001 + i * 3;
    u.iParam1 = u.iParam2 = u.iParam3 = 1;
    u.iParam4 = 3600 + i * 60;
    rsp.vecUpgradeCity.push_back(u);
  }
  for (int i = 0; i < kOpen; ++i) {
    GameFriendSvrComm::TGarrisonCityInfo g;
    g.iParam0 = 1002 + i * 4;
    g.iParam1 = 1;
    rsp.vecGarrisonCityInfo.push_back(g);
  }
  TerritoryController().execute(msg::TerritoryProgress::kId, &rsp);
}

// A fling across the map every so often, through the system's touch entry.
struct Flinger {
  SystemManager& sys;
  int frame = 0;
  int dir = 1;
  void step() {
    if (frame % 60 == 0) {
      const int x0 = dir > 0 ? 500 : 140;
      sys.touchEventDown(x0, 500);
      for (int i = 1; i <= 4; ++i) {
        TestClock::advance(10);
        sys.touchEventMoved(x0 - dir * 30 * i, 500 - dir * 20 * i);
      }
      sys.touchEventUp(x0 - dir * 120, 500 - dir * 80);
      dir = -dir;
    }
    ++frame;
    TestClock::advance(16);
  }
};

void paintFrame(SystemManager& sys) {
  sys.handle(0.016f);
  zelGlLoadIdentity();
  sys.draw();
  sys.clearFreshRect();
  glFinish();
}

}  // namespace

int main() {
  if (!zelbench::wanted("territory-frame") && !zelbench::wanted("territory-paint")) return 0;
  HeadlessGL gl;
  if (!gl.create(640, 1024)) return zelbench::missing("territory-frame", gl.error());
  setViewWidth(640);
  setViewHeight(1024);
  initGUIEnv(640, 1024, 0, 0);
  TestClock::setFake(1700000000000ull);
  studiohost::setTouchIndexForTest(0);
  zeltest::PackageDir dir;
  SystemManager sys;
  sys.setPhysicalWidth(640);
  sys.setPhysicalHeight(1024);
  sys.setSize(640, 1024);
  sys.setResPath(kResPath);
  writePackage(dir);
  std::unique_ptr<zeltest::TableRoot> tables(new zeltest::TableRoot());
  writeTables(*tables);
  ModelManager::sharedInstance();
  TerritoryModel* model = TerritoryModel::sharedModel();
  if (!model || model->cities().size() != size_t(kCities))
    return zelbench::missing("territory-frame", "the territory model holds no 40 cities");
  serverState();

  // The bare map scene, scrolled by the same touch machine with nothing on
  // it, and the own map, each shown in turn for a fling's frames, so that a
  // slower stretch of the machine hits both.
  zelbench::FramePair bare("territory-bare"), own("territory-paint");
  auto* window = new TerritoryMap(nullptr);
  auto* map = new TerritoryMap(model);
  struct Shown {
    TerritoryMap* map;
    zelbench::FramePair* frames;
    Flinger fling;
  } shown[] = {{window, &bare, Flinger{sys}}, {map, &own, Flinger{sys}}};
  for (Shown& s : shown) {
    s.map->setSize(640, 1024);
    s.map->setViewCenter();
  }
  for (int turn = 0; turn < kTurns; ++turn) {
    for (Shown& s : shown) {
      sys.append(s.map);
      s.map->showNotify();
      for (int i = 0; i < kFrames / kTurns; ++i) {
        s.fling.step();
        s.frames->run([&] { paintFrame(sys); });
      }
      s.map->hideNotify();
      sys.remove(s.map);
    }
  }
  delete map;
  delete window;
  const double b = bare.median(), o = own.median();
  zelbench::report("territory-frame", o, "ms", o / b, "the bare map scene");
  own.report();
  bare.report();
  ModelManager::destroyInstance();
  DataCenter::destroy();
  DBSearcher::destroyInstance();
  SystemManager::gc();
  studiohost::setTouchIndexForTest(-1);
  TestClock::useReal();
  return 0;
}
