// The stage stories on the screens harness's stage over the demo set's
// "Story.pakx": stories 1 (three lines, the lord and a bandit) and 2 are
// the first stage's, 9 has a line without a scene, 99 does not exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/Story/StoryCenter.h"
#include "client/Scene/Story/StoryScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/StoryCenter.h"
#include "client/Scene/Util/Toast.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace storytest {
namespace {

const char* const kPack = "Story.pakx";
const int kThreeLines = 1, kTwoLines = 2, kNoSceneStory = 9, kMissingStory = 99;

std::string toastText() {
  Toast* t = Toast::getInstance();
  if (!t || !t->getTextItem() || !t->getTextItem()->getString()) return std::string();
  return ZAduzev::G_CodeConverter::toUtf8(t->getTextItem()->getString());
}

std::string utf8(const char* gbk) { return gbk ? ZAduzev::G_CodeConverter::toUtf8(gbk) : std::string(); }

// The story scenes on the system object.
std::vector<StoryScene*> shownStories() {
  std::vector<StoryScene*> out;
  SystemManager* sys = SystemManager::getSystemInstance();
  for (int i = 0; sys && i < sys->getComponentsCount(); ++i)
    if (StoryScene* s = dynamic_cast<StoryScene*>(sys->getComponent(i))) out.push_back(s);
  return out;
}

class StoryEnds : public ZelObject {
 public:
  void onEnd(StoryScene* scene, int value, void* data) { calls.push_back({scene, value, data}); }
  struct Call {
    StoryScene* scene;
    int value;
    void* data;
  };
  std::vector<Call> calls;
};

SEL_OnStoryEnd endCallback() { return static_cast<SEL_OnStoryEnd>(&StoryEnds::onEnd); }

class StoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.ok()) << harness.error();
    Toast::clearToast();
    GameConfig::setSaveSender(
        [this](const GameSvrClientProto::TGameConfig& c) { saved.push_back(c.stPVEStoryData); });
    pve::StoryCenter::shareInstance()->reset();
    baseRefs = ResManager::sharedInstance()->countOf(kPack);
  }
  void TearDown() override {
    for (StoryScene* s : shownStories()) delete s;
    GameConfig::setSaveSender(nullptr);
    pve::StoryCenter::shareInstance()->reset();
    Toast::destroyInstance();
  }
  // The settings the login brings.
  void settings(int questIdStart, int questIdOver) {
    GameSvrClientProto::TGameConfig cfg;
    cfg.stPVEStoryData.questIdStart = questIdStart;
    cfg.stPVEStoryData.questIdOver = questIdOver;
    GameConfig::shareInstance()->initGameConfig(cfg);
  }
  // Taps the scene n times; it may be gone (deferred) after the last.
  static void tap(StoryScene* s, int n) {
    for (int i = 0; i < n; ++i) s->touchEventUp(-10, -10);
  }
  int storyRefs() const { return ResManager::sharedInstance()->countOf(kPack) - baseRefs; }

  screens::Stage harness;
  std::vector<GameSvrClientProto::TPVEStoryData> saved;
  int baseRefs = 0;
};

// ---- the scene ---------------------------------------------------------

TEST_F(StoryTest, ThreeLinesEndOnTheThirdTapAndCallBackOnce) {
  StoryScene* s = new StoryScene(SystemManager::getSystemInstance(), kPack);
  ASSERT_TRUE(s->initDisplay(kThreeLines, 0));
  SystemManager::getSystemInstance()->append(s);
  StoryEnds ends;
  s->setOnStoryEndCallback(&ends, endCallback(), &ends);
  EXPECT_EQ(s->getContentCount(kThreeLines), 3);
  EXPECT_EQ(s->getNextRow(), 1);
  tap(s, 2);
  EXPECT_TRUE(ends.calls.empty());
  EXPECT_EQ(s->getNextRow(), 3);
  EXPECT_EQ(utf8(s->getNameItem()->getString()),
            utf8(ModelManager::sharedInstance()->getLordModel()->getLordParam().sName.c_str()));
  tap(s, 1);
  ASSERT_EQ(ends.calls.size(), 1u);
  EXPECT_EQ(ends.calls[0].scene, s);
  EXPECT_EQ(ends.calls[0].value, -1);
  EXPECT_EQ(ends.calls[0].data, &ends);
  EXPECT_TRUE(shownStories().empty());
  harness.frames(1);  // the deferred deletion releases the package
  EXPECT_EQ(storyRefs(), 0);
}

TEST_F(StoryTest, LinesShowTheirSpeakerAndText) {
  StoryScene s(nullptr, kPack);
  ASSERT_TRUE(s.initDisplay(kThreeLines, 1));
  EXPECT_EQ(utf8(s.getNameItem()->getString()), "山贼");
  EXPECT_EQ(utf8(s.getContentItem()->getString()), "此山是我开，此树是我栽！");
  ASSERT_NE(s.getPortrait(), nullptr);
  EXPECT_TRUE(s.getPortrait()->isVisible());
  EXPECT_EQ(s.getLoadedSceneId(), 1);
  // The name sits centred in its element (y 720, height 40).
  EXPECT_EQ(s.getNameItem()->getY(), 720 + (40 - s.getNameItem()->getHeight()) / 2);
}

TEST_F(StoryTest, BrokenStoriesToastAndShowNothing) {
  struct Case {
    int story, row;
    const char* toast;
  } cases[] = {
      {kNoSceneStory, 0, "找不到剧情所需要的场景, sceneId=-1"},
      {kMissingStory, 0, "找不到相关剧情, storyId=99"},
      {-1, 0, ""},
      {kThreeLines, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Toast::destroyInstance();
    StoryScene s(nullptr, kPack);
    EXPECT_FALSE(s.initDisplay(c.story, c.row));
    EXPECT_EQ(toastText(), c.toast);
  }
  StoryScene s(nullptr, kPack);
  EXPECT_EQ(s.getContentCount(-1), 0);
  EXPECT_EQ(s.getContentCount(kMissingStory), 0);
}

TEST_F(StoryTest, VoicesStayInTheVoiceFolder) {
  struct Case {
    const char* value;
    const char* path;
  } cases[] = {
      {"story1.ogg", "Voice/story1.ogg"},
      {"hero/a.ogg", "Voice/hero/a.ogg"},
      {"", ""},
      {"../Effect/press.ogg", ""},
      {"/etc/passwd", ""},
      {"a\\..\\b.ogg", ""},
      {"x/../../y.ogg", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StoryScene::voicePath(c.value), c.path) << c.value;
}

// ---- when a story is due ---------------------------------------------------

struct StartCase {
  const char* what;
  bool enabled;
  int questIdStart;
  int stageId, startStory;
  bool answer, shown, pending;
};

TEST_F(StoryTest, StartStoryDueRules) {
  const StartCase cases[] = {
      {"first stage with a story, none seen", true, 0, 5, kThreeLines, true, true, true},
      {"a later stage than the newest seen", true, 4, 5, kThreeLines, true, true, true},
      {"the same stage fought again", true, 5, 5, kThreeLines, false, false, true},
      {"an earlier stage", true, 6, 5, kThreeLines, false, false, true},
      {"a stage without a start story", true, 0, 5, -1, false, false, true},
      {"stories off", false, 0, 5, kThreeLines, false, false, false},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    pve::StoryCenter* centre = pve::StoryCenter::shareInstance();
    centre->reset();
    settings(c.questIdStart, 0);
    centre->setStoryEnabled(c.enabled);
    pve::StageModel stage;
    stage.id = c.stageId;
    stage.iStartStory = c.startStory;
    EXPECT_EQ(centre->playPVEStoryStart(&stage), c.answer);
    EXPECT_EQ(shownStories().size(), c.shown ? 1u : 0u);
    EXPECT_EQ(centre->getPendingStage(), c.pending ? &stage : nullptr);
    for (StoryScene* s : shownStories()) delete s;
  }
}

TEST_F(StoryTest, StartStoryEndSavesItsStage) {
  settings(0, 0);
  pve::StageModel stage;
  stage.id = 5;
  stage.iStartStory = kTwoLines;
  ASSERT_TRUE(pve::StoryCenter::shareInstance()->playPVEStoryStart(&stage));
  ASSERT_EQ(shownStories().size(), 1u);
  EXPECT_TRUE(saved.empty());
  tap(shownStories()[0], 2);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].questIdStart, 5);
  EXPECT_EQ(pve::StoryCenter::shareInstance()->getStoryData().questIdStart, 5);
  // Fought again: no story.
  EXPECT_FALSE(pve::StoryCenter::shareInstance()->playPVEStoryStart(&stage));
}

TEST_F(StoryTest, FailedStartStoryFightsAtOnceAndFreesItsScene) {
  settings(0, 0);
  pve::StageModel stage;
  stage.id = 5;
  stage.iStartStory = kMissingStory;
  EXPECT_TRUE(pve::StoryCenter::shareInstance()->playPVEStoryStart(&stage));
  EXPECT_TRUE(shownStories().empty());
  EXPECT_EQ(storyRefs(), 0);
  EXPECT_TRUE(saved.empty());
}

struct OverCase {
  const char* what;
  bool enabled;
  int questIdOver;
  int evaluation, lastFight, overStory;
  bool answer, shown;
  size_t callsAtOnce;
};

TEST_F(StoryTest, AfterWinStoryDueRules) {
  const OverCase cases[] = {
      {"first win, none seen", true, 0, 2, 5, kTwoLines, true, true, 0},
      {"first win past the newest seen", true, 4, 1, 5, kTwoLines, true, true, 0},
      {"seen already", true, 5, 3, 5, kTwoLines, false, false, 1},
      {"lost: no stars", true, 0, 0, 5, kTwoLines, false, false, 1},
      {"the last fight was another stage's", true, 0, 2, 6, kTwoLines, false, false, 1},
      {"no after-win story", true, 0, 2, 5, -1, false, false, 1},
      {"a story that cannot show", true, 0, 2, 5, kMissingStory, false, false, 1},
      {"stories off", false, 0, 2, 5, kTwoLines, false, false, 0},
  };
  for (const OverCase& c : cases) {
    SCOPED_TRACE(c.what);
    pve::StoryCenter* centre = pve::StoryCenter::shareInstance();
    centre->reset();
    settings(0, c.questIdOver);
    pve::StageModel stage;
    stage.id = 5;
    stage.iStartStory = -1;
    stage.iOverStory = c.overStory;
    ASSERT_FALSE(centre->playPVEStoryStart(&stage));  // the fight starts: the stage is pending
    stage.evaluation = c.evaluation;
    DataCenter::sharedDataCenter()->pveFightDataSource.getData().questId = c.lastFight;
    centre->setStoryEnabled(c.enabled);
    StoryEnds ends;
    saved.clear();
    EXPECT_EQ(centre->onPVESceneShowed(&ends, endCallback()), c.answer);
    EXPECT_EQ(ends.calls.size(), c.callsAtOnce);
    for (const StoryEnds::Call& call : ends.calls) {
      EXPECT_EQ(call.scene, nullptr);
      EXPECT_EQ(call.value, -1);
    }
    EXPECT_EQ(shownStories().size(), c.shown ? 1u : 0u);
    EXPECT_EQ(saved.size(), c.shown ? 1u : 0u);
    EXPECT_EQ(storyRefs(), c.shown ? 1 : 0);
    EXPECT_EQ(centre->getPendingStage(), c.enabled ? nullptr : &stage);
    if (c.shown) {
      tap(shownStories()[0], 2);
      EXPECT_EQ(ends.calls.size(), 1u);
    }
    for (StoryScene* s : shownStories()) delete s;
    harness.frames(1);  // an ended story goes at the frame's end
  }
}

// The campaign screen, and its stages with it, may go while the fight runs:
// its return finds no stage and no story, instead of reading a freed one.
TEST_F(StoryTest, AStageGoneSinceTheFightStartedPlaysNoAfterWinStory) {
  pve::StoryCenter* centre = pve::StoryCenter::shareInstance();
  centre->reset();
  settings(0, 0);
  auto* stage = new pve::StageModel();
  stage->id = 5;
  stage->iStartStory = -1;
  stage->iOverStory = kTwoLines;
  ASSERT_FALSE(centre->playPVEStoryStart(stage));
  stage->evaluation = 2;
  DataCenter::sharedDataCenter()->pveFightDataSource.getData().questId = 5;
  delete stage;
  StoryEnds ends;
  EXPECT_FALSE(centre->onPVESceneShowed(&ends, endCallback()));
  EXPECT_EQ(ends.calls.size(), 1u);
  EXPECT_TRUE(shownStories().empty());
  EXPECT_EQ(centre->getPendingStage(), nullptr);
}

TEST_F(StoryTest, ProgressLoadsOncePerLogin) {
  settings(7, 3);
  pve::StoryCenter* centre = pve::StoryCenter::shareInstance();
  EXPECT_EQ(centre->getStoryData().questIdStart, 7);
  centre->saveNewestQuestIdStoryStart(9);
  settings(7, 3);  // a later notice of the same login keeps what was saved
  EXPECT_EQ(centre->getStoryData().questIdStart, 9);
  centre->saveNewestQuestIdStoryOver(0);  // nothing for a stage id of 0
  EXPECT_EQ(saved.size(), 1u);
  centre->setStoryEnabled(false);
  centre->onLogout();
  EXPECT_TRUE(centre->isStoryEnabled());
  settings(2, 1);
  EXPECT_EQ(centre->getStoryData().questIdStart, 2);
  EXPECT_EQ(centre->getStoryData().questIdOver, 1);
}

TEST_F(StoryTest, LordPalaceStory) {
  pve::StoryCenter* centre = pve::StoryCenter::shareInstance();
  EXPECT_TRUE(centre->playLordPalaceStroy());
  ASSERT_EQ(shownStories().size(), 1u);
  EXPECT_EQ(shownStories()[0]->getCurrentStoryId(), pve::StoryCenter::kLordPalaceStory);
  delete shownStories()[0];
  centre->setStoryEnabled(false);
  EXPECT_FALSE(centre->playLordPalaceStroy());
  EXPECT_TRUE(shownStories().empty());
}

}  // namespace

TEST_F(StoryTest, TheSeamsBelowReachTheStories) {
  // The main city's NPC tips.
  Component* made = MainPages::makeStory(SystemManager::getSystemInstance(), kPack);
  StoryTip* tip = dynamic_cast<StoryTip*>(made);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->getContentCount(88), 3);
  std::vector<int> asked;
  tip->setShouldShowNextContentCallback([&asked](int story, int row) {
    asked.push_back(story * 100 + row);
    return false;
  });
  ASSERT_TRUE(tip->initDisplay(88, 1));
  SystemManager::getSystemInstance()->append(made);
  static_cast<StoryScene*>(made)->touchEventUp(-10, -10);
  EXPECT_EQ(asked, std::vector<int>{88 * 100 + 2});
  // The tutorial asks whether a story is on top.
  ASSERT_TRUE(static_cast<bool>(GuideCenter::featureHooks().isStoryScene));
  EXPECT_TRUE(GuideCenter::featureHooks().isStoryScene(made));
  EXPECT_FALSE(GuideCenter::featureHooks().isStoryScene(SystemManager::getSystemInstance()));
  // The fight results switch the stories; the logout switches them on.
  AbstractFightResultScene::setTutorialEnabled(false);
  EXPECT_FALSE(pve::StoryCenter::shareInstance()->isStoryEnabled());
  zelframe::StoryCenter::shareInstance()->onLogout();
  EXPECT_TRUE(pve::StoryCenter::shareInstance()->isStoryEnabled());
}
}  // namespace storytest
