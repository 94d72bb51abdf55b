// Every model of the data-model module refreshed by a script with nil, on
// one small world (the shop world: the hero world with the shop's tables,
// plus a chapter of two stages, a ladder, a campaign fight and a lost
// dragon fight): what updateSelf(nil) and convertWyz2UiData(nil) change,
// and which notices the model's own observers get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "client/Scene/Activity/ActivityModel.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DefendDragon/model/DefendDragonModel.h"
#include "client/Scene/DefendDragon/model/DefendDragonResultModel.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Friend/model/FriendModel.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/PVP/model/PVPGiftModel.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/goods/Inbox/InboxModel.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lauxlib.h"
#include "support/clock/FakeClock.h"
#include "tests/client/Scene/PVEScene/CampaignWorld.h"
#include "tests/client/Scene/ShopScene/ShopWorld.h"
#include "tolua++.h"
#include "support/script/LuaGlobals.h"

namespace {

using namespace zelframe;
namespace gs = GameSvrClientProto;
namespace sp = ShopSvrClientProto;

// The notices a model sends its observers: the id of a full notice, -1 for
// a partial one.
struct RefreshNoticeLog : Observer {
  void updateSelf(void* param) override {
    auto* p = static_cast<ObserverParam*>(param);
    seen.push_back(p->bUpdateAll ? p->id : -1);
  }
  std::vector<int> seen;
};

// Another player's formation: the lord at (1, 0) of evolution 2 and
// category 5, hero 101 at (0, 1).
gs::TGetPlayerBattlesRsp refreshRivalFormation() {
  gs::TGetPlayerBattlesRsp r;
  r.stCustomHeroInfo.sName = "rival";
  r.stCustomHeroInfo.iLevel = 30;
  r.stCustomHeroInfo.iCategory = 5;
  r.stCustomHeroInfo.iMasterRank = 2;
  r.stCustomHeroInfo.stBattlePos = zeltest::heroworld::pos(1, 0);
  gs::TPVPGameHeroInfo h;
  h.iHeroID = 101;
  h.iLevel = 8;
  h.stBattlePos = zeltest::heroworld::pos(0, 1);
  r.vecGameHeroInfo = {h};
  return r;
}

gs::TPVPRankInfoClient refreshLadderRow(int uin, int rank, int matchType) {
  gs::TPVPRankInfoClient r;
  r.iUin = uin;
  r.iRank = rank;
  r.iMatchType = matchType;
  r.sName = "p" + std::to_string(rank);
  return r;
}

class ModelRefreshBindings : public ::testing::Test {
 protected:
  ModelRefreshBindings() : L(world.lua.L()) {
    // A chapter of a normal stage and a special boss stage.
    using pve::campaignworld::quest;
    EXPECT_TRUE(world.tables.writeIdFile<ClientDataTable::TDQuest>(
        "quest/", 0, {{0, quest(101, "")}, {1, quest(104, "", 0, 3)}}));
    DBSearcher::destroyInstance();
    tolua_VarnokProtocol_open(L);
    tolua_VarnokDataCenter_open(L);
    tolua_VarnokDataModel_open(L);
    tolua_Varnok_open(L);
    ModelManager::destroyInstance();
    FormularHolder::destroyInstance();
    ModelManager::sharedInstance();
    DataCenter* dc = DataCenter::sharedDataCenter();
    // Three activities of weights 5, 9 and 7; a friend in the source.
    dc->activityDataSource.getData().vecActivityMsg.resize(3);
    const int weights[] = {5, 9, 7};
    for (int i = 0; i < 3; ++i) dc->activityDataSource.getData().vecActivityMsg[i].iWeight = weights[i];
    VKFriendBean::TFriendInfo pal;
    pal.iUin = 77;
    dc->friendDataSource.getData().friendList = {pal};
    // One recruit offer, and a ladder whose own row stands at rank 12.
    sp::TShopGainSageInfo offer;
    offer.iMallID = 1;
    offer.iLeftFreeDoSageSecs = 60;
    gs::TGainShowedHeroInfo shown;
    dc->updateHireInfo({offer}, 2, shown);
    ModelManager::sharedInstance()->getPvpModel()->updatePvpRankList(
        {refreshLadderRow(7, 10, 2), refreshLadderRow(8, 12, 0)});
    // The campaign's last fight: won, 30 experience and 40 coins, sword
    // 500 (and a piece without a row), skill 40001, general 101, soul 801
    // and item 200.
    gs::TPVERsp& fight = dc->pveFightDataSource.getData().pveFightData;
    fight.stFightSequence.iWin = 0;
    fight.stRewardBag.mapCurrency = {{5, 30}, {1, 40}};
    gs::TEquipmentInfo sword, lost;
    sword.iEquipId = 500;
    lost.iEquipId = 4999;
    fight.stRewardBag.vecEquip = {sword, lost};
    gs::TGameSkill skill;
    skill.iSkillID = 40001;
    fight.stRewardBag.vecSkill = {skill};
    gs::TGameHeroInfo general;
    general.iHeroID = 101;
    fight.stRewardBag.vecGeneral = {general};
    gs::TUserHeroSoul soul;
    soul.iSoulID = 801;
    soul.iCount = 2;
    fight.stRewardBag.vecSoul = {soul};
    gs::TUserItemInfo item;
    item.iItemID = 200;
    item.iCount = 5;
    fight.stRewardBag.vecItem = {item};
    // The dragon defence's last fight, lost: a typed reward of item 200
    // and one of a kind without drops.
    gs::TBloodyBattleFightRsp& dragon = dc->defendDragonDataSource.getData().stBloodBattleFightInfo;
    dragon.stFightSequence.iWin = 1;
    dragon.iStars = 3;
    BloodyBattleComm::TGoodsInfo scroll, odd;
    scroll.iGoodsType = 4;
    scroll.iGoodsID = 200;
    scroll.iCount = 3;
    odd.iGoodsType = 9;
    dragon.vecGoodsInfo = {scroll, odd};
    EXPECT_EQ("", run("dc = DataCenter:sharedDataCenter()"));
  }
  ~ModelRefreshBindings() override {
    EXPECT_EQ("", run("dc, m, kept = nil"));
    lua_gc(L, LUA_GCCOLLECT, 0);
  }

  // "" when the chunk runs, else its error without the chunk's position.
  std::string run(const std::string& code) { return zeltest::chunkError(L, code); }

  zeltest::ShopWorld world;
  zeltest::FakeClock clock{1700000000000ull};
  lua_State* L;
};

// One row per model: the script's m is the model; each snippet makes its
// call and asserts what the call left; the notices are those the model's
// observers got from that call (0: a full refresh of their own).
struct RefreshRow {
  const char* type;
  void* object;
  Model* model;
  const char* convert;
  std::vector<int> convertTold;
  const char* update;
  std::vector<int> updateTold;
};

template <typename T>
RefreshRow refreshRow(const char* type, T* model, const char* convert, std::vector<int> convertTold,
                      const char* update, std::vector<int> updateTold) {
  return {type,
          model,
          static_cast<Model*>(model),
          convert,
          std::move(convertTold),
          update,
          std::move(updateTold)};
}

TEST_F(ModelRefreshBindings, UpdateSelfAndConvertOfNilChangeAndNotifyAsEachModelDoes) {
  ModelManager* registry = ModelManager::sharedInstance();
  pve::PVEModel campaign;
  // The progress (told to nobody) has the special stages out of their
  // cool-down, and a first stage won at two stars.
  gs::TPVEMonsterInfo won;
  won.iWinResultValue = 2;
  DataCenter::sharedDataCenter()->pveDataSource.getData().pveProgress[0].mapPVEMonsterInfo[0] = won;
  DataCenter::sharedDataCenter()->pveDataSource.getData().iLastUpdateValue = 1;
  FightResultModel fight;
  DefendDragonResultModel dragonResult;
  PVPFightResultModel ladderResult;
  const gs::TGetPlayerBattlesRsp reply = refreshRivalFormation();
  PVPGroupModel rival(&reply);
  const RefreshRow rows[] = {
      // Rebuilds from the data centre, highest weight first; told with an
      // update.
      refreshRow(
          "ActivityModel", registry->getActivityModel(),
          "m:convertWyz2UiData(nil) local l = m:getActivityInfo()"
          " assert(l:size() == 3 and l[0].weight == 9 and l[2].weight == 5, l:size())",
          {},
          "local a = TActivityMsg() a.iWeight = 8 a.sTitle = 'eight'"
          " dc.activityDataSource:getData().vecActivityMsg:push_back(a)"
          " m:updateSelf(nil) local l = m:getActivityInfo() assert(l:size() == 4 and l[1].title == 'eight')",
          {0}),
      refreshRow("SkillModel", registry->getSkillModel(),
                 "local s = TGameSkill() s.iID = 74 s.iSkillID = 40003 s.iLevel = 1"
                 " dc.skillDataSource:getData().vecSkillSimpleInfo:push_back(s)"
                 " m:convertWyz2UiData(nil) assert(m:searchSkillParaById(74) ~= nil)",
                 {},
                 "dc.skillDataSource:getData().vecSkillSimpleInfo:pop_back()"
                 " m:updateSelf(nil) assert(m:searchSkillParaById(74) == nil)",
                 {0}),
      refreshRow("ShopModel", registry->getShopModel(),
                 "local g = TShopGoodsInfo() g.iMallID = 4 g.iGoodsType = 0 g.iGoods = 101"
                 " dc.shopDataSource:getData().vecShopGoodsInfo:push_back(g)"
                 " m:convertWyz2UiData(nil) assert(m:getGoodParaByMallID(4).iconID == 5)",
                 {},
                 "dc.shopDataSource:getData().vecShopGoodsInfo:pop_back()"
                 " m:updateSelf(nil) assert(m:getGoodParaByMallID(4) == nil)",
                 {0}),
      // Empties the own record only; the ladder and the ranks stay.
      refreshRow("PVPModel", registry->getPvpModel(),
                 "m:convertWyz2UiData(nil) local me = m:getMePVPPara()"
                 " assert(me.sName == '' and me.iRank == 0 and me.iUin == 0 and me.iFightPower == 0)"
                 " assert(m:getPVPParaList():size() == 2 and m:getCurRank() == 12)",
                 {},
                 "local me = m:getMePVPPara() me.sName = 'me' me.iRank = 5 m:updateSelf(nil)"
                 " assert(me.sName == '' and me.iRank == 0 and m:getPVPParaList():size() == 2)",
                 {0}),
      // The other player's formation stays as the reply built it.
      refreshRow(
          "PVPGroupModel", &rival,
          "m:convertWyz2UiData(nil) local lord = m:findGroupItemModel(1, 0)"
          " assert(lord.category == 4 and lord.gHeroId == 1 and m:findGroupItemModel(0, 1).heroId == 101)",
          {}, "kept = m:findGroupItemModel(0, 1) m:updateSelf(nil) assert(kept.heroId == 101) kept = nil",
          {}),
      refreshRow("EquipModel", registry->getEquipModel(),
                 "local e = TEquipmentInfo() e.iID = 64 e.iEquipId = 500 e.iEquipLevel = 1"
                 " dc.equipDataSource:getData().vecEquipSimpleInfo:push_back(e)"
                 " m:convertWyz2UiData(nil) assert(m:searchEquipParaById(64).equipName == 'sword')",
                 {},
                 "dc.equipDataSource:getData().vecEquipSimpleInfo:pop_back()"
                 " m:updateSelf(nil) assert(m:searchEquipParaById(64) == nil)",
                 {0}),
      // A rebuild makes new slots; nil is no notice, so nothing happens.
      refreshRow("GroupModel", registry->getGroupModel(),
                 "kept = m:findGroupItemModel(0, 1) m:convertWyz2UiData(nil)"
                 " assert(not pcall(function() return kept.gHeroId end))"
                 " assert(m:findGroupItemModel(0, 1).gHeroId == 11) kept = nil",
                 {},
                 "kept = m:findGroupItemModel(0, 1) m:updateSelf(nil) assert(kept.gHeroId == 11) kept = nil",
                 {}),
      // Appends the reward data's goods on each conversion.
      refreshRow("PVPGiftModel", registry->getPvpGiftModel(),
                 "local g = TShopGoodsInfo() g.iMallID = 31 "
                 "dc.pvpRewardDataSource:getData().vecShopGoodsInfo:push_back(g)"
                 " m:convertWyz2UiData(nil) assert(m:getPVPGiftParaList():size() == 1)"
                 " assert(m:getGoodParaByMallID(31).shopItemsInfo.iMallID == 31)",
                 {}, "m:updateSelf(nil) assert(m:getPVPGiftParaList():size() == 2)", {0}),
      // Takes the ladder's result again; its update does nothing.
      refreshRow("PVPFightResultModel", &ladderResult,
                 "dc.pvpDataSource:getData().rewardSilver = 5 m:convertWyz2UiData(nil)"
                 " assert(m.rewardSilver == 5)",
                 {},
                 "dc.pvpDataSource:getData().rewardSilver = 7 m:updateSelf(nil) assert(m.rewardSilver == 5)",
                 {}),
      // Without a notice only the special stages' cool-down follows the
      // source: the progress is not applied.
      refreshRow(
          "PVEModel", &campaign,
          "assert(m:getChapterSize() == 1) local boss = m:getChapter(0):getStage(1)"
          " assert(boss:isSpecialBossStage() and boss.isCD) m:convertWyz2UiData(nil)"
          " assert(not boss.isCD, 'in cool-down') assert(m:getCurrentChapterId() == -1)"
          " assert(m:getChapter(0):getStage(0).evaluation == 0)",
          {},
          "local boss = m:getChapter(0):getStage(1) boss.isCD = true m:updateSelf(nil) assert(not boss.isCD)",
          {0}),
      refreshRow("MainModel", registry->getMainModel(),
                 "dc.mainCityDataSource:getData().iSilverBalance = 321 m:convertWyz2UiData(nil)"
                 " assert(m:getMainParam().silverBalance == 321)",
                 {},
                 "dc.mainCityDataSource:getData().iSilverBalance = 322 m:updateSelf(nil)"
                 " assert(m:getMainParam().silverBalance == 322)",
                 {0}),
      // Recomputes the lord record; the update tells an initialised one.
      refreshRow("LordModel", registry->getLordModel(),
                 "local p = m:getLordParam() p.iAttackValue = 12345 m:convertWyz2UiData(nil)"
                 " assert(p.iAttackValue ~= 12345 and p:isInitialized())",
                 {},
                 "local p = m:getLordParam() p.iAttackValue = 12345 m:updateSelf(nil) assert(p.iAttackValue "
                 "~= 12345)",
                 {0}),
      refreshRow(
          "ItemsModel", registry->getItemsModel(),
          "local i = TUserItemInfo() i.iItemID = 300 i.iCount = 2"
          " dc.itemsDataSource:getData().vecItems:push_back(i)"
          " m:convertWyz2UiData(nil) assert(m:getItem(300).iconID == 30)",
          {},
          "dc.itemsDataSource:getData().vecItems:pop_back() m:updateSelf(nil) assert(m:getItem(300) == nil)",
          {0}),
      // nil is the list's own notice (id 0).
      refreshRow("InboxModel", registry->getInboxModel(),
                 "local g = TGiftInboxInfo() g.stShopGoodsInfo.iMallID = 5 g.iGainGiftTimeStamp = 900"
                 " dc.inboxDataSource:getData().vecInboxInfo:push_back(g)"
                 " m:convertWyz2UiData(nil) assert(m:getInboxParamByMallId(5).sendGiftSrvTimeStamp == 900)",
                 {},
                 "dc.inboxDataSource:getData().vecInboxInfo:pop_back()"
                 " m:updateSelf(nil) assert(m:getInboxParamByMallId(5) == nil)",
                 {0}),
      // Without a notice nothing changes; the update still tells.
      refreshRow(
          "HireModel", registry->getHireModel(),
          "dc.hireDataSource:getData().vecShopGainSageInfo:push_back(TShopGainSageInfo())"
          " m:convertWyz2UiData(nil) assert(m:getHireParamList():size() == 1 and m:getShowHeroNum() == 2)",
          {}, "m:updateSelf(nil) assert(m:getHireParamList():size() == 1)", {0}),
      // Rebuilds the heroes, keeps the formation, marks the change.
      refreshRow(
          "HeroModel", registry->getHeroModel(),
          "local h = TGameHeroInfo() h.iID = 16 h.iHeroID = 103 h.iLevel = 1"
          " dc.heroDataSource:getData().vecGameHerosInfo:push_back(h)"
          " m:convertWyz2UiData(nil) assert(m:searchHeroById(16) ~= nil)",
          {},
          "dc.heroDataSource:getData().vecGameHerosInfo:pop_back() m:setDataChanged(false) m:updateSelf(nil)"
          " assert(m:searchHeroById(16) == nil and m:isDataChanged())"
          " assert(m:findUserBattle(11, HeroModel.CHANGE_HERO) ~= nil)",
          {0}),
      refreshRow("SoulModel", registry->getSoulModel(),
                 "dc.soulDataSource:getData().vecSoul[0].iCount = 9 m:convertWyz2UiData(nil)"
                 " assert(m:getSoulParam(801).count == 9)",
                 {},
                 "dc.soulDataSource:getData().vecSoul[0].iCount = 4 m:setDataChanged(false) m:updateSelf(nil)"
                 " assert(m:getSoulParam(801).count == 4 and m:isDataChanged())",
                 {0}),
      // A campaign result appends its drops again on each conversion.
      refreshRow("FightResultModel", &fight,
                 "m:convertWyz2UiData(nil) local n = m.dropProps:size()"
                 " m:convertWyz2UiData(nil) assert(n == 5 and m.dropProps:size() == 10, n)",
                 {}, "m:updateSelf(nil) assert(m.dropProps:size() == 10)", {}),
      // A dragon result is filled when made and appends on a conversion.
      refreshRow(
          "DefendDragonResultModel", &dragonResult,
          "assert(m.dropProps:size() == 1 and m.iStars == 1)"
          " m:convertWyz2UiData(nil) assert(m.dropProps:size() == 2 and m.iStars == 1 and not m.isIWin)",
          {}, "m:updateSelf(nil) assert(m.dropProps:size() == 2)", {}),
      // A nil notice leaves the dragon model as it was; the update tells.
      refreshRow("DefendDragonModel", registry->getDefendDragonModel(),
                 "m.iClientPageStatus = 3 m:convertWyz2UiData(nil) assert(m.iClientPageStatus == 3)", {},
                 "m:updateSelf(nil) assert(m.iClientPageStatus == 3)", {0}),
      refreshRow("FriendModel", registry->getFriendModel(),
                 "m:convertWyz2UiData(nil) assert(m:getFriendList():size() == 0)", {},
                 "m:updateSelf(nil) assert(m:getFriendList():size() == 0)", {0}),
  };
  for (const RefreshRow& r : rows) {
    ASSERT_NE(r.object, nullptr) << r.type;
    RefreshNoticeLog log;
    r.model->addObserver(&log);
    tolua_pushusertype(L, r.object, r.type);
    lua_setglobal(L, "m");
    EXPECT_EQ("", run(r.convert)) << r.type;
    EXPECT_EQ(r.convertTold, log.seen) << r.type;
    log.seen.clear();
    EXPECT_EQ("", run(r.update)) << r.type;
    EXPECT_EQ(r.updateTold, log.seen) << r.type;
    EXPECT_EQ("", run("m = nil")) << r.type;
    lua_gc(L, LUA_GCCOLLECT, 0);
    r.model->removeObserver(&log);
  }
}

}  // namespace
