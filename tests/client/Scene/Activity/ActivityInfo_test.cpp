// The activity records: the expand text's jump and web address, the
// picture name kept inside the activity folder, the weight order over the
// server's positions, and the scroll offset a relayout keeps.
#include "client/Scene/Activity/ActivityInfo.h"

#include <gtest/gtest.h>

#include <climits>

#include "client/Scene/Activity/ActivityList.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

TEST(ActivityExpand, TheLeadingNumberOrTheBracketedAddressNamesTheJump) {
  struct Case {
    const char* expand;
    int type;
    const char* url;
  } const cases[] = {
      {"3", ACTIVITY_JUMP_SHOP_VIP, ""},
      {"  7", ACTIVITY_JUMP_BAG_GIFTS, ""},
      {"+2[https://x.example/]", ACTIVITY_JUMP_SHOP_GOODS, ""},  // a non-zero type takes no address
      {"-1", -1, ""},
      {"12abc", 12, ""},
      {"99999999999", INT_MAX, ""},  // saturated, never wrapped
      {"0[https://ev.example/p?a=[1]]", ACTIVITY_JUMP_WEB, "https://ev.example/p?a=[1]"},
      {"[http://ev.example/notice.html]", ACTIVITY_JUMP_WEB, "http://ev.example/notice.html"},
      {"0[HTTPS://ev.example/]", ACTIVITY_JUMP_WEB, "HTTPS://ev.example/"},
      {"0", ACTIVITY_JUMP_WEB, ""},
      {"0[https://ev.example/", ACTIVITY_JUMP_WEB, ""},   // no closing bracket
      {"0]https://ev.example/[", ACTIVITY_JUMP_WEB, ""},  // brackets the wrong way round
      {"", ACTIVITY_JUMP_NONE, ""},
      // An address from the server opens a web page only over http(s).
      {"0[file:///etc/passwd]", ACTIVITY_JUMP_WEB, ""},
      {"0[javascript:alert(1)]", ACTIVITY_JUMP_WEB, ""},
      {"0[ev.example/page]", ACTIVITY_JUMP_WEB, ""},
      {"0[httpx://ev.example/]", ACTIVITY_JUMP_WEB, ""},
  };
  for (const Case& c : cases) {
    int type = -99;
    std::string url = "stale";
    ActivityInfo::parseExpand(c.expand, type, url);
    EXPECT_EQ(type, c.type) << c.expand;
    EXPECT_EQ(url, c.url) << c.expand;
  }
}

TEST(ActivityPicture, OnlyAPlainFileNameJoinsTheActivityFolder) {
  struct Case {
    const char* image;
    bool kept;
  } const cases[] = {
      {"vip.png", true},      {"a b.png", true},      {"..png", true}, {"../../etc/passwd", false},
      {"sub/vip.png", false}, {"..\\vip.png", false}, {"..", false},   {".", false},
      {"/etc/passwd", false}, {"vip.png\n", false},
  };
  for (const Case& c : cases) {
    gs::TActivityMsg msg;
    msg.sImage = c.image;
    ActivityInfo info;
    info.updateData(msg);
    if (c.kept) {
      const std::string tail = std::string("Activity/") + c.image;
      ASSERT_GE(info.pictureFilePath.size(), tail.size()) << c.image;
      EXPECT_EQ(info.pictureFilePath.compare(info.pictureFilePath.size() - tail.size(), tail.size(), tail), 0)
          << info.pictureFilePath;
    } else {
      EXPECT_EQ(info.pictureFilePath, "") << c.image;
    }
  }
}

TEST(ActivityRecord, AFreshRecordAndAConvertedOne) {
  ActivityInfo fresh;
  EXPECT_EQ(fresh.activityType, ACTIVITY_JUMP_NONE);
  EXPECT_EQ(fresh.weight, 0);
  EXPECT_TRUE(fresh.pictureFilePath.empty() && fresh.url.empty() && fresh.title.empty());

  gs::TActivityMsg msg;
  msg.sTitle = "T";
  msg.sDesc = "D";
  msg.sExpand = "0[https://ev.example/n.html]";
  msg.iWeight = 7;
  ActivityInfo info;
  info.pictureFilePath = "kept";
  info.updateData(msg);  // no picture named: the path stays
  EXPECT_EQ(info.activityType, ACTIVITY_JUMP_WEB);
  EXPECT_EQ(info.url, "https://ev.example/n.html");
  EXPECT_EQ(info.weight, 7);
  EXPECT_EQ(info.title, "T");
  EXPECT_EQ(info.description, "D");
  EXPECT_EQ(info.pictureFilePath, "kept");
}

TEST(ActivityScroll, TheOffsetStaysWithinTheContent) {
  struct Case {
    int offset, content, view, kept;
  } const cases[] = {
      {300, 1000, 700, 300},  // within range
      {400, 1000, 700, 300},  // above max: max
      {300, 700, 700, 0},     // max 0: the content fits
      {300, 500, 700, 0},     // max below 0
      {50, 701, 700, 1},      // max 1
      {0, 1000, 700, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ActivityList::clampScrollOffset(c.offset, c.content, c.view), c.kept)
        << c.offset << " in " << c.content << " over " << c.view;
}

}  // namespace
