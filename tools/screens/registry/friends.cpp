// The friends over the demo login: the friends page with the local
// server's friends (a brand, a Lumo friend, a friend's city full) and the
// request badge, the requests, adding a friend, the invitation's QR code,
// and the won and lost friend fight's result.
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Friend/FriendAddScene.h"
#include "client/Scene/Friend/FriendFightResultScene.h"
#include "client/Scene/Friend/FriendInviteScene.h"
#include "client/Scene/Friend/FriendNotifyScene.h"
#include "client/Scene/Friend/FriendScene.h"
#include "client/Scene/Friend/model/FriendModel.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Utils/GlobalDataUtil.h"
#include "server/FightFixtures.h"
#include "server/FriendBook.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

// Past the rows' stamps.
const int kFriendSettledFrames = 60;
const int kFriendResultFrames = 40;

FriendScene* showFriends(screens::Stage& s) {
  RootScene* root = screens::showRootScene(s);
  root->gotoFriend();
  auto* page = dynamic_cast<FriendScene*>(root->getMainUI());
  zeltest::FriendBook book;
  std::vector<VKFriendBean::TFriendInfo> friends = book.friends();
  if (!friends.empty()) friends[0].iFightStatus = zeltest::FriendBook::kWon;
  if (friends.size() > 1) friends[1].iFightStatus = zeltest::FriendBook::kLost;
  // No server answers the page's requests here.
  DataCenter::sharedDataCenter()->friendDataSource.updateData(friends, book.requests(), true);
  WaitingAnimation::destroyInstance();
  return page;
}

void pushOver(StudioWindow* page) {
  if (RootScene* root = RootScene::shareRootScene())
    root->replaceMainUI(page, POS_IN_MIDDLE, opoint(0, 0), false, false);
}

StudioWindow* friendFightWindow(screens::Stage& s) {
  StudioWindow* fight = new StudioWindow();
  fight->setSize(screens::kScreenW, screens::kScreenH);
  fight->setBackColor(static_cast<int>(0xff202830));
  s.adopt(fight);
  return fight;
}

void showFriendResult(screens::Stage& s, const char* fixture, bool won) {
  zeltest::LadderFight l;
  zeltest::ladderFixtureReply(fixture, l);
  FriendData& d = DataCenter::sharedDataCenter()->friendDataSource.getData();
  d.friendBattle = l.reply;
  d.friendBattle.iReqType = 1;
  d.friendBattle.stRewardBag.mapCurrency[1] =
      won ? zeltest::FriendBook::kWinSilver : zeltest::FriendBook::kLossSilver;
  if (won) {
    GameSvrClientProto::TUserItemInfo item;
    item.iItemID = zeltest::FriendBook::kWinItem;
    item.iCount = 1;
    d.friendBattle.stRewardBag.vecItem.push_back(item);
  }
  d.fightFriendName = screenkit::gbk("好友1");
  d.fightFriendUin = 3500000001u;
  StudioWindow* fight = friendFightWindow(s);
  auto* dialog = new FriendFightResultScene();
  dialog->show(fight);
  dialog->setBackUI(fight);
}

const bool registered[] = {
    screens::registerScreen(
        "friends", [](screens::Stage& s) { showFriends(s); }, kFriendSettledFrames),
    screens::registerScreen(
        "friend-requests",
        [](screens::Stage& s) {
          FriendScene* page = showFriends(s);
          if (page) pushOver(new FriendNotifyScene(&page->controller()));
        },
        kFriendResultFrames),
    screens::registerScreen(
        "friend-add",
        [](screens::Stage& s) {
          FriendScene* page = showFriends(s);
          if (page) pushOver(new FriendAddScene(&page->controller()));
        },
        kFriendResultFrames),
    screens::registerScreen(
        "friend-invite",
        [](screens::Stage& s) {
          showFriends(s);
          DirSvrClientProto::TGetZoneListRsp zones = GlobalDataUtil::getZoneListData();
          if (zones.sAppDownloadUrl.empty()) {
            zones.sAppDownloadUrl = "https://127.0.0.1/varnok/upgrade";
            GlobalDataUtil::putZoneListData(&zones);
          }
          pushOver(new FriendInviteScene());
        },
        kFriendResultFrames),
    screens::registerScreen(
        "friend-result-win", [](screens::Stage& s) { showFriendResult(s, "basic", true); },
        kFriendResultFrames),
    screens::registerScreen(
        "friend-result-loss", [](screens::Stage& s) { showFriendResult(s, "melee-lost", false); },
        kFriendResultFrames),
};

}  // namespace
