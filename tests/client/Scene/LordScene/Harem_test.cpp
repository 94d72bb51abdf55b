// The harem model, its controller and the beauty's buff against rows of
// the case and the local server's harem: the chosen beauty kept through a
// reply without one, gifts that raise intimacy and use their jewel once,
// the change's price, and the texts every failure is shown with.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/ServerResult.h"
#include "client/Protocol/Harem.h"
#include "client/Protocol/HaremReq.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/BeautyComm.h"
#include "client/Scene/LordScene/LordHaremController.h"
#include "client/Scene/LordScene/LordHaremModel.h"
#include "client/Scene/LordScene/LordScenePalace.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "server/LordHaremService.h"
#include "server/PlayerWorld.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "support/clock/FakeClock.h"
#include "support/heros/HeroWorld.h"
#include "support/heros/RequestFixture.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
namespace db = GameDBConfigProto;
using zeltest::LordHaremService;

const int kHaremPlain = 60701, kHaremPrecious = 60703, kHaremOther = 60002;
const int kHaremCodeWithText = 86;

// The harem's rows of these cases: beauty rows 1 to 3 with buffs, row 4
// with no buff set, row 5 naming a buff that has no row.
void writeHaremRows(const zeltest::TableRoot& tables) {
  using namespace ClientDataTable;
  auto harem = [](int id, int image, std::vector<int> buffs) {
    db::THarem h;
    h.iID = id;
    h.iImage = image;
    buffs.resize(4, 0);
    h.iBuffID1 = buffs[0];
    h.iBuffID2 = buffs[1];
    h.iBuffID3 = buffs[2];
    h.iBuffID4 = buffs[3];
    h.iBuffIcon = 1;
    return h;
  };
  tables.writeFile<TDHarem>("harem.d", {{1, harem(1, 1, {401})},
                                        {2, harem(2, 2, {-1, 0, 402})},
                                        {3, harem(3, 3, {403, 401})},
                                        {4, harem(4, 1, {-1, 0, -1, 0})},
                                        {5, harem(5, 1, {409, 401})}});
  auto buff = [](int id, float value) {
    db::TBuff b;
    b.iID = id;
    b.iProperty = 1040001;
    b.fValue = value;
    return b;
  };
  tables.writeRangeFile<TDBuff>("buff/", 1, 999,
                                {{401, buff(401, 0.05f)}, {402, buff(402, 0.07f)}, {403, buff(403, 0.125f)}});
  auto item = [](int id, int type, int quality) {
    db::TItem i;
    i.iID = id;
    i.iType = type;
    i.iQuality = quality;
    i.sName = "item" + std::to_string(id);
    return i;
  };
  tables.writeFile<TDItem>("item.d", {{kHaremPlain, item(kHaremPlain, 6, 1)},
                                      {60702, item(60702, 6, 2)},
                                      {kHaremPrecious, item(kHaremPrecious, 6, 3)},
                                      {kHaremOther, item(kHaremOther, 2, 3)}});
  db::TErrorInfo shortOfJewels;
  shortOfJewels.iID = kHaremCodeWithText;
  shortOfJewels.sErrorDesc = zelframe::screenkit::gbk("珠宝不足");
  tables.writeRangeFile<TDErrorInfo>("errorinfo/", 1, 200, {{kHaremCodeWithText, shortOfJewels}});
  DBSearcher::destroyInstance();
}

struct HaremNotices : Observer {
  std::vector<int> ids;
  std::vector<Harem::TBeautyInfo> beauties;
  void updateSelf(void* p) override {
    auto* param = static_cast<ObserverParam*>(p);
    ids.push_back(param->id);
    if (const auto* beauty = noticeData<LordHaremModel::Beauty>(param)) beauties.push_back(*beauty);
  }
  int count(int id) const {
    int n = 0;
    for (int i : ids) n += i == id;
    return n;
  }
};

Harem::TBeautyInfo haremBeauty(int id, int haremRow, int intimacy) {
  Harem::TBeautyInfo b;
  b.iBeautyID = id;
  b.iHaremID = haremRow;
  b.iIntimacy = intimacy;
  return b;
}

Harem::TGetHaremsRsp haremList(int chosen, int leftSeconds) {
  Harem::TGetHaremsRsp rsp;
  rsp.vecBeauty = {haremBeauty(1, 1, 1), haremBeauty(2, 2, 4)};
  rsp.iChosenBeautyID = chosen;
  rsp.iLeftSeconds = leftSeconds;
  rsp.iChangeCost = 50;
  return rsp;
}

gs::TUserItemInfo haremItem(int id, int count) {
  gs::TUserItemInfo i;
  i.iItemID = id;
  i.iCount = count;
  return i;
}

// ---- the model and the buff, over rows of the case ------------------------

class HaremModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeHaremRows(world.tables);
    model = LordHaremModel::sharedModel();
    ASSERT_NE(model, nullptr);
    model->addObserver(&told);
  }
  void TearDown() override { model->removeObserver(&told); }

  zeltest::FakeClock clock;
  zeltest::HeroWorld world;
  LordHaremModel* model = nullptr;
  HaremNotices told;
};

TEST_F(HaremModelTest, AListWithoutAChosenBeautyKeepsTheLastOne) {
  model->initBeautyDetail(haremList(2, 100));
  ASSERT_EQ(told.ids, (std::vector<int>{LordHaremModel::HAREM_NOTIFY_BEAUTY}));
  EXPECT_EQ(told.beauties.back().iBeautyID, 2);
  model->initBeautyDetail(haremList(0, 0));
  EXPECT_EQ(told.ids.back(), LordHaremModel::HAREM_NOTIFY_NO_BEAUTY);
  EXPECT_EQ(model->chosenBeautyId(), 2);
  // A chosen id missing from the list tells nobody.
  model->initBeautyDetail(haremList(7, 100));
  EXPECT_EQ(told.ids.size(), 2u);
  EXPECT_EQ(model->chosenBeautyId(), 7);
}

TEST_F(HaremModelTest, OnlyTheChosenBeautysRecordIsReplaced) {
  struct Case {
    const char* name;
    Harem::TBeautyInfo record;
    bool told;
  } cases[] = {
      {"the chosen one", haremBeauty(2, 2, 9), true},
      {"another of the list", haremBeauty(1, 1, 9), false},
      {"no id", haremBeauty(0, 2, 9), false},
      {"not in the list", haremBeauty(5, 2, 9), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model->initBeautyDetail(haremList(2, 100));
    told.ids.clear();
    model->updateChosenBeautyInfo(c.record);
    EXPECT_EQ(told.count(LordHaremModel::HAREM_NOTIFY_BEAUTY), c.told ? 1 : 0);
    for (const Harem::TBeautyInfo& b : model->beauties())
      EXPECT_EQ(b.iIntimacy == 9, c.told && b.iBeautyID == 2) << b.iBeautyID;
  }
}

TEST_F(HaremModelTest, TheTermLeftNeverGoesBelowZero) {
  model->initBeautyDetail(haremList(1, 10));
  EXPECT_EQ(model->getLastExpireDuration(), 10);
  clock.advance(3000);
  EXPECT_EQ(model->getLastExpireDuration(), 7);
  clock.advance(60000);
  EXPECT_EQ(model->getLastExpireDuration(), 0);
}

TEST_F(HaremModelTest, JewelleryIsTheHeldItemsOfTypeSixInTheirOrder) {
  DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems = {
      haremItem(kHaremPrecious, 1), haremItem(kHaremOther, 5), haremItem(99999, 1),
      haremItem(kHaremPlain, 4)};
  std::vector<gs::TUserItemInfo> out = {haremItem(1, 1)};
  model->getItemInfoByType(out, 3);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].iItemID, kHaremPrecious);
  EXPECT_EQ(out[1].iItemID, kHaremPlain);
  EXPECT_EQ(out[1].iCount, 4);
}

TEST_F(HaremModelTest, TheBuffIsTheFirstSetIdsValue) {
  struct Case {
    int haremRow;
    float value;
  } cases[] = {{1, 0.05f}, {2, 0.07f}, {3, 0.125f}, {4, -1.0f}, {5, -1.0f}};
  for (const Case& c : cases) {
    const db::THarem* row = DBSearcher::sharedInstance()->searchHarem(c.haremRow);
    ASSERT_NE(row, nullptr) << c.haremRow;
    EXPECT_FLOAT_EQ(BeautyComm::getBeautyBufferNum(*row), c.value) << c.haremRow;
  }
}

TEST(BeautyBuffText, SixSignificantDigitsAndNoneBelowZero) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.05f, "5%"}, {0.07f, "7%"},          {0.125f, "12.5%"}, {1.0f, "100%"},
               {0.0f, "0%"},  {1.0f / 3, "33.3333%"}, {-1.0f, ""}};
  for (const Case& c : cases) EXPECT_EQ(BeautyComm::bufferText(c.value), c.text) << c.value;
}

TEST(BeautyHearts, HalfHeartsOfIntimacy) {
  struct Case {
    int intimacy, full;
    bool half;
  } cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, true},   {3, 1, false},
               {4, 1, true},  {10, 4, true}, {11, 5, false}, {14, 5, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LordSceneBeautyDetail::fullHearts(c.intimacy), c.full) << c.intimacy;
    EXPECT_EQ(LordSceneBeautyDetail::halfHeart(c.intimacy), c.half) << c.intimacy;
  }
}

TEST(BeautyTerm, HoursMinutesSeconds) {
  struct Case {
    unsigned long long seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"}, {3725, "01:02:05"}, {86399, "23:59:59"}, {360000, "100:00:00"}};
  for (const Case& c : cases) {
    std::string out = "old";
    LordSceneBeautyDetail::getStringExpire(out, c.seconds);
    EXPECT_EQ(out, c.text);
  }
}

TEST(HaremItems, ChangedCountsReplaceOnlyTheirItems) {
  std::vector<gs::TUserItemInfo> held = {haremItem(kHaremOther, 5), haremItem(kHaremPlain, 3),
                                         haremItem(kHaremPrecious, 1)};
  LordHaremController::mergeItemCounts(
      held, {haremItem(kHaremPlain, 2), haremItem(kHaremPrecious, 0), haremItem(60702, 1)});
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held[0].iItemID, kHaremOther);
  EXPECT_EQ(held[0].iCount, 5);
  EXPECT_EQ(held[1].iItemID, kHaremPlain);
  EXPECT_EQ(held[1].iCount, 2);
  EXPECT_EQ(held[2].iItemID, 60702);
}

// ---- the local server's rules -------------------------------------------------

TEST(HaremRules, RefusedGiftsChangeNothing) {
  gs::TGameLoginUserInfo start;
  start.vecItemInfo = {haremItem(kHaremOther, 5), haremItem(kHaremPlain, 2)};
  zeltest::RunServices run(start, zeltest::RunPart().add<LordHaremService>());
  LordHaremService& harem = run.get<LordHaremService>();
  const std::time_t now = 1700000000;
  gs::TGameLoginUserInfo u = start;
  ASSERT_EQ(harem.change(u, LordHaremService::kPick, now).iReturn, 0);
  const int chosen = LordHaremService::kBeauties[0].id;
  struct Case {
    const char* name;
    int beauty;
    std::vector<gs::TUserItemInfo> items;
    int code;
  } cases[] = {
      {"another beauty",
       LordHaremService::kBeauties[1].id,
       {haremItem(kHaremPlain, 1)},
       GameSvrClientProto::E_SVR_RET_ONLY_PRENSET_PICKED_BEAUTY},
      {"no piece", chosen, {haremItem(kHaremPlain, 0)}, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
      {"no jewellery",
       chosen,
       {haremItem(kHaremPlain, 1), haremItem(kHaremOther, 1)},
       GameSvrClientProto::E_SVR_RET_ITEM_NOT_JEWELRY},
      {"more than held",
       chosen,
       {haremItem(kHaremPlain, 1), haremItem(kHaremPlain, 2)},
       GameSvrClientProto::E_SVR_RET_ITEM_NOT_EXIST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gs::TGameLoginUserInfo mine = u;
    EXPECT_EQ(harem.present(mine, c.beauty, c.items, now).iReturn, c.code);
    ASSERT_EQ(mine.vecItemInfo.size(), 2u);
    EXPECT_EQ(mine.vecItemInfo[1].iCount, 2);
    EXPECT_EQ(harem.harems(now).vecBeauty[0].iIntimacy, LordHaremService::kStartIntimacy);
  }
  // Three of the most precious fill her up (1 + 4 + 4, then to 11); a fourth is refused.
  gs::TGameLoginUserInfo rich;
  rich.vecItemInfo = {haremItem(kHaremPrecious, 4)};
  for (int code : {0, 0, 0, zeltest::results::kIntimacyFull})
    EXPECT_EQ(harem.present(rich, chosen, {haremItem(kHaremPrecious, 1)}, now).iReturn, code);
  EXPECT_EQ(harem.harems(now).vecBeauty[0].iIntimacy, LordHaremService::kMaxIntimacy);
  EXPECT_EQ(rich.vecItemInfo[0].iCount, 1);
  // Her term ends: none is chosen, and a gift is refused.
  const std::time_t later = now + LordHaremService::kTermSeconds;
  EXPECT_EQ(harem.harems(later).iChosenBeautyID, 0);
  EXPECT_EQ(harem.present(rich, chosen, {haremItem(kHaremPrecious, 1)}, later).iReturn,
            GameSvrClientProto::E_SVR_RET_HAREM_PRENSET_EMPTY);
}

// ---- against the local server's harem ----------------------------------------

class HaremServer : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  void SetUp() override {
    writeHaremRows(world.tables);
    gs::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.iIngotLeftAmount = LordHaremService::kChangeCost;
    u.vecItemInfo = {haremItem(kHaremOther, 5), haremItem(kHaremPlain, 3), haremItem(kHaremPrecious, 1)};
    DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems = u.vecItemInfo;
    DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount = u.iIngotLeftAmount;
    zeltest::RunPart part;
    part.add<LordHaremService>([this] { return serverNow; });
    run.reset(new zeltest::RunServices(u, part));
    player = &run->world();
    harem = &run->get<LordHaremService>();
    ASSERT_TRUE(run->install(server, ""));
    connect();
    model = LordHaremModel::sharedModel();
    model->addObserver(&told);
  }
  void TearDown() override {
    model->removeObserver(&told);
    RequestFixture::TearDown();
  }
  // Picks the first beauty and waits for her detail.
  void pick() {
    control.sendPickBeautyReq(false);
    ASSERT_TRUE(pumpUntil([&] { return told.count(LordHaremModel::HAREM_NOTIFY_BEAUTY) > 0; }));
    told.ids.clear();
    told.beauties.clear();
  }
  int held(const std::vector<gs::TUserItemInfo>& items, int id) {
    int n = 0;
    for (const gs::TUserItemInfo& i : items) n += i.iItemID == id ? i.iCount : 0;
    return n;
  }

  std::time_t serverNow = 1700000000;
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  LordHaremService* harem = nullptr;
  // The list requests the server has received: recorded as they arrive, so
  // a reply the client holds was counted before it left.
  int lists() const {
    int n = 0;
    for (const zeltest::GamePacket& p : server.received()) n += p.msgId == msg::GetHarems::kId;
    return n;
  }
  LordHaremModel* model = nullptr;
  HaremNotices told;
  LordHaremController control;
};

TEST_F(HaremServer, AGiftRaisesIntimacyAndUsesItsJewelOnce) {
  pick();
  std::vector<gs::TUserItemInfo> gift = {haremItem(kHaremPlain, 1)};
  control.sendPresentJewelryReq(gift);
  EXPECT_EQ(model->words(), E_BEAUTY_WORDS_GIFT);
  ASSERT_TRUE(pumpUntil([&] { return told.count(LordHaremModel::HAREM_NOTIFY_BEAUTY) > 0; }));
  // The selector closes before the beauty is redrawn.
  EXPECT_EQ(told.ids,
            (std::vector<int>{LordHaremModel::HAREM_NOTIFY_PRESENTED, LordHaremModel::HAREM_NOTIFY_BEAUTY}));
  EXPECT_EQ(told.beauties.back().iIntimacy, LordHaremService::kStartIntimacy + 1);
  EXPECT_EQ(model->chosenBeauty()->iIntimacy, LordHaremService::kStartIntimacy + 1);
  const std::vector<gs::TUserItemInfo>& mine =
      DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems;
  EXPECT_EQ(held(mine, kHaremPlain), 2);
  EXPECT_EQ(held(player->player().vecItemInfo, kHaremPlain), 2);
  // The items the gift did not touch stay.
  EXPECT_EQ(held(mine, kHaremOther), 5);
  EXPECT_EQ(held(mine, kHaremPrecious), 1);
  // A precious piece: other words, and the last piece leaves both lists.
  gift = {haremItem(kHaremPrecious, 1)};
  control.sendPresentJewelryReq(gift);
  EXPECT_EQ(model->words(), E_BEAUTY_WORDS_PRECIOUS_GIFT);
  ASSERT_TRUE(pumpUntil([&] { return told.count(LordHaremModel::HAREM_NOTIFY_BEAUTY) > 1; }));
  EXPECT_EQ(model->chosenBeauty()->iIntimacy, LordHaremService::kStartIntimacy + 1 + 4);
  EXPECT_EQ(held(mine, kHaremPrecious), 0);
  EXPECT_EQ(held(player->player().vecItemInfo, kHaremPrecious), 0);
}

TEST_F(HaremServer, AGiftAfterTheTermStillNamesTheLastBeauty) {
  pick();
  const int chosen = model->chosenBeautyId();
  serverNow += LordHaremService::kTermSeconds;
  control.sendGetHaremInfoReq();
  ASSERT_TRUE(pumpUntil([&] { return told.count(LordHaremModel::HAREM_NOTIFY_NO_BEAUTY) > 0; }));
  EXPECT_EQ(model->chosenBeautyId(), chosen);
  std::vector<gs::TUserItemInfo> gift = {haremItem(kHaremPlain, 1)};
  control.sendPresentJewelryReq(gift);
  EXPECT_EQ(lastRequest<Harem::TPresentJewelryReq>(msg::PresentJewelry::kId).iBeautyID, chosen);
  ASSERT_TRUE(pumpUntil([&] {
    return toastText() == "错误码：" + std::to_string(GameSvrClientProto::E_SVR_RET_HAREM_PRENSET_EMPTY);
  }));
  EXPECT_EQ(held(player->player().vecItemInfo, kHaremPlain), 3);
  EXPECT_EQ(told.count(LordHaremModel::HAREM_NOTIFY_PRESENTED), 0);
}

TEST_F(HaremServer, ChangingTheBeautySpendsTheChangeCost) {
  pick();
  control.sendPickBeautyReq(true);
  ASSERT_TRUE(pumpUntil([&] { return told.count(LordHaremModel::HAREM_NOTIFY_BEAUTY) > 0; }));
  EXPECT_EQ(model->chosenBeautyId(), LordHaremService::kBeauties[1].id);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount, 0);
  EXPECT_EQ(player->player().iIngotLeftAmount, 0);
  EXPECT_EQ(model->changeCost(), LordHaremService::kChangeCost);
  // Nothing left to pay with.
  control.sendPickBeautyReq(true);
  ASSERT_TRUE(pumpUntil([&] {
    return toastText() == "错误码：" + std::to_string(GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT);
  }));
  EXPECT_EQ(model->chosenBeautyId(), LordHaremService::kBeauties[1].id);
}

TEST_F(HaremServer, EachDetailAsksOnceWhenTheTermRunsOut) {
  zeltest::FakeClock clock;
  pick();
  const int before = lists();
  serverNow += LordHaremService::kTermSeconds;
  clock.advance(int64_t(LordHaremService::kTermSeconds) * 1000);
  std::unique_ptr<LordSceneBeautyDetail> first(
      LordSceneBeautyDetail::createByBeautyInfo(*model->chosenBeauty()));
  std::unique_ptr<LordSceneBeautyDetail> second(
      LordSceneBeautyDetail::createByBeautyInfo(*model->chosenBeauty()));
  first->setController(&control);
  second->setController(&control);
  for (int i = 0; i < 5; ++i) {
    first->handle(0.016f);
    second->handle(0.016f);
  }
  EXPECT_EQ(first->countdown(), "00:00:00");
  ASSERT_TRUE(pumpUntil([&] { return told.count(LordHaremModel::HAREM_NOTIFY_NO_BEAUTY) >= 2; }));
  first->handle(0.016f);
  EXPECT_EQ(lists() - before, 2);
}

// ---- what failures show -------------------------------------------------------

TEST_F(HaremServer, FailuresAreShownThroughTheOneText) {
  struct Case {
    const char* name;
    std::function<void()> run;
    std::string shown;
  } cases[] = {
      {"an empty list", [&] { control.execute(msg::GetHarems::kId, nullptr); }, "空后宫信息返回包"},
      {"an empty change", [&] { control.execute(msg::ChangeHarem::kId, nullptr); }, "空后宫信息返回包"},
      {"an empty gift", [&] { control.execute(msg::PresentJewelry::kId, nullptr); }, "赠送礼物返回空包"},
      {"a code without a row", [&] { control.onRspError(4321); }, "错误码：4321"},
      {"a code with a row", [&] { control.onRspError(kHaremCodeWithText); }, "珠宝不足"},
      {"a refused gift",
       [&] {
         std::vector<gs::TUserItemInfo> none;
         control.sendPresentJewelryReq(none);
       },
       "错误码：" + std::to_string(GameSvrClientProto::E_SVR_RET_HAREM_PRENSET_EMPTY)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toast::destroyInstance();
    c.run();
    EXPECT_TRUE(pumpUntil([&] { return toastText() == c.shown; })) << toastText();
  }
  EXPECT_EQ(control.execute(msg::GetHarems::kId + 100, nullptr), false);
}

}  // namespace
}  // namespace zelframe
