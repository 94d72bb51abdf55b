// Hero and soul records against values worked by hand from the tables and
// formula scripts of the small hero world (HeroWorld.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/Heros/DestinyHelper.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Skill/SkillModel.h"
#include "support/heros/HeroWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;

class HeroModelTest : public ::testing::Test {
 protected:
  HeroModel* heros() { return HeroModel::sharedModel(); }
  zeltest::HeroWorld world;
};

// Hero 11: (99.9 + 5 base buff) x (1 + 0.1 destiny + 0.5 rate buff) + 12
// weapon + 3 server, + 7 extra, x (1 + 1 final) = 379.68; defence 50.5 x
// (1 + 0.2 sword destiny) + 4 = 64.6; HP 300.25 x (1 + 0.5 skill destiny)
// + 30 weapon + 5 = 485.375.
TEST_F(HeroModelTest, StatsOfAHeroInTheFormationWithItsItemsDestiniesAndBuffs) {
  ASSERT_NE(heros(), nullptr);
  THeroParam* h = HeroModel::getHeroParam(11);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->heroID, 101);
  EXPECT_EQ(h->heroName, "guan");
  EXPECT_EQ(h->category, 2);
  EXPECT_EQ(h->iconID, 5);
  EXPECT_TRUE(h->hasBattlePos());
  EXPECT_EQ(h->getBattlePos().ix, 0);
  EXPECT_EQ(h->getBattlePos().iy, 1);
  ASSERT_NE(h->getEquip(), nullptr);
  EXPECT_EQ(h->getEquip()->iID, 61);
  ASSERT_NE(h->getSkill(), nullptr);
  EXPECT_EQ(h->getSkill()->iId, 71);
  EXPECT_EQ(h->getArmor(), nullptr);
  EXPECT_FLOAT_EQ(h->baseAttack, 99.9f);
  EXPECT_NEAR(h->attack, 379.68f, 1e-3f);
  EXPECT_EQ(h->getAttack(), 379);
  EXPECT_EQ(h->getDefence(), 64);
  EXPECT_NEAR(h->hp, 485.375f, 1e-3f);
  EXPECT_EQ(h->getHP(), 485);
}

// Heroes out of the formation: no worn items, no destiny rates; hero 13's
// HP formula divides by zero and counts as 0, leaving the server's 7.
TEST_F(HeroModelTest, HeroesOutsideTheFormationAndAFormulaDividingByZero) {
  ASSERT_EQ(heros()->getHeroParamList().size(), 4u);  // hero 14's general has no row
  THeroParam* c = HeroModel::getHeroParam(13);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->hasBattlePos());
  EXPECT_EQ(c->battlePos.nRow, -1);
  EXPECT_EQ(c->getEquip(), nullptr);
  EXPECT_EQ(c->getAttack(), 21);
  EXPECT_EQ(c->getDefence(), 12);
  EXPECT_EQ(c->getHP(), 7);
  EXPECT_EQ(HeroModel::getHeroParam(14), nullptr);
  EXPECT_TRUE(c->canEvolution());  // hero 12 is of the same general
  EXPECT_FALSE(HeroModel::getHeroParam(15)->canEvolution());
  EXPECT_FALSE(c->hasExp());  // level 1, no experience
  EXPECT_TRUE(HeroModel::getHeroParam(12)->hasExp());
  EXPECT_EQ(c->getHeroBrief(), "zhang brief");
  EXPECT_EQ(heros()->getGroupHeros(), (std::vector<int>{101, 102}));
}

// Gains, not totals: trunc(120.5) - trunc(99.9) = 21; the defence preview
// divides by zero and gives 0, so its gain is -50.
TEST_F(HeroModelTest, EvolutionPreviewsAreGains) {
  THeroParam* h = HeroModel::getHeroParam(11);
  h->initPreviewLua({13});
  EXPECT_EQ(h->getAttackPreview(), 21);
  EXPECT_EQ(h->getDefencePreview(), -50);
  EXPECT_EQ(h->getHPPreview(), 10);
  EXPECT_EQ(h->getRankPreview(), 2);
  EXPECT_TRUE(h->isPreviewRankGreater());
  THeroHeadCardParam card;
  card.hasPreview = true;
  card.setValueWithHeroParam(h);
  EXPECT_EQ(card.attack, 379);
  EXPECT_EQ(card.attackPreview, 21);
  EXPECT_EQ(card.evolutionLevelPreview, 2);
  EXPECT_EQ(card.evolutionLevel, 1);
  THeroHeadCardParam plain;
  plain.setValueWithHeroParam(h);
  EXPECT_EQ(plain.attackPreview, 0);
  EXPECT_EQ(plain.evolutionLevelPreview, -1);
  h->clearLua();
}

TEST_F(HeroModelTest, DestinyTextsAndHints) {
  const std::string white = "[meta fontColor=\"0xffffffff\"/]", grey = "[meta fontColor=\"0xff9e9e9e\"/]";
  EXPECT_EQ(HeroModel::getHeroParam(11)->getInfinityInfo(), white + "d1:" + white + "desc1\n" + white +
                                                                "d2:" + white + "desc2\n" + white +
                                                                "d3:" + white + "desc3\n");
  EXPECT_EQ(HeroModel::getHeroParam(12)->getInfinityInfo(), grey + "d4:" + grey + "desc4\n");
  EXPECT_EQ(HeroModel::getHeroParam(15)->getInfinityInfo(), "");
  // Destiny 4 needs general 103, which the player owns (hero 15) but has not placed.
  std::vector<HeroDestiny> hints;
  HeroModel::getHeroParam(12)->getInfinityForGroup(&hints);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_FALSE(hints[0].active);
  EXPECT_TRUE(hints[0].canActive);
  std::vector<int> formation = heros()->getGroupHeros();
  std::vector<HeroDestiny> plain;
  DestinyHelper::getDestiny(102, formation, -1, -1, -1, -1, false, &plain);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_FALSE(plain[0].canActive);
  // Both copies of the rules sum the same rates.
  const HeroDestinyAdditional a =
      DestinyHelper::getDestiny(101, formation, 500, -1, -1, 40001, true, nullptr);
  const HeroDestinyAdditional b = HeroFormular::getDestiny(101, formation, 500, -1, -1, 40001);
  EXPECT_FLOAT_EQ(a.attackAdd, 0.1f);
  EXPECT_FLOAT_EQ(a.defenceAdd, b.defenceAdd);
  EXPECT_FLOAT_EQ(a.hpAdd, 0.5f);
}

// General 104's first general destiny names 103 and 105, its second names
// 102, which stands in the formation.
TEST_F(HeroModelTest, HasDestinyLooksAtEveryGeneralDestiny) {
  struct Case {
    int general, partner, type;
    bool expected;
  };
  for (const Case& c : {Case{104, 102, 0, true}, Case{104, 103, 0, false}, Case{101, 102, 0, true},
                        Case{101, 500, 1, true}, Case{101, 501, 1, false}, Case{101, 40001, 2, true},
                        Case{101, 40002, 2, false}, Case{999, 102, 0, false}}) {
    EXPECT_EQ(HeroModel::hasDestiny(c.general, c.partner, c.type), c.expected)
        << c.general << " " << c.partner << " " << c.type;
  }
}

TEST_F(HeroModelTest, WearingAndPlacingChangeTheWorkingFormation) {
  HeroModel* m = heros();
  // The robe (class -1) fits anyone; the sword (class 0) not hero 12 (class 1).
  EXPECT_FALSE(m->changeWeaponEquip(12, 63));
  EXPECT_TRUE(m->changeArmorEquip(12, 62));
  // The lord wore 62 as his weapon; the armour place is another place.
  EXPECT_EQ(m->findUserBattle(62, HeroModel::CHANGE_ARMOR)->iUserHeroID, 12);
  // Moving the sword 61 from hero 11 to hero 15, who then stands nowhere,
  // clears hero 11's weapon; hero 11 is recomputed without it.
  EXPECT_TRUE(m->changeWeaponEquip(11, -1));
  EXPECT_EQ(m->findUserBattle(11, HeroModel::CHANGE_HERO)->iUserArmyID, -1);
  EXPECT_EQ(HeroModel::getHeroParam(11)->getHP(), 455);  // 300.25 x 1.5 + 5, no weapon
  m->changeHero(opoint(1, 3), -1, 15);
  ASSERT_NE(m->findUserBattle(15, HeroModel::CHANGE_HERO), nullptr);
  EXPECT_EQ(m->getGroupHeros(), (std::vector<int>{101, 102, 103}));
  m->changeHero(opoint(0, 0), 99, 13);  // nobody holds 99: nothing appended
  EXPECT_EQ(m->findUserBattle(13, HeroModel::CHANGE_HERO), nullptr);
  // Hero 12 (class 1) takes hero 11's place: the sword of class 0 goes.
  EXPECT_TRUE(m->changeWeaponEquip(11, 61));
  m->changeHero(opoint(0, 1), 11, 12);
  gs::TUserBattle* now = m->findUserBattle(12, HeroModel::CHANGE_HERO);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->stPos.nCol, 1);
  EXPECT_EQ(now->iUserArmyID, 0);
  EXPECT_EQ(m->findUserBattle(99, HeroModel::CHANGE_TYPE(7)), nullptr);
}

TEST_F(HeroModelTest, SoulsAndHeadRecords) {
  SoulModel* souls = SoulModel::sharedModel();
  ASSERT_NE(souls, nullptr);
  ASSERT_EQ(souls->getSoulParamList().size(), 1u);  // 802's general and 803's row are missing
  TSoulParam* s = SoulModel::getSoulParam(801);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->heroID, 103);
  EXPECT_EQ(s->category, 3);
  EXPECT_EQ(s->profession, 2);
  EXPECT_EQ(s->count, 4);
  EXPECT_EQ(s->iconID, -1);  // not until a detail look-up
  s->initDetailInfo();
  EXPECT_EQ(s->iconID, 7);
  EXPECT_EQ(s->getAttack(), 1000);
  THeroHeadParam head;
  head.setValue(HeroModel::getHeroParam(11), s);
  EXPECT_EQ(head.iconID, 7);
  EXPECT_EQ(head.level, 10);
  EXPECT_EQ(head.soulCount, 4);
  EXPECT_EQ(head.category, 3);
  EXPECT_EQ(head.evolutionLevel, 1);
  gs::TUserHeroSoul missing;
  missing.iSoulID = 803;
  EXPECT_EQ(SoulModel::searchSoulDetailById(&missing).soulID, 0);
  const THeroParam detail = HeroModel::searchHeroDetailById(
      &DataCenter::sharedDataCenter()->heroDataSource.getData().vecGameHerosInfo[0]);
  EXPECT_EQ(detail.getAttack(), 1000);
  EXPECT_EQ(detail.getHP(), 3000);
}

// Every change of the data centre reaches the records and their observers.
TEST_F(HeroModelTest, DataCentreUpdatesReachTheRecordsAndObservers) {
  struct Counter : Observer {
    void updateSelf(void* p) override {
      ++calls;
      last = p ? static_cast<ObserverParam*>(p)->id : -1;
    }
    int calls = 0, last = -2;
  } heroWatch, soulWatch;
  heros()->addObserver(&heroWatch);
  SoulModel::sharedModel()->addObserver(&soulWatch);
  DataCenter* dc = DataCenter::sharedDataCenter();
  std::vector<gs::TGameHeroInfo> recruited{zeltest::heroworld::hero(16, 103, 1, 0, 0, 0, 0)};
  dc->heroDataSource.addData(recruited, HERODATASOURCE_NOTIFY_SOUL_RECRUIT);
  EXPECT_EQ(heroWatch.calls, 1);
  EXPECT_EQ(heroWatch.last, HERODATASOURCE_NOTIFY_SOUL_RECRUIT);
  EXPECT_NE(HeroModel::getHeroParam(16), nullptr);
  EXPECT_TRUE(heros()->isDataChanged());

  // A new formation: hero 11 leaves it and loses its items.
  dc->updateGroupInfo({zeltest::heroworld::entry(1, 2, 12, 0, 0)});
  EXPECT_FALSE(HeroModel::getHeroParam(11)->hasBattlePos());
  EXPECT_EQ(HeroModel::getHeroParam(11)->getEquip(), nullptr);
  EXPECT_EQ(heros()->getGroupHeros(), (std::vector<int>{102}));

  std::vector<gs::TUserHeroSoul> fewer(1);
  fewer[0].iSoulID = 801;
  fewer[0].iCount = 1;
  dc->soulDataSource.updateData(fewer);
  EXPECT_EQ(SoulModel::getSoulParam(801)->count, 1);
  dc->soulDataSource.removeData(fewer);
  EXPECT_EQ(SoulModel::getSoulParam(801), nullptr);
  EXPECT_EQ(soulWatch.calls, 1);  // an empty soul list tells nobody
  heros()->removeObserver(&heroWatch);
  SoulModel::sharedModel()->removeObserver(&soulWatch);
}

}  // namespace
}  // namespace zelframe
