// The dragon defence's controller and models: replies handed to the
// controller as the communication manager hands them, the result model over
// tables of the case, and a run against the local server's dragon defence.
#include "client/Scene/DefendDragon/DragonControler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DefendDragon/model/DefendDragonModel.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/DefendDragon/model/DefendDragonResultModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "server/DefendDragonService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/heros/RequestFixture.h"
#include "support/table/TableWriter.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
namespace bb = BloodyBattle;
namespace bc = BloodyBattleComm;
namespace db = GameDBConfigProto;
using zeltest::DefendDragonService;

// General 101, soul 801 (of general 101), equipment 500, skill 40001,
// items 60210 and 60211, silver (currency 1).
struct DragonWorld {
  DragonWorld() {
    DBSearcher::destroyInstance();
    ModelManager::sharedInstance();
    db::TGeneral general;
    general.iID = 101;
    general.sName = "G101";
    general.iIcon = 7;
    general.iQuality = 3;
    tables.writeRangeFile<ClientDataTable::TDGeneral>("general/", 1, 999, {{101, general}});
    db::TSoul soul;
    soul.iID = 801;
    soul.sName = "S801";
    soul.iGeneral = 101;
    tables.writeRangeFile<ClientDataTable::TDSoul>("soul/", 1, 999, {{801, soul}});
    db::TEquip equip;
    equip.iID = 500;
    equip.sName = "E500";
    equip.iIcon = 5;
    equip.iQuality = 2;
    tables.writeRangeFile<ClientDataTable::TDEquip>("equip/", 1, 999, {{500, equip}});
    db::TSkill skill;
    skill.iID = 40001;
    skill.iLevel = 1;
    skill.sName = "K40001";
    skill.iIcon = 9;
    tables.writeIdFile<ClientDataTable::TDSkill>("skilllvl/", 40001, {{1, skill}});
    db::TSkillItem skillItem;
    skillItem.iID = 40001;
    skillItem.iQuality = 4;
    tables.writeRangeFile<ClientDataTable::TDSkillItem>("skillitem/", 40001, 40999, {{40001, skillItem}});
    db::TItem a, b;
    a.iID = 60210;
    a.sName = "I60210";
    a.iIcon = 11;
    a.iQuality = 1;
    b = a;
    b.iID = 60211;
    b.sName = "I60211";
    tables.writeFile<ClientDataTable::TDItem>("item.d", {{60210, a}, {60211, b}});
    db::TCurrency silver;
    silver.iID = 1;
    silver.sName = "silver";
    silver.iIcon = 21;
    tables.writeFile<ClientDataTable::TDCurrency>("currency.d", {{1, silver}});
  }
  ~DragonWorld() {
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }
  zeltest::TableRoot tables;
};

struct Seen : Observer {
  std::vector<int> ids;
  void updateSelf(void* p) override { ids.push_back(static_cast<ObserverParam*>(p)->id); }
};

bc::TBloodyBattleChapterPage chapter(int id) {
  bc::TBloodyBattleChapterPage p;
  p.stBloodyBattleChapterInfo.iChapterID = id;
  return p;
}

class DragonTest : public zeltest::RequestFixture<DragonWorld> {
 protected:
  void SetUp() override {
    model = DefendDragonModel::sharedModel();
    ASSERT_NE(model, nullptr);
    model->addObserver(&seen);
    control.reset(new DragonControler());
  }
  void TearDown() override {
    control.reset();
    model->removeObserver(&seen);
    RequestFixture::TearDown();
  }
  bool hand(int id, void* reply) { return control->execute(id, reply); }
  DataCenter& dc() { return *DataCenter::sharedDataCenter(); }

  DefendDragonModel* model = nullptr;
  Seen seen;
  std::unique_ptr<DragonControler> control;
};

TEST_F(DragonTest, TheDragonFightsBackgroundIsTheModelsStage) {
  int stage = -1;
  model->iLongMaiStageID = 4207;
  ASSERT_TRUE(FightRegistry::dragonStageOf(stage));
  EXPECT_EQ(stage, 4207);
}

TEST_F(DragonTest, TheYesterdayReplyUpdatesOnePageByItsFlag) {
  const struct {
    int flag, note, chapterSeen, ydValues;
  } cases[] = {{0, Blood_Chapter_Info_Update, 4, 0},
               {1, Blood_YD_Special_Reward_Page_Update, 0, 1},
               {7, Blood_YD_Special_Reward_Page_Update, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    model->stChapterPageInfo = bc::TBloodyBattleChapterPage();
    model->stYDSpecialRewardPageInfo = bc::TYDSpecialRewardPageInfo();
    seen.ids.clear();
    bb::TBloodyBattleGetYDSpecialRewardRsp rsp;
    rsp.iHasYDReward = c.flag;
    rsp.stChapterPageInfo = chapter(4);
    rsp.stYDSpecialRewardPageInfo.vecYDAttrAdd.resize(1);
    EXPECT_TRUE(hand(msg::BloodyBattleYesterdayReward::kId, &rsp));
    EXPECT_EQ(seen.ids, std::vector<int>{c.note});
    EXPECT_EQ(model->stChapterPageInfo.stBloodyBattleChapterInfo.iChapterID, c.chapterSeen);
    EXPECT_EQ(model->stYDSpecialRewardPageInfo.vecYDAttrAdd.size(), size_t(c.ydValues));
  }
}

TEST_F(DragonTest, AFightReplySetsThePagesAndTheRewardDetailByItsOutcome) {
  const struct {
    int win, special;
    bool won, detail;
    int chapterShown, todayGoods, runsLeft;
  } cases[] = {
      {1, 0, false, true, 0, 0, 2},  // lost: the index page of the reply
      {0, 0, true, false, 6, 0, 0},  // won: the next chapter
      {0, 1, true, false, 0, 1, 0},  // won with today's special reward
      {0, 2, true, false, 6, 0, 0},  // a flag not 1 still updates the chapter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.special + 10 * c.win);
    model->stChapterPageInfo = bc::TBloodyBattleChapterPage();
    model->stTDSpecialRewardPageInfo = bc::TTDSpecialRewardPageInfo();
    model->stIndexPageInfo = bc::TIndexPageInfo();
    model->setShowRewardDetailFlag(!c.detail);
    gs::TBloodyBattleFightRsp rsp;
    rsp.stFightSequence.iWin = c.win;
    rsp.iParam8 = c.special;
    rsp.iParam12 = 42;
    rsp.stChapterPageInfo = chapter(6);
    rsp.stTDSpecialRewardPageInfo.stReward.vecGoodsInfo.resize(1);
    rsp.stIndexPageInfo.iLeftBattleCount = 2;
    EXPECT_TRUE(hand(msg::BloodyBattleFight::kId, &rsp));
    EXPECT_EQ(model->isIWin, c.won);
    EXPECT_EQ(model->isNeedShowRewardDetail(), c.detail);
    EXPECT_EQ(model->iLongMaiStageID, 42);
    EXPECT_EQ(model->stChapterPageInfo.stBloodyBattleChapterInfo.iChapterID, c.chapterShown);
    EXPECT_EQ(model->stTDSpecialRewardPageInfo.stReward.vecGoodsInfo.size(), size_t(c.todayGoods));
    EXPECT_EQ(model->stIndexPageInfo.iLeftBattleCount, c.runsLeft);
  }
}

// The wallet after a fight is the balance the reply carries, won or lost;
// the bag's silver is what the result shows, never added on top.
TEST_F(DragonTest, AFightsWalletIsTheBalanceItsReplyCarries) {
  const struct {
    int win, bagSilver, balance;
  } cases[] = {
      {0, 300, 57100},  // won: the balance holds the bag's silver already
      {1, 0, 56800},    // lost: the balance as it stands
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.win);
    dc().mainCityDataSource.getData().iSilverBalance = 56800;
    gs::TBloodyBattleFightRsp rsp;
    rsp.stFightSequence.iWin = c.win;
    if (c.bagSilver > 0) rsp.stRewardBag.mapCurrency[1] = c.bagSilver;
    rsp.iParam3 = c.balance;
    hand(msg::BloodyBattleFight::kId, &rsp);
    EXPECT_EQ(dc().mainCityDataSource.getData().iSilverBalance, c.balance);
  }
}

TEST_F(DragonTest, TheWashCapsuleOfABagGoesToTheLordNotTheItems) {
  gs::TUserItemInfo held;
  held.iItemID = 60210;
  held.iCount = 2;
  dc().itemsDataSource.getData().vecItems = {held};
  dc().lordDataSource.getData().customHeroInfo.iWashCapsCount = 1;
  gs::TBloodyBattleFightRsp rsp;
  gs::TUserItemInfo caps, more, fresh;
  caps.iItemID = kWashCapsItem;
  caps.iCount = 5;
  more.iItemID = 60210;
  more.iCount = 3;
  fresh.iItemID = 60211;
  fresh.iCount = 1;
  rsp.stRewardBag.vecItem = {caps, more, fresh};
  hand(msg::BloodyBattleFight::kId, &rsp);
  EXPECT_EQ(dc().lordDataSource.getData().customHeroInfo.iWashCapsCount, 6);
  const std::vector<gs::TUserItemInfo>& items = dc().itemsDataSource.getData().vecItems;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].iCount, 5);
  EXPECT_EQ(items[1].iItemID, 60211);
}

TEST_F(DragonTest, AFailedReplyIsToastedAndStoresNothing) {
  gs::TBloodyBattleFightRsp rsp;
  rsp.iReturn = 83;
  rsp.stFightSequence.iWin = 1;
  rsp.iParam12 = 9;
  EXPECT_TRUE(hand(msg::BloodyBattleFight::kId, &rsp));
  EXPECT_EQ(toastText(), "服务器返回错误码 = 83");
  EXPECT_TRUE(seen.ids.empty());
  EXPECT_EQ(dc().defendDragonDataSource.getData().stBloodBattleFightInfo.iParam12, 0);
  EXPECT_TRUE(hand(msg::BloodyBattleInit::kId, nullptr));
  EXPECT_FALSE(hand(msg::PvpRank::kId, &rsp));
}

TEST_F(DragonTest, ALostFightsResultShowsTheRunsGoodsInTheDropNumbering) {
  gs::TBloodyBattleFightRsp& rsp = dc().defendDragonDataSource.getData().stBloodBattleFightInfo;
  rsp.stFightSequence.iWin = 1;
  rsp.stRewardBag.mapCurrency[1] = 300;  // not read for a lost fight
  rsp.iParam14 = 4;
  rsp.iParam15 = 12;
  rsp.iParam16 = 1;
  rsp.iParam17 = 0;
  auto goods = [](int type, int id, int count) {
    bc::TGoodsInfo g;
    g.iGoodsType = type;
    g.iGoodsID = id;
    g.iCount = count;
    return g;
  };
  // Hero, equipment, soul, skill, item, silver; an unknown kind and a
  // missing row are left out.
  rsp.vecGoodsInfo = {goods(0, 101, 1),   goods(2, 500, 2), goods(1, 801, 3),   goods(3, 40001, 1),
                      goods(4, 60210, 5), goods(5, 1, 900), goods(9, 60210, 1), goods(4, 69999, 1)};
  DefendDragonResultModel r;
  EXPECT_FALSE(r.isIWin);
  EXPECT_EQ(r.iStars, 1);
  EXPECT_EQ(r.money, 0);
  EXPECT_EQ(r.iChaptersPassed, 4);
  EXPECT_EQ(r.iStarsGained, 12);
  EXPECT_EQ(r.iNewChapterRecord, 1);
  EXPECT_EQ(r.iNewStarRecord, 0);
  const struct {
    int id, type, icon, quality, count;
    const char* name;
  } want[] = {{101, 2, 7, 3, 1, "G101"},     {500, 0, 5, 2, 2, "E500"},      {801, 1, 7, 3, 3, "S801"},
              {40001, 3, 9, 4, 1, "K40001"}, {60210, 4, 11, 1, 5, "I60210"}, {1, 5, 21, 0, 900, "silver"}};
  ASSERT_EQ(r.dropCount(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const DropPropInfo* d = r.getDropProp(i);
    EXPECT_EQ(d->id, want[i].id);
    EXPECT_EQ(d->type, want[i].type);
    EXPECT_EQ(d->iconId, want[i].icon);
    EXPECT_EQ(d->quality, want[i].quality);
    EXPECT_EQ(d->count, want[i].count);
    EXPECT_EQ(d->name, want[i].name);
  }
  EXPECT_EQ(r.getDropProp(-1), nullptr);
  EXPECT_EQ(r.getDropProp(6), nullptr);
}

TEST_F(DragonTest, AWonFightsResultListsSilverThenTheBagByKind) {
  gs::TBloodyBattleFightRsp& rsp = dc().defendDragonDataSource.getData().stBloodBattleFightInfo;
  rsp.stFightSequence.iWin = 0;
  rsp.stRewardBag.mapCurrency[1] = 450;
  rsp.iStars = 6;
  rsp.iIsOverTodayBest = 1;
  rsp.iTodayBestStars = 9;
  rsp.iStarMutiple = 2;
  gs::TEquipmentInfo e;
  e.iID = 61;
  e.iEquipId = 500;
  gs::TGameSkill s;
  s.iID = 71;
  s.iSkillID = 40001;
  gs::TGameHeroInfo h, unknown;
  h.iID = 11;
  h.iHeroID = 101;
  unknown.iID = 12;
  unknown.iHeroID = 999;
  gs::TUserHeroSoul so;
  so.iSoulID = 801;
  so.iCount = 4;
  gs::TUserItemInfo it;
  it.iItemID = 60211;
  it.iCount = 2;
  // Given in the bag's own order; shown silver, equipment, skill, hero,
  // soul, item.
  rsp.stRewardBag.vecItem = {it};
  rsp.stRewardBag.vecSoul = {so};
  rsp.stRewardBag.vecGeneral = {unknown, h};
  rsp.stRewardBag.vecSkill = {s};
  rsp.stRewardBag.vecEquip = {e};
  DefendDragonResultModel r;
  EXPECT_TRUE(r.isIWin);
  EXPECT_EQ(r.money, 450);
  EXPECT_EQ(r.iStars, 6);
  EXPECT_EQ(r.iIsOverTodayBest, 1);
  EXPECT_EQ(r.iTodayBestStars, 9);
  EXPECT_EQ(r.iStarMutiple, 2);
  const struct {
    int id, type, count;
  } want[] = {{1, 5, 450}, {500, 0, -1}, {71, 3, -1}, {11, 2, -1}, {801, 1, 4}, {60211, 4, 2}};
  ASSERT_EQ(r.dropCount(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.getDropProp(i)->id, want[i].id);
    EXPECT_EQ(r.getDropProp(i)->type, want[i].type);
    EXPECT_EQ(r.getDropProp(i)->count, want[i].count);
  }
}

// The controller against the local server's run: the start page, the
// yesterday's bonus, two wins, today's reward and a lost fight.
TEST_F(DragonTest, ARunAgainstTheLocalServerEndsInItsSummary) {
  gs::TGameLoginUserInfo u;
  u.iUin = request::uin();
  u.iSilverBalance = 100;
  zeltest::RunServices run(u, zeltest::RunPart().add<DefendDragonService>());
  zeltest::PlayerWorld& player = run.world();
  ASSERT_TRUE(run.install(server, ""));
  connect();
  auto waitNote = [&](int id) {
    return pumpUntil([&] {
      for (int s : seen.ids)
        if (s == id) return true;
      return false;
    });
  };
  control->requestBloodyBattleInitReq();
  ASSERT_TRUE(waitNote(Blood_Battle_Init_Update));
  EXPECT_EQ(model->iClientPageStatus, DefendDragonModel::PAGE_START);
  EXPECT_EQ(model->stIndexPageInfo.iLeftBattleCount, DefendDragonService::kRunsPerDay);
  control->requestBloodyBattleGetYDSpecialRewardReq();
  ASSERT_TRUE(waitNote(Blood_YD_Special_Reward_Page_Update));
  ASSERT_EQ(model->stYDSpecialRewardPageInfo.vecYDAttrAdd.size(), 3u);
  std::vector<bc::TAttrAdd> pick = {model->stYDSpecialRewardPageInfo.vecYDAttrAdd[2]};
  control->requestBloodyBattleYDRewardReq(pick);
  ASSERT_TRUE(waitNote(Blood_Chapter_Info_Update));
  for (int round = 0; round < 2; ++round) {
    seen.ids.clear();
    const bc::TBloodyBattleChapterInfo& info = model->stChapterPageInfo.stBloodyBattleChapterInfo;
    control->requestBloodyBattleFightReq(info.iChapterID, info.vecChildChapterInfo.at(round).iChildChapterID);
    ASSERT_TRUE(waitNote(Blood_Battle_Fight_Update));
    EXPECT_TRUE(model->isIWin);
  }
  ASSERT_EQ(model->stBloodBattleFightInfo.iParam8, 1);
  bc::TBloodyBattleSpecialReward chosen;
  const bc::TBloodyBattleSpecialReward& offered = model->stTDSpecialRewardPageInfo.stReward;
  chosen.vecAttrAdd = {offered.vecAttrAdd.at(2)};
  chosen.vecGoodsInfo = {offered.vecGoodsInfo.at(2)};
  seen.ids.clear();
  control->requestBloodyBattleTodaySpecialRewardSelectedReq(chosen);
  ASSERT_TRUE(waitNote(Blood_TD_Get_Goods_Reward_Update));
  EXPECT_EQ(seen.ids.front(), Blood_Chapter_Info_Update);
  ASSERT_EQ(model->stGoodsReward.vecItem.size(), 1u);
  const bc::TBloodyBattleChapterInfo& info = model->stChapterPageInfo.stBloodyBattleChapterInfo;
  EXPECT_EQ(info.iChapterID, 3);
  seen.ids.clear();
  control->requestBloodyBattleFightReq(info.iChapterID, info.vecChildChapterInfo.at(2).iChildChapterID);
  ASSERT_TRUE(waitNote(Blood_Battle_Fight_Update));
  EXPECT_FALSE(model->isIWin);
  EXPECT_TRUE(model->isNeedShowRewardDetail());
  EXPECT_EQ(model->stIndexPageInfo.iLeftBattleCount, DefendDragonService::kRunsPerDay - 1);
  DefendDragonResultModel summary;
  EXPECT_EQ(summary.iChaptersPassed, 2);
  EXPECT_EQ(summary.iStarsGained, 9);
  // Silver, the fight items and the chosen goods (60212 has no row here).
  ASSERT_EQ(summary.dropCount(), 2);
  EXPECT_EQ(summary.getDropProp(0)->type, 5);
  EXPECT_EQ(summary.getDropProp(0)->count, 900);
  EXPECT_EQ(summary.getDropProp(1)->id, 60210);
  EXPECT_EQ(summary.getDropProp(1)->count, 2);
  EXPECT_EQ(player.player().iSilverBalance, 1000);
  EXPECT_EQ(dc().mainCityDataSource.getData().iSilverBalance, 1000);
}

}  // namespace
}  // namespace zelframe
