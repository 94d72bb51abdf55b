// The honour exchange on the screens harness's stage over the demo set,
// against the local server's exchange: one free list asked on the first
// frame, a confirmed refresh paid on the next frame and nothing for a no,
// the gold-bar tips filled through the safe formatter, a purchase paying
// honour once and marking its row, the price at the honour's edge, and the
// rows' cut descriptions and icons.
#include "client/Scene/TerritoryScene/HonorExchange/HonorExchangeDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/WyzStream.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/model/RewardPath.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorModel.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/Util/Toast.h"
#include "server/GameTestServer.h"
#include "server/HonorExchangeService.h"
#include "server/PlayerWorld.h"
#include "server/PurchaseRouter.h"
#include "server/TerritoryService.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/screens/PromiseLines.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tools/screens/Stage.h"

namespace zelframe {
namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;
using zeltest::HonorExchangeService;
using zeltest::TerritoryService;

std::string honourUtf8(const char* gbk) {
  return gbk ? ZAduzev::G_CodeConverter::toUtf8(gbk) : std::string();
}

// Monday 5 January 2026, 10:00 UTC: the next free list comes at 12.
const int64_t kHonourServerNow = 1767607200;
const int kHonourRefreshPrice = TerritoryService::kHonourRefreshPrice;

class HonourStage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    Toast::clearToast();
    state.login("10001");
    G::TGameLoginUserInfo u = *DataCenter::sharedDataCenter()->getGameLoginUserInfo();
    u.iUin = 10001;
    u.iIngotLeftAmount = 50;
    run.reset(new zeltest::RunServices(
        u,
        zeltest::RunPart().add<TerritoryService>().addMade<HonorExchangeService>([](zeltest::RunServices& r) {
          return std::make_shared<HonorExchangeService>(r.world(), r.territory(),
                                                        [] { return kHonourServerNow; });
        })));
    player = &run->world();
    territory = &run->territory();
    shop = &run->get<HonorExchangeService>();
    ASSERT_TRUE(run->install(server, ""));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(zeltest::connectTo(*stage.system().getCommunicationMgr(), server));
    // As the territory's progress left them.
    TerritoryData& t = DataCenter::sharedDataCenter()->territoryDataSource.getData();
    t.iHonor = territory->honour();
    t.iHonorRefreshPrice = kHonourRefreshPrice;
    MainModel::sharedModel()->getMainParam()->ingotLeftAmount = 50;
    ModelManager::sharedInstance();
    model = HonorModel::sharedModel();
    ASSERT_NE(model, nullptr);
    saved = currentRewardPath();
    RewardPath path;
    path.handleBag = [this](std::vector<TShopParaDetail>&, const G::TRewardBag& bag, bool apply) {
      bags.push_back(bag);
      applied.push_back(apply);
    };
    setRewardPath(path);
  }
  void TearDown() override {
    if (dialog) dialog->dispose();
    stage.frames(1);
    setRewardPath(saved);
    server.stop();
    Toast::destroyInstance();
  }
  // Opens the exchange and waits for its list.
  void open() {
    dialog = new HonorExchangeDialog();
    dialog->placeOnScreen();
    dialog->show(SystemManager::getSystemInstance());
    ASSERT_TRUE(waitUntil([this] { return dialog->goodsList() != nullptr; }));
  }
  bool waitUntil(const std::function<bool()>& done) {
    return zeltest::waitFor([&] {
      stage.frames(1);
      return done();
    });
  }
  std::vector<S::TTerriShopGoodsListReq> listRequests() const {
    std::vector<S::TTerriShopGoodsListReq> out;
    for (const zeltest::GamePacket& p : server.received()) {
      if (p.msgId != msg::TerriShopGoodsList::kId) continue;
      S::TTerriShopGoodsListReq r;
      oyb::WyzReader is(p.payload.data(), p.payload.size());
      r.readFrom(is);
      out.push_back(r);
    }
    return out;
  }
  size_t buyRequests() const {
    size_t n = 0;
    for (const zeltest::GamePacket& p : server.received()) n += p.msgId == msg::ShopGoodsBuy::kId ? 1 : 0;
    return n;
  }
  // Whether nothing else went out since `before`: a list request sent as a
  // marker is the first to arrive after it.
  ::testing::AssertionResult nothingSentSince(size_t before) {
    model->setFreeRefresh(true);
    model->setListRequested(true);
    stage.frames(1);
    if (!server.waitForRequests(before + 1)) return ::testing::AssertionFailure() << "no marker";
    const int first = server.received()[before].msgId;
    if (first != msg::TerriShopGoodsList::kId) return ::testing::AssertionFailure() << first << " sent";
    return ::testing::AssertionSuccess();
  }
  StudioDialog* popOf(int scene) {
    for (int i = dialog->getPopComponentsCount() - 1; i >= 0; --i) {
      auto* d = dynamic_cast<StudioDialog*>(dialog->getPopComponent(i));
      if (d && d->getScene() && d->getScene()->GetID() == scene) return d;
    }
    return nullptr;
  }
  std::string toastText() {
    Toast* t = Toast::getInstance();
    return t->getTextItem() ? honourUtf8(t->getTextItem()->getString()) : std::string();
  }
  TShopPara goodsOf(int mall) {
    for (const TShopPara& p : model->goods())
      if (p.shopItemsInfo.iMallID == mall) return p;
    ADD_FAILURE() << mall;
    return TShopPara();
  }

  screens::Stage stage;
  zeltest::ProtocolState state;
  zeltest::GameTestServer server;
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  TerritoryService* territory = nullptr;
  HonorExchangeService* shop = nullptr;
  HonorModel* model = nullptr;
  HonorExchangeDialog* dialog = nullptr;
  RewardPath saved;
  std::vector<G::TRewardBag> bags;
  std::vector<bool> applied;
};

TEST_F(HonourStage, OpeningAsksOneFreeListOnItsFirstFrameAndShowsIt) {
  open();
  stage.frames(5);
  const std::vector<S::TTerriShopGoodsListReq> asked = listRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].iListFlag, 0);
  EXPECT_EQ(dialog->goodsList()->getList().size(), size_t(HonorExchangeService::kListSize));
  ASSERT_NE(dialog->honourNumber(), nullptr);
  EXPECT_EQ(dialog->honourNumber()->getNumber(), TerritoryService::kStartHonour);
  ASSERT_NE(dialog->refreshTimeLine(), nullptr);
  EXPECT_EQ(honourUtf8(dialog->refreshTimeLine()->getString()), "下次刷新时间:今天12点");
}

TEST(HonourTexts, TheRefreshLineNamesTodayOrTomorrowAndTheHour) {
  struct Case {
    int tomorrow, hour;
    const char* text;
  } cases[] = {
      {0, 21, "下次刷新时间:今天21点"}, {1, 9, "下次刷新时间:明天9点"}, {5, 0, "下次刷新时间:明天0点"}};
  for (const Case& c : cases) EXPECT_EQ(HonorExchangeDialog::refreshTimeText(c.tomorrow, c.hour), c.text);
}

// The tips row is package data: its conversions are filled without printf.
TEST(HonourTexts, TheGoldBarTipsRowIsFilledByTheSafeFormatter) {
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {{"金条不足，需要%d金条，是否前往充值？", "金条不足，需要20金条，是否前往充值？"},
               {"%s%n%x需%d", "%s%n%x需20"},
               {"%05d", "00020"},
               {"100%%，%d", "100%，20"},
               {"", ""}};
  for (const Case& c : cases) {
    const std::string gbk = HonorExchangeDialog::chargeTipsText(screenkit::gbk(c.format), 20);
    EXPECT_EQ(honourUtf8(gbk.c_str()), c.text) << c.format;
  }
}

TEST_F(HonourStage, AConfirmedRefreshIsPaidOnTheNextFrameAndANoSendsNothing) {
  open();
  struct Case {
    int button;
    bool paid;
  } cases[] = {{1, false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const size_t before = server.receivedCount();
    const size_t lists = listRequests().size();
    dialog->refreshExchangeList();
    StudioDialog* question = nullptr;
    for (int i = dialog->getPopComponentsCount() - 1; i >= 0 && !question; --i)
      question = dynamic_cast<StudioDialog*>(dialog->getPopComponent(i));
    ASSERT_NE(question, nullptr);
    ASSERT_EQ(popOf(HonorExchangeDialog::kTipsScene), nullptr);
    auto* b = dynamic_cast<CSprite*>(question->getBaseInLayout(1, c.button));
    ASSERT_NE(b, nullptr);
    question->getActionListener()->itemAction(b, question);
    if (!c.paid) {
      EXPECT_TRUE(nothingSentSince(before));
      ASSERT_TRUE(waitUntil([&] { return listRequests().size() == lists + 1; }));
      EXPECT_EQ(listRequests().back().iListFlag, 0);
      continue;
    }
    stage.frames(1);
    ASSERT_TRUE(server.waitForRequests(before + 1));
    ASSERT_EQ(listRequests().size(), lists + 1);
    EXPECT_EQ(listRequests().back().iListFlag, 1);
    ASSERT_TRUE(waitUntil([this] {
      return DataCenter::sharedDataCenter()->mainCityDataSource.getData().iIngotLeftAmount ==
             50 - kHonourRefreshPrice;
    }));
    EXPECT_EQ(shop->draw(), 1);
  }
}

TEST_F(HonourStage, TooFewGoldBarsShowTheTipsInsteadOfTheQuestion) {
  open();
  MainModel::sharedModel()->getMainParam()->ingotLeftAmount = kHonourRefreshPrice - 1;
  const size_t before = server.receivedCount();
  dialog->refreshExchangeList();
  StudioDialog* tips = popOf(HonorExchangeDialog::kTipsScene);
  ASSERT_NE(tips, nullptr);
  auto* t = dynamic_cast<TextItem*>(tips->getDialog());
  ASSERT_TRUE(t && t->getStringItem());
  EXPECT_EQ(honourUtf8(t->getStringItem()->getString()), "金条不足，需要20金条，是否前往充值？");
  auto* close = dynamic_cast<CSprite*>(tips->getBaseInLayout(1, 1));
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(dialog->itemAction(close, tips));
  EXPECT_EQ(popOf(HonorExchangeDialog::kTipsScene), nullptr);
  EXPECT_TRUE(nothingSentSince(before));
}

// The start honour is 100; the soul lot 402 costs 60.
TEST_F(HonourStage, APurchasePaysHonourOnceAndMarksItsRowBought) {
  open();
  TShopPara soul = goodsOf(402);
  zeltest::PromiseLines promises;
  dialog->honorItemNotify(E_HONOR_ITEM_EXCHANGE, soul);
  // Its price and its lot, as its row shows them.
  EXPECT_EQ(promises.lines(), std::vector<std::string>{"honour-bought honour=-60 soul.10101=+5"});
  ASSERT_TRUE(waitUntil([this] { return model->honour() == TerritoryService::kStartHonour - 60; }));
  EXPECT_EQ(toastText(), "兑换成功");
  EXPECT_EQ(territory->honour(), TerritoryService::kStartHonour - 60);
  EXPECT_EQ(dialog->honourNumber()->getNumber(), TerritoryService::kStartHonour - 60);
  HonorExchangeItem* row = dialog->rowOf(402);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->exchangeButton(), nullptr);
  EXPECT_EQ(row->exchangeButton()->GetSubIndex(), HonorExchangeItem::kBoughtFrame);
  EXPECT_EQ(dialog->rowOf(403)->exchangeButton()->GetSubIndex(), HonorExchangeItem::kButtonFrame);
  ASSERT_EQ(bags.size(), 1u);
  EXPECT_TRUE(applied[0]);
  ASSERT_EQ(bags[0].vecSoul.size(), 1u);
  EXPECT_EQ(bags[0].vecSoul[0].iCount, 5);
  // Again: answered here, nothing sent, nothing paid.
  Toast::clearToast();
  const size_t before = server.receivedCount();
  TShopPara again = goodsOf(402);
  dialog->honorItemNotify(E_HONOR_ITEM_EXCHANGE, again);
  EXPECT_EQ(toastText(), "该物品已兑换");
  EXPECT_EQ(promises.lines().size(), 1u);
  EXPECT_TRUE(nothingSentSince(before));
  EXPECT_EQ(territory->honour(), TerritoryService::kStartHonour - 60);
  EXPECT_EQ(buyRequests(), 1u);
}

TEST_F(HonourStage, AGoodsPricedAtTheHonourIsAskedForAndOneMoreIsRefusedHere) {
  open();
  struct Case {
    int price;
    bool sent;
  } cases[] = {{TerritoryService::kStartHonour + 1, false}, {TerritoryService::kStartHonour, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    Toast::clearToast();
    TShopPara goods = goodsOf(404);
    goods.shopItemsInfo.iPrice = c.price;
    const size_t buys = buyRequests();
    const size_t before = server.receivedCount();
    dialog->honorItemNotify(E_HONOR_ITEM_EXCHANGE, goods);
    if (c.sent) {
      ASSERT_TRUE(server.waitForRequest(msg::ShopGoodsBuy::kId));
      EXPECT_EQ(buyRequests(), buys + 1);
    } else {
      EXPECT_EQ(toastText(), "主公，荣誉值不足");
      EXPECT_TRUE(nothingSentSince(before));
    }
  }
}

TEST_F(HonourStage, RowsCutLongDescriptionsToThreeLinesAndDrawIconsByKind) {
  open();
  StudioWindow* tmpl = dialog->itemTemplate();
  ASSERT_NE(tmpl, nullptr);
  struct Case {
    int kind, goods;
    bool icon;
    int marks;  // children of the icon: the fragment's mark
  } cases[] = {{6, 7, false, 0}, {2, 500, true, 0}, {7, 503, true, 1}};
  for (const Case& c : cases) {
    TShopPara p;
    p.shopItemsInfo.iGoodsType = c.kind;
    p.shopItemsInfo.iGoods = c.goods;
    HonorModel::searchShopPataInfo(&p, &p.shopItemsInfo);
    HonorExchangeItem row(tmpl, p);
    EXPECT_EQ(row.icon() != nullptr, c.icon) << c.kind;
    if (row.icon()) {
      EXPECT_EQ(row.icon()->getComponentsCount(), c.marks) << c.kind;
    }
  }
  // Long enough to wrap to more than three lines in the row's box.
  TShopPara p = goodsOf(405);
  std::string text;
  for (int i = 0; i < 12; ++i) text += "洗炼主公属性所用的丹药，";
  p.shopItemsInfo.sDesc = screenkit::gbk(text);
  HonorExchangeItem row(tmpl, p);
  StringItem* shown = row.descriptionText();
  ASSERT_NE(shown, nullptr);
  StringItem whole(false);
  whole.setFontHeight(shown->getFontHeight());
  whole.setMultiLine(true);
  whole.setSize(shown->getWidth(), shown->getHeight());
  whole.setString(p.shopItemsInfo.sDesc.c_str(), shown->getWidth(), false);
  ASSERT_GE(whole.getLineCount(), 4);
  EXPECT_EQ(shown->getLineCount(), HonorExchangeItem::kDescriptionLines);
  EXPECT_EQ(std::string(shown->getString()), whole.getLine(0) + whole.getLine(1) + whole.getLine(2));
}

}  // namespace
}  // namespace zelframe
