// The shop, items, inbox and recruit models and their records as scripts
// meet them, on the shop world (the hero world with the shop's tables) and
// the test clock: what their members answer, when a model tells its
// observers, what a script is refused, and when a record's box goes
// invalid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/Bindings/AfterStart.h"
#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/goods/Inbox/InboxModel.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lauxlib.h"
#include "support/clock/FakeClock.h"
#include "tests/client/Scene/ShopScene/ShopWorld.h"
#include "tools/screens/Stage.h"
#include "tolua++.h"
#include "support/script/LuaGlobals.h"

namespace {

using namespace zelframe;
namespace gs = GameSvrClientProto;
namespace sp = ShopSvrClientProto;
using zeltest::shopworld::good;

// The notices a model sends its observers, with the mall id of a good
// that came as the update.
struct ShopNoticeLog : Observer {
  struct Seen {
    bool updateAll;
    int id;
    int updatedMall;
  };
  void updateSelf(void* param) override {
    auto* p = static_cast<ObserverParam*>(param);
    // Only the buy end's and the VIP notices carry a good.
    const bool good = p->id == 0 || p->id == 1001 || p->id == 1002;
    const int mall =
        good && p->updateData ? static_cast<TShopPara*>(p->updateData)->shopItemsInfo.iMallID : -1;
    seen.push_back({p->bUpdateAll, p->id, mall});
  }
  std::vector<Seen> seen;
};

// What the vector of content items answers to one script, run once before
// the game module registers the class again and once after.
const char* const kDetailVectorProbe =
    "function detailProbe()"
    " local v = vector_TShopParaDetail_() local d = TShopParaDetail() d.iconID = 7 d.quality = 2"
    " v:push_back(d) v:push_back(d) local e = TShopParaDetail() e.iconID = 9 v[1] = e"
    " local out = v:size() .. ' ' .. v[0].iconID .. ' ' .. v[1].iconID .. ' ' .. v[0].quality"
    " .. ' ' .. tostring(v:empty())"
    " v:pop_back() out = out .. ' ' .. v:size()"
    " out = out .. ' ' .. tostring(pcall(function() return v[3] end))"
    " v:clear() out = out .. ' ' .. v:size() .. ' ' .. tostring(v:empty())"
    " out = out .. ' ' .. tostring(pcall(function() v:pop_back() end))"
    " v:delete() return out end";

class ShopModelBindings : public ::testing::Test {
 protected:
  ShopModelBindings() : L(world.lua.L()) {
    tolua_VarnokProtocol_open(L);
    tolua_VarnokDataCenter_open(L);
    tolua_VarnokDataModel_open(L);
    detailsBeforeGame = probeDetails();
    tolua_Varnok_open(L);
    // The formula scripts are loaded again over the game module's classes,
    // as the client's start loads them, and the models built with them.
    ModelManager::destroyInstance();
    FormularHolder::destroyInstance();
    ModelManager::sharedInstance();
    world.setSilver(250);
    MainModel::sharedModel()->getMainParam()->silverBalance = 250;
    // The script reaches the game's models through the registry.
    EXPECT_EQ("", run("local mm = ModelManager:sharedInstance() shops = mm:getShopModel()"
                      " items = mm:getItemsModel() inbox = mm:getInboxModel() hire = mm:getHireModel()"
                      " assert(shops and items and inbox and hire)"));
    EXPECT_EQ("", run("dc = DataCenter:sharedDataCenter()"));
  }
  ~ShopModelBindings() override {
    EXPECT_EQ("", run("shops, items, inbox, hire, dc, r = nil"));
    lua_gc(L, LUA_GCCOLLECT, 0);
  }

  std::string probeDetails() {
    EXPECT_EQ("", run(kDetailVectorProbe));
    EXPECT_EQ("", run("probed = detailProbe()"));
    lua_getglobal(L, "probed");
    std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(none)";
    lua_pop(L, 1);
    return out;
  }
  // "" when the chunk runs, else its error without the chunk's position.
  std::string run(const std::string& code) { return zeltest::chunkError(L, code); }
  // Hero 102 is held twice (heroes 12 and 13); the silver is 250.
  // The shop stocked and one of item 200 held.
  void stockWithItem200() {
    stockTheShop();
    gs::TUserItemInfo held;
    held.iItemID = 200;
    held.iCount = 1;
    DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems = {held};
    DataCenter::sharedDataCenter()->itemsDataSource.notifyObservers(nullptr);
  }
  void stockTheShop() {
    gs::TShopGoodsInfo item = good(3, kGoodsItem, 300, 2, 10);
    item.stMallItemCfgInfo.iIcon = 31;
    item.stMallItemCfgInfo.iQuality = 2;
    item.stMallItemCfgInfo.iType2 = 1;
    gs::TShopGoodsInfo free = good(20, kGoodsItem, 300, 2, 0);
    gs::TShopGoodsInfo vip2 = good(21, kGoodsHero, 101, 2, 50);
    vip2.iLimiteVipLev = 2;
    ShopData& d = DataCenter::sharedDataCenter()->shopDataSource.getData();
    d.vecShopGoodsInfo = {good(1, kGoodsHero, 102, 1, 100), good(2, kGoodsCurrency, 1, 2, 5), item};
    d.vecShopVipGiftsInfo = {free, vip2};
    DataCenter::sharedDataCenter()->shopDataSource.notifyObservers(nullptr);
  }

  zeltest::FakeClock clock{1700000000000ull};
  zeltest::ShopWorld world;
  lua_State* L;
  std::string detailsBeforeGame;
};

std::string shopNoMatch(const char* function, int argument, const char* found, const char* expected) {
  return std::string("error in function '") + function + "'.\n     argument #" + std::to_string(argument) +
         " is '" + found + "'; '" + expected + "' expected.\n";
}

TEST_F(ShopModelBindings, TheContentVectorAnswersAlikeBeforeAndAfterTheGameModule) {
  EXPECT_EQ("2 7 9 2 false 1 false 0 true false", detailsBeforeGame);
  EXPECT_EQ(detailsBeforeGame, probeDetails());
}

// Each model refuses a notice of another class; the shop model passes a
// source's notice on with its id.
TEST_F(ShopModelBindings, UpdateSelfRefusesAnotherClassAndTheShopPassesNoticesOn) {
  ModelManager* registry = ModelManager::sharedInstance();
  for (const char* g : {"shops", "items", "inbox", "hire"}) {
    EXPECT_EQ(shopNoMatch("updateSelf", 2, "TShopPara", "ObserverParam"),
              run(std::string(g) + ":updateSelf(TShopPara())"))
        << g;
  }
  ShopNoticeLog log;
  registry->getShopModel()->addObserver(&log);
  EXPECT_EQ("", run("local p = ObserverParam() p.id = UPDATE_VIP_DETAIL_INFO shops:updateSelf(p)"));
  ASSERT_EQ(1u, log.seen.size());
  EXPECT_EQ(1001, log.seen[0].id);
  // The shop screens read a VIP notice's update as a good and a recharge
  // notice's as its price: a script gives a good or nothing.
  const struct {
    const char* notice;
    std::string error;
  } updates[] = {
      {"p.id = UPDATE_VIP_DETAIL_INFO p.updateData = TShopPara()", ""},
      {"p.id = UPDATE_BUY_VIP_ITEM_INFO p.updateData = TShopParaDetail()",
       "a VIP notice's updateData is a TShopPara (got TShopParaDetail)"},
      {"p.id = BUY_GOODS_SHOW_RECHARGE_MONEY p.updateData = TShopPara()",
       "a recharge notice from a script carries no price (updateData must be nil)"},
      {"p.id = 7 p.updateData = TShopParaDetail()", ""},
  };
  for (const auto& u : updates) {
    EXPECT_EQ(u.error, run(std::string("local p = ObserverParam() ") + u.notice + " shops:updateSelf(p)"))
        << u.notice;
  }
  EXPECT_EQ(3u, log.seen.size());
  registry->getShopModel()->removeObserver(&log);
}

// The shop's goods, worked out from the shop world: good 1 a hero held
// twice, good 2 the silver, good 3 an item described by its mall record;
// the VIP gifts 20 (level 0) and 21 (level 2).
TEST_F(ShopModelBindings, TheShopsGoodsAnswerByKindMallIdAndLevel) {
  stockTheShop();
  struct Case {
    const char* snippet;
    std::string error;
  };
  const Case cases[] = {
      {"assert(shops:getGoodParaByMallID(999) == nil and shops:getVipParaByMallID(1) == nil)", ""},
      {"local p = shops:getGoodParaByMallID(1) assert(p.iNumOwn == 2 and p.iconID == 6 and p.quality == 1)"
       " assert(p.itype2 == -1 and p.currencyIconID == 101)",
       ""},
      {"assert(shops:getGoodParaByMallID(2).iNumOwn == 250)", ""},
      {"local p = shops:getGoodParaByMallID(3) assert(p.iconID == 31 and p.quality == 2 and p.itype2 == 1)",
       ""},
      {"assert(shops:getShopGoodsData():size() == 3 and shops:getShopVipGiftsData():size() == 2)", ""},
      {"assert(shops:getShopGoodsData()[2].shopItemsInfo.iMallID == 3)", ""},
      // A VIP gift counts only from level 1; a good of the goods list is none.
      {"assert(not shops:checkIsVipGoodsByMallId(20) and shops:checkIsVipGoodsByMallId(21))", ""},
      {"assert(not shops:checkIsVipGoodsByMallId(1))", ""},
      {"assert(shops:getVipGiftByLevel(2).shopItemsInfo.iMallID == 21 and shops:getVipGiftByLevel(5) == nil)",
       ""},
      {"assert(shops:getVipGiftByLevel(0).shopItemsInfo.iMallID == 20)", ""},
      // A stamp of more than 32 bits comes back whole.
      {"shops:setTimeStamp(1099511627776) assert(shops:getTimeStamp() == 1099511627776)", ""},
      // The live record's write is the model's until the next rebuild.
      {"shops:getGoodParaByMallID(1).iNumOwn = 3 assert(shops:getGoodParaByMallID(1).iNumOwn == 3)", ""},
      // The finder fills the looks and adds to the count it finds.
      {"local p = TShopPara() local g = TShopGoodsInfo() g.iGoodsType = 0 g.iGoods = 102"
       " ShopModel:searchShopPataInfo(p, g) ShopModel:searchShopPataInfo(p, g)"
       " assert(p.iNumOwn == 4 and p.iconID == 6 and p.itype2 == -1)",
       ""},
      {"local d = TShopParaDetail() local b = TGoodsBriefInfo() b.iGoodsType = 7 b.iGoods = 700"
       " ShopModel:searchShopPataDetailInfo(d, b) assert(d.iconID == 50 and d.quality == 2)",
       ""},
      {"local d = TShopParaDetail() local b = TGoodsBriefInfo() b.iGoods = 55 b.sName = 'n' b.iCount = 4"
       " d.iconID = 8 d:updateData(b) assert(d.tGoodsBriefInfo.iGoods == 55 and d.tGoodsBriefInfo.iCount == "
       "4)"
       " assert(d.iconID == 8)",
       ""},
      {"local p = TShopPara() local g = TShopGoodsInfo() g.iMallID = 9 p.quality = 4 p:updateData(g)"
       " assert(p.shopItemsInfo.iMallID == 9 and p.quality == 4 and p.itype2 == -1)"
       " p.shopItemsDetailInfo:push_back(TShopParaDetail()) assert(p.shopItemsDetailInfo:size() == 1)",
       ""},
      {"ShopModel:searchShopPataInfo(nil, TShopGoodsInfo())",
       shopNoMatch("searchShopPataInfo", 2, "nil", "value")},
      {"ShopModel:searchShopPataInfo(TShopPara(), nil)",
       shopNoMatch("searchShopPataInfo", 3, "nil", "value")},
      {"ShopModel:searchShopPataDetailInfo(TShopParaDetail(), nil)",
       shopNoMatch("searchShopPataDetailInfo", 3, "nil", "value")},
      {"ShopModel:searchShopPataDetailInfo(nil, TGoodsBriefInfo())",
       shopNoMatch("searchShopPataDetailInfo", 2, "nil", "value")},
      {"TShopPara():updateData(nil)", shopNoMatch("updateData", 2, "nil", "value")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
  // The counters are the model's copies until a source's next notice.
  EXPECT_EQ("", run("shops:setSilverBalance(5) shops:setMaxForage(9) shops:setIngotLeftAmount(-2)"
                    " assert(shops:getSilverBalance() == 5 and shops:getMaxForage() == 9)"
                    " assert(shops:getIngotLeftAmount() == -2)"
                    " dc.mainCityDataSource:notifyObservers(nil)"
                    " assert(shops:getSilverBalance() == 250, shops:getSilverBalance())"
                    " assert(shops:getGoodParaByMallID(1).iNumOwn == 2)"));
}

// The end of a VIP gift's purchase: the gift's count, told with a copy of
// the record; a mall id without a gift still tells, with an empty record.
TEST_F(ShopModelBindings, AVipGiftsPurchaseEndTellsItsRecord) {
  stockTheShop();
  ShopNoticeLog log;
  ShopModel::sharedModel()->addObserver(&log);
  EXPECT_EQ("", run("shops:updateBuyVipItemEnd(21, 4) assert(shops:getVipParaByMallID(21).iNumOwn == 4)"
                    " shops:updateBuyVipItemEnd(77, 1)"));
  ShopModel::sharedModel()->removeObserver(&log);
  ASSERT_EQ(2u, log.seen.size());
  EXPECT_EQ(0, log.seen[0].id);
  EXPECT_EQ(21, log.seen[0].updatedMall);
  EXPECT_EQ(0, log.seen[1].id);
  EXPECT_EQ(0, log.seen[1].updatedMall);
}

// The items list on the shop world's item table (61000 of kind 3, 200 and
// 300 of kind 2, 900 of kind 1).
TEST_F(ShopModelBindings, TheItemsListSortsByKindThenIdAndTakesTheWashItemFromTheLord) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  auto held = [](int id, int count) {
    gs::TUserItemInfo i;
    i.iItemID = id;
    i.iCount = count;
    return i;
  };
  dc->lordDataSource.getData().customHeroInfo.iWashCapsCount = 3;
  dc->itemsDataSource.getData().vecItems = {};
  dc->itemsDataSource.notifyObservers(nullptr);
  EXPECT_EQ("", run("local v = items:getAllItems() assert(v:size() == 1, v:size())"
                    " assert(v[0].itemInfo.iItemID == 61000 and v[0].itemInfo.iCount == 3)"));
  dc->itemsDataSource.getData().vecItems = {held(300, 1), held(900, 2), held(200, 5), held(555, 0)};
  dc->itemsDataSource.notifyObservers(nullptr);
  struct Case {
    const char* snippet;
    std::string error;
  };
  const Case cases[] = {
      {"local v = items:getAllItems() local ids = {} for i = 0, v:size() - 1 do"
       " ids[#ids + 1] = v[i].itemInfo.iItemID end"
       " assert(table.concat(ids, ' ') == '900 200 300 61000', table.concat(ids, ' '))",
       ""},
      {"assert(items:getItem(555) == nil and items:getItem(200).itemInfo.iCount == 5)", ""},
      {"assert(items:getItem(900).iconID == 90 and items:getItem(900).sName == 'item900')", ""},
      {"local a = items:getItem(200) assert(not ItemsModel:compare(a, a))", ""},
      {"assert(ItemsModel:compare(items:getItem(900), items:getItem(200)))", ""},
      {"assert(ItemsModel:compare(items:getItem(200), items:getItem(300)))", ""},
      {"ItemsModel:compare(nil, items:getItem(200))", shopNoMatch("compare", 2, "nil", "value")},
      // A record of an item the table lacks takes only the id and count.
      {"local p = ItemsParam() local i = TUserItemInfo() i.iItemID = 4242 i.iCount = 2 p:updateData(i)"
       " assert(p.itemInfo.iItemID == 4242 and p.itemInfo.iCount == 2 and p.sName == '' and p.iShow == 1)"
       " assert(p.iItemIdNeeded == -1 and p.iconID == 0)",
       ""},
      {"local p = ItemsParam() local i = TUserItemInfo() i.iItemID = 900 local c = TItemBriefCfgInfo()"
       " c.iIcon = 5 c.iItemID = 61000 c.iItemNum = 2 c.sName = 'cfg' p:updateData(i, c)"
       " assert(p.iconID == 5 and p.iItemIdNeeded == 61000 and p.iItemNumNeeded == 2 and p.sName == 'cfg')",
       ""},
      // The two-record form refuses nil; the one-record form then a third argument.
      {"ItemsParam():updateData(TUserItemInfo(), nil)", shopNoMatch("updateData", 3, "nil", "[no object]")},
      // A whole record stored into the list is the list's.
      {"local v = items:getAllItems() local e = v[0] e.iconID = 77 v[0] = e assert(v[0].iconID == 77)", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
}

// The inbox's ages on the test clock: the server's time at the last
// rebuild plus the local seconds since a rebuild of the list (id 0).
TEST_F(ShopModelBindings, InboxAgesCountFromTheLastRebuildOfTheList) {
  auto gift = [](int mall, int goods, int stamp) {
    sp::TGiftInboxInfo g;
    g.stShopGoodsInfo.iMallID = mall;
    g.stShopGoodsInfo.iGoodsType = kGoodsCurrency;
    g.stShopGoodsInfo.iGoods = goods;
    g.iGainGiftTimeStamp = stamp;
    return g;
  };
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->inboxDataSource.updateData({gift(5, 1, 900), gift(6, 2, 990)}, 1000);
  clock.advance(20000);
  EXPECT_EQ("", run("assert(inbox:getInboxTimeDifference(5) == 120, inbox:getInboxTimeDifference(5))"));
  // A script's nil is a notice of the list (id 0): the local clock starts
  // again there; a removal's notice (id 1) keeps it.
  const struct {
    const char* rebuild;
    int age;
  } cases[] = {{"inbox:convertWyz2UiData(nil)", 120},
               {"inbox:updateSelf(nil)", 120},
               {"local p = ObserverParam() p.id = 1 inbox:convertWyz2UiData(p)", 170}};
  for (const auto& c : cases) {
    dc->inboxDataSource.updateData({gift(5, 1, 900), gift(6, 2, 990)}, 1000);
    clock.advance(50000);
    ASSERT_EQ("", run(c.rebuild)) << c.rebuild;
    clock.advance(20000);
    EXPECT_EQ("", run("result = inbox:getInboxTimeDifference(5)")) << c.rebuild;
    lua_getglobal(L, "result");
    EXPECT_EQ(c.age, lua_tointeger(L, -1)) << c.rebuild;
    lua_pop(L, 1);
  }
  struct Case {
    const char* snippet;
    std::string error;
  };
  const Case checks[] = {
      {"assert(inbox:getInboxParamList():size() == 2)", ""},
      {"local g = inbox:getInboxParamByMallId(6) assert(g.iconId == 102 and g.sendGiftSrvTimeStamp == 990)"
       " assert(g.quality == 0 and g.inboxInfo.iGoods == 2)",
       ""},
      {"assert(inbox:getInboxParamByItemId(1).inboxInfo.iMallID == 5 and inbox:getInboxParamByItemId(9) == "
       "nil)",
       ""},
      {"assert(inbox:getInboxParamByMallId(77) == nil)", ""},
      {"local g = InboxParam() assert(g.iconId == 0 and g.sendGiftSrvTimeStamp == 0 and g.inboxInfo.iMallID "
       "== 0)"
       " g.sendGiftSrvTimeStamp = -1 assert(g.sendGiftSrvTimeStamp == 0)",
       ""},
      {"inbox:convertWyz2UiData(TShopPara())",
       shopNoMatch("convertWyz2UiData", 2, "TShopPara", "ObserverParam")},
  };
  for (const Case& c : checks) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
}

// The recruit offers on the test clock: an offer of 60 seconds counts down
// from its last fill, one of 0 stays; a partial notice refreshes its offer.
TEST_F(ShopModelBindings, RecruitOffersCountDownOnTheTestClock) {
  auto offer = [](int mall, int secs, int total, int used) {
    sp::TShopGainSageInfo o;
    o.iMallID = mall;
    o.iLeftFreeDoSageSecs = secs;
    o.iTotalFreeTimes = total;
    o.iNowUsedFreeTimes = used;
    return o;
  };
  gs::TGainShowedHeroInfo shown;
  shown.vecGoldGainedHeroIds = {101, 102};
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->updateHireInfo({offer(1, 60, 3, 3), offer(3, 0, 2, 1), offer(7, 30, 1, 0)}, 2, shown);
  ShopNoticeLog log;
  HireModel::sharedModel()->addObserver(&log);
  clock.advance(15000);
  EXPECT_EQ("", run("hire:hireCheckSchedule(0)"
                    " assert(hire:getHireParma(1).tShopGainSageInfo.iLeftFreeDoSageSecs == 45)"
                    " assert(hire:getHireParma(3).tShopGainSageInfo.iLeftFreeDoSageSecs == 0)"
                    " assert(hire:getHireParma(7):hasTime() and not hire:getHireParma(3):hasTime())"));
  // The source stamps a notice it is given as a partial one.
  ASSERT_EQ(1u, log.seen.size());
  EXPECT_FALSE(log.seen[0].updateAll);
  EXPECT_EQ(1, log.seen[0].id);
  struct Case {
    const char* snippet;
    std::string error;
  };
  const Case cases[] = {
      {"assert(not hire:getHireParma(1):hasFreeOppotunities() and "
       "hire:getHireParma(3):hasFreeOppotunities())",
       ""},
      {"assert(hire:getHireParma(99) == nil and hire:getHireParamList():size() == 3 and "
       "hire:getShowHeroNum() == 2)",
       ""},
      {"local h = hire:getHireParma(1) assert(h.startTime == 1700000000 and h.timeSaved == 60 and "
       "h.updateFlag)",
       ""},
      {"assert(type(hire:getHireParma(3).vecGainedHeroIds) == 'userdata')", ""},
      // A record of the script's own fills on the clock too.
      {"local h = HireParam() assert(h.updateFlag and h.startTime == 0 and h.timeSaved == 0)"
       " local o = TShopGainSageInfo() o.iLeftFreeDoSageSecs = 12 h.updateFlag = false h:updatBase(o)"
       " assert(h.updateFlag and h.startTime == 1700000015 and h.timeSaved == 12 and h:hasTime())",
       ""},
      {"HireParam():updatBase(nil)", shopNoMatch("updatBase", 2, "nil", "value")},
      // A partial notice refreshes the offer of its id from the offer it carries.
      {"local o = TShopGainSageInfo() o.iMallID = 7 o.iNowUsedFreeTimes = 1 o.iTotalFreeTimes = 1"
       " local p = ObserverParam() p.bUpdateAll = false p.id = 7 p.updateData = o hire:convertWyz2UiData(p)"
       " assert(not hire:getHireParma(7):hasFreeOppotunities() and hire:getHireParma(7).startTime == "
       "1700000015)",
       ""},
      {"local p = ObserverParam() p.bUpdateAll = false p.id = 7 p.updateData = TShopPara() "
       "hire:updateSelf(p)",
       "a hire notice's updateData is a TShopGainSageInfo (got TShopPara)"},
      {"hire:convertWyz2UiData(TShopPara())",
       shopNoMatch("convertWyz2UiData", 2, "TShopPara", "ObserverParam")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
  // A partial notice of an id the list lacks leaves the offers and still
  // takes the shown-hero count and the gained heroes.
  HireData& data = dc->hireDataSource.getData();
  data.iHireValue = 4;
  data.tShowedHeroInfo.vecGoldGainedHeroIds = {103};
  EXPECT_EQ("", run("r = hire:getHireParma(1) local p = ObserverParam() p.bUpdateAll = false p.id = 99"
                    " hire:convertWyz2UiData(p) hire:convertWyz2UiData(nil)"
                    " assert(hire:getShowHeroNum() == 4 and hire:getHireParamList():size() == 3)"
                    " assert(r == hire:getHireParma(1))"));
  EXPECT_EQ(std::vector<int>{103}, HireModel::sharedModel()->getHireParma(3)->vecGainedHeroIds);
  HireModel::sharedModel()->removeObserver(&log);
}

// A record found in a model's list is the model's own; once the model
// frees it at a rebuild, the script's box raises an error instead of
// reaching freed memory.
TEST_F(ShopModelBindings, ARecordKeptAcrossItsModelsRebuildGoesInvalid) {
  stockWithItem200();
  DataCenter* dc = DataCenter::sharedDataCenter();
  sp::TGiftInboxInfo gift;
  gift.stShopGoodsInfo.iMallID = 5;
  dc->inboxDataSource.updateData({gift}, 10);
  sp::TShopGainSageInfo offer;
  offer.iMallID = 2;
  gs::TGainShowedHeroInfo shown;
  dc->updateHireInfo({offer}, 0, shown);
  struct Case {
    const char* take;
    const char* rebuild;
    const char* call;  // a member call on r, or "" for none
    const char* field;
  };
  const Case cases[] = {
      {"r = shops:getGoodParaByMallID(1)", "dc.shopDataSource:notifyObservers(nil)",
       "updateData(TShopGoodsInfo())", "iNumOwn"},
      {"r = shops:getVipGiftByLevel(2)", "shops:convertWyz2UiData(nil)", "", "iconID"},
      {"r = items:getItem(200)", "dc.itemsDataSource:notifyObservers(nil)", "", "sName"},
      {"r = inbox:getInboxParamByMallId(5)", "inbox:convertWyz2UiData(nil)", "", "iconId"},
      {"r = hire:getHireParma(2)", "hire:updateSelf(ObserverParam())", "hasTime()", "updateFlag"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ("", run(c.take)) << c.take;
    EXPECT_EQ("", run(std::string("r.") + c.field + " = r." + c.field)) << c.take;
    ASSERT_EQ("", run(c.rebuild)) << c.take;
    EXPECT_EQ(std::string("invalid 'self' in accessing variable '") + c.field + "'",
              run(std::string("local x = r.") + c.field))
        << c.take;
    if (*c.call) {
      EXPECT_NE(std::string::npos, run(std::string("r:") + c.call).find("invalid 'self'")) << c.take;
    }
    EXPECT_EQ("", run("r = nil"));
  }
  // A member's view goes with its record.
  EXPECT_EQ("", run("local p = shops:getGoodParaByMallID(1) r = p.shopItemsDetailInfo g = p.shopItemsInfo"
                    " o = hire:getHireParma(2).tShopGainSageInfo assert(r:size() == 0 and g.iMallID == 1)"
                    " dc.shopDataSource:notifyObservers(nil) hire:updateSelf(ObserverParam())"));
  EXPECT_EQ("invalid 'self' in function 'size'", run("return r:size()"));
  EXPECT_EQ("invalid 'self' in accessing variable 'iMallID'", run("return g.iMallID"));
  EXPECT_EQ("invalid 'self' in accessing variable 'iMallID'", run("return o.iMallID"));
  EXPECT_EQ("", run("g, o = nil assert(shops:getGoodParaByMallID(1).shopItemsInfo.iMallID == 1)"));
  // Nor is a gone record read as an argument.
  EXPECT_EQ("", run("r = items:getItem(200) dc.itemsDataSource:notifyObservers(nil)"));
  EXPECT_EQ("argument #2 is a null object", run("ItemsModel:compare(r, items:getItem(200))"));
  EXPECT_EQ("argument #2 is a null object", run("local d = TShopParaDetail:new() d:delete() "
                                                "ShopModel:searchShopPataDetailInfo(d, TGoodsBriefInfo())"));
}

// An items record is filled again at a rebuild rather than freed: a box
// taken after one rebuild, of the record in the same place, still goes
// invalid at the next, and its contents' view with it.
TEST_F(ShopModelBindings, AnItemsRecordTakenAgainGoesInvalidAtEachRebuild) {
  stockWithItem200();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ("", run("r = items:getItem(200) v = r.vecItemsDetail assert(r.itemInfo.iCount == 1)"));
    ASSERT_EQ("", run("dc.itemsDataSource:notifyObservers(nil)"));
    EXPECT_EQ("invalid 'self' in accessing variable 'sName'", run("local x = r.sName"));
    EXPECT_EQ("invalid 'self' in function 'size'", run("return v:size()"));
  }
  EXPECT_EQ("", run("r, v = nil"));
}

// The registry's models are the game's; a script's own are wired to the
// same sources and leave them when deleted or collected.
TEST_F(ShopModelBindings, DeleteTakesScriptModelsOnly) {
  for (const char* g : {"shops", "items", "inbox", "hire"}) {
    EXPECT_EQ("a model of the model registry belongs to the game and cannot be deleted",
              run(std::string(g) + ":delete()"))
        << g;
  }
  stockTheShop();
  EXPECT_EQ("",
            run("local m = ShopModel() assert(m:getShopGoodsData():size() == 0)"
                " dc.shopDataSource:notifyObservers(nil) assert(m:getShopGoodsData():size() == 3)"
                " assert(m:getGoodParaByMallID(1).iNumOwn == 2) m:delete()"
                " local h = HireModel() assert(h:getHireParamList():size() == 0 and h:getShowHeroNum() == 0)"
                " h:delete()"
                " local i = InboxModel:new() i:delete()"
                " local n = ItemsModel() local o = InboxModel() local q = HireModel() n, o, q = nil"
                " collectgarbage()"
                " dc.shopDataSource:notifyObservers(nil) dc.itemsDataSource:notifyObservers(nil)"
                " dc.inboxDataSource:notifyObservers(nil) dc.hireDataSource:notifyObservers(nil)"
                " dc.lordDataSource:notifyObservers(nil) dc.mainCityDataSource:notifyObservers(nil)"));
}

// After the client's start on the demo login, a script's own shop, items,
// inbox and recruit models fill from the sources the login filled, as the
// game's do.
class ShopModelsAfterStart : public zeltest::AfterStartTest {};

TEST_F(ShopModelsAfterStart, AScriptReadsTheGoodsItemsGiftsAndOffersThroughItsOwnModels) {
  ASSERT_TRUE(stage.ok()) << stage.error();
  lua_State* L = startedState();
  ASSERT_NE(L, nullptr);
  // The shop's lists, the inbox and the offers come when their screens
  // ask: the script gives the sources what those replies would.
  const char* script =
      "local dc = DataCenter:sharedDataCenter()"
      " local shops = ShopModel() local items = ItemsModel() local inbox = InboxModel() local hire = "
      "HireModel()"
      " local hero = dc.heroDataSource:getData().vecGameHerosInfo[0]"
      " local goods = vector_TShopGoodsInfo_() local g = TShopGoodsInfo() g.iMallID = 1 g.iGoodsType = 0"
      " g.iGoods = hero.iHeroID goods:push_back(g)"
      " dc.shopDataSource:updateShopInfo(goods, vector_TShopGoodsInfo_(), true)"
      " local good = shops:getGoodParaByMallID(1) assert(good.iNumOwn >= 1, good.iNumOwn)"
      " assert(good.iconID ~= 0, 'no general row')"
      " local all = items:getAllItems() assert(all:size() > 0, 'the login gave no item')"
      " local first = all[0] assert(items:getItem(first.itemInfo.iItemID) ~= nil and first.itemInfo.iCount > "
      "0)"
      " local gifts = vector_TGiftInboxInfo_() local gift = TGiftInboxInfo() gift.stShopGoodsInfo.iMallID = 3"
      " gift.iGainGiftTimeStamp = 100 gifts:push_back(gift) dc.inboxDataSource:updateData(gifts, 160)"
      " assert(inbox:getInboxParamList():size() == 1, 'no gift')"
      " assert(inbox:getInboxTimeDifference(3) >= 60, inbox:getInboxTimeDifference(3))"
      " local o = TShopGainSageInfo() o.iMallID = 3 o.iTotalFreeTimes = 2"
      " dc.hireDataSource:getData().vecShopGainSageInfo:push_back(o) dc.hireDataSource:notifyObservers(nil)"
      " dc.hireDataSource:updateData(3, 1, 30, 2, TGainShowedHeroInfo())"
      " assert(hire:getShowHeroNum() == 2, 'shown') assert(hire:getHireParma(3):hasTime(), 'no time')"
      " assert(hire:getHireParma(3):hasFreeOppotunities(), 'no free hire')"
      " shops:delete() items:delete() inbox:delete() hire:delete()";
  EXPECT_EQ(0, luaL_dostring(L, script)) << lua_tostring(L, -1);
}

}  // namespace
