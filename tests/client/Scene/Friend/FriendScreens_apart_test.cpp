// The friend screens on the screens harness's stage (the demo set): the
// invitation's QR image read back by zbarimg and laid out as the BMP says,
// names cut to their field, the garrison button's states, the friend
// fight's result pages and the request page's rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/ImageView.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "client/Scene/Friend/FriendAddScene.h"
#include "client/Scene/Friend/FriendFightResultScene.h"
#include "client/Scene/Friend/FriendIcon.h"
#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "support/net/NetTestUtil.h"
#include "client/Scene/Friend/FriendInviteScene.h"
#include "client/Scene/Share/TLShare.h"
#include "client/Scene/Friend/FriendList.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Friend/FriendListItem.h"
#include "client/Scene/Friend/FriendScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/Toast.h"
#include "tools/screens/registry/RootStage.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "base/util/zelLog.h"
#include "client/Scene/Util/FightType.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Utils/GlobalDataUtil.h"
#include "support/fs/TestDir.h"
#include "tools/screens/Stage.h"

namespace zelframe {
namespace {

const char* const kInviteAddress = "https://127.0.0.1/varnok/upgrade";

class FriendStage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stage.ok()) << stage.error(); }
  screens::Stage stage;
};

std::string zbarRead(const std::string& path) {
  const std::string cmd = "zbarimg --raw -q '" + path + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "(zbarimg did not start)";
  std::string out;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool blackAt(const std::vector<unsigned char>& bmp, int n, int row, int col) {
  const unsigned char* px = &bmp[54 + (size_t(row) * size_t(n) + size_t(col)) * 4];
  return px[0] == 0 && px[1] == 0 && px[2] == 0 && px[3] == 255;
}

TEST(FriendInviteQr, TheImageReadsBackAsTheAddress) {
  for (const std::string& text :
       {std::string(kInviteAddress), std::string("https://127.0.0.1/varnok/") + std::string(120, 'x')}) {
    SCOPED_TRACE(text.size());
    std::vector<unsigned char> bmp;
    int modules = 0;
    ASSERT_TRUE(FriendInviteScene::qrBitmap(text, bmp, &modules));
    const std::string path = zeltest::testFile("qr.bmp");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    EXPECT_EQ(zbarRead(path), text);
  }
}

TEST(FriendInviteQr, AShortAddressIsVersionFourUprightInItsBorder) {
  std::vector<unsigned char> bmp;
  int w = 0;
  ASSERT_TRUE(FriendInviteScene::qrBitmap(kInviteAddress, bmp, &w));
  ASSERT_EQ(w, 33);
  const int n = 129;
  ASSERT_EQ(bmp.size(), size_t(54 + n * n * 4));
  // The header as written by hand: "BM", size 54 + 129 * 129 * 4 = 0x1043A, offset 54, 40,
  // n x n bottom-up, 1 plane, 32 bits.
  const unsigned char head[] = {'B', 'M', 0x3A, 0x04, 0x01, 0, 0, 0,   0, 0, 54, 0, 0, 0,  40,
                                0,   0,   0,    129,  0,    0, 0, 129, 0, 0, 0,  1, 0, 32, 0};
  EXPECT_EQ(std::vector<unsigned char>(bmp.begin(), bmp.begin() + sizeof head),
            std::vector<unsigned char>(head, head + sizeof head));
  // The first fifteen rows in the file (the picture's bottom) are white.
  for (int i = 0; i < 15; ++i)
    for (int j = 0; j < n; ++j) ASSERT_FALSE(blackAt(bmp, n, i, j)) << i << "," << j;
  // Module row 0 lies in the last three rows before the top border: the
  // top-left and top-right finders' top edges are there, and the row under
  // the picture's bottom border holds no finder edge on the right.
  const int topRow = 15 + 3 * (w - 1) + 1, bottomRow = 16;
  for (int c = 0; c < 7; ++c) {
    EXPECT_TRUE(blackAt(bmp, n, topRow, 15 + 3 * c + 1)) << c;
    EXPECT_TRUE(blackAt(bmp, n, topRow, 15 + 3 * (w - 1 - c) + 1)) << c;
    EXPECT_TRUE(blackAt(bmp, n, bottomRow, 15 + 3 * c + 1)) << c;
  }
  int rightBottom = 0;
  for (int c = 0; c < 7; ++c) rightBottom += blackAt(bmp, n, bottomRow, 15 + 3 * (w - 1 - c) + 1) ? 1 : 0;
  EXPECT_LT(rightBottom, 7);
}

TEST_F(FriendStage, NoAddressGivesNoCode) {
  std::vector<unsigned char> bmp;
  EXPECT_FALSE(FriendInviteScene::qrBitmap("", bmp, nullptr));
  EXPECT_TRUE(bmp.empty());
  DirSvrClientProto::TGetZoneListRsp zones;
  GlobalDataUtil::putZoneListData(&zones);
  auto* page = new FriendInviteScene();
  stage.adopt(page);
  EXPECT_EQ(page->qrView(), nullptr);
  zones.sAppDownloadUrl = kInviteAddress;
  GlobalDataUtil::putZoneListData(&zones);
  auto* shown = new FriendInviteScene();
  stage.adopt(shown);
  ASSERT_NE(shown->qrView(), nullptr);
  // Scaled onto the placeholder (item 7, 300 x 300) from its 129 pixels.
  EXPECT_FLOAT_EQ(shown->qrView()->getScaleX(), 300.0f / 129.0f);
}

TEST_F(FriendStage, NamesAreCutToTheirFieldOnlyWhenWider) {
  const unsigned h = 30;
  const std::string name = screenkit::gbk("好友好友好友");
  const unsigned wide = unsigned(StringItem::getGBKStringWidth(name.c_str(), h));
  struct Case {
    const char* what;
    std::string text;
    unsigned field;
    bool cut;
  } cases[] = {
      {"narrower", name, wide + 10, false},
      {"exactly field-wide", name, wide, false},
      {"wider", name, wide / 2, true},
      {"a lead byte last", std::string("abcdefgh") + '\xb0', 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.text;
    FriendListItem::getWidthStr(text, h, c.field);
    if (!c.cut) {
      EXPECT_EQ(text, c.text);
      continue;
    }
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    const std::string kept = text.substr(0, text.size() - 3);
    EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0);
    // Never half a two-byte character.
    size_t i = 0;
    while (i < kept.size()) i += static_cast<unsigned char>(kept[i]) >= 0x80 ? 2 : 1;
    EXPECT_EQ(i, kept.size());
  }
}

TEST_F(FriendStage, TheGarrisonButtonIsGreyedInItsThreeCases) {
  FriendList list(nullptr);
  VKFriendBean::TFriendInfo mate;
  mate.iUin = 3000000000u;
  mate.sName = screenkit::gbk("好友1");
  mate.iGarrisonLimit = 3;
  mate.iGarrisonCount = 1;
  const std::vector<VKFriendBean::TFriendInfo> friends{mate};
  list.updateList(&friends, nullptr);
  FriendListItem* row = list.searchFriendItemByLumoNum(3000000000u);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->assistButton(), nullptr);
  struct Case {
    const char* what;
    std::vector<uint32_t> garrisoning;
    int limit, count;
    bool open;
  } cases[] = {
      {"places left", {7}, 3, 1, true},
      {"the player is there", {7, request::uin()}, 3, 2, false},
      {"no places", {}, 0, 0, false},
      {"full", {7, 8, 9}, 3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    row->updateFriendAssistBtnState(c.garrisoning, c.limit, c.count);
    EXPECT_EQ(row->assistButton()->isFocusable(), c.open);
    EXPECT_EQ(row->assistButton()->GetSubIndex(), c.open ? 0 : 2);
  }
  // The row keeps the account past the int range.
  EXPECT_EQ(row->getUin(), 3000000000u);
}

TEST_F(FriendStage, EachOutcomeHasItsPageAndTheWinItsRewards) {
  struct Case {
    bool won;
    int scene;
  } cases[] = {{true, 21}, {false, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won);
    FriendData& d = DataCenter::sharedDataCenter()->friendDataSource.getData();
    d.friendBattle = GameSvrClientProto::TPVPBattleRsp();
    d.friendBattle.stFightSequence.iWin = c.won ? 0 : 1;
    d.friendBattle.stRewardBag.mapCurrency[1] = 200;
    GameSvrClientProto::TUserItemInfo item;
    item.iItemID = 60001;
    item.iCount = 2;
    d.friendBattle.stRewardBag.vecItem.assign(5, item);
    d.fightFriendName = screenkit::gbk("好友1");
    StudioDialog* dialog = FightRegistry::makeResultDialog(FRIEND_FIGHT_TYPE, nullptr);
    auto* r = dynamic_cast<FriendFightResultScene*>(dialog);
    ASSERT_NE(r, nullptr);
    stage.adopt(r);
    EXPECT_EQ(static_cast<CABase*>(r->getScene()), r->getProject()->GetObject(c.scene, ATYPE_SCENE));
    EXPECT_EQ(r->getModel()->currency, 200);
    EXPECT_EQ(r->getModel()->drops.size(), 5u);
    EXPECT_EQ(r->getModel()->getDropProp(5), nullptr);
    EXPECT_EQ(r->getModel()->getDropProp(-1), nullptr);
    // Reward rows take the win page's template; the loss shows none.
    EXPECT_EQ(r->createDropItem(0) != nullptr, c.won);
  }
}

// The field's bytes are counted as the lord creation counts a name.
TEST_F(FriendStage, TheAddPageRefusesEmptyAndOverlongNamesByBytes) {
  auto* page = new FriendAddScene(nullptr);
  stage.adopt(page);
  ASSERT_NE(page->field(), nullptr);
  auto toastNow = [] {
    Toast* t = Toast::getInstance();
    return t->getTextItem() && t->getTextItem()->getString()
               ? ZAduzev::G_CodeConverter::toUtf8(t->getTextItem()->getString())
               : std::string();
  };
  struct Case {
    const char* what;
    std::string gbk;
    const char* toast;
  } cases[] = {
      {"empty", "", "输入昵称不能为空！"},
      {"twelve bytes", screenkit::gbk("好友好友好友"), ""},
      {"thirteen bytes", screenkit::gbk("好友好友好友") + "x", "没有找到该玩家！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Toast::destroyInstance();
    page->field()->setString(c.gbk.c_str());
    EXPECT_TRUE(page->itemCallbackAdd(nullptr, nullptr));
    EXPECT_EQ(toastNow(), c.toast);
  }
}

TEST_F(FriendStage, EachRowsShakeCallOutlivesTheOtherRow) {
  FriendList list(nullptr);
  VKFriendBean::TFriendInfo a, b;
  a.iUin = 1;
  b.iUin = 2;
  const std::vector<VKFriendBean::TFriendInfo> friends{a, b};
  list.updateList(&friends, nullptr);
  FriendListItem* first = list.searchFriendItemByLumoNum(1);
  FriendListItem* second = list.searchFriendItemByLumoNum(2);
  ASSERT_TRUE(first && second);
  // The same key on both rows.
  first->createBrandAnimation(1, 7, 0.0f);
  second->createBrandAnimation(2, 7, 0.0f);
  const std::string kept = second->shakeCallName();
  EXPECT_NE(first->shakeCallName(), kept);
  EXPECT_TRUE(CallFuncManager::sharedInstance()->isExist(first->shakeCallName().c_str()));
  const std::vector<uint32_t> gone{1};
  list.deleteFriendFromList(&gone);
  EXPECT_EQ(list.searchFriendItemByLumoNum(1), nullptr);
  EXPECT_TRUE(CallFuncManager::sharedInstance()->isExist(kept.c_str()));
}

// The log lines written while a test runs, kept to be read.
std::vector<std::string>& keptLogLines() {
  static std::vector<std::string> lines;
  return lines;
}
struct tm noDate() {
  return {};
}
void keepLogLine(int type, const char* tag, const char* text) {
  keptLogLines().push_back(std::string(tag ? tag : "") + " : " + (text ? text : ""));
  zelLogout(type, tag, text);
}

// A row bound again (after a friend fight the list binds its rows anew)
// while its stamp still runs: the stamp stops with the row's shake call, so
// no named call fires with nothing registered.
TEST_F(FriendStage, ARowBoundAgainMidStampFiresNoCallItDropped) {
  FriendList list(nullptr);
  VKFriendBean::TFriendInfo a;
  a.iUin = 1;
  const std::vector<VKFriendBean::TFriendInfo> friends{a};
  list.updateList(&friends, nullptr);
  FriendListItem* row = list.searchFriendItemByLumoNum(1);
  ASSERT_NE(row, nullptr);
  row->createBrandAnimation(1, 7, 0.0f);
  ASSERT_TRUE(CallFuncManager::sharedInstance()->isExist(row->shakeCallName().c_str()));
  row->clearListItemAction();
  keptLogLines().clear();
  setLogOutput({&keepLogLine, &noDate});
  stage.frames(600);
  flushLog();
  setLogOutput({&zelLogout, &noDate});
  for (const std::string& line : keptLogLines())
    EXPECT_EQ(line.find("nothing registered"), std::string::npos) << line;
}

// 邀请Lumo好友 sends the invitation picture: the demo set ships one.
TEST_F(FriendStage, TheDemoSetHasTheInvitationPicture) {
  std::ifstream picture(TLShare::invitationPicturePath(), std::ios::binary);
  ASSERT_TRUE(picture.good()) << TLShare::invitationPicturePath();
  char head[4] = {};
  picture.read(head, sizeof head);
  EXPECT_EQ(std::string(head + 1, 3), "PNG");
}

TEST_F(FriendStage, ThePageListsTheFriendsWithTheRequestBadge) {
  RootScene* root = screens::showRootScene(stage);
  ASSERT_TRUE(root->gotoFriend());
  auto* page = dynamic_cast<FriendScene*>(root->getMainUI());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->list(), nullptr);
  VKFriendBean::TFriendInfo mate;
  mate.iUin = 3000000000u;
  VKFriendBean::TFriendAddNotify asked;
  asked.stAddMsg.iUin = 5;
  asked.iStatus = 0;
  DataCenter::sharedDataCenter()->friendDataSource.updateData({mate}, {asked}, true);
  EXPECT_FALSE(page->needsList());
  EXPECT_EQ(page->list()->getList().size(), 2u);  // the row and the footer
  EXPECT_TRUE(page->list()->badgeShown());
  // Accepted requests only: no badge.
  asked.iStatus = 1;
  DataCenter::sharedDataCenter()->friendDataSource.updateData({mate}, {asked}, true);
  EXPECT_FALSE(page->list()->badgeShown());
  // The alliance tab is only announced; the friend tab stays selected.
  page->itemCallbackAllianceTab(nullptr, nullptr);
  Toast* t = Toast::getInstance();
  ASSERT_TRUE(t->getTextItem() && t->getTextItem()->getString());
  EXPECT_EQ(ZAduzev::G_CodeConverter::toUtf8(t->getTextItem()->getString()), "敬请期待!");
  CSprite* friendsTab = screenkit::sceneSprite(page, FriendScene::kFriendTab);
  ASSERT_NE(friendsTab, nullptr);
  EXPECT_EQ(friendsTab->GetSubIndex(), 1);
  EXPECT_FALSE(friendsTab->isFocusable());
}

// A messenger friend's picture is cached under a key of its own address,
// never of the account: one account showing two addresses keeps two
// pictures, and one address shown for two accounts is one picture.
TEST_F(FriendStage, AMessengerPictureIsCachedByItsAddressNotItsAccount) {
  StudioWindow window;
  const std::string a = "http://127.0.0.1:9/head/a.png", b = "http://127.0.0.1:9/head/b.png";
  const struct {
    uint32_t uin;
    std::string url;
  } friends[] = {{7, a}, {7, b}, {8, a}, {0, b}};
  std::vector<std::string> keys;
  for (const auto& f : friends) {
    FriendHeadParam param;
    param.useNetImage = true;
    param.uin = f.uin;
    param.headUrl = f.url;
    FriendIcon icon;
    icon.setParams(&window, orect(0, 0, 120, 120), orect(0, 0, 120, 120), orect(0, 0, 120, 120), false,
                   &param);
    ASSERT_NE(icon.picture(), nullptr) << f.uin;
    keys.push_back(icon.picture()->getKey());
    EXPECT_EQ(keys.back(), std::to_string(FriendIcon::pictureKey(f.url))) << f.uin;
  }
  EXPECT_NE(keys[0], keys[1]) << "one account's two addresses share a picture";
  EXPECT_EQ(keys[0], keys[2]) << "one address is cached twice";
  EXPECT_EQ(keys[1], keys[3]);
}

}  // namespace
// Two thousand friends: the list makes the rows in view only, and a row
// scrolled into view shows its own friend (and the footer follows them).
TEST_F(FriendStage, AManyFriendListMakesTheRowsInViewAndScrollsToTheRightFriends) {
  FriendList list(nullptr);
  list.setSize(480, 600);
  std::vector<VKFriendBean::TFriendInfo> friends(2000);
  for (size_t i = 0; i < friends.size(); ++i) friends[i].iUin = 3000000000u + uint32_t(i);
  list.updateList(&friends, nullptr);
  ASSERT_FALSE(list.getList().empty());
  const int rowHeight = list.getList().front()->getHeight();
  ASSERT_GT(rowHeight, 0);
  const size_t inView = size_t(600 / rowHeight + 2);  // the rows, an edge one and the footer
  struct Case {
    const char* what;
    int firstRecord;
  } cases[] = {{"the top", 0}, {"the middle", 1000}, {"near the end", 1990}, {"back up", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.setViewPortY(c.firstRecord * rowHeight);
    EXPECT_LE(list.getList().size(), inView);
    auto* first = dynamic_cast<FriendListItem*>(list.getList().front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getUin(), 3000000000u + uint32_t(c.firstRecord));
    EXPECT_EQ(list.searchFriendItemByLumoNum(3000000000u + uint32_t(c.firstRecord) + 1), list.getList()[1]);
  }
  EXPECT_EQ(list.getList().back(), list.footer());
}

}  // namespace zelframe

namespace zelframe {
namespace {

// A Lumo friend's picture is fetched under a cap of its own, the setting's
// or 256 KiB, whatever the engine's reply cap says.
TEST_F(FriendStage, AMessengerPictureIsFetchedUnderItsOwnCap) {
  zeltest::TempDir cache;
  Settings::set("zel.flash_root", cache.path());
  reloadStorageRoots();
  struct Case {
    const char* setting;  // null: unset
    uint64_t cap;
  } cases[] = {{nullptr, FriendIcon::kDefaultPictureBytes}, {"5000", 5000}};
  int n = 0;
  for (const Case& c : cases) {
    if (c.setting)
      Settings::set(FriendIcon::kPictureLimitSetting, c.setting);
    else
      Settings::unset(FriendIcon::kPictureLimitSetting);
    FriendHeadParam head;
    head.useNetImage = true;
    head.headUrl = "http://127.0.0.1:" + std::to_string(zeltest::unusedLoopbackPort()) + "/head" +
                   std::to_string(n++) + ".png";
    auto* window = new StudioWindow();
    stage.adopt(window);
    auto* icon = new FriendIcon();
    icon->setParams(window, orect(0, 0, 100, 100), orect(0, 0, 100, 100), orect(0, 0, 100, 100), false,
                    &head);
    window->append(icon);
    ASSERT_NE(icon->picture(), nullptr);
    ASSERT_NE(icon->picture()->getDownloadTask(), nullptr);
    EXPECT_EQ(c.cap, icon->picture()->getDownloadTask()->getMaxBytes()) << (c.setting ? c.setting : "unset");
    window->remove(icon);
    delete icon;
  }
  Settings::unset(FriendIcon::kPictureLimitSetting);
  Settings::unset("zel.flash_root");
  reloadStorageRoots();
}

}  // namespace
}  // namespace zelframe
