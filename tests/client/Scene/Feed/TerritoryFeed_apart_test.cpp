// The territory feed on the screens harness's stage over the demo set:
// the rows' ages at their borders, the messages (a nameless attacker reads
// "敌军"), the empty feed, the last row without its line, one list after a
// second reply; and the feed button of the side panel against the local
// server's enemy territory.
#include "client/Scene/Feed/TerritoryFeedScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/TerritoryScene/TerritoryScene.h"
#include "client/Scene/TerritoryScene/TerritoryScreens.h"
#include "client/Scene/Util/ScreenKit.h"
#include "server/EnemyTerritoryService.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"
#include "server/TerritoryService.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tools/screens/Stage.h"

namespace zelframe {
namespace {

namespace TC = TerritoryComm;

std::string feedUtf8(const char* gbk) { return gbk ? ZAduzev::G_CodeConverter::toUtf8(gbk) : std::string(); }

const int kFeedNow = 1700000000;

TC::TExpeditionFeedInfo entry(const std::string& nameUtf8, int kind, int age) {
  TC::TExpeditionFeedInfo e;
  e.sName = screenkit::gbk(nameUtf8);
  e.iType = kind;
  e.iSilver = 300;
  e.iHonor = 5;
  e.iCityCount = 2;
  e.iTime = kFeedNow - age;
  return e;
}

class FeedStage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stage.ok()) << stage.error(); }
  static void reply(const std::vector<TC::TExpeditionFeedInfo>& feed, int honour = 15) {
    TerritoryClient::TGetExpeditionFeedRsp rsp;
    rsp.vecFeedInfo = feed;
    rsp.iParam2 = honour;
    rsp.iParam3 = kFeedNow;
    DataCenter::sharedDataCenter()->feedDataSource.updateTerritoryFeed(rsp);
  }
  TerritoryFeedScene* open() {
    auto* d = new TerritoryFeedScene();
    d->show(SystemManager::getSystemInstance());
    return d;
  }
  static std::vector<TerritoryFeedListItem*> rows(TerritoryFeedScene* d) {
    std::vector<TerritoryFeedListItem*> out;
    if (d->list())
      for (Component* c : d->list()->getList()) out.push_back(static_cast<TerritoryFeedListItem*>(c));
    return out;
  }
  screens::Stage stage;
};

TEST_F(FeedStage, RowsTellTheirAgeAtEachBorder) {
  struct Case {
    int age;
    const char* text;
  } cases[] = {{59, "刚刚"},        {60, "1分钟前"},  {3600, "60分钟前"}, {3601, "1小时前"},
               {86400, "24小时前"}, {86401, "1天前"}, {259200, "3天前"}};
  std::vector<TC::TExpeditionFeedInfo> feed;
  for (const Case& c : cases) feed.push_back(entry("对手", 1, c.age));
  feed.push_back(entry("对手", 1, 259201));
  TerritoryFeedScene* d = open();
  reply(feed);
  std::vector<TerritoryFeedListItem*> shown = rows(d);
  ASSERT_EQ(shown.size(), feed.size());
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(feedUtf8(shown[i]->timeText()->getString()), cases[i].text) << cases[i].age;
  // From three days and a second on: the fight's month and day.
  const std::string date = feedUtf8(shown.back()->timeText()->getString());
  EXPECT_NE(date.find("月"), std::string::npos) << date;
  EXPECT_NE(date.find("日"), std::string::npos) << date;
  d->dispose();
  stage.frames(1);
}

TEST_F(FeedStage, MessagesByKindANamelessAttackerIsTheEnemyAndTheLastRowHasNoLine) {
  TC::TExpeditionFeedInfo lost = entry("", 2, 100);
  EXPECT_EQ(feedUtf8(territoryfeed::messageText(lost).c_str()),
            "[meta fontColor=\"0xffcb4c14\" fontSize=\"22\"/]敌军[meta fontColor=\"0xff68623c\" "
            "fontSize=\"22\"/]攻下你2"
            "[meta fontColor=\"0xff68623c\" fontSize=\"22\"/]个城池，掠走银两[meta fontColor=\"0xffcb4c14\" "
            "fontSize=\"22\"/]300");
  // A name's own tag openers are made plain, never read as markup.
  TC::TExpeditionFeedInfo taken = entry("[meta x]", 1, 100);
  const std::string text = feedUtf8(territoryfeed::messageText(taken).c_str());
  EXPECT_NE(text.find("你攻打了"), std::string::npos);
  EXPECT_NE(text.find("(meta x)"), std::string::npos);
  EXPECT_NE(text.find("，荣誉5"), std::string::npos);
  EXPECT_TRUE(territoryfeed::messageText(entry("x", 3, 0)).empty());

  TerritoryFeedScene* d = open();
  reply({entry("甲", 1, 10), lost});
  std::vector<TerritoryFeedListItem*> shown = rows(d);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0]->splitLine(), nullptr);
  EXPECT_EQ(shown[1]->splitLine(), nullptr);
  EXPECT_NE(d->mask(), nullptr);
  ASSERT_NE(d->honourLine(), nullptr);
  EXPECT_NE(feedUtf8(d->honour().c_str()).find("今天支援好友共获得荣誉"), std::string::npos);
  EXPECT_NE(feedUtf8(d->honour().c_str()).find("\"/]15"), std::string::npos);
  // A second reply (after a reconnection) leaves one list.
  reply({entry("乙", 2, 10)});
  int lists = 0;
  for (int i = 0; i < d->getComponentsCount(); ++i)
    lists += dynamic_cast<TerritoryFeedList*>(d->getComponent(i)) ? 1 : 0;
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(rows(d).size(), 1u);
  d->dispose();
  stage.frames(1);
}

TEST_F(FeedStage, AnEmptyFeedShowsItsDecorationAndTextWithoutListOrMask) {
  TerritoryFeedScene* d = open();
  reply({});
  EXPECT_EQ(d->list(), nullptr);
  EXPECT_EQ(d->mask(), nullptr);
  ASSERT_NE(d->emptyText(), nullptr);
  EXPECT_EQ(feedUtf8(d->emptyText()->getString()), "暂无疆域日志！");
  CSprite* decoration = screenkit::sceneSprite(d, TerritoryFeedScene::kEmptySprite);
  ASSERT_NE(decoration, nullptr);
  EXPECT_TRUE(decoration->isVisible());
  // Other notifications of the feed source (the ladder's) are not its own.
  DataCenter::sharedDataCenter()->feedDataSource.getData().vecExpeditionFeed.push_back(entry("丙", 1, 5));
  DataCenter::sharedDataCenter()->feedDataSource.notifyObservers(nullptr);
  EXPECT_EQ(d->list(), nullptr);
  d->dispose();
  stage.frames(1);
}

TEST_F(FeedStage, TheSidePanelsFeedButtonShowsTheServersFeed) {
  zeltest::ProtocolState state;
  state.login("10001");
  zeltest::RunServices run(
      *DataCenter::sharedDataCenter()->getGameLoginUserInfo(),
      zeltest::RunPart().add<zeltest::TerritoryService>().add<zeltest::EnemyTerritoryService>());
  zeltest::GameTestServer server;
  ASSERT_TRUE(run.install(server, ""));
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(zeltest::connectTo(*stage.system().getCommunicationMgr(), server));
  ButtonPanel::showTerritoryFeed();
  TerritoryFeedScene* d = nullptr;
  for (int i = 0; i < stage.system().getPopComponentsCount() && !d; ++i)
    d = dynamic_cast<TerritoryFeedScene*>(stage.system().getPopComponent(i));
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(zeltest::waitFor([&] {
    stage.frames(1);
    return d->list() != nullptr;
  }));
  std::vector<TerritoryFeedListItem*> shown = rows(d);
  ASSERT_EQ(shown.size(), 2u);  // the two attacks suffered
  EXPECT_NE(feedUtf8(shown[1]->message().c_str()).find("敌军"), std::string::npos);
  EXPECT_EQ(feedUtf8(shown[0]->timeText()->getString()), "60分钟前");
  d->dispose();
  stage.frames(1);
  server.stop();
}

}  // namespace
}  // namespace zelframe
