// The detail scene creator: each owned kind and each configuration kind
// opens its dialog over the root, or nothing; the lord says where to look;
// a soul preview shows its general.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Equipment/EquipDetailScene.h"
#include "client/Scene/Heros/DetailSceneCreator.h"
#include "client/Scene/Heros/HeroDetailScene.h"
#include "client/Scene/Skill/SkillDetailScene.h"
#include "tests/client/Scene/Heros/HeroStage.h"

using namespace zelframe;
using namespace herostage;

namespace {

TEST_F(DialogStage, TheCreatorOpensEachOwnedKind) {
  struct Case {
    int kind, id;
    bool opens;
  } cases[] = {
      {DetailSceneCreator::kOwnedHero, kRank2, true}, {DetailSceneCreator::kOwnedHero, 999, false},
      {DetailSceneCreator::kOwnedWeapon, 2001, true}, {DetailSceneCreator::kOwnedSkill, 3002, true},
      {DetailSceneCreator::kOwnedSkill, 9999, false}, {DetailSceneCreator::kOwnedNothing, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.id);
    StudioDialog* d = keep(DetailSceneCreator::showDetailScene(nullptr, c.id, c.kind));
    EXPECT_EQ(d != nullptr, c.opens);
    if (d) {
      EXPECT_TRUE(shownOnRoot(d));
    }
  }
  EXPECT_NE(dynamic_cast<HeroDetailScene*>(opened.at(0)), nullptr);
  EXPECT_NE(dynamic_cast<EquipDetailScene*>(opened.at(1)), nullptr);
  EXPECT_NE(dynamic_cast<SkillDetailScene*>(opened.at(2)), nullptr);
  // Centred on the 640 x 1024 root.
  EXPECT_EQ(opened.at(0)->getX(), (640 - opened.at(0)->getWidth()) / 2);
}

TEST_F(DialogStage, TheLordOpensNothingButSaysWhere) {
  EXPECT_EQ(DetailSceneCreator::showDetailScene(nullptr, -1, DetailSceneCreator::kOwnedLord), nullptr);
  EXPECT_EQ(toastText(), "主公详情请到主公界面查看");
}

TEST_F(DialogStage, TheCreatorPreviewsConfigurationThings) {
  struct Case {
    int kind, id;
    bool opens;
  } cases[] = {
      {DetailSceneCreator::kGoodsGeneral, 105, true},
      {DetailSceneCreator::kGoodsGeneral, 9, false},
      {DetailSceneCreator::kGoodsSoul, 10113, true},
      {DetailSceneCreator::kGoodsSoul, 113, false},  // a general's id is no soul's
      {DetailSceneCreator::kGoodsEquip, 503, true},
      {DetailSceneCreator::kGoodsEquip, 20099, false},
      {DetailSceneCreator::kGoodsSkill, 40003, true},
      {DetailSceneCreator::kGoodsDebris, 90504, true},
      {DetailSceneCreator::kGoodsDebris, 1, false},
      {4, 60001, false},
      {5, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.id);
    EXPECT_EQ(keep(DetailSceneCreator::showDetailScene2(c.id, c.kind)) != nullptr, c.opens);
  }
}

TEST_F(DialogStage, ASoulPreviewShowsItsGeneralsIconAndBaseStats) {
  auto* d = dynamic_cast<HeroDetailScene*>(
      keep(DetailSceneCreator::showDetailScene2(10113, DetailSceneCreator::kGoodsSoul)));
  ASSERT_NE(d, nullptr);
  const TSoulParam& s = DetailSceneCreator::soulRecord();
  EXPECT_EQ(d->getHero(), static_cast<const THeroParam*>(&s));
  GameDBConfigProto::TGeneral* general = DBSearcher::sharedInstance()->searchHeroGeneral(s.tSoul.iGeneral);
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(s.iconID, general->iIcon);
  EXPECT_EQ(std::string(d->getValueText(1)->getString()), std::to_string((int)general->fAttack));
  EXPECT_NE(d->getHeadPicture(), nullptr);
}

}  // namespace
