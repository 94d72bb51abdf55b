// Idle tips on the main city over a set clock, level guides after fights
// and help pages, looked up in "LevelGuide.pakx" and "HelpGuide.pakx".
#include "client/Scene/Util/GuideCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"
#include "support/clock/FakeClock.h"
#include "support/fs/TestDir.h"
#include "support/package/ScenePackage.h"
#include "support/package/GuidePackage.h"
#include "support/package/SoundFiles.h"

using namespace zelframe;
using namespace zeltest;

namespace {

const char* const kGuideResPath = "/res/Varnok/ScreenSize.640x1024/";

struct Shown {
  std::string package;
  int page;
  bool idle;  // shown without the focus
  bool operator==(const Shown& o) const { return package == o.package && page == o.page && idle == o.idle; }
};

class Host : public GuideHost {
 public:
  bool isMainCityShown() override { return mainCity; }
  bool hasMainPopUp() override { return popUp; }
  int getForage() override { return forage; }

  bool mainCity = true, popUp = false;
  int forage = 0;
};

// A story scene as the campaign's screens will make it.
struct Story : Component {};

Column intColumn(const char* name, const std::vector<int>& v) {
  Column c{name, "int", {}};
  for (int x : v) c.cells.push_back(Cell{"", x});
  return c;
}

// Table 3 by lord level: after the result, on a campaign result, on a
// territory result; pages 0 to 21.
void writeLevelGuide(const PackageDir& dir) {
  TableRec t;
  t.name = "levels";
  t.rows = 3;
  t.columns = {intColumn("level", {5, 8, 10}), intColumn("after", {11, -1, 14}),
               intColumn("campaign", {12, 13, -1}), intColumn("territory", {-1, 15, 16})};
  guidetest::GuidePackage g;
  g.pages = 22;
  g.rows = guidetest::lastPages(0, 21);
  g.moreTables = {t};
  guidetest::writeGuidePackage(dir, kLevelGuidePackage, g);
}

// Table 3: screen package, map scene, page. Two rows match HeroScene
// scene 2; the first must win.
void writeHelpGuide(const PackageDir& dir) {
  TableRec t;
  t.name = "help";
  t.rows = 4;
  Column file{"file", "String", {}};
  for (const char* f : {"Other.pakx", "HeroScene.pakx", "HeroScene.pakx", "HeroScene.pakx"})
    file.cells.push_back(Cell{f, 0});
  t.columns = {file, intColumn("scene", {2, 1, 2, 2}), intColumn("page", {7, -1, 5, 9})};
  guidetest::GuidePackage g;
  g.pages = 10;
  g.rows = guidetest::lastPages(0, 9);
  g.moreTables = {t};
  guidetest::writeGuidePackage(dir, kHelpGuidePackage, g);
}

// A screen package with three empty map scenes.
void writeScreen(const PackageDir& dir) {
  ScenePackage p(dir, std::string(kGuideResPath) + "HeroScene.pakx");
  for (int i = 0; i < 3; ++i) p.scene({layoutLayer(), layoutLayer(), layoutLayer()});
  p.fillerTable("t0");
  p.write();
}

class GuideTest : public ::testing::Test {
 protected:
  GuideTest() {
    sys.setPhysicalWidth(640);
    sys.setPhysicalHeight(1024);
    sys.setSize(640, 1024);
    sys.setResPath(kGuideResPath);
    sys.handle(0);
    guidetest::GuidePackage tutorial;
    tutorial.rows = guidetest::lastPages(0, 69);
    guidetest::writeGuidePackage(dir, kNewerGuidePackage, tutorial);
    GameConfig::shareInstance()->onLogout();
    GameConfig::setSaveSender([this](const GameSvrClientProto::TGameConfig& c) { saved.push_back(c); });
    guide.reset(new GuideCenter());
    guide->setHost(&host);
    GuideCenter::featureHooks().hasFreeRecruitWaiting = [this] { return freeRecruit; };
    GuideCenter::featureHooks().isStoryScene = [](Component* c) {
      return dynamic_cast<Story*>(c) != nullptr;
    };
    GameConfig::shareInstance()->initGameConfig(GameSvrClientProto::TGameConfig());
  }
  ~GuideTest() override {
    for (GuideScene* g : pagesUp()) g->destroySelf();
    guide.reset();
    GuideCenter::featureHooks() = GuideFeatureHooks();
    GameConfig::setSaveSender(nullptr);
    GameConfig::shareInstance()->onLogout();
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
  std::vector<GuideScene*> pagesUp() {
    std::vector<GuideScene*> v;
    for (Component* c : sys.getChildren())
      if (GuideScene* g = dynamic_cast<GuideScene*>(c)) v.push_back(g);
    return v;
  }
  // The pages shown since the last call (those still up).
  std::vector<Shown> shown() {
    std::vector<Shown> v;
    uint32_t last = lastSerial;
    for (GuideScene* g : pagesUp()) {
      if (g->getSerial() <= last) continue;
      v.push_back({g->getPackageName(), g->getPageIndex(), sys.getFocusItem() != g});
      if (g->getSerial() > lastSerial) lastSerial = g->getSerial();
    }
    return v;
  }

  FakeClock clock;
  PackageDir dir;
  SystemManager sys;
  Host host;
  bool freeRecruit = false;
  std::vector<GameSvrClientProto::TGameConfig> saved;
  std::unique_ptr<GuideCenter> guide;
  uint32_t lastSerial = 0;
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
    host.forage = c.forage;
    freeRecruit = c.freeRecruit;
    guide->armMainIdleTips();
    run(29500);
    EXPECT_TRUE(shown().empty());
    run(1500);
    if (c.page < 0) {
      EXPECT_TRUE(shown().empty());
      // Still checking each second: a recruit that becomes free shows.
      freeRecruit = true;
      run(1200);
      EXPECT_EQ(shown(), (std::vector<Shown>{{kNewerGuidePackage, GuideCenter::kIdleRecruitPage, true}}));
    } else {
      EXPECT_EQ(shown(), (std::vector<Shown>{{kNewerGuidePackage, c.page, true}}));
    }
    EXPECT_TRUE(guide->hasIdlePage());
    run(5000);  // one page, not one a second
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(pagesUp().size(), 1u);
    guide->onMainSceneHided();
    EXPECT_FALSE(guide->hasIdlePage());
    EXPECT_TRUE(pagesUp().empty());
  }
}

TEST_F(GuideTest, TheRecruitPageWaitsForTheShopToTellOfFreeRecruits) {
  GuideCenter::featureHooks().hasFreeRecruitWaiting = nullptr;  // no shop yet
  guide->armMainIdleTips();
  run(35000);
  EXPECT_TRUE(shown().empty());
  host.forage = 1;
  run(1000);
  EXPECT_EQ(shown().size(), 1u);
}

// While a dialog, a story or another guide page is up the city is not left
// alone: the 30 s count from when it is bare again, so the first tap after
// a long dialog is not taken by a tip that came up as it closed.
TEST_F(GuideTest, PopUpsAndOtherPagesHoldTheIdleCount) {
  host.forage = 5;
  guide->armMainIdleTips();
  host.popUp = true;
  run(40000);
  EXPECT_TRUE(shown().empty());
  host.popUp = false;
  run(2000);  // the dialog closed: counted afresh
  EXPECT_TRUE(shown().empty());
  Story story;
  sys.append(&story);
  run(40000);
  EXPECT_TRUE(shown().empty());
  sys.remove(&story);
  // A guide page on top holds it too.
  GuideScene* other = guide->showPage(3, nullptr, nullptr, nullptr, true);
  shown();
  run(40000);
  EXPECT_TRUE(shown().empty());
  other->destroySelf();
  run(29000);
  EXPECT_TRUE(shown().empty());
  run(2200);  // 30 s of a bare city
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(GuideTest, ADialogOverTheIdlePageRemovesItAndRestartsTheCount) {
  host.forage = 1;
  guide->armMainIdleTips();
  run(31000);
  ASSERT_EQ(shown().size(), 1u);
  host.popUp = true;
  run(300);
  EXPECT_TRUE(pagesUp().empty());
  EXPECT_FALSE(guide->hasIdlePage());
  host.popUp = false;
  run(29000);  // counted again from the dialog
  EXPECT_TRUE(shown().empty());
  run(2000);
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(GuideTest, APageGoneWithTheSequenceIsNeverTouched) {
  host.forage = 1;
  guide->armMainIdleTips();
  run(31000);
  ASSERT_TRUE(guide->hasIdlePage());
  // A tap on the page's hole ends it (its end callback re-arms the tips)...
  sys.touchEventDown(guidetest::kHoleX + 5, guidetest::kHoleY + 5);
  sys.touchEventUp(guidetest::kHoleX + 5, guidetest::kHoleY + 5);
  SystemManager::gc();
  EXPECT_FALSE(guide->hasIdlePage());
  // ...and nothing reaches back for it afterwards.
  host.popUp = true;
  run(600);
  guide->onMainSceneHided();
  EXPECT_TRUE(pagesUp().empty());
}

TEST_F(GuideTest, TheIdleSequenceEndingArmsTheTipsAgain) {
  host.forage = 1;
  guide->armMainIdleTips();
  run(31000);
  ASSERT_EQ(shown().size(), 1u);
  guide->onMainGuideEnd(nullptr, 3);  // not an idle sequence's last page
  EXPECT_TRUE(guide->hasIdlePage());
  for (GuideScene* g : pagesUp()) g->destroySelf();
  guide->onMainGuideEnd(nullptr, GuideCenter::kIdleLastPage);
  EXPECT_FALSE(guide->hasIdlePage());
  run(29000);
  EXPECT_TRUE(shown().empty());
  run(2000);
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(GuideTest, LeavingTheMainCityStopsTheTimers) {
  host.forage = 1;
  guide->armMainIdleTips();
  host.mainCity = false;
  run(2000);
  host.mainCity = true;
  run(40000);
  EXPECT_TRUE(shown().empty());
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
      {"ladder win: only the page after", PVP_FIGHT_TYPE, 5, true, {}, {11}},
      {"a level without a row", PVE_FIGHT_TYPE, 6, true, {}, {}},
      {"a lost fight", PVE_FIGHT_TYPE, 5, false, {}, {}},
      {"no new level", PVE_FIGHT_TYPE, 0, true, {}, {}},
  };
  auto pages = [&] {
    std::vector<int> v;
    // The campaign hook also runs the tutorial, whose pages are another package's.
    for (const Shown& p : shown()) {
      if (p.package != kLevelGuidePackage) continue;
      EXPECT_FALSE(p.idle);
      v.push_back(p.page);
    }
    for (GuideScene* g : pagesUp()) g->destroySelf();
    return v;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    guide->onFightResultLevelGuide(c.type, c.level, c.won);
    EXPECT_EQ(pages(), c.onResult);
    guide->startLevelGuideAfterResult(-1);  // no row: nothing
    guide->onPVESceneShowed();
    EXPECT_EQ(pages(), c.after);
    guide->onPVESceneShowed();  // shown once
    EXPECT_TRUE(pages().empty());
    EXPECT_EQ(guide->getPendingLevel(), GuideCenter::kNoPendingLevel);
  }
  // The territory's win animation shows the pending page too, when enabled.
  guide->onFightResultLevelGuide(TERRITORY_FIGHT_TYPE, 10, true);
  EXPECT_EQ(pages(), std::vector<int>{16});
  guide->setGuideEnabled(false);
  guide->onTerritoryWinAniHided();
  EXPECT_TRUE(pages().empty());
  guide->setGuideEnabled(true);
  guide->onTerritoryWinAniHided();
  EXPECT_EQ(pages(), std::vector<int>{14});
  // Disabled guide: nothing on the result, nothing pending.
  guide->setGuideEnabled(false);
  guide->onFightResultLevelGuide(PVE_FIGHT_TYPE, 5, true);
  EXPECT_TRUE(pages().empty());
  EXPECT_EQ(guide->getPendingLevel(), GuideCenter::kNoPendingLevel);
  // The package is taken once and kept (the pages take their own).
  SystemManager::gc();
  EXPECT_EQ(ResManager::sharedInstance()->countOf(kLevelGuidePackage), 1);
}

// The guides taken on first use and the settings model's observer go with
// the controller, whenever it goes.
TEST_F(GuideTest, WhatTheControllerTookGoesWithIt) {
  writeLevelGuide(dir);
  writeHelpGuide(dir);
  writeScreen(dir);
  guide->onFightResultLevelGuide(PVE_FIGHT_TYPE, 5, true);
  EXPECT_EQ(shown().size(), 1u);
  for (GuideScene* g : pagesUp()) g->destroySelf();
  guide->startHelpGuide("HeroScene.pakx", 2);
  EXPECT_EQ(shown().size(), 1u);
  for (GuideScene* g : pagesUp()) g->destroySelf();
  SystemManager::gc();
  auto held = [](const char* package) { return ResManager::sharedInstance()->countOf(package); };
  const std::vector<Observer*>& observers = GameConfig::shareInstance()->observers();
  auto observing = [&observers](Observer* o) { return std::count(observers.begin(), observers.end(), o); };
  Observer* center = guide.get();
  EXPECT_EQ(held(kLevelGuidePackage), 1);
  EXPECT_EQ(held(kHelpGuidePackage), 1);
  EXPECT_EQ(observing(center), 1);
  guide.reset();
  SystemManager::gc();
  EXPECT_EQ(held(kLevelGuidePackage), 0);
  EXPECT_EQ(held(kHelpGuidePackage), 0);
  EXPECT_EQ(held(kNewerGuidePackage), 0);
  EXPECT_EQ(observing(center), 0);
}

TEST_F(GuideTest, TheTerritoryCloudPageShowsOnceAndIsSaved) {
  writeLevelGuide(dir);
  guide->setGuideEnabled(false);  // not consulted here
  guide->onTerritoryCloudAnimationEnd();
  guide->onTerritoryCloudAnimationEnd();
  EXPECT_EQ(shown(), (std::vector<Shown>{{kLevelGuidePackage, GuideCenter::kTerritoryCloudPage, false}}));
  EXPECT_EQ(guide->getGuidedBits(), GuideCenter::TRIGGER_GUIDE_TERRITORY_CLOUD);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].stNewerGuideData.iGuidedBits, GuideCenter::TRIGGER_GUIDE_TERRITORY_CLOUD);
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
    guide->startHelpGuide(c.path, c.scene);
    if (c.page < 0) {
      EXPECT_TRUE(shown().empty());
    } else {
      EXPECT_EQ(shown(), (std::vector<Shown>{{kHelpGuidePackage, c.page, false}}));
    }
    for (GuideScene* g : pagesUp()) g->destroySelf();
  }
  // Not over a guide page already up.
  GuideScene* up = guide->showPage(1, nullptr, nullptr, nullptr, true);
  shown();
  guide->startHelpGuide("HeroScene.pakx", 2);
  EXPECT_TRUE(shown().empty());
  up->destroySelf();

  // The button's callback: the window's package and its current scene.
  StudioWindow screen;
  screen.setProject(ResManager::sharedInstance()->loadRes("HeroScene.pakx"));
  screen.loadMapScene(2);
  ASSERT_NE(screen.getScene(), nullptr);
  EXPECT_TRUE(guide->onHelpGuide(&screen, &screen));
  std::vector<Shown> s = shown();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].page, 5);
  StudioWindow bare;  // no package: nothing, still handled
  EXPECT_TRUE(guide->onHelpGuide(&bare, &bare));
  EXPECT_TRUE(shown().empty());
  screen.setProject(nullptr);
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
  EXPECT_TRUE(guide->onHelpGuide(&bare, &bare));
  EXPECT_EQ(zelsound::entityCount(), 0);
  Setting::sharedInstance()->setCanPlayEffectSound(true);
  EXPECT_TRUE(guide->onHelpGuide(&bare, &bare));
  EXPECT_EQ(zelsound::entityCount(), 1);
}

TEST_F(GuideTest, PackagesWithoutTheirTablesShowNothing) {
  ScenePackage empty(dir, std::string(kGuideResPath) + kLevelGuidePackage);
  empty.fillerTable("t0");
  ASSERT_TRUE(dir.put(empty.writer, empty.path));
  ASSERT_TRUE(dir.put(empty.writer, std::string(kGuideResPath) + kHelpGuidePackage));
  guide->onFightResultLevelGuide(PVE_FIGHT_TYPE, 5, true);
  guide->onPVESceneShowed();
  guide->startHelpGuide("HeroScene.pakx", 2);
  for (const Shown& p : shown()) EXPECT_EQ(p.package, kNewerGuidePackage);
}

}  // namespace
