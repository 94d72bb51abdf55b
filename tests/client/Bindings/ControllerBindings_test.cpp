// The affair and item controllers and the refresh timer as scripts drive
// them, over a logged-in game system and the local test server: what the
// affair controller keeps and passes on, the request a script sends, the
// reward path's records with and without apply, the tips toast, and a
// timer's hours on the test clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "client/Protocol/GameSvrClientReqShop.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "client/Scene/Util/Toast.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lauxlib.h"
#include "support/clock/FakeClock.h"
#include "support/heros/RequestFixture.h"
#include "support/script/LuaEngineFixture.h"
#include "tolua++.h"
#include "support/script/LuaGlobals.h"

namespace {

using namespace zelframe;
namespace gs = GameSvrClientProto;

// 2023-11-15 00:00:00 UTC.
constexpr long kControllerMidnight = 1700006400;

TShopParaDetail goodsNamed(const char* name, int count) {
  TShopParaDetail d;
  d.tGoodsBriefInfo.sName = name;
  d.tGoodsBriefInfo.iCount = count;
  d.tGoodsBriefInfo.iGoodsType = kGoodsItem;
  return d;
}

class ControllerBindings : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    if (tz) savedTz = tz, hadTz = true;
    setenv("TZ", "UTC", 1);
    tzset();
    connect();
    L = lua.L();
    tolua_VarnokProtocol_open(L);
    tolua_VarnokDataCenter_open(L);
    tolua_VarnokDataModel_open(L);
    tolua_Varnok_open(L);
  }
  void TearDown() override {
    run("collectgarbage('collect')");
    RefreshTimer::hooks().executeHourRefresh = nullptr;
    if (hadTz)
      setenv("TZ", savedTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    RequestFixture::TearDown();
  }
  // "" when the chunk runs, else its error.
  std::string run(const std::string& code) { return zeltest::chunkError(L, code); }
  std::string result(const std::string& expression) {
    const std::string error = run("result = tostring(" + expression + ")");
    if (!error.empty()) return error;
    lua_getglobal(L, "result");
    std::string out = lua_tostring(L, -1);
    lua_pop(L, 1);
    return out;
  }

  zeltest::LuaEngineFixture lua;
  lua_State* L = nullptr;
  bool hadTz = false;
  std::string savedTz;
};

// Every message goes first to the script's handler; an affair reply it
// leaves is still kept, any other is passed on; one it claims is kept.
TEST_F(ControllerBindings, TheAffairControllerKeepsItsRepliesAndPassesOnTheRest) {
  ASSERT_EQ("", run("affair = AffairController:new() offered = '' claim = {}"
                    " affair:setScriptHandlerExecute(function(self, id, msg)"
                    "   offered = offered .. id .. ' ' return claim[id] == true end)"));
  const std::string setGeneral = std::to_string(msg::GovAffairSetGeneral::kId),
                    items = std::to_string(msg::ItemBriefInfoList::kId),
                    info = std::to_string(msg::GovAffairInfo::kId);
  struct Case {
    std::string call;
    std::string expected;
  } cases[] = {
      {"affair:execute(" + setGeneral + ", nil)", "true"},
      {"affair:execute(" + items + ", nil)", "false"},
      {"affair:execute(" + info + ", nil)", "true"},
      {"(function() claim[" + items + "] = true return affair:execute(" + items + ", nil) end)()", "true"},
      {"offered", setGeneral + " " + items + " " + info + " " + items + " "},
      {"affair.__CommunicationListener__ ~= nil", "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, result(c.call)) << c.call;
  // The show-condition id comes first and travels last.
  ASSERT_EQ("", run("affair:requestSendGeneral(9, 501, 2, 1)"));
  auto send = lastRequest<gs::TSendGeneralToGovAffairDispatchReq>(msg::GovAffairSetGeneral::kId);
  EXPECT_EQ(send.iGeneralID, 501);
  EXPECT_EQ(send.iAffairID, 2);
  EXPECT_EQ(send.iSlotID, 1);
  EXPECT_EQ(send.iShowConditionID, 9);
  EXPECT_EQ("", run("affair:removeScriptHandlerExecute() affair:delete() affair = nil"));
}

// The reward path from a script: records appended with apply false leave
// the player's items as they were, with apply true the held count grows;
// the tips toast names the first two of three goods, and none shows
// nothing; a nil list is refused.
TEST_F(ControllerBindings, TheRewardPathAppendsRecordsAndAppliesOnlyWhenAsked) {
  std::vector<gs::TUserItemInfo>& held = DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems;
  gs::TUserItemInfo ore;
  ore.iItemID = 4001;
  ore.iCount = 2;
  held = {ore};
  ASSERT_EQ("", run("items = vector_TUserItemInfo_() local i = TUserItemInfo() i.iItemID = 4001 i.iCount = 3"
                    " items:push_back(i) goods = vector_TShopParaDetail_()"));
  struct Case {
    const char* call;
    int goods;
    int held;
  } cases[] = {
      {"PropsListController:handleItems(goods, items, false)", 1, 2},
      {"PropsListController:handleItems(goods, items, true)", 2, 5},
      {"PropsListController:handleCurrency(goods, map_int_int_(), true)", 2, 5},
  };
  for (const Case& c : cases) {
    ASSERT_EQ("", run(c.call)) << c.call;
    EXPECT_EQ(std::to_string(c.goods), result("goods:size()")) << c.call;
    ASSERT_EQ(held.size(), 1u) << c.call;
    EXPECT_EQ(held[0].iCount, c.held) << c.call;
  }
  EXPECT_NE(
      std::string::npos,
      run("PropsListController:handleItems(nil, items, false)").find("error in function 'handleItems'"));

  std::vector<TShopParaDetail> three = {goodsNamed("silver", 100), goodsNamed("ore", 2),
                                        goodsNamed("key", 1)};
  std::vector<TShopParaDetail> none;
  tolua_pushusertype(L, &three, "vector<TShopParaDetail>");
  lua_setglobal(L, "three");
  tolua_pushusertype(L, &none, "vector<TShopParaDetail>");
  lua_setglobal(L, "none");
  Toast::destroyInstance();
  ASSERT_EQ("", run("PropsListController:showTips(none, false)"));
  EXPECT_EQ(toastText(), "");
  ASSERT_EQ("", run("PropsListController:showTips(three, false)"));
  EXPECT_EQ(toastText(), "获得silverx100,orex2,keyx1");
  EXPECT_EQ("", run("local c = PropsListController:new(nil) assert(c.__CommunicationListener__ ~= nil)"
                    " c:delete() three, none, items, goods = nil"));
}

// An hour-5 timer made at 05:00:30 server time is due at the first check
// after 05:00 of the next day, not at once; during a reconnection canRefresh
// is false and doRefresh keeps it due without calling the handler; once the
// connection is back the handler is called once. The one-hour form is the
// fall-back of the hour list's.
TEST_F(ControllerBindings, ARefreshTimerFallsDueAtItsHourOfTheNextDay) {
  zeltest::FakeClock clock{5000000000000ull};
  bool connected = true;
  RefreshTimer::hooks().connectionReady = [&] { return connected; };
  std::vector<int> called;
  RefreshTimer::hooks().executeHourRefresh = [&](int id) { called.push_back(id); };
  ASSERT_EQ("", run("RefreshTimer:resetStartTime(" + std::to_string(kControllerMidnight + 5 * 3600 + 30) +
                    ")"
                    " timer = RefreshTimer:new(5) timer:doCheckTime() assert(not timer:canRefresh())"
                    " timer:setScriptHandlerRefresh(function() end)"));
  clock.advance(int64_t(24 * 3600 - 60) * 1000);  // 05:00:00 of the next day less 30 s
  EXPECT_EQ("false", result("(function() timer:doCheckTime() return timer:canRefresh() end)()"));
  clock.advance(60000);
  EXPECT_EQ("true", result("(function() RefreshTimer:doCheckAllTime() return timer:canRefresh() end)()"));
  connected = false;
  EXPECT_EQ("false", result("timer:canRefresh()"));
  ASSERT_EQ("", run("timer:doRefresh()"));
  EXPECT_TRUE(called.empty());
  connected = true;
  EXPECT_EQ("true", result("timer:canRefresh()"));
  ASSERT_EQ("", run("timer:refreshCheckTime(0) assert(timer:canRefresh())"
                    " timer:doRefresh() assert(not timer:canRefresh())"));
  EXPECT_EQ(called.size(), 1u);
  // RefreshTimer:new(21) works through the one-hour form; the hour list's
  // form takes a list of the module's integers, and more hours are added.
  EXPECT_EQ(
      "", run("local late = RefreshTimer:new(21) assert(late ~= nil and not late:canRefresh()) late:delete()"
              " local hours = vector_int_() hours:push_back(3) hours:push_back(4)"
              " local listed = RefreshTimer(tolua.cast(hours, 'vector<os_int>'))"
              " listed:init(tolua.cast(hours, 'vector<os_int>'))"
              " timer:removeScriptHandlerRefresh() timer:delete() timer = nil"));
  EXPECT_NE(std::string::npos, run("RefreshTimer:new(nil)").find("error in function 'new'"));
}

}  // namespace
