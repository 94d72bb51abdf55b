// The message table made from the message description: every id the
// client's code used to write by hand, under its name, and nothing else;
// and the generator refuses descriptions that would make a wrong table.
#include "client/Protocol/Messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>

#include "support/net/NetTestUtil.h"

namespace {

struct Golden {
  int id;
  const char* name;
};

// The ids as the encoders, the reply table, the screens, the request
// catalogue and the scripts' protocol constants wrote them before the
// description, in ascending order.
const Golden kGolden[] = {
    {7601, "BookRouter"},
    {10000, "VK_FRIEND_MSG_ID_GET_FRIEND"},
    {10001, "VK_FRIEND_MSG_ID_ADD_FRIEND"},
    {10002, "VK_FRIEND_MSG_ID_DELETE_FRIEND"},
    {10003, "FriendNotify"},
    {10004, "GetPvpFeedFlag"},
    {10005, "GetPvpFeedInfo"},
    {10006, "CancelTopPvpFeedFlag"},
    {18001, "C2S_MSG_ID_GAME_LOGIN"},
    {18002, "C2S_MSG_ID_GAME_LOGOUT"},
    {18003, "C2S_MSG_ID_GAME_RENAME"},
    {18004, "C2S_MSG_ID_GAME_GETPVEINFO"},
    {18005, "C2S_MSG_ID_GAME_NOTIFYMSG"},
    {18006, "C2S_MSG_ID_GAME_UPDATE_BATTLE"},
    {18007, "C2S_MSG_ID_GAME_EQUIP_EVOLUTION"},
    {18008, "C2S_MSG_ID_GAME_HERO_EVOLUTION"},
    {18009, "C2S_MSG_ID_GAME_SKILL_EVOLUTION"},
    {18010, "C2S_MSG_ID_GAME_PVE"},
    {18011, "C2S_MSG_ID_GAME_EQUIP_UPLEVEL"},
    {18012, "C2S_MSG_ID_GAME_OFFERING"},
    {18013, "C2S_MSG_ID_GAME_WASHPROP"},
    {18014, "C2S_MSG_ID_GAME_TEACH"},
    {18015, "C2S_MSG_ID_GAME_SET_CUST_HERO_SKILL"},
    {18016, "C2S_MSG_ID_GAME_CUST_HERO_SKILL_UPLEVEL"},
    {18017, "C2S_MSG_ID_GAME_HERO_RECRUIT"},
    {18018, "C2S_MSG_ID_GAME_GOODS_AUTO_INCREASE"},
    {18019, "C2S_MSG_ID_GAME_GENERAL_TRAIN"},
    {18020, "C2S_MSG_ID_GAME_SPEED_TEST"},
    {18021, "C2S_MSG_ID_GAME_CHEER"},
    {18022, "C2S_MSG_ID_GAME_GET_BATTLES"},
    {18023, "C2S_MSG_ID_GAME_INIT_CUSTOMHERO"},
    {18024, "C2S_MSG_ID_GAME_GET_PVP_RANK"},
    {18025, "C2S_MSG_ID_GAME_PVP_BATTLE"},
    {18026, "C2S_MSG_ID_GAME_GET_PVP_BATTLE_INFO"},
    {18027, "C2S_MSG_ID_GAME_RECEIVE_PVP_REWARD"},
    {18028, "C2S_MSG_ID_GAME_GET_PVP_REWARD"},
    {18029, "C2S_MSG_ID_GAME_CLIENT_DATA_SAVE"},
    {18030, "C2S_MSG_ID_GAME_CLIENT_DATA_QUERY"},
    {18031, "C2S_MSG_ID_GAME_GET_LOGIN_REWARD"},
    {18032, "C2S_MSG_ID_GAME_NOTIFY_BROADCAST"},
    {18033, "C2S_MSG_ID_GAME_LUA_COMM"},
    {18034, "C2S_MSG_ID_GAME_BLOODY_BATTLE_INIT"},
    {18035, "C2S_MSG_ID_GAME_BLOODY_BATTLE_GET_YDREWARD"},
    {18036, "C2S_MSG_ID_GAME_BLOODY_BATTLE_SEL_YDREWARD"},
    {18037, "C2S_MSG_ID_GAME_BLOODY_BATTLE_SEL_TDREWARD"},
    {18038, "C2S_MSG_ID_GAME_BLOODY_BATTLE_FIGHT"},
    {18039, "C2S_MSG_ID_GAME_ITEM_BRIEF_INFO_LIST"},
    {18040, "C2S_MSG_ID_GAME_GET_ACCUMULATE_INFO"},
    {18041, "C2S_MSG_ID_GAME_GET_ACCUMULATE_RECEIVE"},
    {18042, "GiftPacksShow"},
    {18043, "GiftPacksGetReward"},
    {18045, "C2S_MSG_ID_GAME_GET_GOV_AFFAIR_INFO"},
    {18046, "C2S_MSG_ID_GAME_GOV_AFFAIR_SET_GENERAL"},
    {18047, "C2S_MSG_ID_GAME_GOV_AFFAIR_UNLOCK"},
    {18048, "C2S_MSG_ID_GAME_GOV_AFFAIR_RECV_REWARD"},
    {18050, "C2S_MSG_ID_GAME_ACTION_STAT"},
    {18051, "C2S_MSG_ID_GAME_GET_GENERALCHART"},
    {18052, "EquipDebrisCompose"},
    {18055, "DailyQuestList"},
    {18056, "DailyQuestFinished"},
    {18057, "DailyQuestReward"},
    {18060, "C2S_MSG_ID_GAME_FRIEND_FIGHT"},
    {18061, "PvpNotice"},
    {18062, "OperateFate"},
    {18064, "OfficialPositions"},
    {18065, "OfficialPositionDesignate"},
    {18066, "TerritoryProgress"},
    {18067, "TerritoryFight"},
    {18068, "UpgradeCity"},
    {18069, "Inspect"},
    {18070, "GarrisonFriendCityPush"},
    {18071, "CancelGarrisonCityPush"},
    {18073, "ExpeditionFeed"},
    {18074, "GetMatcher"},
    {18075, "MatcherTerritoryFight"},
    {18076, "PayTaxes"},
    {18077, "AskFriendsGarrison"},
    {18078, "GarrisonFriendCity"},
    {18079, "NowCityCanTaxes"},
    {18080, "UpgradeCityConfirm"},
    {18081, "GoodsFullWarning"},
    {18082, "TerriShopGoodsList"},
    {18084, "TwentyFourRefresh"},
    {18085, "C2S_MSG_ID_GAME_SHOP_INGOTQUERY"},
    {18086, "C2S_MSG_ID_GAME_SHOP_GOODSLIST"},
    {18087, "C2S_MSG_ID_GAME_SHOP_GOODSDETAIL"},
    {18088, "C2S_MSG_ID_GAME_SHOP_GOODSBUY"},
    {18089, "C2S_MSG_ID_GAME_SHOP_GAINSAGELIST"},
    {18090, "C2S_MSG_ID_GAME_SHOP_GAINSAGEDO"},
    {18091, "C2S_MSG_ID_GAME_WHGOODS_DETAIL"},
    {18092, "C2S_MSG_ID_GAME_WHGOODS_USE"},
    {18093, "C2S_MSG_ID_GAME_EQUIP_SELL"},
    {18094, "C2S_MSG_ID_COMM_PRICE_QUERY"},
    {18095, "C2S_MSG_ID_COMMOM_BUY"},
    {18096, "C2S_MSG_ID_GAME_GIFT_INBOX_LISTINFO"},
    {18097, "C2S_MSG_ID_GAME_USER_NEW_SKEY_SEND"},
    {18101, "ZoneList"},
    {18102, "ConfigFile"},
    {19001, "GetHarems"},
    {19002, "ChangeHarem"},
    {19003, "PresentJewelry"},
    {20000, "GiftByCdKey"},
};

TEST(MessageTable, HoldsTheIdsTheCodeUsedToWrite) {
  ASSERT_EQ(msg::kCount, sizeof kGolden / sizeof kGolden[0]);
  for (std::size_t i = 0; i < msg::kCount; ++i) {
    EXPECT_EQ(msg::kTable[i].id, kGolden[i].id) << i;
    EXPECT_STREQ(msg::kTable[i].name, kGolden[i].name) << kGolden[i].id;
  }
}

TEST(MessageTable, TraitsAgreeWithTheirRow) {
  static_assert(msg::EquipUpgrade::kId == 18011, "the equipment upgrade");
  static_assert(std::is_same<msg::EquipUpgrade::Request, GameSvrClientProto::TEquipUpLevelReq>::value, "");
  static_assert(std::is_same<msg::EquipUpgrade::Reply, GameSvrClientProto::TEquipUpLevelRsp>::value, "");
  static_assert(std::is_void<msg::BookRouter::Reply>::value, "the booking reply carries no structure");
  static_assert(std::is_void<msg::ServerNotice::Request>::value, "a push has no request");
  struct Case {
    const msg::Info& row;
    int id;
    msg::Transport transport;
    bool decoded;
    const char* request;
    const char* reply;
  } cases[] = {
      {msg::kTable[0], 7601, msg::Transport::Router, true, "", ""},
      {msg::kTable[3], 10002, msg::Transport::Http, false, "VKFriendBean::TDelFriendReq",
       "VKFriendBean::TDelFriendRsp"},
      {msg::kTable[6], 10005, msg::Transport::Http, true, "VKFriendBean::TGetPVPFeedInfoReq",
       "VKFriendBean::TGetPVPFeedInfoRsp"},
      {msg::kTable[9], 18002, msg::Transport::Game, false, "GameSvrClientProto::TUserLogoutReq", ""},
      {msg::kTable[msg::kCount - 1], 20000, msg::Transport::Http, false, "VKFriendBean::TGetGiftByCDKeyReq",
       ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.row.id, c.id);
    EXPECT_EQ(c.row.transport, c.transport) << c.id;
    EXPECT_EQ(c.row.decoded, c.decoded) << c.id;
    EXPECT_STREQ(c.row.request, c.request) << c.id;
    EXPECT_STREQ(c.row.reply, c.reply) << c.id;
  }
  for (const msg::Info& row : msg::kTable) {
    if (row.id == msg::ZoneList::kId) {
      EXPECT_EQ(row.transport, msg::Transport::Directory);
    }
  }
}

// Runs the generator over one structure description and a message list.
int generate(const zeltest::TempDir& dir, const std::string& messages, std::string* header = nullptr) {
  const char* src = std::getenv("ZEL_SOURCE_DIR");
  std::string source = src ? src : ".";
  std::ofstream(dir.file("Check.wyz")) << "namespace Check\nstruct TReq\n  0 a int32 required\n"
                                          "struct TRsp\n  0 b int32 required\n";
  std::ofstream(dir.file("Check.msgs")) << messages;
  std::string cmd = "/usr/bin/python3 " + source + "/tools/wyzgen.py --emit messages --messages " +
                    dir.file("Check.msgs") + " --messages-out " + dir.file("out/Messages.h") + " " +
                    dir.file("Check.wyz") + " 2>" + dir.file("err");
  int rc = std::system(cmd.c_str());
  if (header) {
    std::ifstream in(dir.file("out/Messages.h"));
    header->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return rc;
}

TEST(MessageTable, GeneratorRefusesWhatWouldMakeAWrongTable) {
  struct Case {
    const char* what;
    const char* messages;
  } cases[] = {
      {"an id twice", "5 A game Check::TReq - \n5 B game - Check::TRsp\n"},
      {"a name twice", "5 A game Check::TReq -\n6 A game - Check::TRsp\n"},
      {"a constant twice", "5 A game - - C_X\n6 B game - - C_X\n"},
      {"an unknown structure", "5 A game Check::TNowhere -\n"},
      {"an unqualified structure", "5 A game TReq -\n"},
      {"an id past the message head's 16 bits", "32768 A game - -\n"},
      {"an id of zero", "0 A game - -\n"},
      {"an unknown transport", "5 A mail - -\n"},
      {"a name that is no type name", "5 a_b game - -\n"},
      {"decoded on a game message", "5 A game - Check::TRsp decoded\n"},
      {"a missing reply column", "5 A game Check::TReq\n"},
      {"a stray word", "5 A game - - decoded x\n"},
  };
  for (const Case& c : cases) {
    zeltest::TempDir dir;
    EXPECT_NE(generate(dir, c.messages), 0) << c.what;
  }
}

TEST(MessageTable, GeneratorSortsByIdAndDecodesWhatNamesAReply) {
  zeltest::TempDir dir;
  std::string h;
  ASSERT_EQ(generate(dir,
                     "# comment\n9 Later game Check::TReq Check::TRsp C_LATER\n"
                     "3 Cmd http Check::TReq Check::TRsp\n4 Push game - Check::TRsp\n"
                     "2 Cmd2 http - Check::TRsp decoded\n",
                     &h),
            0);
  EXPECT_NE(h.find("using All = List<Cmd2, Cmd, Push, Later>;"), std::string::npos) << h;
  EXPECT_NE(h.find("using Decoded = List<Cmd2, Push, Later>;"), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr const char* kName = \"C_LATER\";"), std::string::npos) << h;
  EXPECT_NE(h.find("  using Request = void;"), std::string::npos) << h;
  EXPECT_NE(h.find("#include \"client/Protocol/Check.h\""), std::string::npos) << h;
}

// The script binding's member list takes a message's id by its constant.
int bindMembers(const zeltest::TempDir& dir, const std::string& members, std::string* pkg) {
  const char* src = std::getenv("ZEL_SOURCE_DIR");
  std::string source = src ? src : ".";
  std::ofstream(dir.file("Check.wyz")) << "namespace Check\nstruct TReq\n  0 a int32 required\n";
  std::ofstream(dir.file("Check.msgs")) << "9 Later game Check::TReq - C_LATER\n4 Push game - - C_PUSH\n";
  std::ofstream(dir.file("Check.members")) << members;
  std::string cmd = "/usr/bin/python3 " + source + "/tools/wyzgen.py --emit pkg --members " +
                    dir.file("Check.members") + " --bind-out " + dir.file("out.pkg") + " --messages " +
                    dir.file("Check.msgs") + " --root " + dir.path() + " " + dir.file("Check.wyz") + " 2>" +
                    dir.file("err");
  int rc = std::system(cmd.c_str());
  std::ifstream in(dir.file("out.pkg"));
  pkg->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return rc;
}

TEST(MessageTable, ScriptConstantsTakeTheDescribedId) {
  zeltest::TempDir dir;
  std::string pkg;
  ASSERT_EQ(bindMembers(dir, "const C_PUSH message\nconst C_LATER message\nconst E_OTHER 3\n", &pkg), 0);
  EXPECT_NE(pkg.find("zelconst_C_PUSH = 4;"), std::string::npos) << pkg;
  EXPECT_NE(pkg.find("zelconst_C_LATER = 9;"), std::string::npos) << pkg;
  EXPECT_NE(pkg.find("zelconst_E_OTHER = 3;"), std::string::npos) << pkg;
  zeltest::TempDir other;
  EXPECT_NE(bindMembers(other, "const C_NOWHERE message\n", &pkg), 0) << "a constant no message has";
}

}  // namespace
