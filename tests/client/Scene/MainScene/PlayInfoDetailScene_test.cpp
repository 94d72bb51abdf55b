// The player detail dialog: its rows with the growing orders and forage,
// level, lord, account and zone; the VIP part kept current; the close and
// log-out buttons and the back key.
#include "client/Scene/MainScene/PlayInfoDetailScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Tickets/TicketsProtocol.h"
#include "tests/client/Scene/MainScene/BarsFixture.h"

using namespace zelframe;
using namespace barstest;
using ZAduzev::G_CodeConverter;

namespace {

const int kNoRowLevel = 99;  // caps 30 and 20

class PlayInfoDetailTest : public BarsTest {
 protected:
  void SetUp() override {
    BarsTest::SetUp();
    studiohost::setTouchIndexForTest(0);
    GameDBConfigProto::TVIP vip;
    vip.fVIP2 = 200.0f;
    vip.fVIP3 = 500.0f;
    ASSERT_TRUE(maintest::writeTable<ClientDataTable::TDVIP>(dirs, "vip.d", {{0, vip}}));
    GameDBConfigProto::TGlobalVariable maxVip;
    maxVip.iID = 2;
    maxVip.sParam = "10";
    ASSERT_TRUE(
        maintest::writeTable<ClientDataTable::TDGlobalVariable>(dirs, "globalvariable.d", {{2, maxVip}}));
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->gameLoginUserInfo.reset(new GameSvrClientProto::TGameLoginUserInfo());
    dc->gameLoginUserInfo->iUin = 4000000001u;
    TicketsProtocol::getInstance()->getLoginInfo().setSelectZoneName(G_CodeConverter::toGbk("龙城一区"));
    // Orders 20 of 30 at 600 s each, the last one grown just now.
    fillMainRecord(kNoRowLevel, 20, 20);
    mainRecord().sName = G_CodeConverter::toGbk("曹操");
    notifyMain();
  }
  void TearDown() override {
    studiohost::setTouchIndexForTest(-1);
    MainModel::setLoginHooks(MainLoginHooks());
    BarsTest::TearDown();
  }
  PlayInfoDetailScene* open() {
    PlayInfoDetailScene* d = new PlayInfoDetailScene(model()->getMainParam());
    d->setPosition(kX, kY);
    d->show(game.get());
    d->showNotify();
    return d;
  }
  bool up(PlayInfoDetailScene* d) { return game->hasPopComponent(d); }
  // The text (UTF-8) of the row item standing at (x, y) of the dialog.
  std::string textAt(PlayInfoDetailScene* d, int x, int y) {
    for (Component* c : d->getRowItems()) {
      StringItem* s = dynamic_cast<StringItem*>(c);
      if (s && s->getX() == x && s->getY() == y && s->getString())
        return G_CodeConverter::toUtf8(s->getString());
    }
    return "<none>";
  }
  std::string valueOf(PlayInfoDetailScene* d, int item) {
    Box b = detailItem(item);
    return textAt(d, b.x, b.y);
  }
  // The segments of the rich text standing at a value item: text (each
  // keeps its colour mark) and the colour the mark gave it.
  std::vector<std::pair<std::string, unsigned>> richAt(PlayInfoDetailScene* d, int item) {
    Box b = detailItem(item);
    std::vector<std::pair<std::string, unsigned>> out;
    for (Component* c : d->getRowItems()) {
      if (c->getX() != b.x || c->getY() != b.y) continue;
      for (Component* child : c->getChildren()) {
        StringItem* s = dynamic_cast<StringItem*>(child);
        if (s && s->getString())
          out.push_back({G_CodeConverter::toUtf8(s->getString()), static_cast<unsigned>(s->getFrontColor())});
      }
    }
    return out;
  }
  void tap(const Box& b) {
    int x = kX + b.x + b.w / 2, y = kY + b.y + b.h / 2;
    game->touchEventDown(x, y);
    game->touchEventUp(x, y);
  }
  static std::string mark(const char* colour) {
    return std::string("[meta fontColor=\"") + colour + "\" fontSize=\"22\"/]";
  }

  static constexpr int kX = 120, kY = 262;
};

TEST_F(PlayInfoDetailTest, GrowingAmountsTellTheNextUnitAndTheTimeToFull) {
  PlayInfoDetailScene* d = open();
  EXPECT_EQ(d->getFullTimeOfOrders(), std::make_pair(2, true));  // 6000 s
  std::string orders = mark("0xfffff799") + "10" + "分钟后恢复1点，" + mark("0xfff39939") + "2" + "小时" +
                       mark("0xfffff799") + "后全满";
  EXPECT_EQ(G_CodeConverter::toUtf8(d->makeFormat(10, {2, true}, 22)), orders);
  using Segments = std::vector<std::pair<std::string, unsigned>>;
  EXPECT_EQ(richAt(d, 20), (Segments{{mark("0xfffff799") + "10分钟后恢复1点，", 0xfffff799u},
                                     {mark("0xfff39939") + "2小时", 0xfff39939u},
                                     {mark("0xfffff799") + "后全满", 0xfffff799u}}));
  // Forage at its cap of 20.
  EXPECT_EQ(valueOf(d, 21), "20[已满]");
  d->dispose();
  SystemManager::gc();

  // 50 s to full: one minute.
  goods().iForage = 19;
  goods().iForageUpdateTime = kServerStart + 250;
  d = open();
  EXPECT_EQ(d->getFullTimeOfForage(), std::make_pair(1, false));
  EXPECT_EQ(richAt(d, 21), (Segments{{mark("0xfffff799") + "1分钟后恢复1点，", 0xfffff799u},
                                     {mark("0xfff39939") + "1分钟", 0xfff39939u},
                                     {mark("0xfffff799") + "后全满", 0xfffff799u}}));
}

TEST_F(PlayInfoDetailTest, TheRowsShowTheirLabelsAndValues) {
  PlayInfoDetailScene* d = open();
  struct Row {
    int label;
    const char* labelText;
    int value;
    const char* valueText;
  } rows[] = {
      {17, "等级经验:", 23, "99级"},
      {16, "主公名称:", 22, "曹操"},
      {19, "当前帐号:", 25, "4000000001"},
      {18, "当前分区:", 24, "龙城一区"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(valueOf(d, r.value), r.valueText) << r.value;
    // The label is right-aligned in its item.
    std::string gbk = G_CodeConverter::toGbk(r.labelText);
    Box b = detailItem(r.label);
    int w = StringItem::getGBKStringWidth(gbk.c_str(), 24);
    EXPECT_EQ(textAt(d, b.x + b.w - w, b.y), r.labelText) << r.label;
  }
  // No level row for 99: no experience bracket.
  EXPECT_EQ(d->getRowItems().size(), 12u);
}

TEST_F(PlayInfoDetailTest, TheLevelRowAddsTheExperienceBracket) {
  fillMainRecord(5, 20, 20);
  notifyMain();
  PlayInfoDetailScene* d = open();
  EXPECT_EQ(valueOf(d, 23), "5级");
  Box b = detailItem(23);
  int w = StringItem::getGBKStringWidth(G_CodeConverter::toGbk("5级").c_str(), 24);
  EXPECT_EQ(textAt(d, b.x + w + 2, b.y), "[40/100]");
}

TEST_F(PlayInfoDetailTest, TheVipPartFollowsTheModel) {
  struct Case {
    int level, progress;
    const char* text;
    bool bar;
    int filled;
  } cases[] = {
      {2, 120, "[再充80金条即可升级]", true, 48},   // 120 of 200 over 80 pixels
      {2, 260, "[再充-60金条即可升级]", true, 80},  // above the need: full
      {10, 5, "[再充0金条即可升级]", false, 0},     // the highest level; no column value
      {4, 0, "[再充0金条即可升级]", false, 0},      // no value for level 4: need 0
      {21, 0, "[再充0金条即可升级]", false, 0},
  };
  PlayInfoDetailScene* d = open();
  for (const Case& c : cases) {
    mainRecord().iVIPLevel = c.level;
    mainRecord().iVIPProgress = c.progress;
    notifyMain();
    ASSERT_NE(d->getVipText(), nullptr);
    EXPECT_EQ(G_CodeConverter::toUtf8(d->getVipText()->getString()), c.text) << c.level;
    Progress* bar = d->getVipBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(d->getComponentIndexOf(bar) >= 0, c.bar) << c.level;
    if (c.bar) {
      EXPECT_EQ(bar->getProgress(), c.filled) << c.progress;
    }
    EXPECT_EQ(d->getVipNumber()->getNumber(), c.level);
    EXPECT_EQ(d->getNextVipNumber()->getNumber(), c.level + 1);
  }
  EXPECT_EQ(d->getVipValueWithLevel(3), 500);
  EXPECT_EQ(d->getVipValueWithLevel(-1), 0);
}

TEST_F(PlayInfoDetailTest, VipNumbersAreCentredInTheirItems) {
  mainRecord().iVIPLevel = 2;
  notifyMain();
  PlayInfoDetailScene* d = open();
  EXPECT_EQ(d->getVipNumber()->getX(), 20 + (80 - digitWidth(2)) / 2);
  EXPECT_EQ(d->getNextVipNumber()->getX(), 110 + (80 - digitWidth(3)) / 2);
  EXPECT_EQ(d->getVipNumber()->getY(), 380);
}

TEST_F(PlayInfoDetailTest, CloseAndBackKeyDisposeTheDialog) {
  PlayInfoDetailScene* d = open();
  EXPECT_FALSE(d->getModuleDialog());
  tap(kCloseButton);
  EXPECT_FALSE(up(d));
  SystemManager::gc();
  d = open();
  game->keyPressed(4);
  EXPECT_FALSE(up(d));
  SystemManager::gc();
  // Gone dialogs no longer observe the model.
  EXPECT_TRUE(model()->observers().empty());
}

TEST_F(PlayInfoDetailTest, TheLogOutButtonClosesAndLogsOut) {
  std::vector<bool> logouts;
  MainLoginHooks hooks;
  hooks.loginOut = [&](bool platform) { logouts.push_back(platform); };
  MainModel::setLoginHooks(hooks);
  PlayInfoDetailScene* d = open();
  tap(kLogoutButton);
  EXPECT_FALSE(up(d));
  EXPECT_EQ(logouts, std::vector<bool>{false});
  SystemManager::gc();
}

TEST_F(PlayInfoDetailTest, TheDialogIsDrawnWithItsVipNumbersAndButtons) {
  ZEL_START_GL(640, 1024);
  mainRecord().iVIPLevel = 2;
  notifyMain();
  open();
  std::vector<uint8_t> px = paint();
  EXPECT_TRUE(is(atIn(px, kX + 5, kY + 5), kDetailBack));
  EXPECT_TRUE(is(atIn(px, kX + 20 + (80 - digitWidth(2)) / 2 + 2, kY + 385), kDetailVipDigit));
  EXPECT_TRUE(is(atIn(px, kX + kLogoutButton.x + 5, kY + kLogoutButton.y + 5), kButton));
  EXPECT_FALSE(is(atIn(px, kX - 5, kY + 5), kDetailBack));
  // The labels' colour appears in the orders label's row.
  EXPECT_TRUE(anyIn(px, kX + 20, kX + 150, kY + 52, 0xFF659F92));
}

}  // namespace
