// The hero detail dialog over the demo heroes package: head in its border,
// level, experience, values, badge and description for a hero, a soul and
// the atlas, what closes it, and the history page it opens.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "base/system/zelSettings.h"
#include "client/Scene/Heros/HeroDetailScene.h"
#include "tests/client/Scene/Heros/HeroStage.h"
#include "tests/client/Scene/Heros/StageInk.h"

using namespace zelframe;
using namespace herostage;

namespace {

TEST_F(DialogStage, AHeroShowsItsLevelExperienceValuesAndBadge) {
  THeroParam* h = hero(kDeployedRank1);  // level 8, experience 40, rank 1
  HeroDetailScene* d = keep(new HeroDetailScene(HeroDetailScene::SCENE_STATE_HEROS, h));
  ASSERT_NE(d->getLevelText(), nullptr);
  EXPECT_EQ(utf8(d->getLevelText()->getString()), "8级");
  ASSERT_NE(d->getExpText(), nullptr);
  EXPECT_EQ(std::string(d->getExpText()->getString()), "[40/800]");
  EXPECT_EQ(d->getExpText()->getX(), 330);
  EXPECT_NE(d->getRankBadge(), nullptr);
  EXPECT_NE(d->getQualityFrame(), nullptr);
  EXPECT_NE(d->getJobIcon(), nullptr);
  ASSERT_NE(d->getValueText(0), nullptr);
  EXPECT_EQ(std::string(d->getValueText(0)->getString()), std::to_string(h->getHP()));
  EXPECT_EQ(std::string(d->getValueText(2)->getString()), std::to_string(h->getDefence()));
  ASSERT_NE(d->getDescription(), nullptr);
  EXPECT_EQ(utf8(d->getDescription()->getString()), utf8(h->getHeroBrief()));
  // The picture is the border's background, placed relative to it.
  CSprite* border = dynamic_cast<CSprite*>(d->getBaseInLayout(1, HeroDetailScene::kBorderSprite));
  ASSERT_NE(border, nullptr);
  ASSERT_NE(d->getHeadPicture(), nullptr);
  EXPECT_EQ(border->getBackground(), d->getHeadPicture());
  EXPECT_EQ(d->getHeadPicture()->getX(), 8);
  EXPECT_FLOAT_EQ(d->getHeadPicture()->getScaleX() * d->getHeadPicture()->getWidth(), 164.0f);
}

TEST_F(DialogStage, ASoulShowsItsGeneralAtLevelOne) {
  TSoulParam* s = soul(kSoulEnough);
  s->initDetailInfo();  // as the heroes screen completes a soul row
  HeroDetailScene* d = keep(new HeroDetailScene(HeroDetailScene::SCENE_STATE_HEROS, s));
  ASSERT_NE(d->getLevelText(), nullptr);
  EXPECT_EQ(utf8(d->getLevelText()->getString()), "1级");
  EXPECT_EQ(std::string(d->getExpText()->getString()), "[0/100]");
  EXPECT_NE(d->getHeadPicture(), nullptr);
  EXPECT_EQ(d->getRankBadge(), nullptr);
}

TEST_F(DialogStage, TheAtlasStateMakesNoLevelOrExperience) {
  HeroDetailScene* d = keep(new HeroDetailScene(HeroDetailScene::SCENE_STATE_ATLAS, hero(kRank2)));
  EXPECT_EQ(d->getLevelText(), nullptr);
  EXPECT_EQ(d->getExpText(), nullptr);
  EXPECT_NE(d->getRankBadge(), nullptr);
  HeroDetailScene* rank0 = keep(new HeroDetailScene(HeroDetailScene::SCENE_STATE_ATLAS, hero(kLoneGeneral)));
  EXPECT_EQ(rank0->getRankBadge(), nullptr);
}

// The demo heads are plain pictures: the dialog names its hero in a text of
// its own, drawn where the package's name element is, for a hero, a soul
// (the general it recruits) and the atlas alike.
TEST_F(DialogStage, TheDetailNamesItsHero) {
  struct Shown {
    HeroDetailScene::SCENE_STATE state;
    THeroParam* record;
    const char* name;
  };
  TSoulParam* s = soul(kSoulEnough);
  ASSERT_NE(s, nullptr);
  s->initDetailInfo();
  const Shown cases[] = {{HeroDetailScene::SCENE_STATE_HEROS, hero(kDeployedRank1), "张飞"},
                         {HeroDetailScene::SCENE_STATE_HEROS, s, "关羽"},
                         {HeroDetailScene::SCENE_STATE_ATLAS, hero(kRank2), "赵云"}};
  for (const Shown& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.record, nullptr);
    HeroDetailScene* d = keep(new HeroDetailScene(c.state, c.record));
    StringItem* name = d->getNameText();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(utf8(name->getString()), c.name);
    CABase* e = d->getBaseInLayout(0, HeroDetailScene::kNameElement);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(name->getX(), e->getX());
    EXPECT_EQ(name->getFontHeight(), e->getHeight());
    d->showOverRoot();
    const int cell = name->getFontHeight();
    EXPECT_GE(inkOf(stage, name, d->getX() + name->getX(), d->getY() + name->getY(), cell, cell), kGlyphInk)
        << "the name is not drawn";
    d->setVisible(false);
  }
}

TEST_F(DialogStage, OnlyTheCloseSpriteClosesTheHeroDetail) {
  HeroDetailScene* d = keep(new HeroDetailScene(HeroDetailScene::SCENE_STATE_HEROS, hero(kRank2)));
  d->showOverRoot();
  CScene* scene = d->getScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(d->itemAction(scene->GetSprite(HeroDetailScene::kHistorySprite), nullptr));
  EXPECT_FALSE(d->itemAction(nullptr, nullptr));
  EXPECT_TRUE(shownOnRoot(d));
  EXPECT_TRUE(d->itemAction(scene->GetSprite(HeroDetailScene::kCloseSprite), nullptr));
  EXPECT_FALSE(shownOnRoot(d));
  opened.pop_back();  // disposed: the engine frees it
}

TEST_F(DialogStage, TheHistoryButtonOpensTheHerosPage) {
  std::vector<std::string> pages;
  HeroDetailScene::setPageOpener([&](const std::string& url, int, int, bool) { pages.push_back(url); });
  Settings::set("hero.history_url", "https://example.invalid/g/hero/");
  HeroDetailScene* d = keep(new HeroDetailScene(HeroDetailScene::SCENE_STATE_HEROS, hero(kRank2)));
  d->goToHeroHistory(nullptr, nullptr);
  HeroDetailScene::setPageOpener(nullptr);
  Settings::unset("hero.history_url");
  EXPECT_EQ(pages, (std::vector<std::string>{"https://example.invalid/g/hero/103.html"}));
}

}  // namespace
