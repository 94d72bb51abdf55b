// One script after the client's start on the demo login, against the local
// server's run services: once the client has asked for the ladder and the
// shop's goods itself, the script (scripts/reach_every_model.lua) reaches
// every model, record and list class through models of its own and the
// data centre's sources, reads a hero, a skill preview, the goods, the
// ladder and a stage's drops, and updates each source once; what it saw
// is checked against the demo login and the game's own models.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/PVP/PVPControler.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Tickets/TicketsProtocol.h"
#include "lauxlib.h"
#include "server/GameTestServer.h"
#include "server/PlayerFile.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tests/client/Bindings/ServedStart.h"
#include "tools/demores/DemoRes.h"
#include "tools/screens/Stage.h"

namespace {

using namespace zelframe;
namespace gs = GameSvrClientProto;

class ClientScriptReach : public zeltest::ServedStartTest {
 protected:
  void TearDown() override {
    if (L) lua_gc(L, LUA_GCCOLLECT, 0);
    ServedStartTest::TearDown();
  }
  // The scalar fields of the table on top of the stack, as text.
  std::map<std::string, std::string> scalars(int index) {
    std::map<std::string, std::string> out;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
      if (lua_type(L, -2) == LUA_TSTRING && (lua_isnumber(L, -1) || lua_isstring(L, -1)))
        out[lua_tostring(L, -2)] = lua_tostring(L, -1);
      lua_pop(L, 1);
    }
    return out;
  }
};

TEST_F(ClientScriptReach, AScriptReachesEveryModelClassAndEverySourceAfterTheStart) {
  // The client asks for the ladder and the goods as its screens do.
  auto* ladder = new PVPControler();
  auto* shop = new ShopControler();
  stage.adopt(ladder);
  stage.adopt(shop);
  ladder->requestPVPRank();
  shop->requestShopGoodsInfo();
  ModelManager* registry = ModelManager::sharedInstance();
  DataCenter* dc = DataCenter::sharedDataCenter();
  ASSERT_TRUE(framesUntil([&] {
    return !registry->getPvpModel()->getPVPParaList().empty() &&
           !dc->shopDataSource.getData().vecShopGoodsInfo.empty();
  }));

  std::ifstream file(std::string(ZEL_TEST_SOURCE_DIR) +
                     "/tests/client/Bindings/scripts/reach_every_model.lua");
  ASSERT_TRUE(file);
  std::stringstream code;
  code << file.rdbuf();
  const std::string source = code.str();
  ASSERT_EQ(0, luaL_loadbuffer(L, source.data(), source.size(), "reach_every_model.lua"));
  ASSERT_EQ(0, lua_pcall(L, 0, 1, 0)) << lua_tostring(L, -1);
  ASSERT_TRUE(lua_istable(L, -1));
  const int seenAt = lua_gettop(L);
  std::map<std::string, std::string> seen = scalars(seenAt);
  lua_getfield(L, seenAt, "heard");
  const std::map<std::string, std::string> heard = scalars(lua_gettop(L));
  lua_pop(L, 1);
  std::set<std::string> reached;
  lua_getfield(L, seenAt, "reached");
  for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
    lua_rawgeti(L, -1, i);
    reached.insert(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_settop(L, seenAt - 1);

  // A hero of the login, with the figures of the game's own record.
  const int heroId = std::stoi(seen["heroId"]);
  bool ofTheLogin = false;
  for (const gs::TGameHeroInfo& h : login.stUserInfo.vecGameHerosInfo)
    ofTheLogin = ofTheLogin || h.iID == heroId;
  EXPECT_TRUE(ofTheLogin) << heroId;
  THeroParam* hero = HeroModel::getHeroParam(heroId);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(std::to_string(hero->getAttack()), seen["heroAttack"]);
  EXPECT_EQ(std::to_string(hero->getHP()), seen["heroHP"]);
  EXPECT_EQ(std::to_string(hero->getDefence()), seen["heroDefence"]);
  EXPECT_GT(hero->getAttack(), 0);
  EXPECT_EQ(hero->heroName, seen["heroName"]);
  EXPECT_EQ(seen["heroAttack"], seen["cardAttack"]);
  // A skill's preview as the game's skill model gives it.
  const auto* skill = registry->getSkillModel()->searchSkillParaById(std::stoi(seen["skillId"]));
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(std::to_string(skill->getSwordPreview()), seen["skillPreview"]);
  EXPECT_FALSE(seen["skillName"].empty());
  // The goods and the ladder the local server sent.
  const std::vector<gs::TShopGoodsInfo>& goods = dc->shopDataSource.getData().vecShopGoodsInfo;
  EXPECT_EQ(std::to_string(goods.size()), seen["goods"]);
  EXPECT_EQ(std::to_string(goods[0].iMallID), seen["firstMall"]);
  EXPECT_EQ(goods[0].sName, seen["firstGoodName"]);
  const std::vector<_TPVPPara*>& rows = registry->getPvpModel()->getPVPParaList();
  EXPECT_EQ(std::to_string(rows.size()), seen["ladder"]);
  EXPECT_EQ(std::to_string(rows[0]->iRank), seen["ladderFirstRank"]);
  EXPECT_EQ(rows[0]->sName, seen["ladderFirstName"]);
  // The first stage of the demo set's campaign and its drops.
  pve::PVEModel campaign;
  ASSERT_NE(campaign.getChapter(0), nullptr);
  pve::StageModel* first = campaign.getChapter(0)->getStage(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::to_string(first->id), seen["stageId"]);
  EXPECT_EQ(std::to_string(first->getDropPropSize()), seen["stageDrops"]);
  EXPECT_EQ(first->dropPropList[0]->name, seen["firstDrop"]);
  // The login's player, activities and silver.
  EXPECT_EQ(std::to_string(login.stUserInfo.iSilverBalance), seen["silver"]);
  EXPECT_EQ(std::to_string(login.stUserInfo.vecActivityMsg.size()), seen["activities"]);
  EXPECT_EQ(dc->mainCityDataSource.getData().sName, seen["lordName"]);
  EXPECT_EQ(std::to_string(login.stUserInfo.iLevel), seen["lordLevel"]);

  // Every source's update was heard once by the script's handler.
  for (const char* name :
       {"skillDataSource", "equipDataSource", "equipSellDataSource", "heroDataSource", "soulDataSource",
        "pveDataSource", "pveFightDataSource", "mainCityDataSource", "groupDataSource", "itemsDataSource",
        "inboxDataSource", "shopDataSource", "lordDataSource", "hireDataSource", "pvpDataSource",
        "pvpRewardDataSource", "activityDataSource", "defendDragonDataSource"}) {
    auto it = heard.find(name);
    EXPECT_TRUE(it != heard.end() && it->second == "1") << name;
  }
  // Every class of the models, records and lists answered as an object
  // (PVPGroupModel only as its class: no script has a reply to build one).
  for (const char* type : {"ActivityInfo",
                           "ActivityModel",
                           "vector<ActivityInfo>",
                           "PropInfo",
                           "StageModel",
                           "vector<PropInfo*>",
                           "TSkillPara",
                           "SkillModel",
                           "vector<TSkillPara*>",
                           "TShopParaDetail",
                           "TShopPara",
                           "ShopModel",
                           "vector<TShopPara>",
                           "vector<TShopParaDetail>",
                           "TPVPPara",
                           "PVPModel",
                           "vector<TPVPPara*>",
                           "TEquipmentPara",
                           "EquipModel",
                           "vector<TEquipmentPara*>",
                           "DestinyParam",
                           "GroupItemModel",
                           "GroupModel",
                           "vector<DestinyParam>",
                           "PVPGiftPara",
                           "PVPGiftModel",
                           "vector<PVPGiftPara>",
                           "PVPFightResultModel",
                           "ChapterModel",
                           "vector<StageModel*>",
                           "PVEModel",
                           "FateInfo",
                           "TLordParam",
                           "LordModel",
                           "ItemsParam",
                           "ItemsModel",
                           "vector<ItemsParam>",
                           "InboxParam",
                           "InboxModel",
                           "vector<InboxParam>",
                           "HireParam",
                           "HireModel",
                           "vector<HireParam>",
                           "HeroDestiny",
                           "THeroHeadParam",
                           "THeroHeadCardParam",
                           "THeroParam",
                           "TSoulParam",
                           "HeroModel",
                           "SoulModel",
                           "vector<HeroDestiny>",
                           "vector<THeroParam*>",
                           "vector<TSoulParam*>",
                           "FightResultModel",
                           "vector<DropPropInfo*>",
                           "vector<LevelUpHeroInfo>",
                           "DefendDragonResultModel",
                           "DefendDragonModel"}) {
    EXPECT_EQ(1u, reached.count(type)) << type;
  }
}

}  // namespace
