// The ladder's battle feed: the age of a fight at each border, which fights
// are new against the stored stamp, its texts, and the dialog over the demo
// package: rows, the summary, the mask, a rebuild and the stamp it keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Feed/FeedList.h"
#include "client/Scene/Feed/FeedListItem.h"
#include "client/Scene/Feed/FeedScene.h"
#include "client/Scene/Feed/model/FeedModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

std::string feedUtf8(const std::string& gbk) { return ZAduzev::G_CodeConverter::toUtf8(gbk); }

TEST(FeedText, TheAgeOfAFightAtEachBorder) {
  // 14 November 2023, 22:13:20 UTC.
  const int fight = 1700000000;
  const char* zone = std::getenv("TZ");
  const std::string saved = zone ? zone : "";
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    int d;
    const char* text;
  } cases[] = {{-5, "刚刚"},       {0, "刚刚"},        {59, "刚刚"},      {60, "1分钟前"},
               {3599, "59分钟前"}, {3600, "60分钟前"}, {3601, "1小时前"}, {86400, "24小时前"},
               {86401, "1天前"},   {172800, "2天前"},  {259200, "3天前"}, {259201, "11月14日"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    EXPECT_EQ(feedtext::ageText(fight + c.d, fight), c.text);
  }
  // A stamp before 1970 shows its own date, not 1 January.
  const struct {
    int fight;
    const char* text;
  } old[] = {{-86400 * 10, "12月22日"}, {-1, "12月31日"}, {-2147483647 - 1, "12月13日"}, {0, "1月1日"}};
  for (const auto& o : old) EXPECT_EQ(feedtext::ageText(fight, o.fight), o.text) << o.fight;
  if (zone)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(FeedText, AFightIsNewOnlyAfterAStampThatWasSet) {
  struct Case {
    int stamp, time;
    bool isNew;
  } cases[] = {{0, 100, false}, {100, 100, false}, {99, 100, true}, {101, 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    EXPECT_EQ(feedtext::isNew(c.stamp, c.time), c.isNew);
  }
}

TEST(FeedText, RankLinesAndTheSummary) {
  EXPECT_EQ(feedtext::rankText(1, true, 7), "升至 7 名");
  EXPECT_EQ(feedtext::rankText(1, false, 7), "因你排名更高，名次不变");
  EXPECT_EQ(feedtext::rankText(0, true, 9), "跌至 9 名");
  EXPECT_EQ(feedtext::rankText(2, false, 9), "因对方排名更高，名次不变");
  const std::string name = screenkit::gbk("曹操");
  EXPECT_EQ(feedtext::summaryText(0, name), "");
  EXPECT_EQ(feedtext::summaryText(-1, name), "");
  EXPECT_EQ(feedUtf8(feedtext::summaryText(1, name)),
            "[meta fontColor=\"0xff4e4900\"/]今天成功抵御来自[meta fontColor=\"0xffcb4c14\"/]曹操"
            "[meta fontColor=\"0xff4e4900\"/]的[meta fontColor=\"0xffcb4c14\"/]1"
            "[meta fontColor=\"0xff4e4900\"/]次攻击");
  EXPECT_NE(feedUtf8(feedtext::summaryText(2, name)).find("曹操[meta fontColor=\"0xff4e4900\"/]等人的"),
            std::string::npos);
  EXPECT_EQ(feedUtf8(feedtext::descriptionText(1, name)),
            "[meta fontColor=\"0xff68623c\"/]你挑战 [meta fontColor=\"0xffcb4c14\"/]曹操"
            "[meta fontColor=\"0xff68623c\"/] , 你胜利了");
  EXPECT_EQ(feedUtf8(feedtext::descriptionText(0, name)),
            "[meta fontColor=\"0xffcb4c14\"/]曹操[meta fontColor=\"0xff68623c\"/] 挑战你"
            "[meta fontColor=\"0xff68623c\"/], 你失败了");
}

TEST(FeedText, ANameCannotOpenATagButKeepsItsGbkPairs) {
  // 0x81 0x5B is one GBK character whose second byte is '['.
  EXPECT_EQ(feedtext::plainGbk("a[meta fontSize=\"90\"/]b"), "a(meta fontSize=\"90\"/)b");
  EXPECT_EQ(feedtext::plainGbk("\x81[x["), "\x81[x(");
}

class CountingRequester : public FeedRequester {
 public:
  explicit CountingRequester(int* count) : m_count(count) {}
  void sendGetPVPFeedInfoReq() override { ++*m_count; }

 private:
  int* m_count;
};

class FeedDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    FeedScene::setRequesterFactory(
        [this] { return std::unique_ptr<FeedRequester>(new CountingRequester(&requests)); });
    Setting::sharedInstance()->setFeedTimeStamp(0);
    feed().vecMainFight.clear();
    feed().tMinorFight = VKFriendBean::TPVPMinorFightInfo();
  }
  void TearDown() override {
    if (dialog) {
      if (SystemManager* root = SystemManager::getSystemInstance()) root->removePopComponent(dialog);
      delete dialog;
    }
    FeedScene::setRequesterFactory(nullptr);
    Setting::sharedInstance()->setFeedTimeStamp(0);
  }
  static FeedData& feed() { return DataCenter::sharedDataCenter()->feedDataSource.getData(); }
  static VKFriendBean::TPVPMainFightInfo fight(int kind, const char* name, int time, int rank, int changed) {
    VKFriendBean::TPVPMainFightInfo f;
    f.iType = kind;
    f.sName = screenkit::gbk(name);
    f.iTime = time;
    f.iRank = rank;
    f.iRankChanged = changed;
    return f;
  }
  // The feed arriving, as the controller announces it.
  static void arrive() {
    ObserverParam p;
    p.id = FeedModel::PVP_FEED_INFO_UPDATE;
    FeedModel::sharedModel()->notifyObservers(&p);
  }
  FeedListItem* row(size_t i) { return static_cast<FeedListItem*>(dialog->getList()->getList().at(i)); }

  screens::Stage stage;
  FeedScene* dialog = nullptr;
  int requests = 0;
};

TEST_F(FeedDialog, RowsMarkOnlyFightsAfterTheStampAndTheLastHasNoSplitLine) {
  ASSERT_NE(FeedModel::sharedModel(), nullptr);
  Setting::sharedInstance()->setFeedTimeStamp(1000);
  feed().iTimeStamp = 1000 + 3600;
  feed().vecMainFight = {fight(1, "刘备", 2000, 3, 1), fight(0, "孙权", 1000, 5, 0),
                         fight(1, "关羽", 900, 4, 0)};
  feed().tMinorFight.sName = screenkit::gbk("孙权");
  feed().tMinorFight.iParam1 = 2;
  dialog = new FeedScene();
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(dialog->getList(), nullptr);
  arrive();
  ASSERT_NE(dialog->getList(), nullptr);
  ASSERT_EQ(dialog->getList()->getList().size(), 3u);
  EXPECT_NE(row(0)->getNewMark(), nullptr);
  EXPECT_EQ(row(1)->getNewMark(), nullptr);  // at the stamp: not new
  EXPECT_EQ(row(2)->getNewMark(), nullptr);
  EXPECT_TRUE(row(0)->getSplitLine()->isVisible());
  EXPECT_FALSE(row(2)->getSplitLine()->isVisible());
  EXPECT_EQ(feedUtf8(row(0)->getRankText()->getString()), "升至 3 名");
  EXPECT_EQ(feedUtf8(row(1)->getRankText()->getString()), "因对方排名更高，名次不变");
  EXPECT_EQ(feedUtf8(row(0)->getTimeText()->getString()), "43分钟前");
  ASSERT_NE(dialog->getSummary(), nullptr);
  EXPECT_NE(dialog->getMask(), nullptr);
  EXPECT_EQ(dialog->getEmptyText(), nullptr);

  // A reconnection asks again on the next frame; the arrival replaces the list.
  dialog->replaySuccess();
  dialog->handle(0.03f);
  EXPECT_EQ(requests, 2);
  FeedList* before = dialog->getList();
  feed().vecMainFight.pop_back();
  feed().tMinorFight.iParam1 = 0;
  arrive();
  ASSERT_NE(dialog->getList(), nullptr);
  EXPECT_EQ(dialog->getList()->getList().size(), 2u);
  int lists = 0;
  for (Component* c : dialog->getChildren())
    if (dynamic_cast<FeedList*>(c)) ++lists;
  EXPECT_EQ(lists, 1);
  (void)before;
  EXPECT_EQ(dialog->getSummary(), nullptr);  // no attacks fended off
}

TEST_F(FeedDialog, AnEmptyFeedShowsItsTextAndDecorationAndClosingKeepsTheServerTime) {
  feed().iTimeStamp = 5000;
  dialog = new FeedScene();
  arrive();
  EXPECT_EQ(dialog->getList(), nullptr);
  ASSERT_NE(dialog->getEmptyText(), nullptr);
  EXPECT_EQ(feedUtf8(dialog->getEmptyText()->getString()), "暂无争霸日志！");
  CSprite* decoration = screenkit::sceneSprite(dialog, FeedScene::kEmptySprite);
  ASSERT_NE(decoration, nullptr);
  EXPECT_TRUE(decoration->isVisible());
  EXPECT_EQ(dialog->getMask(), nullptr);
  ObserverParam other;
  other.id = 70101;
  FeedModel::sharedModel()->notifyObservers(&other);  // the territory feed's: not this dialog's
  EXPECT_NE(dialog->getEmptyText(), nullptr);
  dialog->show(SystemManager::getSystemInstance());
  EXPECT_TRUE(dialog->keyPressed(FeedScene::kBackKey));
  dialog = nullptr;  // disposed: the engine frees it
  EXPECT_EQ(Setting::sharedInstance()->getFeedTimeStamp(), 5000);
  stage.frames(1);
}

}  // namespace
