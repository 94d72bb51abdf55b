// The message table made from the message description: ids unique and in
// their transport's numbering, the names the scripts use, and the generator
// refuses descriptions that would make a wrong table.
#include "client/Protocol/Messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <type_traits>

#include "client/MsgMgr/MsgTable.h"
#include "support/net/NetTestUtil.h"

namespace {

// The numbering of each transport, as the servers give it: the router
// booking, the friend service's commands (and the gift-code exchange), the
// game server's commands and the directory server's. A mistyped id leaves
// its range.
struct Range {
  msg::Transport transport;
  int first;
  int last;
};
const Range kRanges[] = {
    {msg::Transport::Router, 7601, 7601}, {msg::Transport::Http, 10000, 10006},
    {msg::Transport::Http, 20000, 20000}, {msg::Transport::Game, 18001, 18097},
    {msg::Transport::Game, 19001, 19003}, {msg::Transport::Directory, 18101, 18102},
};

TEST(MessageTable, IdsAreUniqueAscendingAndInTheirTransportsNumbering) {
  for (std::size_t i = 0; i < msg::kCount; ++i) {
    const msg::Info& row = msg::kTable[i];
    if (i > 0) {
      EXPECT_LT(msg::kTable[i - 1].id, row.id) << row.name << ": ids ascend, none twice";
    }
    bool inRange = false;
    for (const Range& r : kRanges)
      inRange = inRange || (r.transport == row.transport && row.id >= r.first && row.id <= r.last);
    EXPECT_TRUE(inRange) << row.id << " " << row.name << " lies outside its transport's numbering";
  }
}

// The names the scripts reach messages by: the script binding's member list
// takes each constant's id from the table, and the demo scripts name them.
std::string readSource(const std::string& path) {
  const char* src = std::getenv("ZEL_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/" + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool isMessageName(const std::string& name) {
  for (const msg::Info& row : msg::kTable)
    if (name == row.name) return true;
  return false;
}

TEST(MessageTable, TheNamesScriptsUseAreMessages) {
  struct Case {
    const char* file;
    const char* pattern;
  } cases[] = {
      {"client/Script/VarnokProtocol.members", R"(const (\w+) message)"},
      {"tools/demores/desc/scripts/AdventureScene_cpp.lua", R"(\b((?:C2S|VK_FRIEND)_MSG_ID_\w+))"},
  };
  for (const Case& c : cases) {
    const std::string text = readSource(c.file);
    ASSERT_FALSE(text.empty()) << c.file;
    const std::regex re(c.pattern);
    int names = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
      ++names;
      EXPECT_TRUE(isMessageName((*it)[1])) << c.file << ": " << (*it)[1] << " names no message";
    }
    EXPECT_GT(names, 0) << c.file;
  }
  // A message with a script constant goes by it.
  EXPECT_STREQ(msg::GameLogin::kName, "C2S_MSG_ID_GAME_LOGIN");
}

TEST(MessageTable, TheReplyTableReadsEveryReplyTheDescriptionMarksDecoded) {
  for (const msg::Info& row : msg::kTable) {
    const zelframe::ReplyEntry* entry = zelframe::findReply(row.id);
    EXPECT_EQ(entry != nullptr, row.decoded) << row.id << " " << row.name;
    if (!entry) continue;
    EXPECT_EQ(entry->parse != nullptr, *row.reply != 0)
        << row.id << ": a parser exactly for a reply structure";
    if (row.transport == msg::Transport::Game) {
      EXPECT_TRUE(*row.reply) << row.id << " is decoded with nothing to read";
    }
  }
  for (std::size_t i = 0; i < zelframe::replyCount(); ++i) {
    const int id = zelframe::replyAt(i).msgId;
    bool described = false;
    for (const msg::Info& row : msg::kTable) described = described || (row.id == id && row.decoded);
    EXPECT_TRUE(described) << id << " is read but not described as decoded";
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
    bool timed;
    const char* request;
    const char* reply;
  } cases[] = {
      {msg::kTable[0], 7601, msg::Transport::Router, true, true, "", ""},
      {msg::kTable[3], 10002, msg::Transport::Http, false, true, "VKFriendBean::TDelFriendReq",
       "VKFriendBean::TDelFriendRsp"},
      {msg::kTable[6], 10005, msg::Transport::Http, true, true, "VKFriendBean::TGetPVPFeedInfoReq",
       "VKFriendBean::TGetPVPFeedInfoRsp"},
      {msg::kTable[9], 18002, msg::Transport::Game, false, false, "GameSvrClientProto::TUserLogoutReq", ""},
      {msg::kTable[msg::kCount - 1], 20000, msg::Transport::Http, false, true,
       "VKFriendBean::TGetGiftByCDKeyReq", "VKFriendBean::TGetGiftByCDKeyRsp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.row.id, c.id);
    EXPECT_EQ(c.row.transport, c.transport) << c.id;
    EXPECT_EQ(c.row.decoded, c.decoded) << c.id;
    EXPECT_EQ(c.row.timed, c.timed) << c.id;
    EXPECT_STREQ(c.row.request, c.request) << c.id;
    EXPECT_STREQ(c.row.reply, c.reply) << c.id;
  }
  for (const msg::Info& row : msg::kTable) {
    if (row.id == msg::ZoneList::kId) {
      EXPECT_EQ(row.transport, msg::Transport::Directory);
    }
  }
  // The look-up by id finds each row, and nothing for an id not described.
  for (const msg::Info& row : msg::kTable) EXPECT_EQ(msg::find(row.id), &row) << row.id;
  EXPECT_EQ(msg::find(0), nullptr);
  EXPECT_EQ(msg::find(18000), nullptr);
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
      {"untimed on a push, which the client never sends", "5 A game - Check::TRsp untimed\n"},
      {"untimed twice", "5 A game Check::TReq - untimed untimed\n"},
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
                     "3 Cmd http Check::TReq Check::TRsp untimed\n4 Push game - Check::TRsp\n"
                     "2 Cmd2 http - Check::TRsp decoded\n",
                     &h),
            0);
  EXPECT_NE(h.find("using All = List<Cmd2, Cmd, Push, Later>;"), std::string::npos) << h;
  EXPECT_NE(h.find("using Decoded = List<Cmd2, Push, Later>;"), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr const char* kName = \"C_LATER\";"), std::string::npos) << h;
  EXPECT_NE(h.find("  using Request = void;"), std::string::npos) << h;
  EXPECT_NE(h.find("#include \"client/Protocol/Check.h\""), std::string::npos) << h;
  // Only the request marked untimed starts no reply timer.
  struct Timed {
    const char* name;
    bool timed;
  } timed[] = {{"Cmd", false}, {"Later", true}, {"Push", true}};
  for (const Timed& t : timed) {
    const std::size_t at = h.find(std::string("struct ") + t.name + " {");
    ASSERT_NE(at, std::string::npos) << t.name;
    const std::size_t flag = h.find("  static constexpr bool kTimed = ", at);
    ASSERT_NE(flag, std::string::npos) << t.name;
    EXPECT_EQ(h.substr(flag, h.find('\n', flag) - flag),
              std::string("  static constexpr bool kTimed = ") + (t.timed ? "true;" : "false;"))
        << t.name;
  }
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
