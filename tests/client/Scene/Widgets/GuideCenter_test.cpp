// Idle tips on the main city over a set clock, level guides after fights
// and help pages, looked up in "LevelGuide.pakx" and "HelpGuide.pakx".
#include "client/Scene/Util/GuideCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "ZEL_Platform/platform/zelFileSystem.h"
#include "ZEL_Platform/platform/zelSettings.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"
#include "support/clock/FakeClock.h"
#include "support/fs/TestDir.h"
#include "support/package/PackageDir.h"
#include "tests/client/Sound/SoundFiles.h"

using namespace zelframe;
using namespace zeltest;

namespace {

const char* const kResPath = "/res/Varnok/ScreenSize.640x1024/";

struct Shown {
  std::string package;
  int page;
  bool idle;
  bool operator==(const Shown& o) const { return package == o.package && page == o.page && idle == o.idle; }
};

class Host : public GuideHost {
 public:
  bool isMainCityShown() override { return mainCity; }
  bool hasMainPopUp() override { return popUp; }
  bool isGuideOrStoryOnTop() override { return storyOnTop; }
  bool isGuideUp() override { return guideUp; }
  int getForage() override { return forage; }
  bool hasFreeRecruitWaiting() override { return freeRecruit; }
  bool isGuideEnabled() override { return enabled; }
  int getGuidedBits() override { return bits; }
  void saveGuidedBits(int b) override {
    bits = b;
    ++saves;
  }
  PageToken showPage(const char* package, CProject* project, int page, bool idle) override {
    // A table's page comes from the package the table is in.
    if (std::string(package) != kNewerGuidePackage) {
      EXPECT_NE(project, nullptr) << package;
    }
    shown.push_back({package, page, idle});
    live.insert(++lastToken);
    return lastToken;
  }
  bool pageExists(PageToken p) override { return live.count(p) != 0; }
  void destroyPage(PageToken p) override {
    EXPECT_TRUE(live.count(p)) << "a destroyed page touched again";
    live.erase(p);
    ++destroyed;
  }

  bool mainCity = true, popUp = false, storyOnTop = false, guideUp = false, freeRecruit = false,
       enabled = true;
  int forage = 0, bits = 0, saves = 0, destroyed = 0;
  std::vector<Shown> shown;
  std::set<PageToken> live;
  PageToken lastToken = kNoPage;
};

void addEmptyTables(PackageWriter& w, int n) {
  for (int i = 0; i < n; ++i) {
    TableRec t;
    t.name = "t" + std::to_string(i);
    t.rows = 1;
    t.columns = {{"v", "int", {Cell{"", 0}}}};
    w.addTable(t);
  }
}

Column intColumn(const char* name, const std::vector<int>& v) {
  Column c{name, "int", {}};
  for (int x : v) c.cells.push_back(Cell{"", x});
  return c;
}

// Table 3 by lord level: after the result, on a campaign result, on a
// territory result.
void writeLevelGuide(const PackageDir& dir) {
  PackageWriter w(4, 2);
  addEmptyTables(w, 3);
  TableRec t;
  t.name = "levels";
  t.rows = 3;
  t.columns = {intColumn("level", {5, 8, 10}), intColumn("after", {11, -1, 14}),
               intColumn("campaign", {12, 13, -1}), intColumn("territory", {-1, 15, 16})};
  w.addTable(t);
  EXPECT_TRUE(dir.put(w, std::string(kResPath) + kLevelGuidePackage));
}

// Table 3: screen package, map scene, page. Two rows match HeroScene
// scene 2; the first must win.
void writeHelpGuide(const PackageDir& dir) {
  PackageWriter w(4, 2);
  addEmptyTables(w, 3);
  TableRec t;
  t.name = "help";
  t.rows = 4;
  Column file{"file", "String", {}};
  for (const char* f : {"Other.pakx", "HeroScene.pakx", "HeroScene.pakx", "HeroScene.pakx"})
    file.cells.push_back(Cell{f, 0});
  t.columns = {file, intColumn("scene", {2, 1, 2, 2}), intColumn("page", {7, -1, 5, 9})};
  w.addTable(t);
  EXPECT_TRUE(dir.put(w, std::string(kResPath) + kHelpGuidePackage));
}

// A screen package with three empty map scenes.
void writeScreen(const PackageDir& dir) {
  PackageWriter w(4, 2);
  for (int i = 0; i < 3; ++i) {
    SceneRec sc;
    MapRec m;
    m.layout = true;
    sc.layers = {m, m, m};
    w.addScene(sc);
  }
  addEmptyTables(w, 1);
  EXPECT_TRUE(dir.put(w, std::string(kResPath) + "HeroScene.pakx"));
}

class GuideTest : public ::testing::Test {
 protected:
  GuideTest() {
    sys.setPhysicalWidth(640);
    sys.setPhysicalHeight(1024);
    sys.setResPath(kResPath);
    sys.handle(0);
    guide.setHost(&host);
  }
  ~GuideTest() override {
    // The help button's click made the sound engine: none survives a test.
    SoundEngine::destroyInstance();
    SystemManager::gc();
  }
  void run(int ms, int stepMs = 100) {
    for (int t = 0; t < ms; t += stepMs) {
      clock.advance(stepMs);
      sys.handle(0);
    }
  }

  FakeClock clock;
  PackageDir dir;
  SystemManager sys;
  Host host;
  GuideCenter guide;
};

TEST_F(GuideTest, AnIdleMainCityOffersFightingOrRecruitingAfterThirtySeconds) {
  struct Case {
    const char* name;
    int forage;
    bool freeRecruit;
    int page;  // -1: none
  };
  const std::vector<Case> cases = {
      {"forage left", 1, true, GuideCenter::kIdleForagePage},
      {"free recruit waiting", 0, true, GuideCenter::kIdleRecruitPage},
      {"neither", 0, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.shown.clear();
    host.forage = c.forage;
    host.freeRecruit = c.freeRecruit;
    guide.armMainIdleTips();
    run(29500);
    EXPECT_TRUE(host.shown.empty());
    run(1500);
    if (c.page < 0) {
      EXPECT_TRUE(host.shown.empty());
      // Still checking each second: a recruit that becomes free shows.
      host.freeRecruit = true;
      run(1200);
      ASSERT_EQ(host.shown.size(), 1u);
      EXPECT_EQ(host.shown[0], (Shown{kNewerGuidePackage, GuideCenter::kIdleRecruitPage, true}));
    } else {
      ASSERT_EQ(host.shown.size(), 1u);
      EXPECT_EQ(host.shown[0], (Shown{kNewerGuidePackage, c.page, true}));
    }
    EXPECT_TRUE(guide.hasIdlePage());
    run(5000);  // one page, not one a second
    EXPECT_EQ(host.shown.size(), 1u);
    guide.onMainSceneHided();
    EXPECT_FALSE(guide.hasIdlePage());
    EXPECT_TRUE(host.live.empty());
  }
}

TEST_F(GuideTest, PopUpsAndOtherPagesHoldTheIdleCount) {
  host.forage = 5;
  guide.armMainIdleTips();
  host.popUp = true;
  run(40000);
  EXPECT_TRUE(host.shown.empty());
  host.popUp = false;
  host.storyOnTop = true;
  run(2000);
  EXPECT_TRUE(host.shown.empty());
  host.storyOnTop = false;
  run(1200);  // the 30 s were counted meanwhile
  EXPECT_EQ(host.shown.size(), 1u);
}

TEST_F(GuideTest, ADialogOverTheIdlePageRemovesItAndRestartsTheCount) {
  host.forage = 1;
  guide.armMainIdleTips();
  run(31000);
  ASSERT_EQ(host.shown.size(), 1u);
  host.popUp = true;
  run(300);
  EXPECT_EQ(host.destroyed, 1);
  EXPECT_FALSE(guide.hasIdlePage());
  host.popUp = false;
  run(29000);  // counted again from the dialog
  EXPECT_EQ(host.shown.size(), 1u);
  run(2000);
  EXPECT_EQ(host.shown.size(), 2u);
}

TEST_F(GuideTest, APageGoneWithTheSequenceIsNeverTouched) {
  host.forage = 1;
  guide.armMainIdleTips();
  run(31000);
  ASSERT_TRUE(guide.hasIdlePage());
  host.live.clear();  // a tap moved the sequence on and destroyed the page
  host.popUp = true;
  run(600);
  EXPECT_EQ(host.destroyed, 0);
  EXPECT_FALSE(guide.hasIdlePage());
  guide.onMainSceneHided();
  EXPECT_EQ(host.destroyed, 0);
}

TEST_F(GuideTest, TheIdleSequenceEndingArmsTheTipsAgain) {
  host.forage = 1;
  guide.armMainIdleTips();
  run(31000);
  guide.onMainGuideEnd(nullptr, 3);  // not an idle sequence's last page
  EXPECT_TRUE(guide.hasIdlePage());
  host.live.clear();
  guide.onMainGuideEnd(nullptr, GuideCenter::kIdleLastPage);
  EXPECT_FALSE(guide.hasIdlePage());
  run(29000);
  EXPECT_EQ(host.shown.size(), 1u);
  run(2000);
  EXPECT_EQ(host.shown.size(), 2u);
}

TEST_F(GuideTest, LeavingTheMainCityStopsTheTimers) {
  host.forage = 1;
  guide.armMainIdleTips();
  host.mainCity = false;
  run(2000);
  host.mainCity = true;
  run(40000);
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(GuideTest, LevelGuidesOnTheResultAndAfterIt) {
  writeLevelGuide(dir);
  struct Case {
    const char* name;
    _E_Fight_Type type;
    int level;
    bool won;
    std::vector<int> onResult;  // pages of "LevelGuide.pakx"
    std::vector<int> after;
  };
  const std::vector<Case> cases = {
      {"campaign win at level 5", PVE_FIGHT_TYPE, 5, true, {12}, {11}},
      {"territory win at level 8: no page after", TERRITORY_FIGHT_TYPE, 8, true, {15}, {}},
      {"campaign win at level 10: none on the result", PVE_FIGHT_TYPE, 10, true, {}, {14}},
      {"arena win: only the page after", PVP_FIGHT_TYPE, 5, true, {}, {11}},
      {"a level without a row", PVE_FIGHT_TYPE, 6, true, {}, {}},
      {"a lost fight", PVE_FIGHT_TYPE, 5, false, {}, {}},
      {"no new level", PVE_FIGHT_TYPE, 0, true, {}, {}},
  };
  auto pages = [&] {
    std::vector<int> v;
    for (const Shown& s : host.shown) {
      EXPECT_EQ(s.package, kLevelGuidePackage);
      EXPECT_FALSE(s.idle);
      v.push_back(s.page);
    }
    host.shown.clear();
    return v;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    guide.onFightResultLevelGuide(c.type, c.level, c.won);
    EXPECT_EQ(pages(), c.onResult);
    guide.onPVESceneShowed();
    EXPECT_EQ(pages(), c.after);
    guide.onPVESceneShowed();  // shown once
    EXPECT_TRUE(pages().empty());
    EXPECT_EQ(guide.getPendingLevel(), GuideCenter::kNoPendingLevel);
  }
  // The territory's win animation shows the pending page too, when enabled.
  guide.onFightResultLevelGuide(TERRITORY_FIGHT_TYPE, 10, true);
  EXPECT_EQ(pages(), std::vector<int>{16});
  host.enabled = false;
  guide.onTerritoryWinAniHided();
  EXPECT_TRUE(pages().empty());
  host.enabled = true;
  guide.onTerritoryWinAniHided();
  EXPECT_EQ(pages(), std::vector<int>{14});
  // Disabled guide: nothing on the result, nothing pending.
  host.enabled = false;
  guide.onFightResultLevelGuide(PVE_FIGHT_TYPE, 5, true);
  EXPECT_TRUE(pages().empty());
  EXPECT_EQ(guide.getPendingLevel(), GuideCenter::kNoPendingLevel);
  // The package is taken once and kept.
  EXPECT_EQ(ResManager::sharedInstance()->countOf(kLevelGuidePackage), 1);
}

TEST_F(GuideTest, TheTerritoryCloudPageShowsOnceAndIsSaved) {
  writeLevelGuide(dir);
  host.enabled = false;  // not consulted here
  guide.onTerritoryCloudAnimationEnd();
  guide.onTerritoryCloudAnimationEnd();
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0], (Shown{kLevelGuidePackage, GuideCenter::kTerritoryCloudPage, false}));
  EXPECT_EQ(host.bits, GuideCenter::TRIGGER_GUIDE_TERRITORY_CLOUD);
  EXPECT_EQ(host.saves, 1);
}

TEST_F(GuideTest, HelpButtonsOpenTheFirstMatchingRowsPage) {
  writeHelpGuide(dir);
  writeScreen(dir);
  struct Case {
    const char* name;
    std::string path;
    int scene;
    int page;  // -1: none
  };
  const std::vector<Case> cases = {
      {"two matching rows: the first wins", "/any/where/HeroScene.pakx", 2, 5},
      {"a name without folders", "Other.pakx", 2, 7},
      {"a negative page", "HeroScene.pakx", 1, -1},
      {"no row", "HeroScene.pakx", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.shown.clear();
    guide.startHelpGuide(c.path, c.scene);
    if (c.page < 0) {
      EXPECT_TRUE(host.shown.empty());
    } else {
      ASSERT_EQ(host.shown.size(), 1u);
      EXPECT_EQ(host.shown[0], (Shown{kHelpGuidePackage, c.page, false}));
    }
  }
  host.shown.clear();
  host.guideUp = true;
  guide.startHelpGuide("HeroScene.pakx", 2);
  EXPECT_TRUE(host.shown.empty());
  host.guideUp = false;

  // The button's callback: the window's package and its current scene.
  StudioWindow screen;
  screen.setProject(ResManager::sharedInstance()->loadRes("HeroScene.pakx"));
  screen.loadMapScene(2);
  ASSERT_NE(screen.getScene(), nullptr);
  EXPECT_TRUE(guide.onHelpGuide(&screen, &screen));
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].page, 5);
  StudioWindow bare;  // no package: nothing, still handled
  EXPECT_TRUE(guide.onHelpGuide(&bare, &bare));
  EXPECT_EQ(host.shown.size(), 1u);
  ResManager::sharedInstance()->releaseRes("HeroScene.pakx");
}

// The help button's press sound follows the effects setting.
class HelpSoundTest : public GuideTest {
 protected:
  HelpSoundTest() {
    // Effect players made by earlier tests keep the paths they were made with.
    SoundEngine::destroyInstance();
    Settings::set("zel.rom_root", testDir());
    reloadStorageRoots();
    std::remove(Setting::filePath().c_str());
    EXPECT_TRUE(files.installInto(dir.bundle()));
    sys.setSoundResPath(soundtest::kSoundPath);
    setenv("ALSOFT_DRIVERS", "null", 0);
    initAudioEnv();
    SoundEngine::sharedInstance()->setEffectMusicVolume(1.0f);
    Setting::sharedInstance()->reload();
  }
  ~HelpSoundTest() override {
    SoundEngine::destroyInstance();
    soundStop();
    releaseAudioEnv();
    Settings::unset("zel.rom_root");
    reloadStorageRoots();
  }
  soundtest::SoundFiles files;
};

TEST_F(HelpSoundTest, TheHelpButtonClicksOnlyWithEffectsOn) {
  writeHelpGuide(dir);
  StudioWindow bare;
  Setting::sharedInstance()->setCanPlayEffectSound(false);
  EXPECT_TRUE(guide.onHelpGuide(&bare, &bare));
  EXPECT_EQ(zelsound::entityCount(), 0);
  Setting::sharedInstance()->setCanPlayEffectSound(true);
  EXPECT_TRUE(guide.onHelpGuide(&bare, &bare));
  EXPECT_EQ(zelsound::entityCount(), 1);
}

TEST_F(GuideTest, PackagesWithoutTheirTablesShowNothing) {
  PackageWriter w(4, 2);
  addEmptyTables(w, 1);
  ASSERT_TRUE(dir.put(w, std::string(kResPath) + kLevelGuidePackage));
  ASSERT_TRUE(dir.put(w, std::string(kResPath) + kHelpGuidePackage));
  guide.onFightResultLevelGuide(PVE_FIGHT_TYPE, 5, true);
  guide.onPVESceneShowed();
  guide.startHelpGuide("HeroScene.pakx", 2);
  EXPECT_TRUE(host.shown.empty());
}

}  // namespace
