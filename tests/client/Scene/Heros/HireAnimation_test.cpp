// The hire animation over the demo set's "Recruit.pakx": its node table, the
// weighted draws of stage counts and fires from the game random source
// (chosen draws and a fixed seed), skipping by tap and back key, the end
// callback told once, a missing effect that never keeps the page, and the
// share on a Lumo start: the picture with the share window reaches the fake
// Lumo app.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/studio/StudioHost.h"

#include <functional>
#include <vector>

#include "client/Scene/Heros/HireAnimation.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"
#include "client/Scene/Icon/HeroCardIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Share/ShareManager.h"
#include "client/Utils/GameRandom.h"
#include "support/lumo/FakeLumoApp.h"
#include "tests/client/Scene/Heros/HeroStage.h"
#include "tests/client/Scene/Share/ShareWorld.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
using namespace herostage;

namespace {

struct Owner : Component {
  void ended(Component* page) {
    ++calls;
    last = page;
  }
  int calls = 0;
  Component* last = nullptr;
};

class HireStage : public HeroStage {
 protected:
  void TearDown() override {
    GameRandom::setDraws(nullptr);
    GameRandom::reset();
    HeroStage::TearDown();
  }
  // The draws hand out these values in turn (then 0).
  static void draws(std::vector<unsigned> values) {
    auto at = std::make_shared<size_t>(0);
    GameRandom::setDraws([values, at]() { return *at < values.size() ? values[(*at)++] : 0u; });
  }
  // A page pushed over the main screen as the shop pushes it.
  HireAnimation* push(Owner* owner, bool noShare = true) {
    if (!root) root = screens::showRootScene(stage);
    HireAnimation* page = HireAnimation::create(noShare);
    if (owner) page->setHireAniCallBack(owner, static_cast<HireAnimation::EndCallback>(&Owner::ended));
    root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
    return page;
  }
  RootScene* root = nullptr;
};

TEST_F(HireStage, TheNodeTableFollowsItsRule) {
  HireAnimation* page = HireAnimation::create(true);
  EXPECT_EQ(page->nodeTable().size(), 204u);
  const int* one = page->getCombinerInfoWithCategory(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(std::vector<int>(one, one + 6), (std::vector<int>{0, 23, 27, 37, 43, 50}));
  const int* two = page->getCombinerInfoWithCategory(2);
  EXPECT_EQ(std::vector<int>(two, two + 8), (std::vector<int>{1, 23, 27, 37, 41, 51, 57, 64}));
  const int* twelve = page->getCombinerInfoWithCategory(12);
  EXPECT_EQ(twelve[0], 11);
  EXPECT_EQ(twelve[27], 36 + 14 * 12);
  EXPECT_EQ(&twelve[27], &page->nodeTable().back());
  EXPECT_EQ(page->getCombinerInfoWithCategory(0), nullptr);
  EXPECT_EQ(page->getCombinerInfoWithCategory(13), nullptr);
  delete page;
}

// Table 0: stage counts 1 to 3 weigh 60, 30, 10 for category 0 (column 3),
// 30, 40, 30 for category 1 and 10, 30, 60 for category 2; category 3 takes
// the counts themselves (1, 2, 3) as weights.
TEST_F(HireStage, StageCountsAreDrawnByTheirCategorysWeights) {
  struct Case {
    E_CATEGORY category;
    unsigned draw;
    int stages;
  } cases[] = {{CATEGORY_BING, 0, 1}, {CATEGORY_BING, 59, 1}, {CATEGORY_BING, 60, 2}, {CATEGORY_BING, 199, 3},
               {CATEGORY_YI, 29, 1},  {CATEGORY_YI, 30, 2},   {CATEGORY_JIA, 9, 1},   {CATEGORY_JIA, 40, 3},
               {CATEGORY_GOD, 0, 1},  {CATEGORY_GOD, 2, 2},   {CATEGORY_GOD, 5, 3},   {CATEGORY_GOD, 6, 0}};
  HireAnimation* page = HireAnimation::create(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + " draw " + std::to_string(c.draw));
    draws({c.draw});
    EXPECT_EQ(page->getLocationWithCategory(c.category), c.stages);
  }
  delete page;
}

// Fire weights by stage row: 40/40/20, 30/40/30, 20/40/40 for kinds 0, 1, 2.
TEST_F(HireStage, FiresAreDrawnAndTheLastIsTheCategorys) {
  struct Case {
    const char* name;
    E_CATEGORY category;
    std::vector<unsigned> draws;
    std::vector<int> kinds;
  } cases[] = {
      {"category 1 forces kind 1 last", CATEGORY_YI, {0, 75, 10}, {0, 2, 1}},
      {"category 0 forces kind 2", CATEGORY_BING, {45, 0, 0}, {1, 0, 2}},
      {"category 2 forces kind 0", CATEGORY_JIA, {99, 99, 99}, {2, 2, 0}},
      {"category 3 repeats the last kind drawn", CATEGORY_GOD, {85, 35, 0}, {2, 1, 1}},
  };
  HireAnimation* page = HireAnimation::create(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page->releaseFires();
    draws(c.draws);
    page->makeFireInf(3, c.category);
    EXPECT_EQ(page->fireKinds(), c.kinds);
    ASSERT_EQ(page->fires().size(), 3u);
    for (const auto& f : page->fires()) {
      EXPECT_NE(f.first, nullptr);
      EXPECT_NE(f.second, nullptr);
    }
  }
  page->releaseFires();
  page->makeFireInf(0, CATEGORY_YI);
  EXPECT_TRUE(page->fires().empty());
  // Beyond the table's rows a stage has no weights and no fire.
  draws({0, 0, 0, 0, 0});
  page->makeFireInf(5, CATEGORY_GOD);
  EXPECT_EQ(page->fires().size(), 3u);
  delete page;
}

TEST_F(HireStage, AFixedSeedShowsTheSameHire) {
  std::vector<int> first;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    GameRandom::seed(20261217);
    HireAnimation* page = HireAnimation::create(true);
    page->showAnimation(hero(kRank2));
    if (run == 0)
      first = page->fireKinds();
    else
      EXPECT_EQ(page->fireKinds(), first);
    EXPECT_FALSE(page->fireKinds().empty());
    EXPECT_TRUE(page->running());
    delete page;
  }
}

// The card shows the hired one's portrait: a hero's by its icon, a soul's
// (a copper hire, whose record carries no icon) by the general it recruits.
TEST_F(HireStage, TheCardShowsTheHiredHerosOrSoulsPortrait) {
  THeroParam* records[] = {hero(kRank2), soul(kSoulEnough)};
  for (THeroParam* record : records) {
    ASSERT_NE(record, nullptr);
    SCOPED_TRACE(utf8(record->getHeroBrief()));
    GameRandom::seed(5);
    HireAnimation* page = HireAnimation::create(true);
    page->showAnimation(record);
    ASSERT_NE(page->card(), nullptr);
    EXPECT_NE(page->card()->getPicture(), nullptr);
    delete page;
  }
}

TEST_F(HireStage, ATapSkipsToTheEndAndTellsTheOwnerOnce) {
  Owner owner;
  GameRandom::seed(3);
  HireAnimation* page = push(&owner);
  page->showAnimation(hero(kRank2));
  stage.frames(2);
  ASSERT_TRUE(page->running());
  EXPECT_FALSE(page->closeShown());
  EXPECT_TRUE(page->touchEventUp(-5, -5));
  EXPECT_TRUE(page->ended());
  EXPECT_EQ(owner.calls, 1);
  EXPECT_EQ(owner.last, page);
  EXPECT_EQ(utf8(page->brief()), utf8(hero(kRank2)->getHeroBrief()));
  stage.frames(3);
  EXPECT_EQ(owner.calls, 1);
  EXPECT_NE(root->getMainUI(), page);
}

// The close button shows with the hero's description: the page waits there
// while the player reads, so a tap aimed at 关闭 finds it and not what lies
// beneath (the main screen's bar).
TEST_F(HireStage, ThePageWaitsAtItsCloseButtonWhileThePlayerReads) {
  Owner owner;
  GameRandom::seed(3);
  HireAnimation* page = push(&owner);
  page->showAnimation(hero(kRank2));
  for (int i = 0; i < 300 && !page->closeShown(); ++i) stage.frames(1);
  ASSERT_TRUE(page->closeShown());
  stage.advance(10000);
  stage.frames(2);
  EXPECT_FALSE(page->ended());
  EXPECT_EQ(root->getMainUI(), page);
  CABase* close = page->getBaseInChipSet(HireAnimation::kCloseChipSet, HireAnimation::kCloseBase);
  ASSERT_NE(close, nullptr);
  const int x = page->getX() + close->getX() + close->getWidth() / 2;
  const int y = page->getY() + close->getY() + close->getHeight() / 2;
  studiohost::setTouchIndexForTest(0);
  stage.system().touchEventDown(x, y);
  stage.frames(1);
  stage.system().touchEventUp(x, y);
  studiohost::setTouchIndexForTest(-1);
  EXPECT_EQ(owner.calls, 1);
  stage.frames(2);
  EXPECT_NE(root->getMainUI(), page);
}

TEST_F(HireStage, TheBackKeySkipsOtherKeysDoNot) {
  Owner owner;
  HireAnimation* page = push(&owner);
  page->showAnimation(hero(kRank2));
  EXPECT_FALSE(page->keyPressed(19));
  EXPECT_EQ(owner.calls, 0);
  EXPECT_TRUE(page->keyPressed(HireAnimation::kBackKey));
  EXPECT_EQ(owner.calls, 1);
}

TEST_F(HireStage, WithoutAnEffectThePageGoesBackAtOnce) {
  Owner owner;
  HireAnimation* page = push(&owner);
  draws({50});  // category 3 draws no stage count: no combiner
  THeroParam god = *hero(kRank2);
  god.category = CATEGORY_GOD;
  page->showAnimation(&god);
  EXPECT_EQ(toastText(), "出错了， 找不到动画");
  EXPECT_FALSE(page->running());
  stage.frames(3);
  EXPECT_EQ(owner.calls, 1);
  EXPECT_NE(root->getMainUI(), page);
}

TEST_F(HireStage, APageGoneBeforeItsEndStillTellsTheOwner) {
  Owner owner;
  HireAnimation* page = HireAnimation::create(true);
  page->setHireAniCallBack(&owner, static_cast<HireAnimation::EndCallback>(&Owner::ended));
  page->showAnimation(nullptr);  // nothing happens
  EXPECT_FALSE(page->running());
  delete page;
  EXPECT_EQ(owner.calls, 1);
}

TEST_F(HireStage, TheCloseCallStaysWithThePageThatTookItAndGoesWithIt) {
  CallFuncManager* calls = CallFuncManager::sharedInstance();
  const size_t before = calls->count();
  HireAnimation* first = HireAnimation::create(true);
  ASSERT_TRUE(calls->isExist(screenkit::kCloseCall));
  EXPECT_EQ(calls->count(), before + 1);
  // A second page finds the name taken: it holds nothing and, going, takes
  // nothing of the first's.
  HireAnimation* second = HireAnimation::create(true);
  EXPECT_EQ(calls->count(), before + 1);
  delete second;
  EXPECT_TRUE(calls->isExist(screenkit::kCloseCall));
  delete first;
  EXPECT_FALSE(calls->isExist(screenkit::kCloseCall));
  EXPECT_EQ(calls->count(), before);
}

// A Lumo start with a Lumo app that posts to Sarn.
class HireShareStage : public HireStage {
 protected:
  void SetUp() override {
    HireStage::SetUp();
    if (HasFatalFailure()) return;
    platform.start(&stage.system(), false);
  }
  void TearDown() override {
    EXPECT_EQ(ShareManager::getShareListener(), nullptr);
    platform.stop(&stage.system());
    HireStage::TearDown();
  }
  // Runs the effect up to its "close": the description and the buttons.
  bool runToClose(HireAnimation* page) {
    for (int i = 0; i < 300 && !page->closeShown(); ++i) stage.frames(1);
    return page->closeShown();
  }
  void press(HireAnimation* page, Component* b) {
    const int x = page->getX() + b->getX() + b->getWidth() / 2;
    const int y = page->getY() + b->getY() + b->getHeight() / 2;
    stage.system().touchEventDown(x, y);
    stage.frames(1);
    stage.system().touchEventUp(x, y);
    stage.frames(1);
  }
  sharetest::LumoPlatform platform;
};

TEST_F(HireShareStage, TheHiredHerosPictureWithTheShareWindowReachesTheLumoApp) {
  zeltest::FakeLumoApp app;
  app.takeShares();
  Owner owner;
  GameRandom::seed(3);
  HireAnimation* page = push(&owner, false);
  page->showAnimation(hero(kRank2));
  ASSERT_TRUE(runToClose(page));
  Component* button = page->getShareButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ShareManager::getShareListener(), static_cast<IShareListener*>(page));
  press(page, button);
  EXPECT_FALSE(page->ended());  // the press is the button's, not a skip
  bool asked = false;
  for (int i = 0; i < 60 && !asked; ++i) {
    asked = stage.system().hasSnapshotRequest();
    if (!asked) stage.frames(1);
  }
  ASSERT_TRUE(asked);
  // The share window, with the hero's card, is on the frame the capture reads.
  StudioWindow* window = page->getShareWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(page->shareCard(), nullptr);
  EXPECT_GE(window->getComponentIndexOf(page->shareCard()), 0);
  stage.frames(1);
  stage.system().systemSnapScreenEventHandle();
  EXPECT_EQ(page->getShareWindow(), nullptr);
  EXPECT_EQ(page->getSnapNode(), nullptr);

  ASSERT_TRUE(app.answerShare("0"));
  EXPECT_EQ(app.lastShare().items.objectForKey(fnd::Value("file_type")).str(), "img");
  const fnd::Bytes jpeg = app.lastShare().largeData["file_data"].bytes();
  ASSERT_GT(jpeg.size(), 2u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  ZAduzev::G_Jpeg picture;
  std::vector<char> bytes(jpeg.begin(), jpeg.end());
  ASSERT_TRUE(ZAduzev::G_Jpeg_Decoder::getInstance()->decodeTextureFromBuffer(
      &picture, bytes.data(), static_cast<unsigned>(bytes.size())));
  EXPECT_EQ(picture.levels[0].originalWidth, unsigned(screens::kScreenW));
  EXPECT_EQ(picture.levels[0].originalHeight, unsigned(screens::kScreenH));
  // The share window's ground (#263238) at the picture's bottom right, below
  // the lord's name; the page's own ground there is #120C08.
  const ZAduzev::G_TextureLevel& l = picture.levels[0];
  const unsigned char* px =
      l.pixels + (static_cast<size_t>(screens::kScreenH - 20) * l.width + 600) * picture.bytesPerPixel;
  EXPECT_NEAR(px[0], 0x26, 12);
  EXPECT_NEAR(px[1], 0x32, 12);
  EXPECT_NEAR(px[2], 0x38, 12);

  // The page still ends once, and its manager lets the listener go.
  // Waits on the owner, a second of the set clock a frame: the frame the
  // page ends on may already free it.
  for (int i = 0; i < 300 && owner.calls == 0; ++i) {
    stage.advance(1000);
    stage.frames(1);
  }
  EXPECT_EQ(owner.calls, 1);
  stage.frames(2);
  EXPECT_NE(root->getMainUI(), page);
}

TEST_F(HireShareStage, WithoutALumoAppThatPostsToSarnTheButtonAsksForIt) {
  zeltest::FakeLumoApp app(1);  // the login scheme only
  app.takeShares();
  GameRandom::seed(3);
  HireAnimation* page = push(nullptr, false);
  page->showAnimation(hero(kRank2));
  ASSERT_TRUE(runToClose(page));
  Component* button = page->getShareButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ShareManager::getShareListener(), nullptr);
  press(page, button);
  stage.frames(2);
  EXPECT_EQ(page->getShareWindow(), nullptr);
  EXPECT_FALSE(stage.system().hasSnapshotRequest());
  EXPECT_EQ(toastText(), "请安装最新版本手机Lumo");
  EXPECT_FALSE(app.answerShare("0"));
}

TEST_F(HireShareStage, APageWithoutShareHasNoButton) {
  GameRandom::seed(3);
  HireAnimation* page = push(nullptr, true);
  page->showAnimation(hero(kRank2));
  ASSERT_TRUE(runToClose(page));
  EXPECT_EQ(page->getShareButton(), nullptr);
  EXPECT_EQ(page->shareCard(), nullptr);
  EXPECT_EQ(ShareManager::getShareListener(), nullptr);
}

TEST_F(HireShareStage, ThePageGoneMidShareLeavesNoListenerAndNoCapture) {
  zeltest::FakeLumoApp app;
  app.takeShares();
  GameRandom::seed(3);
  HireAnimation* page = push(nullptr, false);
  page->showAnimation(hero(kRank2));
  ASSERT_TRUE(runToClose(page));
  ASSERT_NE(page->getShareButton(), nullptr);
  press(page, page->getShareButton());
  ASSERT_NE(page->getSnapNode(), nullptr);
  // The close button ends the page while the share runs.
  page->closeBtnCallback(nullptr, nullptr);
  stage.frames(2);
  EXPECT_EQ(ShareManager::getShareListener(), nullptr);
  for (int i = 0; i < 30; ++i) stage.frames(1);
  if (stage.system().hasSnapshotRequest()) {
    stage.frames(1);
    stage.system().systemSnapScreenEventHandle();
  }
  EXPECT_FALSE(app.answerShare("0"));
}

}  // namespace
