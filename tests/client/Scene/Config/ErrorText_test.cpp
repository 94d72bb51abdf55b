// Names of the server's result codes and the texts shown for them.
#include "client/Scene/Config/ErrorText.h"

#include <gtest/gtest.h>

#include <string>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "support/table/TableWriter.h"

namespace {

using namespace GameSvrClientProto;
using ZAduzev::G_CodeConverter;
using zelframe::DBSearcher;

TEST(ServerResult, NamesOfCodes) {
  struct {
    int code;
    const char* name;
  } cases[] = {
      {0, "E_SVR_RET_SUCC"},
      {78, "E_SVR_RET_USER_INDENTITY_FAIL"},
      {86, "E_SVR_RET_CLIENTPKG_NO_MATCH"},
      {97, "E_SVR_RET_BLACK_USER"},
      {110, "E_SVR_RET_CDKEY_INVALID"},
      {601, "E_SVR_RET_INVALID_GOV_AFFAIR_ACTIVITY"},
      {661, "E_SVR_RET_TERRITORY_UPGRADE_CITY_NOT_IN"},
      {704, "E_SVR_RET_TABLECFG_ERROR"},
      {900, "E_SVR_RET_INGOTSVR_BUSY"},
      {978, "E_SVR_RET_CLUB_QUIT_CLUB_TIME_TOO_SHORT"},
      {1021, "E_SVR_RET_CLUB_BATTLE_NOT_IN_ACTIVITY_TIME"},
      // Values between the bands and inside their gaps have no name.
      {-1, ""},
      {98, ""},
      {109, ""},
      {111, ""},
      {600, ""},
      {624, ""},
      {625, ""},
      {705, ""},
      {899, ""},
      {911, ""},
      {977, ""},
      {1011, ""},
      {1022, ""},
      {9999, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(etos(E_SVR_RET(c.code)), c.name) << c.code;
  EXPECT_EQ(E_SVR_RET_USER_INDENTITY_FAIL, 78);
  EXPECT_EQ(E_SVR_RET_TERRITORY_CACHE_NOT_FIND, 652);

  // The three bands hold the 228 names, each once.
  int named = 0;
  for (int v = -10; v <= 1100; ++v) {
    std::string name = etos(E_SVR_RET(v));
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(name.rfind("E_SVR_RET_", 0), 0u) << v;
    EXPECT_TRUE((v >= 0 && v <= 110) || (v >= 601 && v <= 704) || (v >= 900 && v <= 1021)) << v;
  }
  EXPECT_EQ(named, 228);
}

struct ErrorTextTest : ::testing::Test {
  ErrorTextTest() { DBSearcher::destroyInstance(); }
  ~ErrorTextTest() override { DBSearcher::destroyInstance(); }

  static GameDBConfigProto::TErrorInfo row(int code, const std::string& utf8) {
    GameDBConfigProto::TErrorInfo e;
    e.iID = code;
    e.sErrorDesc = G_CodeConverter::toGbk(utf8);
    return e;
  }

  zeltest::TableRoot tables;
};

TEST_F(ErrorTextTest, RowTextOrTheUnknownCodeFallback) {
  ASSERT_TRUE((tables.writeRangeFile<ClientDataTable::TDErrorInfo>(
      "errorinfo/", 0, 99, {{15, row(15, "金条不足")}, {85, row(85, "")}})));
  ASSERT_NE(DBSearcher::sharedInstance()->searchError(15), nullptr);
  EXPECT_EQ(DBSearcher::sharedInstance()->searchError(15)->iID, 15);
  EXPECT_EQ(G_CodeConverter::toUtf8(zelframe::serverErrorText(15)), "金条不足");
  EXPECT_EQ(zelframe::serverErrorText(85), "");  // an empty text is shown as it is
  struct {
    int code;
    const char* text;
  } fallbacks[] = {{9999, "服务器返回未知错误码 = 9999"},
                   {16, "服务器返回未知错误码 = 16"},
                   {-3, "服务器返回未知错误码 = -3"}};
  for (const auto& c : fallbacks) {
    std::string text = zelframe::serverErrorText(c.code);
    EXPECT_EQ(text, G_CodeConverter::toGbk(c.text)) << c.code;
    EXPECT_EQ(G_CodeConverter::toUtf8(text), c.text) << c.code;
  }
}

TEST_F(ErrorTextTest, VipLevelTexts) {
  GameDBConfigProto::TVIP tip;
  tip.iID = 1100;
  tip.fVIP3 = 2001.7f;
  tip.fVIP4 = 2002.0f;
  tip.fVIP5 = 3e10f;
  ASSERT_TRUE(tables.writeFile<ClientDataTable::TDVIP>("vip.d", {{1100, tip}}));
  ASSERT_TRUE((tables.writeRangeFile<ClientDataTable::TDErrorInfo>("errorinfo/", 0, 0, {{0, row(0, "无")}})));
  ASSERT_TRUE((tables.writeRangeFile<ClientDataTable::TDErrorInfo>("errorinfo/", 2000, 2999,
                                                                   {{2001, row(2001, "三级")}})));
  struct {
    int level;
    const char* text;  // null: no text
  } cases[] = {{3, "三级"}, {4, nullptr}, {5, nullptr}, {0, "无"}, {21, "无"}, {-1, "无"}};
  for (const auto& c : cases) {
    const std::string* text = zelframe::vipLevelText(c.level);
    if (!c.text) {
      EXPECT_EQ(text, nullptr) << c.level;
    } else {
      ASSERT_NE(text, nullptr) << c.level;
      EXPECT_EQ(G_CodeConverter::toUtf8(*text), c.text) << c.level;
    }
  }
  ASSERT_TRUE(tables.writeFile<ClientDataTable::TDVIP>("vip.d", {{1, tip}}));
  DBSearcher::destroyInstance();
  EXPECT_EQ(zelframe::vipLevelText(3), nullptr);
}

}  // namespace
