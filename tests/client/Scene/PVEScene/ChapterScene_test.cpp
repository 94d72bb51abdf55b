// The chapter map and its stage icons over the demo set's "PVESceneRes.pakx"
// (map scene 6 the first chapter's, 15 the last; sprite 10 the reward chest,
// 11 a stage), with chapters built here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/item/widget/WebViewItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/PVEScene/ChapterScene.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/PVEScene/PVEWebScene.h"
#include "client/Scene/PVEScene/RewardDialog.h"
#include "client/Scene/PVEScene/StageIcon.h"
#include "tools/screens/Stage.h"

namespace zelframe {
namespace pve {
namespace chaptertest {
namespace {

const int kLastScene = 15;

// A chapter of the given stages (owned by it).
struct Chapter {
  ChapterModel model;
  StageModel* add(int id, int type, int commonType, bool locked, int stars) {
    StageModel* s = new StageModel();
    s->id = id;
    s->number = static_cast<int>(model.stageList.size());
    s->type = type;
    s->commonType = commonType;
    s->isLock = locked;
    s->evaluation = stars;
    s->chapter_ptr = &model;
    model.stageList.push_back(s);
    return s;
  }
};

class ChapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.ok()) << harness.error();
    frame.setProject(ResManager::sharedInstance()->loadRes(StageIcon::kPackage));
    frame.loadMapScene(ChapterScene::kIconTemplateScene);
  }
  void TearDown() override {
    ResManager::sharedInstance()->releaseRes(StageIcon::kPackage);
    Settings::unset(ChapterScene::kMissionBaseSetting);
  }
  screens::Stage harness;
  StudioWindow frame;
};

struct LookCase {
  const char* what;
  int type, commonType;
  bool locked;
  int stars;
  int reward;
  bool cleared;  // every normal stage of the chapter has a star
  bool iconVisible, stateVisible;
  int stateSub;  // -1: not looked at
  bool focusable;
};

TEST_F(ChapterTest, IconLookByStageState) {
  const LookCase cases[] = {
      {"locked stage", 0, 0, true, 0, 0, false, true, true, StageIcon::kLockedAction, true},
      {"open, no stars", 0, 0, false, 0, 0, false, true, true, StageIcon::kFirstStarAction, true},
      {"open, two stars", 0, 0, false, 2, 0, false, true, true, StageIcon::kFirstStarAction + 2, true},
      {"three stars", 0, 1, false, 3, 0, false, true, true, StageIcon::kFirstStarAction + 3, true},
      {"boss, locked", 0, 2, true, 0, 0, false, true, true, StageIcon::kLockedAction, true},
      {"boss, one star", 0, 2, false, 1, 0, false, true, true, StageIcon::kFirstStarAction + 1, true},
      {"reward, locked", 1, 0, true, 0, 0, false, true, false, -1, false},
      {"reward, to take", 1, 0, false, 0, 0, false, true, true, StageIcon::kRewardOpenAction, true},
      {"reward, taken", 1, 0, false, 0, 1, false, true, true, StageIcon::kRewardTakenAction, true},
      {"special boss, chapter not cleared", 0, 3, true, 0, 0, false, false, true, StageIcon::kLockedAction,
       true},
      {"special boss, chapter cleared, locked", 0, 3, true, 0, 0, true, true, true, StageIcon::kLockedAction,
       true},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.what);
    Chapter ch;
    ch.add(1, 0, 0, false, c.cleared ? 1 : 0);
    StageModel* s = ch.add(2, c.type, c.commonType, c.locked, c.stars);
    s->reward = c.reward;
    StageIcon icon(s, &frame);
    ASSERT_NE(icon.getStateSprite(), nullptr);
    EXPECT_EQ(icon.isVisible(), c.iconVisible);
    EXPECT_EQ(icon.getStateSprite()->isVisible(), c.stateVisible);
    if (c.stateSub >= 0) {
      EXPECT_EQ(icon.getStateSprite()->GetSubIndex(), c.stateSub);
    }
    EXPECT_EQ(icon.isFocusable(), c.focusable);
  }
}

TEST_F(ChapterTest, ABossIconsStarsSitInTheFrameScaledToIt) {
  Chapter ch;
  StageModel* boss = ch.add(3, 0, 2, false, 2);
  StageIcon icon(boss, &frame);
  CABase* place = frame.getBaseInLayout(0, StageIcon::kBossStarsElement);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(icon.getStateSprite()->getX(), place->getX());
  EXPECT_EQ(icon.getStateSprite()->getY(), place->getY());
  EXPECT_FLOAT_EQ(icon.getBossScale(), static_cast<float>(place->getWidth()) /
                                           static_cast<float>(icon.getStateSprite()->getWidth()));
}

TEST_F(ChapterTest, AMapBeyondThePackagesScenesIsTheLast) {
  Chapter ch;
  for (int i = 0; i < 5; ++i) ch.add(10 + i, i == 3 ? 1 : 0, i == 4 ? 3 : 0, false, 1);
  struct Case {
    int sceneId, shown;
  } cases[] = {{6, 6}, {kLastScene, kLastScene}, {kLastScene + 1, kLastScene}, {99, kLastScene}};
  for (const Case& c : cases) {
    ch.model.chapterSceneId = c.sceneId;
    ChapterScene map(&ch.model);
    ASSERT_NE(map.getScene(), nullptr);
    EXPECT_EQ(map.getScene()->GetID(), c.shown) << c.sceneId;
    EXPECT_EQ(map.getStageIcons().size(), 5u);
    ASSERT_NE(map.getRewardStageIcon(), nullptr);
    EXPECT_EQ(map.getRewardStageIcon()->getStageModel()->id, 13);
    ASSERT_NE(map.getSpecialBossStageIcon(), nullptr);
    EXPECT_EQ(map.getSpecialBossStageIcon()->getStageModel()->id, 14);
  }
}

TEST_F(ChapterTest, IconsFollowTheirPlacesAndAStageWithoutOneHasNone) {
  Chapter ch;
  for (int i = 0; i < 10; ++i) ch.add(100 + i, 0, 0, true, 0);  // the maps have eight places
  ch.model.chapterSceneId = 6;
  ChapterScene map(&ch.model);
  ASSERT_EQ(map.getStageIcons().size(), 8u);
  for (int i = 0; i < 8; ++i) {
    CABase* place = map.getBaseInLayout(0, i);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(map.getStageIcons()[i]->getX(), place->getX());
    EXPECT_EQ(map.getStageIcons()[i]->getWidth(), place->getWidth());
  }
  // An opened stage's flash ends with its look.
  ch.model.stageList[2]->isLock = false;
  map.createStageUnlockAnimation(2);
  EXPECT_FALSE(map.getStageIcons()[2]->getStateSprite()->isVisible());
  harness.adopt(new Component());  // frames run the actions
  harness.frames(60);
  EXPECT_TRUE(map.getStageIcons()[2]->getStateSprite()->isVisible());
  EXPECT_EQ(map.getStageIcons()[2]->getStateSprite()->GetSubIndex(), StageIcon::kFirstStarAction);
  map.createStageUnlockAnimation(42);  // out of range: nothing
}

TEST_F(ChapterTest, RewardTapsOpenTheDialogOrTheMissionPage) {
  Chapter ch;
  StageModel* reward = ch.add(4, 1, 0, false, 0);
  ch.model.chapterSceneId = 6;
  ChapterScene map(&ch.model);
  StageIcon* icon = map.getRewardStageIcon();
  ASSERT_NE(icon, nullptr);
  // No owner yet: nothing opens.
  EXPECT_TRUE(map.showStageDialog(icon, icon));
  EXPECT_EQ(map.getLastDialog(), nullptr);
  Component owner;
  map.setOwnerScene(&owner);
  map.showStageDialog(icon, icon);
  RewardDialog* dialog = dynamic_cast<RewardDialog*>(map.getLastDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getStage(), reward);
  dialog->dispose();
  reward->reward = 1;
  map.showStageDialog(icon, icon);
  PVEWebScene* web = dynamic_cast<PVEWebScene*>(map.getLastDialog());
  ASSERT_NE(web, nullptr);
  ASSERT_NE(web->getWebView(), nullptr);
  EXPECT_EQ(web->getWebView()->getURL(), "https://www.varnok.invalid/g/mission/4.html");
  web->dispose();
  harness.frames(1);
}

TEST_F(ChapterTest, TheMissionBaseIsHttpsOrAnnouncedHttp) {
  struct Case {
    const char* base;
    const char* url;
  } cases[] = {
      {"https://game.example/g/mission/", "https://game.example/g/mission/7.html"},
      {"http://127.0.0.1:8080/g/mission/", "http://127.0.0.1:8080/g/mission/7.html"},
      {"ftp://game.example/g/mission/", ""},
      {"javascript:alert(1)//", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    Settings::set(ChapterScene::kMissionBaseSetting, c.base);
    EXPECT_EQ(ChapterScene::missionUrl(7), c.url) << c.base;
  }
}

}  // namespace
}  // namespace chaptertest
}  // namespace pve
}  // namespace zelframe
