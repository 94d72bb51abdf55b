// The lord page on the demo set: which tabs the lord's level and the
// tutorial open, panels made once, dialogs closed by an outside tab choice,
// the positions tab above the main screen's bar; the skills tab, its dialog,
// and the upgrade page's preview of an offer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/LordScene/LordFateLockScene.h"
#include "client/Scene/LordScene/LordPanels.h"
#include "client/Scene/LordScene/LordScene.h"
#include "client/Scene/LordScene/LordSceneInfo.h"
#include "client/Scene/LordScene/LordScenePosition.h"
#include "client/Scene/LordScene/LordSceneSkill.h"
#include "client/Scene/LordScene/LordSceneSkillUpgrade.h"
#include "client/Scene/MainScene/FuncSelScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/LordPositionService.h"
#include "server/RunServices.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;

std::string lordPageText(const char* s) { return s ? ZAduzev::G_CodeConverter::toUtf8(s) : std::string(); }

class LordPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    root = screens::showRootScene(stage);
    ModelManager::sharedInstance();
    GuideCenter::sharedInstance()->setGuideEnabled(false);
  }
  void TearDown() override {
    for (auto& v : savedVariables)
      if (GameDBConfigProto::TGlobalVariable* row =
              DBSearcher::sharedInstance()->searchGlobalVariable(v.first))
        row->sParam = v.second;
    GuideCenter::destroyInstance();
    Toast::destroyInstance();
  }
  TLordParam& lord() { return ModelManager::sharedInstance()->getLordModel()->lordParam(); }
  // A global variable of the cached table, put back after the test; "" is
  // a row without a value, read as a missing one.
  void variable(int id, const std::string& value) {
    GameDBConfigProto::TGlobalVariable* row = DBSearcher::sharedInstance()->searchGlobalVariable(id);
    ASSERT_NE(row, nullptr) << id;
    if (!savedVariables.count(id)) savedVariables[id] = row->sParam;
    row->sParam = value;
  }
  LordScene* page(eLordTabIndex tab = LORD_TAB_INFO) {
    auto* p = new LordScene(tab);
    stage.adopt(p);
    return p;
  }
  std::string toast() {
    Toast* t = Toast::getInstance();
    return lordPageText(t->getTextItem() ? t->getTextItem()->getString() : nullptr);
  }
  // The lord page on `tab` as the main screen opens it from the main city,
  // the positions' guide seen and their table answered by the local server.
  LordScene* shownOnRoot(eLordTabIndex tab) {
    GuideCenter::sharedInstance()->setGuidedAndSave(TRIGGER_GUIDE_LORD_POSITION);
    root->gotoMainScene();
    if (!root->gotoSelf(tab)) return nullptr;
    auto* p = dynamic_cast<LordScene*>(root->getMainUI());
    if (auto* panel = p ? dynamic_cast<LordScenePosition*>(p->positionPanel()) : nullptr) {
      zeltest::RunServices run(*DataCenter::sharedDataCenter()->gameLoginUserInfo,
                               zeltest::RunPart().add<zeltest::LordPositionService>());
      gs::TOfficialPositionShowMsgRsp table =
          run.world().change([&](gs::TGameLoginUserInfo& u) { return run.lordPositions().show(u); });
      panel->controller().handlePositionInfo(&table);
      WaitingAnimation::notifyDispose();
    }
    stage.frames(1);
    return p;
  }

  screens::Stage stage;
  RootScene* root = nullptr;
  std::map<int, std::string> savedVariables;
};

bool lordPageNear(screens::Pixel p, unsigned rgb) {
  auto near = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
  return near(p.r, int(rgb >> 16 & 0xFF)) && near(p.g, int(rgb >> 8 & 0xFF)) && near(p.b, int(rgb & 0xFF));
}

bool lordTabShown(LordScene* p, int sprite) {
  CSprite* s = p->tabSprite(sprite);
  return s && s->isVisible();
}

TEST_F(LordPage, TabsOpenByTheLordsLevelAndTheTutorial) {
  const struct {
    const char* positionLevel;
    const char* palaceLevel;
    int level;
    bool positionsGuided, palaceGuided;
    bool position, positionGuide, palace, marker, palaceOpens;
  } cases[] = {
      {"1", "44", 43, false, false, false, true, false, false, false},
      {"1", "44", 44, false, false, false, true, true, true, true},
      {"1", "44", 44, true, true, true, false, true, false, true},
      // Without their values the positions open from level 1, the palace at 44.
      {"", "", 43, true, false, true, false, false, false, false},
      {"", "", 44, true, false, true, false, true, true, true},
      {"20", "10", 12, false, false, false, false, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.positionLevel) + "/" + c.palaceLevel + " at " + std::to_string(c.level));
    variable(LordScene::kPositionLevelVariable, c.positionLevel);
    variable(LordScene::kPalaceLevelVariable, c.palaceLevel);
    GuideCenter::destroyInstance();
    GuideCenter::sharedInstance()->setGuideEnabled(false);
    if (c.positionsGuided) GuideCenter::sharedInstance()->setGuidedAndSave(TRIGGER_GUIDE_LORD_POSITION);
    if (c.palaceGuided)
      GuideCenter::sharedInstance()->setGuidedAndSave(GuideCenter::TRIGGER_GUIDE_LORD_PALACE);
    lord().iLevel = c.level;
    LordScene* p = page();
    p->updateEntryState();
    EXPECT_EQ(lordTabShown(p, LordScene::kPositionSprite), c.position);
    EXPECT_EQ(lordTabShown(p, LordScene::kPositionGuideSprite), c.positionGuide);
    EXPECT_EQ(lordTabShown(p, LordScene::kPalaceSprite), c.palace);
    EXPECT_EQ(lordTabShown(p, LordScene::kPalaceMarker), c.marker);
    // A locked palace leaves the tab shown and the bar as they were.
    p->lordPalaceItemAction(nullptr, nullptr);
    EXPECT_EQ(p->currentTab(), c.palaceOpens ? LORD_TAB_PALACE : LORD_TAB_INFO);
    EXPECT_EQ(p->tabSprite(LordScene::kInfoSprite)->GetSubIndex(), c.palaceOpens ? 0 : 1);
    EXPECT_EQ(p->shownPanel() == p->infoPanel(), !c.palaceOpens);
  }
}

TEST_F(LordPage, APanelIsMadeOnceAndOnlyOneIsShown) {
  LordScene* p = page();
  LordSceneInfo* info = p->infoPanel();
  ASSERT_NE(info, nullptr);
  p->lordInfoItemAction(nullptr, nullptr);
  EXPECT_EQ(p->infoPanel(), info);
  p->lordSkillItemAction(nullptr, nullptr);
  ASSERT_NE(p->skillPanel(), nullptr);
  EXPECT_EQ(p->shownPanel(), p->skillPanel());
  EXPECT_LT(p->getComponentIndexOf(info), 0);
  EXPECT_FALSE(p->tabSprite(LordScene::kSkillSprite)->isFocusable());
  EXPECT_TRUE(p->tabSprite(LordScene::kInfoSprite)->isFocusable());
  // Back on the information tab: the same panel, drawn plainly (no gains).
  p->showTabByIndex(LORD_TAB_INFO);
  EXPECT_EQ(p->infoPanel(), info);
  EXPECT_EQ(p->shownPanel(), info);
  EXPECT_TRUE(info->lastGains().empty());
  // Hidden and shown again: the last tab with its panel.
  p->lordSkillItemAction(nullptr, nullptr);
  p->hideNotify();
  EXPECT_EQ(p->shownPanel(), nullptr);
  p->showNotify();
  EXPECT_EQ(p->currentTab(), LORD_TAB_SKILL);
  EXPECT_EQ(p->shownPanel(), p->skillPanel());
}

// Until the positions and palace panels are registered their tabs show
// nothing; once made, a panel is told each time its tab is shown.
struct LordCountedPanel : StudioWindow {
  int shown = 0;
  void showNotify() override { ++shown; }
};

TEST_F(LordPage, ThePositionsAndPalaceTabsShowWhatTheirMakersMake) {
  variable(LordScene::kPalaceLevelVariable, "1");
  LordPanelMakers saved = lordPanelMakers();
  lordPanelMakers() = LordPanelMakers();
  LordScene* p = page();
  p->showTabByIndex(LORD_TAB_POSITION);
  EXPECT_EQ(p->currentTab(), LORD_TAB_POSITION);
  EXPECT_EQ(p->shownPanel(), nullptr);
  LordCountedPanel* made = nullptr;
  int makes = 0;
  lordPanelMakers().palace = [&]() -> StudioWindow* {
    ++makes;
    return made = new LordCountedPanel();
  };
  p->showTabByIndex(LORD_TAB_PALACE);
  p->showTabByIndex(LORD_TAB_INFO);
  p->showTabByIndex(LORD_TAB_PALACE);
  lordPanelMakers() = saved;
  EXPECT_EQ(makes, 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->shown, 2);
  EXPECT_EQ(p->shownPanel(), made);
}

// A dialog left open over the lord page goes when a tab is chosen from
// outside: the skill dialog and the fate locks, on the system root.
TEST_F(LordPage, GoingToTheLordFromOutsideClosesItsOpenDialog) {
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind);
    root->gotoMainScene();
    ASSERT_TRUE(root->gotoSelf(LORD_TAB_SKILL));
    auto* p = dynamic_cast<LordScene*>(root->getMainUI());
    ASSERT_NE(p, nullptr);
    Component* system = SystemManager::getRoot();
    Component* dialog = nullptr;
    if (kind == 0) {
      LordSceneSkill* skills = p->skillPanel();
      ASSERT_NE(skills, nullptr);
      ASSERT_TRUE(skills->skillItemCallback(skills->iconOf(2), nullptr));
      dialog = skills->openDialog();
    } else {
      p->showTabByIndex(LORD_TAB_INFO);
      ASSERT_TRUE(p->infoPanel()->onFateLockedCallback(nullptr, nullptr));
      dialog = system->getPopComponent(system->getPopComponentsCount() - 1);
      ASSERT_NE(dynamic_cast<LordFateLockScene*>(dialog), nullptr);
    }
    ASSERT_NE(dialog, nullptr);
    ASSERT_GE(system->getPopComponentIndexOf(dialog), 0);
    root->gotoMainScene();
    ASSERT_TRUE(root->gotoSelf(LORD_TAB_INFO));
    EXPECT_LT(system->getPopComponentIndexOf(dialog), 0);
    EXPECT_EQ(p->currentTab(), LORD_TAB_INFO);
    if (kind == 0) {
      EXPECT_EQ(p->skillPanel()->openDialog(), nullptr);
    }
    stage.frames(1);
  }
}

// The help buttons of the information tab, the positions tab and the skill
// upgrade page each open the help page of their screen, not the word that
// there is none.
TEST_F(LordPage, EachHelpButtonOpensItsScreensPage) {
  LordScene* p = page();
  p->showTabByIndex(LORD_TAB_POSITION);
  ASSERT_NE(p->positionPanel(), nullptr);
  auto* upgrade = new LordSceneSkillUpgrade(2);
  stage.adopt(upgrade);
  const struct {
    const char* name;
    StudioWindow* window;
    int page;
  } cases[] = {{"information", p->infoPanel(), 11},
               {"positions", p->positionPanel(), 10},
               {"skill upgrade", upgrade, 12}};
  SystemManager* sys = SystemManager::getSystemInstance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.window, nullptr);
    Toast::destroyInstance();
    GuideCenter::sharedInstance()->onHelpGuide(nullptr, c.window);
    auto* shown = dynamic_cast<GuideScene*>(sys->getLastComponent());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getPageIndex(), c.page);
    EXPECT_EQ(toast(), "");
    shown->destroySelf();
    stage.frames(1);
  }
}

// On the page as the main screen shows it, each help page leaves clear what
// its text tells of: the positions' third row of cards (which the text box
// once covered), the information tab's 洗髓 and 缘分锁 whole.
TEST_F(LordPage, TheHelpPagesLeaveClearWhatTheyTellOf) {
  const unsigned kCivilCard = 0x4A3B22, kWash = 0x922B21, kLock = 0x1F618D;
  const struct {
    const char* name;
    eLordTabIndex tab;
    std::vector<std::pair<int, int>> points;  // on the screen
    unsigned rgb;
  } cases[] = {{"positions: 太仆's card", LORD_TAB_POSITION, {{70, 850}, {70, 710}}, kCivilCard},
               {"information: 洗髓", LORD_TAB_INFO, {{260, 880}, {260, 832}}, kWash},
               {"information: 缘分锁", LORD_TAB_INFO, {{450, 880}, {590, 832}}, kLock}};
  SystemManager* sys = SystemManager::getSystemInstance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LordScene* p = shownOnRoot(c.tab);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->shownPanel(), nullptr);
    GuideCenter::sharedInstance()->onHelpGuide(nullptr, p->shownPanel());
    auto* shown = dynamic_cast<GuideScene*>(sys->getLastComponent());
    ASSERT_NE(shown, nullptr);
    stage.frames(30);
    for (const auto& at : c.points) {
      const screens::Pixel px = stage.at(at.first, at.second);
      EXPECT_TRUE(lordPageNear(px, c.rgb))
          << at.first << "," << at.second << ": " << int(px.r) << " " << int(px.g) << " " << int(px.b);
    }
    shown->destroySelf();
    stage.frames(1);
  }
}

// The positions tab as the main screen shows it: every card and both page arrows lie above the function bar,
// and a touch on an arrow turns the page (the bar does not take it).
TEST_F(LordPage, ThePositionsTabLiesAboveTheBarAndItsArrowsTurnThePage) {
  LordScene* p = shownOnRoot(LORD_TAB_POSITION);
  ASSERT_NE(p, nullptr);
  auto* panel = dynamic_cast<LordScenePosition*>(p->positionPanel());
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->slot(LordScenePosition::kSlots - 1), nullptr);
  const int barTop = root->getY() + root->getFuncSelScene()->getY();
  // Screen points: the panel lies on the page, the page on the root scene.
  auto screenX = [&](auto* c) { return root->getX() + p->getX() + panel->getX() + c->getX(); };
  auto screenY = [&](auto* c) { return root->getY() + p->getY() + panel->getY() + c->getY(); };
  for (int i = 0; i < LordScenePosition::kSlots; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(screenY(panel->slot(i)) + panel->slot(i)->getHeight(), barTop);
  }
  auto touch = [&](int sprite) {
    CABase* arrow = panel->getBaseInLayout(1, sprite);
    ASSERT_NE(arrow, nullptr);
    EXPECT_LE(screenY(arrow) + arrow->getHeight(), barTop);
    const int x = screenX(arrow) + arrow->getWidth() / 2, y = screenY(arrow) + arrow->getHeight() / 2;
    stage.system().touchEventDown(x, y);
    stage.frames(1);
    stage.system().touchEventUp(x, y);
    stage.frames(1);
  };
  touch(LordScenePosition::kRightSprite);
  EXPECT_EQ(root->getMainUI(), p);
  EXPECT_EQ(panel->page(), 1);
  EXPECT_EQ(panel->slot(0)->getPositionId(), 10);
  touch(LordScenePosition::kLeftSprite);
  EXPECT_EQ(panel->page(), 0);
  EXPECT_EQ(panel->slot(0)->getPositionId(), 1);
}

bool sameRect(const orect& a, const orect& b) {
  return a.iax == b.iax && a.iay == b.iay && a.ibx == b.ibx && a.iby == b.iby;
}

// The page and its panels paint their whole rectangles: while the page is
// shown the main screen's own scene is left out under it and the page's
// under its panel, the rest of the screen painted as before (the main
// screen's background in the row between the player bar and the page);
// back on the main city, the main screen paints whole and the city shows.
TEST_F(LordPage, WhatThePageCoversIsLeftOutUntilItGoes) {
  const unsigned kRootBackground = 0x1E2A33, kCityGround = 0x3B6E3B;
  const int kGapX = 320, kGapY = 157, kCityX = 320, kCityY = 710;
  const eLordTabIndex tabs[] = {LORD_TAB_INFO, LORD_TAB_SKILL};
  for (eLordTabIndex tab : tabs) {
    SCOPED_TRACE(tab);
    root->gotoMainScene();
    stage.frames(1);
    EXPECT_EQ(root->getSceneCover().getw(), 0);
    EXPECT_TRUE(lordPageNear(stage.at(kCityX, kCityY), kCityGround));
    ASSERT_TRUE(root->gotoSelf(tab));
    auto* p = dynamic_cast<LordScene*>(root->getMainUI());
    ASSERT_NE(p, nullptr);
    stage.frames(1);
    StudioWindow* panel = p->shownPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(sameRect(root->getSceneCover(),
                         orect(p->getX(), p->getY(), p->getX() + p->getWidth(), p->getY() + p->getHeight())));
    EXPECT_TRUE(
        sameRect(p->getSceneCover(), orect(panel->getX(), panel->getY(), panel->getX() + panel->getWidth(),
                                           panel->getY() + panel->getHeight())));
    EXPECT_TRUE(lordPageNear(stage.at(kGapX, kGapY), kRootBackground));
    EXPECT_FALSE(lordPageNear(stage.at(kCityX, kCityY), kCityGround));
  }
  root->gotoMainScene();
  stage.frames(1);
  EXPECT_EQ(root->getSceneCover().getw(), 0);
  EXPECT_TRUE(lordPageNear(stage.at(kCityX, kCityY), kCityGround));
}

class LordSkills : public LordPage {
 protected:
  void SetUp() override {
    LordPage::SetUp();
    demo = dc().lordDataSource.getData().customHeroInfo;
  }
  void TearDown() override {
    delete panel;
    panel = nullptr;
    dc().lordDataSource.getData().customHeroInfo = demo;
    dc().lordDataSource.notifyObservers(nullptr);
    LordPage::TearDown();
  }
  DataCenter& dc() { return *DataCenter::sharedDataCenter(); }
  // `keys` custom skills, the first `unlocked` of them unlocked (the lord's
  // level unlocks keys 1 to 6 in any case), `inUse` the skill in use.
  void skills(int keys, int unlocked, int inUse) {
    gs::TCustomHeroInfo& hero = dc().lordDataSource.getData().customHeroInfo;
    hero.mapCustSkill.clear();
    for (int k = 1; k <= keys; ++k) {
      gs::TCustSkill s;
      s.iCustSkillSlot = k;
      s.iCustSkillLevel = k <= unlocked ? k : 0;
      s.iCustSkillFlag = k <= unlocked ? 1 : 0;
      hero.mapCustSkill[k] = s;
    }
    hero.iSkillSlot = inUse;
    dc().lordDataSource.notifyObservers(nullptr);
    // The model's own map, as the data centre left it.
    lord().mapCustSkill = hero.mapCustSkill;
    lord().iSkillSlot = inUse;
    delete panel;
    panel = new LordSceneSkill(nullptr);
  }
  gs::TCustomHeroInfo demo;
  LordSceneSkill* panel = nullptr;
};

TEST_F(LordSkills, TheTabShowsAsManyKeysAsTheLordHasUpToNine) {
  const struct {
    int keys, unlocked;
    int lastShown;
  } cases[] = {{3, 3, 3}, {12, 6, 9}, {9, 6, 9}};  // the demo lord's level 12 opens keys 1 to 6
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    skills(c.keys, c.unlocked, 1);
    for (int k = 1; k <= 9; ++k) {
      EXPECT_EQ(panel->iconOf(k) != nullptr, k <= c.lastShown) << k;
      EXPECT_EQ(panel->nameOf(k) != nullptr, k <= c.lastShown) << k;
      if (k > c.lastShown) continue;
      const bool unlocked = k <= c.unlocked;
      const int frame = k == 1     ? lordskill::kFrameInUse
                        : unlocked ? lordskill::kFrameUnlocked
                                   : lordskill::kFrameLocked;
      EXPECT_EQ(panel->iconOf(k)->GetSubIndex(), frame) << k;
      ASSERT_NE(panel->overlayOf(k), nullptr);
      EXPECT_EQ(panel->overlayOf(k)->isVisible(), unlocked) << k;
      ImageText* level = panel->levelOf(k);
      EXPECT_EQ(level && level->isVisible(), unlocked) << k;
      if (unlocked) {
        EXPECT_STREQ(level->getString(), std::to_string(k).c_str());
      }
    }
  }
}

TEST_F(LordSkills, ALockedSkillsDialogOffersNothingButItsLevel) {
  skills(9, 6, 2);
  ASSERT_TRUE(panel->skillItemCallback(panel->iconOf(7), nullptr));
  LordSceneSkillInfo* dialog = panel->openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->icon()->GetSubIndex(), lordskill::kFrameLocked);
  for (int id :
       {LordSceneSkillInfo::kUseSprite, LordSceneSkillInfo::kUpgradeSprite, LordSceneSkillInfo::kInUseSprite})
    EXPECT_FALSE(dialog->sprite(id)->isVisible()) << id;
  ASSERT_TRUE(dialog->hintText()->isVisible());
  EXPECT_EQ(lordPageText(dialog->hintText()->getString()), "主公16级解锁");
  dialog->onClosedCallback(nullptr, nullptr);
  EXPECT_EQ(panel->openDialog(), nullptr);
}

TEST_F(LordSkills, ChoosingASkillMarksItWithoutClosingTheDialog) {
  skills(9, 6, 2);
  ASSERT_TRUE(panel->skillItemCallback(panel->iconOf(4), nullptr));
  LordSceneSkillInfo* dialog = panel->openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->sprite(LordSceneSkillInfo::kUseSprite)->isVisible());
  EXPECT_FALSE(dialog->sprite(LordSceneSkillInfo::kInUseSprite)->isVisible());
  EXPECT_TRUE(dialog->sprite(LordSceneSkillInfo::kUpgradeSprite)->isVisible());
  EXPECT_FALSE(dialog->hintText()->isVisible());
  dialog->controller().requestLoadSkill(4);
  gs::TSetCustHeroSkillRsp refused;
  refused.iReturn = 54;
  dialog->controller().handleLoadSkill(&refused);
  EXPECT_EQ(dc().lordDataSource.getData().customHeroInfo.iSkillSlot, 2);
  EXPECT_EQ(panel->inUseKey(), 2);
  gs::TSetCustHeroSkillRsp ok;
  ok.iReturn = 0;
  dialog->controller().handleLoadSkill(&ok);
  EXPECT_EQ(dc().lordDataSource.getData().customHeroInfo.iSkillSlot, 4);
  EXPECT_EQ(panel->inUseKey(), 4);
  EXPECT_EQ(panel->iconOf(4)->GetSubIndex(), lordskill::kFrameInUse);
  EXPECT_EQ(panel->iconOf(2)->GetSubIndex(), lordskill::kFrameUnlocked);
  EXPECT_EQ(panel->openDialog(), dialog);
  EXPECT_FALSE(dialog->sprite(LordSceneSkillInfo::kUseSprite)->isVisible());
  EXPECT_TRUE(dialog->sprite(LordSceneSkillInfo::kInUseSprite)->isVisible());
}

TEST_F(LordSkills, APowerBelowOneIsNotShown) {
  skills(9, 6, 1);
  lordskill::SkillRows rows;
  ASSERT_TRUE(lordskill::skillRows(3, rows));
  GameDBConfigProto::TBossSkillLvl* level =
      DBSearcher::sharedInstance()->searcheBossSkill(rows.skillId, rows.level);
  ASSERT_NE(level, nullptr);
  const float power = level->fSword;
  const struct {
    float sword;
    bool shown;
    const char* text;
  } cases[] = {{0.6f, false, ""}, {1.0f, true, "1"}, {57.9f, true, "57"}};
  for (const auto& c : cases) {
    level->fSword = c.sword;
    LordSceneSkillInfo dialog(panel, 3);
    EXPECT_EQ(dialog.powerText()->isVisible(), c.shown) << c.sword;
    EXPECT_EQ(dialog.sprite(LordSceneSkillInfo::kPowerIcon)->isVisible(), c.shown) << c.sword;
    if (c.shown) {
      EXPECT_EQ(lordPageText(dialog.powerText()->getString()), c.text);
    }
  }
  level->fSword = power;
}

// The upgrade page over the demo rows: level L needs 100 x L, its power
// is int(20 + 12.5 x L); each demo soul is worth 10.
TEST_F(LordSkills, TheUpgradePagePreviewsWhereAnOfferLeads) {
  const struct {
    int level, progress;
    std::vector<int> counts;  // of the demo souls 10101, 10104, 10107, 10110, 10113
    const char* offer;
    const char* levelPreview;  // "" hidden
    const char* powerPreview;
    const char* exp;
  } cases[] = {
      {1, 40, {12}, "本次吞噬可得120点经验", "(+1)", "(+13)", "经验：160/100"},
      {1, 0, {6}, "本次吞噬可得60点经验", "", "", "经验：60/100"},
      // Exactly the rest of level 2's need: one level, nothing left over.
      {2, 150, {5}, "本次吞噬可得50点经验", "(+1)", "(+12)", "经验：200/200"},
      // Level 1 at 90 with 460: 550 passes 1 (100) and 2 (200); 250 stays short of 3's 300.
      {1, 90, {12, 11, 9, 8, 6}, "本次吞噬可得460点经验", "(+2)", "(+25)", "经验：550/100"},
      // Level 10 has no row above it: the walk stops there.
      {10, 990, {2}, "本次吞噬可得20点经验", "", "", "经验：1010/1000"},
  };
  const int souls[] = {10101, 10104, 10107, 10110, 10113, 10116};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offer);
    skills(9, 6, 2);
    gs::TCustSkill& s = lord().mapCustSkill[2];
    s.iCustSkillLevel = c.level;
    s.iCustSkillProgress = c.progress;
    std::vector<gs::TUserHeroSoul> held;
    std::vector<int> ids;
    for (size_t i = 0; i < c.counts.size() && i < 5; ++i) {
      gs::TUserHeroSoul h;
      h.iSoulID = souls[i];
      h.iCount = c.counts[i];
      held.push_back(h);
      ids.push_back(souls[i]);
    }
    dc().updateSoulInfoList(held);
    SoulModel::sharedModel()->updateSelf(nullptr);
    LordSceneSkillUpgrade upgrade(2);
    lord().mapCustSkill[2] = s;
    upgrade.initDisplay(2);
    EXPECT_FALSE(upgrade.offerText()->isVisible());
    upgrade.onHeroSelected(ids);
    EXPECT_EQ(lordPageText(upgrade.offerText()->getString()), c.offer);
    EXPECT_EQ(upgrade.levelPreview()->isVisible(), *c.levelPreview != 0);
    if (*c.levelPreview) {
      EXPECT_EQ(lordPageText(upgrade.levelPreview()->getString()), c.levelPreview);
    }
    EXPECT_EQ(upgrade.powerPreview()->isVisible(), *c.powerPreview != 0);
    if (*c.powerPreview) {
      EXPECT_EQ(lordPageText(upgrade.powerPreview()->getString()), c.powerPreview);
    }
    EXPECT_EQ(lordPageText(upgrade.expText()->getString()), c.exp);
    EXPECT_EQ(upgrade.soulIconsShown(), static_cast<int>(ids.size()));
    ASSERT_EQ(upgrade.soulsToSend().size(), ids.size());
    EXPECT_EQ(upgrade.soulsToSend()[0].iCount, c.counts[0]);
    ASSERT_NE(upgrade.afterBar(), nullptr);
    EXPECT_TRUE(upgrade.afterBar()->isVisible());
  }
}

// A soul slot opens the soul selection over the page; with no soul to
// offer it says so and opens no empty list.
TEST_F(LordSkills, ASoulSlotWithNoSoulToOfferSaysSo) {
  const std::vector<gs::TUserHeroSoul> held = dc().soulDataSource.getData().vecSoul;
  ASSERT_FALSE(held.empty());
  skills(9, 6, 2);
  for (bool souls : {true, false}) {
    SCOPED_TRACE(souls ? "souls held" : "no souls");
    dc().updateSoulInfoList(souls ? held : std::vector<gs::TUserHeroSoul>());
    SoulModel::sharedModel()->updateSelf(nullptr);
    Toast::destroyInstance();
    auto* upgrade = new LordSceneSkillUpgrade(2);
    root->replaceMainUI(upgrade, POS_FROM_HEAD, opoint(0, 0), false, false);
    upgrade->selectItemAction(nullptr, nullptr);
    if (souls) {
      EXPECT_NE(dynamic_cast<SoulSelectScene*>(root->getMainUI()), nullptr);
      EXPECT_EQ(toast(), "");
    } else {
      EXPECT_EQ(root->getMainUI(), upgrade);
      EXPECT_EQ(toast(), "主公，您还没有可以吞噬的魂魄");
    }
    root->returnMainUI();
    if (souls) root->returnMainUI();
    stage.frames(2);
  }
  dc().updateSoulInfoList(held);
  SoulModel::sharedModel()->updateSelf(nullptr);
}

TEST_F(LordSkills, ConfirmingWithoutSoulsSaysSoAndSendsNothing) {
  skills(9, 6, 2);
  LordSceneSkillUpgrade upgrade(2);
  upgrade.confirmItemAction(nullptr, nullptr);
  EXPECT_EQ(toast(), "请先选择要吞噬的魂魄");
}

}  // namespace
}  // namespace zelframe
