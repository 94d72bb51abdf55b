// The ladder over the demo login: the page with a rank list of thirty rows
// (the player twelfth), an opponent's menu open over it, the battle feed of
// three fights (one new) and the rewards dialog with goods and rewards.
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/DataRecords.h"
#include "client/Scene/Feed/FeedScene.h"
#include "client/Scene/Feed/model/FeedModel.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/PVP/PVPGiftScene.h"
#include "client/Scene/PVP/PVPItem.h"
#include "client/Scene/PVP/PVPMeStage.h"
#include "client/Scene/PVP/PVPSkyLadder.h"
#include "client/Scene/PVP/model/PVPGiftModel.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Tickets/TicketsProtocol.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace G = GameSvrClientProto;

namespace {

// Past the stages' slides and the rows' entry.
const int kSettledFrames = 40;
const int kRows = 30, kOwnRank = 12;
const char* const kNames[] = {"赵云", "马超", "黄忠", "魏延", "姜维", "庞统", "法正", "孟获", "祝融", "张苞"};

void rankList() {
  PVPModel* model = PVPModel::sharedModel();
  if (!model) return;
  std::vector<G::TPVPRankInfoClient> list;
  const uint32_t me = TicketsProtocol::getInstance()->getLoginInfo().getUinValue();
  for (int i = 1; i <= kRows; ++i) {
    G::TPVPRankInfoClient r;
    r.iUin = i == kOwnRank ? me : 10000u + static_cast<uint32_t>(i);
    r.iRank = i;
    r.sName = screenkit::gbk(i == kOwnRank ? "刘备" : kNames[i % 10]);
    r.iLevel = 8 + i % 7;
    r.iIcon = 1;
    r.iQuality = i % 4;
    r.iMatchType = i == kOwnRank                      ? E_PVP_RANK_MATCH_TYPE_SELF
                   : i < kOwnRank && i > kOwnRank - 6 ? E_PVP_RANK_MATCH_TYPE_COMMON
                                                      : E_PVP_RANK_MATCH_TYPE_FIXED;
    r.iCombatIndex = 20000 - i * 300;
    list.push_back(r);
  }
  model->updatePvpRankList(list);
  model->setChallengeTime(5);
  model->notifyId(PVPModel::PVP_RANK_LIST);
}

PVPSkyLadder* showLadder(screens::Stage& s) {
  RootScene* root = screens::showRootScene(s);
  root->gotoAlliance();
  auto* page = dynamic_cast<PVPSkyLadder*>(root->getMainUI());
  rankList();
  // No server answers the page's requests here.
  WaitingAnimation::destroyInstance();
  return page;
}

void fillFeed() {
  FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
  const int now = static_cast<int>(screens::kStartMs / 1000);
  feed.iTimeStamp = now;
  feed.vecMainFight.clear();
  struct Fight {
    int kind, ago, rank, changed;
    const char* name;
  } fights[] = {{1, 300, 11, 1, "马超"}, {0, 5 * 3600, 12, 1, "黄忠"}, {0, 4 * 86400, 12, 0, "赵云"}};
  for (const Fight& f : fights) {
    VKFriendBean::TPVPMainFightInfo m;
    m.iType = f.kind;
    m.iTime = now - f.ago;
    m.iRank = f.rank;
    m.iRankChanged = f.changed;
    m.sName = screenkit::gbk(f.name);
    feed.vecMainFight.push_back(m);
  }
  feed.tMinorFight.sName = screenkit::gbk("赵云");
  feed.tMinorFight.iParam1 = 2;
  Setting::sharedInstance()->setFeedTimeStamp(now - 3600);
}

void fillRewards() {
  PVPGiftModel* gifts = PVPGiftModel::sharedModel();
  if (!gifts) return;
  gifts->getPVPGiftParaList().clear();
  gifts->getPVPPeriodRewardParaList().clear();
  // Named as their rows name them, as the local server names what it lists.
  DBSearcher* db = DBSearcher::sharedInstance();
  PVPGiftPara goods;
  goods.iMallID = 1;
  goods.iGoods = kWashCapsItem;
  goods.iconID = kWashCapsItem;
  if (const GameDBConfigProto::TItem* pill = db->searcheItem(kWashCapsItem)) {
    goods.sName = pill->sName;
    goods.sDesc = pill->sDesc;
  }
  goods.iType = 4;
  goods.iNum = 1;
  goods.iPrice = 50;
  goods.iCurryType = 6;
  gifts->getPVPGiftParaList().push_back(goods);
  PVPGiftPara reward;
  reward.iGoods = 2;
  reward.iconID = 2;
  if (const GameDBConfigProto::TCurrency* ingots = db->searchCurrency(2)) reward.sName = ingots->sName;
  reward.sDesc = screenkit::gbk("上期天梯第12名的奖励");
  reward.iType = 5;
  reward.iNum = 5000;
  reward.iTimeStamp = 1;
  gifts->getPVPPeriodRewardParaList().push_back(reward);
  reward.sDesc = screenkit::gbk("已领取的奖励");
  reward.iTimeStamp = 0;
  gifts->getPVPPeriodRewardParaList().push_back(reward);
}

PVPItem* rowOfRank(PVPSkyLadder* page, int rank) {
  for (PVPItem* r : page->getRows())
    if (r->getPlayerPara() && r->getPlayerPara()->iRank == rank) return r;
  return nullptr;
}

const bool registered[] = {
    screens::registerScreen(
        "ladder", [](screens::Stage& s) { showLadder(s); }, kSettledFrames),
    screens::registerScreen(
        "ladder-menu",
        [](screens::Stage& s) {
          PVPSkyLadder* page = showLadder(s);
          PVPItem* row = page ? rowOfRank(page, kOwnRank - 1) : nullptr;
          if (!row) return;
          page->itemFocusChangedListener(nullptr, row);
          if (PVPMeStage* opponent = page->getOpponentStage())
            opponent->onHead(opponent->getHeadArea(), nullptr);
        },
        kSettledFrames),
    screens::registerScreen(
        "ladder-feed",
        [](screens::Stage& s) {
          PVPSkyLadder* page = showLadder(s);
          fillFeed();
          PVPItem* own = page ? rowOfRank(page, kOwnRank) : nullptr;
          if (!own) return;
          page->onOwnRow(own, nullptr);
          WaitingAnimation::destroyInstance();
          if (FeedModel* feeds = FeedModel::sharedModel())
            notifyWithId(*feeds, FeedModel::PVP_FEED_INFO_UPDATE);
        },
        kSettledFrames),
    screens::registerScreen(
        "ladder-rewards",
        [](screens::Stage& s) {
          PVPSkyLadder* page = showLadder(s);
          fillRewards();
          if (!page) return;
          // As the reward icon's reply opens it: without the bars.
          page->removePlayerInfo();
          page->removeFuncBar();
          auto* gifts = new PVPGiftScene(page, nullptr, nullptr);
          gifts->setPosition((page->getWidth() - gifts->getWidth()) / 2,
                             (page->getHeight() - gifts->getHeight()) / 2);
          gifts->show(page);
        },
        kSettledFrames),
};

}  // namespace
