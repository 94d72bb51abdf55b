// The formation model over the small hero world (HeroWorld.h): hero 11
// (general 101) at (0, 1) with weapon 61 and skill 71, hero 12 (general 102)
// at (1, 2), the lord at (1, 0) with weapon 62 and skill 72; heroes 13
// (general 102) and 15 (general 103) stand nowhere; piece 63 (sword) lies
// unworn.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/GuideCenter.h"
#include "support/heros/HeroWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
namespace db = GameDBConfigProto;

struct GroupNotices : Observer {
  void updateSelf(void* p) override { ids.push_back(static_cast<ObserverParam*>(p)->id); }
  std::vector<int> ids;
};

class GroupModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = GroupModel::sharedModel();
    ASSERT_NE(model, nullptr);
    // The first notice of the hero or lord model builds the places.
    model->convertWyz2UiData(nullptr);
    model->addObserver(&notices);
  }
  void TearDown() override {
    if (model) model->removeObserver(&notices);
  }
  GroupItemModel* at(int row, int col) { return model->findGroupItemModel(row, col); }
  int weaponAt(int row, int col) {
    GroupItemModel* r = at(row, col);
    return r && r->weaponInfo ? r->weaponInfo->iID : 0;
  }

  zeltest::HeroWorld world;
  GroupModel* model = nullptr;
  GroupNotices notices;
};

TEST_F(GroupModelTest, PlacesComeFromTheHeroesThenTheLord) {
  std::vector<GroupItemModel*>& places = model->getGroupInfo();
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0]->gHeroId, 11);
  EXPECT_EQ(places[0]->heroId, 101);
  EXPECT_TRUE(places[0]->pos.equals(opoint(0, 1)));
  EXPECT_EQ(places[0]->weaponInfo ? places[0]->weaponInfo->iID : 0, 61);
  EXPECT_EQ(places[0]->skillInfo ? places[0]->skillInfo->iId : 0, 71);
  EXPECT_EQ(places[1]->gHeroId, 12);
  GroupItemModel* lord = places[2];
  EXPECT_EQ(lord->gHeroId, 1);
  EXPECT_EQ(lord->heroId, -1);
  EXPECT_TRUE(lord->pos.equals(opoint(1, 0)));
  EXPECT_EQ(lord->iconID, 9);
  EXPECT_EQ(lord->weaponInfo ? lord->weaponInfo->iID : 0, 62);
  EXPECT_EQ(lord->skillInfo ? lord->skillInfo->iId : 0, 72);
  EXPECT_TRUE(model->searchLordPos().equals(opoint(1, 0)));
}

TEST_F(GroupModelTest, TheLordsQualityDropsOneStepOnlyWithARank) {
  struct Case {
    int category, rank, shown;
  } cases[] = {{5, 2, 4}, {5, 0, 5}};
  for (const Case& c : cases) {
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->lordDataSource.getData().customHeroInfo.iCategory = c.category;
    dc->lordDataSource.getData().customHeroInfo.iRank = c.rank;
    dc->lordDataSource.notifyObservers(nullptr);
    GroupItemModel* lord = at(1, 0);
    ASSERT_NE(lord, nullptr);
    EXPECT_EQ(lord->category, c.shown) << c.category << "/" << c.rank;
    EXPECT_EQ(lord->evolutionLevel, c.rank);
  }
}

TEST_F(GroupModelTest, AnUnplacedLordHasNoPlaceButGivesTheLevel) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  std::vector<gs::TUserBattle> list = {zeltest::heroworld::entry(0, 1, 11, 61, 71)};
  dc->updateGroupInfo(list);
  for (GroupItemModel* r : model->getGroupInfo()) EXPECT_NE(r->gHeroId, 1);
  EXPECT_TRUE(model->searchLordPos().equals(opoint(0, 0)));
  EXPECT_EQ(model->getLordLevel(), dc->mainCityDataSource.getData().iLevel);
}

TEST_F(GroupModelTest, APlaceOffTheGridIsDropped) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  std::vector<gs::TUserBattle> list = {zeltest::heroworld::entry(0, 1, 11, 61, 71),
                                       zeltest::heroworld::entry(2, 7, 12, 0, 0),
                                       zeltest::heroworld::entry(1, 0, 1, 62, 72)};
  dc->updateGroupInfo(list);
  ASSERT_EQ(model->getGroupInfo().size(), 2u);
  EXPECT_EQ(model->findGroupItemModel(2, 7), nullptr);
  // What the server holds is not what the screen would save.
  EXPECT_TRUE(model->isChanged());
}

TEST_F(GroupModelTest, MovingTheCurrentPlaceNotifiesOnceWithCardAndEquip) {
  model->setCurGroupItemPos(opoint(0, 0));
  EXPECT_TRUE(notices.ids.empty());
  model->setCurGroupItemPos(opoint(1, 0));
  ASSERT_EQ(notices.ids, std::vector<int>({UI_UPDATE_CARD_AND_EQUIP}));
  EXPECT_EQ(model->getUpdateState(), UI_UPDATE_ALL);
  EXPECT_EQ(model->getCurGroupItemModel()->gHeroId, 1);
}

TEST_F(GroupModelTest, TheSaveListWritesZeroForEmptyItemsAndMatchesTheStoredList) {
  std::vector<gs::TUserBattle> list = model->convertToWyzData();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].iUserHeroID, 12);
  EXPECT_EQ(list[1].stPos.nRow, 1);
  EXPECT_EQ(list[1].stPos.nCol, 2);
  EXPECT_EQ(list[1].iUserArmyID, 0);
  EXPECT_EQ(list[1].iUserDefenceID, 0);
  EXPECT_EQ(list[1].iUserSkillID, 0);
  EXPECT_EQ(list[1].iUserSpecialID, 0);
  EXPECT_FALSE(model->isChanged());
}

TEST_F(GroupModelTest, SwappingMovesBothPlacesAndRefreshesOnlyTheSlotsAtTheEnd) {
  model->switchGroupPos(opoint(0, 1), opoint(1, 0));
  EXPECT_EQ(at(1, 0)->gHeroId, 11);
  EXPECT_EQ(at(0, 1)->gHeroId, 1);
  // The lord keeps its weapon on its new place.
  EXPECT_EQ(weaponAt(0, 1), 62);
  ASSERT_FALSE(notices.ids.empty());
  EXPECT_EQ(notices.ids.back(), UI_UPDATE_SLOT);
  for (size_t i = 0; i + 1 < notices.ids.size(); ++i) EXPECT_EQ(notices.ids[i], UI_UPDATE_NONE);
  EXPECT_TRUE(model->isChanged());
}

TEST_F(GroupModelTest, SwappingFromAnEmptyPlaceChangesNothingAndToOneMovesAlone) {
  model->switchGroupPos(opoint(0, 4), opoint(0, 1));
  EXPECT_TRUE(notices.ids.empty());
  EXPECT_FALSE(model->isChanged());
  model->switchGroupPos(opoint(1, 2), opoint(0, 4));
  EXPECT_EQ(at(0, 4)->gHeroId, 12);
  EXPECT_EQ(at(1, 2), nullptr);
  EXPECT_TRUE(model->isChanged());
}

TEST_F(GroupModelTest, AHeroGoesIntoAnEmptyPlaceAndReplacesAnotherButNeverTheLord) {
  model->setCurGroupItemPos(opoint(0, 3));
  EXPECT_TRUE(model->setHeroInfo(15));
  ASSERT_NE(at(0, 3), nullptr);
  EXPECT_EQ(at(0, 3)->gHeroId, 15);
  EXPECT_EQ(at(0, 3)->weaponInfo, nullptr);
  // Replacing hero 11: the new hero takes the place with what it wears.
  model->setCurGroupItemPos(opoint(0, 1));
  EXPECT_FALSE(model->setHeroInfo(13));
  EXPECT_EQ(at(0, 1)->gHeroId, 13);
  // The lord's place and the same hero change no hero.
  model->setCurGroupItemPos(opoint(1, 0));
  EXPECT_FALSE(model->setHeroInfo(12));
  EXPECT_EQ(at(1, 0)->gHeroId, 1);
  EXPECT_EQ(at(1, 2)->gHeroId, 12);
  EXPECT_TRUE(model->isChanged());
}

TEST_F(GroupModelTest, WearingAWeaponOfAnotherPlaceTakesItOffThereFirst) {
  model->setCurGroupItemPos(opoint(1, 0));
  notices.ids.clear();
  EXPECT_TRUE(model->setWeaponInfo(61));
  EXPECT_EQ(weaponAt(1, 0), 61);
  EXPECT_EQ(weaponAt(0, 1), 0);
  ASSERT_EQ(notices.ids.size(), 2u);
  EXPECT_EQ(notices.ids[0], UI_UPDATE_NONE);
  EXPECT_EQ(notices.ids[1], UI_UPDATE_WEAPON);
  // Wearing it again there is refused.
  EXPECT_FALSE(model->setWeaponInfo(61));
  EXPECT_TRUE(model->isChanged());
}

TEST_F(GroupModelTest, APieceOfAnotherClassStaysOffThePlaceItWasTakenFrom) {
  // Hero 12 (general 102, class 1) cannot wear the class-0 sword 61.
  model->setCurGroupItemPos(opoint(1, 2));
  EXPECT_TRUE(model->setWeaponInfo(61));
  EXPECT_EQ(weaponAt(1, 2), 0);
  EXPECT_EQ(weaponAt(0, 1), 0);
}

TEST_F(GroupModelTest, TheLordTakesAPieceFromAHeroAndRefusesOneOfAnotherClass) {
  model->setCurGroupItemPos(opoint(1, 0));
  EXPECT_TRUE(model->setWeaponInfo(61));
  EXPECT_EQ(weaponAt(1, 0), 61);
  EXPECT_EQ(weaponAt(0, 1), 0);
  std::vector<gs::TUserBattle> saved = model->convertToWyzData();
  auto lord = std::find_if(saved.begin(), saved.end(), UserBattleFinder{1});
  ASSERT_NE(lord, saved.end());
  EXPECT_EQ(lord->iUserArmyID, 61);
  // A class-1 lord cannot wear the class-0 sword 63.
  DataCenter::sharedDataCenter()->lordDataSource.getData().customHeroInfo.iProfession = 1;
  DataCenter::sharedDataCenter()->lordDataSource.notifyObservers(nullptr);
  EXPECT_TRUE(model->setWeaponInfo(63));
  EXPECT_NE(weaponAt(1, 0), 63);
}

TEST_F(GroupModelTest, OnlyTheCurrentPlaceIsSearchedAndAnyPlaceForTheWearer) {
  model->setCurGroupItemPos(opoint(0, 1));
  struct Case {
    int id, kind;
    bool inCurrent;
    int wearer;  // gHeroId of searchInGroup, 0 for none
  } cases[] = {
      {61, EQUIP_TYPE_WEAPON, true, 11}, {62, EQUIP_TYPE_WEAPON, false, 1}, {71, EQUIP_TYPE_SKILL, true, 11},
      {72, EQUIP_TYPE_SKILL, false, 1},  {63, EQUIP_TYPE_WEAPON, false, 0}, {61, EQUIP_TYPE_ARMOR, false, 0},
      {11, EQUIP_TYPE_HERO, true, 0},    {12, EQUIP_TYPE_HERO, false, 0},   {61, 9, false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(model->searchInCurGroup(c.id, c.kind), c.inCurrent) << c.id << " kind " << c.kind;
    GroupItemModel* w = model->searchInGroup(c.id, c.kind);
    EXPECT_EQ(w ? w->gHeroId : 0, c.wearer) << c.id << " kind " << c.kind;
  }
}

TEST_F(GroupModelTest, DestinyMarksFollowTheCurrentPlacesDestinies) {
  // General 101's destinies: 1 with general 102, 2 with equipment 500, 3
  // with skill 40001.
  model->setCurGroupItemPos(opoint(0, 1));
  struct Case {
    int tableId, kind;
    bool mark;
  } cases[] = {{102, EQUIP_TYPE_HERO, true},     {103, EQUIP_TYPE_HERO, false},
               {500, EQUIP_TYPE_WEAPON, true},   {500, EQUIP_TYPE_SPECIAL, true},
               {501, EQUIP_TYPE_WEAPON, false},  {40001, EQUIP_TYPE_SKILL, true},
               {40002, EQUIP_TYPE_SKILL, false}, {500, 7, false}};
  for (const Case& c : cases)
    EXPECT_EQ(model->hasDestiny(c.tableId, c.kind), c.mark) << c.tableId << " kind " << c.kind;
  model->setCurGroupItemPos(opoint(0, 4));
  EXPECT_FALSE(model->hasDestiny(102, EQUIP_TYPE_HERO));
}

TEST_F(GroupModelTest, TheLordsDestiniesAreItsOwnFates) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->lordDataSource.getData().customHeroInfo.sFateId = "2|4";
  dc->lordDataSource.notifyObservers(nullptr);
  model->setCurGroupItemPos(opoint(1, 0));
  EXPECT_TRUE(model->hasDestiny(500, EQUIP_TYPE_WEAPON));
  EXPECT_TRUE(model->hasDestiny(103, EQUIP_TYPE_HERO));
  EXPECT_FALSE(model->hasDestiny(102, EQUIP_TYPE_HERO));
  GroupItemModel* lord = at(1, 0);
  ASSERT_EQ(lord->destinyInfo.size(), 2u);
  EXPECT_EQ(lord->destinyInfo[0].infinityName, "d2");
  EXPECT_EQ(lord->destinyInfo[1].infinityName, "d4");
}

TEST_F(GroupModelTest, UnlockLevelsComeFromGlobalVariablesAfterThePlace) {
  zeltest::heroworld::db::TGlobalVariable never, at15;
  never.iID = 101;
  never.sParam = "0";
  at15.iID = 108;
  at15.sParam = "15";
  world.tables.writeFile<ClientDataTable::TDGlobalVariable>("globalvariable.d", {{101, never}, {108, at15}});
  DBSearcher::destroyInstance();
  EXPECT_EQ(GroupModel::getSlotUnlockLevel(0, 0), 0);
  EXPECT_EQ(GroupModel::getSlotUnlockLevel(1, 2), 15);
  EXPECT_EQ(GroupModel::getSlotUnlockLevel(1, 4), -1);
}

TEST_F(GroupModelTest, TheStrengtheningCheckNamesWhyNothingCanBeDone) {
  // Lord level 10 caps the pieces at level 10; piece 61 is at level 1 and
  // its next level costs 100 silver (the demo formula: level x 100).
  struct Case {
    int row, col, silver, lordLevel;
    int result;
  } cases[] = {{0, 1, 250, 10, UPGRADE_CHECK_OK},
               {0, 1, 50, 10, UPGRADE_CHECK_NOT_ENOUGH_MONEY},
               {0, 1, 250, 0, UPGRADE_CHECK_LEVEL_LIMIT},
               {1, 2, 250, 10, UPGRADE_CHECK_NO_EQUIP},
               {0, 4, 250, 10, UPGRADE_CHECK_NO_EQUIP}};
  for (const Case& c : cases) {
    DataCenter* dc = DataCenter::sharedDataCenter();
    MainData main = dc->mainCityDataSource.getData();
    main.iSilverBalance = c.silver;
    main.iLevel = c.lordLevel;
    dc->mainCityDataSource.setData(main);
    model->setCurGroupItemPos(opoint(c.row, c.col));
    EXPECT_EQ(model->upgradeCheck(), c.result) << c.row << "," << c.col << " silver " << c.silver;
  }
}

// Another player's formation --------------------------------------------

gs::TBattlePos cell(int row, int col) { return zeltest::heroworld::pos(row, col); }

gs::TGetPlayerBattlesRsp opponent() {
  gs::TGetPlayerBattlesRsp r;
  r.stCustomHeroInfo.sName = "rival";
  r.stCustomHeroInfo.iLevel = 17;
  r.stCustomHeroInfo.iCategory = 5;
  r.stCustomHeroInfo.iMasterRank = 2;
  r.stCustomHeroInfo.iIconID = 4;
  r.stCustomHeroInfo.stBattlePos = cell(0, 0);
  gs::TFateInfo known, unknown;
  known.iFateID = 2;
  known.iIsActived = 1;
  unknown.iFateID = 77;
  r.stCustomHeroInfo.vecFateInfo = {known, unknown};
  gs::TPVPGameHeroInfo h, lost;
  h.iHeroID = 103;
  h.iLevel = 9;
  h.stBattlePos = cell(0, 3);
  lost.iHeroID = 999;  // no general row: left out with its items
  lost.stBattlePos = cell(1, 1);
  r.vecGameHeroInfo = {h, lost};
  gs::TPVPEquipmentInfo sword, robe, onLost, first;
  first.iEquipId = 500;
  first.iEquipLevel = 1;
  first.stBattlePos = cell(0, 3);
  sword = first;
  sword.iEquipLevel = 4;  // a later weapon on the same place replaces the first
  robe.iEquipId = 501;
  robe.stBattlePos = cell(0, 0);
  onLost = first;
  onLost.stBattlePos = cell(1, 1);
  r.vecEquipmentInfo = {first, sword, robe, onLost};
  gs::TPVPGameSkillInfo skill;
  skill.iSkillID = 40001;
  skill.iLevel = 2;
  skill.stBattlePos = cell(0, 3);
  r.vecGameSkillInfo = {skill};
  r.iParam5 = 4321;
  r.iParam6 = 35;
  r.iParam8 = 0x1234567u;
  return r;
}

TEST_F(GroupModelTest, AnOpponentsFormationIsBuiltFromItsReplyAlone) {
  gs::TGetPlayerBattlesRsp reply = opponent();
  PVPGroupModel pvp(&reply);
  EXPECT_EQ(pvp.getLordName(), "rival");
  EXPECT_EQ(pvp.getLordLevel(), 17);
  EXPECT_EQ(pvp.getPVPRank(), 35);
  EXPECT_EQ(pvp.getCombat(), 4321);
  EXPECT_EQ(pvp.getUin(), 0x1234567);
  ASSERT_EQ(pvp.getGroupInfo().size(), 2u);
  GroupItemModel* lord = pvp.getGroupInfo()[0];
  EXPECT_EQ(lord->gHeroId, 1);
  EXPECT_EQ(lord->category, 4);
  ASSERT_EQ(lord->destinyInfo.size(), 1u);
  EXPECT_EQ(lord->destinyInfo[0].infinityName, "d2");
  EXPECT_TRUE(lord->destinyInfo[0].isActive);
  ASSERT_NE(lord->armorInfo, nullptr);
  EXPECT_EQ(lord->armorInfo->equipId, 501);
  GroupItemModel* hero = pvp.findGroupItemModel(0, 3);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->gHeroId, -1);
  EXPECT_EQ(hero->heroId, 103);
  EXPECT_EQ(hero->iconID, 7);
  EXPECT_EQ(hero->category, 3);
  EXPECT_EQ(hero->profession, 2);
  ASSERT_NE(hero->weaponInfo, nullptr);
  EXPECT_EQ(hero->weaponInfo->equipLevel, 4);
  EXPECT_EQ(hero->weaponInfo->equipName, "sword");
  ASSERT_NE(hero->skillInfo, nullptr);
  EXPECT_EQ(hero->skillInfo->skillName, "skill40001");
  EXPECT_EQ(hero->skillInfo->quality, 3);
  EXPECT_EQ(pvp.findGroupItemModel(1, 1), nullptr);
  // The player's own formation is not touched.
  EXPECT_EQ(model->getGroupInfo().size(), 3u);
}

}  // namespace
}  // namespace zelframe

namespace zelframe {
namespace {

TEST_F(GroupModelTest, TheTutorialAsksTheFormationForWeaponsAndHeroes) {
  GuideFeatureHooks& hooks = GuideCenter::featureHooks();
  ASSERT_TRUE(hooks.formationHasWeapon);
  ASSERT_TRUE(hooks.formationHasHeroAt);
  EXPECT_TRUE(hooks.formationHasWeapon());
  EXPECT_TRUE(hooks.formationHasHeroAt(0, 1));
  EXPECT_FALSE(hooks.formationHasHeroAt(0, 2));
  // Without any weapon worn.
  std::vector<gs::TUserBattle> list = {zeltest::heroworld::entry(0, 1, 11, 0, 71),
                                       zeltest::heroworld::entry(1, 0, 1, 0, 72)};
  DataCenter::sharedDataCenter()->updateGroupInfo(list);
  EXPECT_FALSE(hooks.formationHasWeapon());
}

}  // namespace
}  // namespace zelframe
