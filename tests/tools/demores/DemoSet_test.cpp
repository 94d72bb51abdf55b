// The built demo set holds what the shared screens look up: the objects and
// table rows by the numbers the client asks for, read back through the
// engine's own package and table readers.
#include <gtest/gtest.h>

#include <set>

#include <fstream>
#include <string>

#include "client/Protocol/ServerResult.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Bindings/LuaVarnok.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "client/Sound/SoundEngine.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Skill/SkillModel.h"
#include "lualib.h"
#include "server/RewardBag.h"
#include "tolua++.h"
#include "tools/demores/DemoRes.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

class DemoSet : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stage.ok()) << stage.error(); }
  void TearDown() override {
    for (const char* p : taken) ResManager::sharedInstance()->releaseRes(p);
    DBSearcher::destroyInstance();
  }
  CProject* take(const char* name) {
    CProject* p = ResManager::sharedInstance()->loadRes(name);
    if (p) taken.push_back(name);
    return p;
  }
  std::string text(CProject* p, int table, int keyCol, int key, int col) {
    std::string out;
    TableDataSearcher::searchValue(p, table, keyCol, key, col, DTYPE_STRING, out);
    return out;
  }
  int number(CProject* p, int table, int keyCol, int key, int col) {
    int out = -99;
    TableDataSearcher::searchValue(p, table, keyCol, key, col, DTYPE_INT, out);
    return out;
  }

  screens::Stage stage;
  std::vector<const char*> taken;
};

// The shop: the purchase texts of table 3 (column 1, by row), the row and
// dialog scenes, the buy button and the VIP level's digits.
TEST_F(DemoSet, ShopPackageHoldsItsTextsRowsAndDialog) {
  CProject* p = take("shop.pakx");
  ASSERT_NE(p, nullptr);
  for (int row : {3, 5, 6, 7, 10, 11}) {
    std::string text;
    EXPECT_TRUE(TableDataSearcher::searchValue(p, 3, row, 1, DTYPE_STRING, text)) << row;
    EXPECT_FALSE(text.empty()) << row;
  }
  for (int scene = 1; scene <= 5; ++scene) EXPECT_NE(p->GetObject(scene, ATYPE_SCENE), nullptr) << scene;
  EXPECT_NE(dynamic_cast<CSprite*>(p->GetObject(0, ATYPE_SPRITE)), nullptr);  // the buy button
  CSprite* digits = dynamic_cast<CSprite*>(p->GetObject(6, ATYPE_SPRITE));
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->GetActionCount(), 10);  // "0123456789"
}

// Icons: tables of (action, key), digit sprites of eleven glyphs.
TEST_F(DemoSet, IconPackagesAnswerTheIconLookUps) {
  struct Case {
    const char* package;
    int table, key;
  } cases[] = {
      {"shop.pakx", 0, 60001},  {"shop.pakx", 2, 1},  {"shop.pakx", 5, 0},  {"shop.pakx", 5, 5},
      {"Skill.pakx", 0, 40001}, {"Skill.pakx", 2, 3}, {"Skill.pakx", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.package) + " table " + std::to_string(c.table) + " key " +
                 std::to_string(c.key));
    CProject* p = take(c.package);
    ASSERT_NE(p, nullptr);
    CAction* a = AbstractIcon::searchTableByColumn(p, c.table, c.key, 1, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->getWidth(), 0);
    delete a;
  }
  CProject* chars = take("Character.pakx");
  ASSERT_NE(chars, nullptr);
  for (int sprite : {0, 20, 21, 22, 23}) {
    SCOPED_TRACE(sprite);
    CSprite* s = dynamic_cast<CSprite*>(chars->GetObject(sprite, ATYPE_SPRITE));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetActionCount(), 11);  // "0123456789x"
    // Each glyph's cell its ink and two blank columns either side, so that
    // counts drawn 2 closer than their cells (x3000 on a reward) keep their
    // digits apart, and a 1 as narrow as its stroke leaves no gap: the
    // digits 14 wide, the 1 7, the x 12, all 21 high.
    for (int g = 0; g < 11; ++g) {
      ASSERT_NE(s->GetAction(g), nullptr);
      EXPECT_EQ(s->GetAction(g)->getWidth(), g == 1 ? 7 : g == 10 ? 12 : 14) << "glyph " << g;
      EXPECT_EQ(s->GetAction(g)->getHeight(), 21) << "glyph " << g;
    }
  }
  // The lord's head: table 4, key column 0, action in column 4 (the
  // package's own object, not a copy).
  EXPECT_NE(TableDataSearcher::searchComponent<CAction>(chars, 4, 0, 1, 4, ATYPE_ACTION), nullptr);
  CProject* actions = take("Actions.pakx");
  ASSERT_NE(actions, nullptr);
  CSprite* effect = dynamic_cast<CSprite*>(actions->GetObject(3, ATYPE_SPRITE));
  ASSERT_NE(effect, nullptr);
  EXPECT_GE(effect->GetActionCount(), 1);
}

TEST_F(DemoSet, GuideTablesNameTheirPages) {
  CProject* level = take("LevelGuide.pakx");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(number(level, 3, 0, 5, 1), 1);    // level 5: page 1 after the result
  EXPECT_EQ(number(level, 3, 0, 5, 2), 2);    // and page 2 on a campaign result
  EXPECT_EQ(number(level, 2, 0, 21, 3), -1);  // the cloud page is the last
  EXPECT_NE(level->GetObject(21, ATYPE_SCENE), nullptr);
  CProject* help = take("HelpGuide.pakx");
  ASSERT_NE(help, nullptr);
  std::string file;
  ASSERT_TRUE(TableDataSearcher::searchValue(help, 3, 0, 0, DTYPE_STRING, file));
  EXPECT_EQ(file, "Store.pakx");
  EXPECT_EQ(text(help, 1, 0, 1, 1), ZAduzev::G_CodeConverter::toGbk("主公，这里可以打开或关闭音乐与音效。"));
  CProject* common = take("CommonScene.pakx");
  ASSERT_NE(common, nullptr);
  // The quit dialog's tip of the demo lord's level 12.
  std::string tip;
  ASSERT_TRUE(TableDataSearcher::searchValue(common, 1, 11, 1, DTYPE_STRING, tip));
  EXPECT_FALSE(tip.empty());
}

// Configuration rows through the client's searcher, texts in GBK.
TEST_F(DemoSet, ConfigurationTablesAnswerTheSearcher) {
  DBSearcher* db = DBSearcher::sharedInstance();
  GameDBConfigProto::TLevel* lv = db->searchLevel(12);
  ASSERT_NE(lv, nullptr);
  EXPECT_EQ(lv->iSpirit, 36);  // the demo lord's military-order cap
  EXPECT_EQ(lv->iPower, 52);   // and forage cap
  GameDBConfigProto::TErrorInfo* e = db->searchError(GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->sErrorDesc, ZAduzev::G_CodeConverter::toGbk("金条不足"));
  EXPECT_NE(db->searchVip(1100), nullptr);
  EXPECT_EQ(db->searchMaxVip(), 10);
  GameDBConfigProto::TItem* item = db->searcheItem(60001);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->iIcon, 60001);
}

// Each pill is named as the texts about it name it: the lord's wash pill as
// the local server names every record of it, the heroes' training pill as
// the training's refusal does; no two items share a name.
TEST_F(DemoSet, ThePillsAreNamedAsTheirTextsNameThem) {
  DBSearcher* db = DBSearcher::sharedInstance();
  struct Case {
    int item;
    const char* name;
  } cases[] = {{zeltest::rewardbag::kWashItem, zeltest::rewardbag::kWashItemName}, {60004, "培养丹"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    GameDBConfigProto::TItem* row = db->searcheItem(c.item);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ZAduzev::G_CodeConverter::toUtf8(row->sName), c.name);
  }
  std::set<std::string> names;
  for (int id :
       {60001, 60002, 60003, 60004, 60005, 60006, 60100, 60101, 60102, 60103,
        60210, 60211, 60212, 60610, 60611, 60621, 60701, 60702, 60703, zeltest::rewardbag::kWashItem}) {
    GameDBConfigProto::TItem* row = db->searcheItem(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_TRUE(names.insert(row->sName).second) << id << " is named as another item";
  }
}

// The friends service's refusals of an add or a delete answer the player in
// words, not by a bare code.
TEST_F(DemoSet, TheFriendServicesRefusalsHaveTheirTexts) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {VKFriendBean::VK_FRIEND_RET_USER_NOT_EXSIT, "没有找到该玩家！"},
      {VKFriendBean::VK_FRIEND_RET_USER_IN_FRIENDS, "该玩家已经是您的好友"},
      {VKFriendBean::VK_FRIEND_RET_USER_NOT_IN_FRIEND, "该玩家不是您的好友"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    GameDBConfigProto::TErrorInfo* e = DBSearcher::sharedInstance()->searchError(c.code);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->sErrorDesc, ZAduzev::G_CodeConverter::toGbk(c.text));
  }
}

// A refusal of the local server shows the words of its case: each row sits
// under the game's code for that case.
TEST_F(DemoSet, TheRefusalsTextsSitUnderTheirCasesCodes) {
  namespace G = GameSvrClientProto;
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      // The territory.
      {G::E_SVR_RET_TERRITORY_PAYTAXES_NO_SLIVER, "城池暂无银两可征收"},
      {G::E_SVR_RET_OVER_TIMES, "今日次数已用完"},
      {G::E_SVR_RET_TERRITORY_CITY_LOCKED, "只能攻打与己方城池相邻的城池"},
      {G::E_SVR_RET_TERRITORY_UPGRADE_CITY_NOT_OWN, "这不是主公的城池"},
      {G::E_SVR_RET_TERRITORY_UPGRADE_CITY_ALREADY, "该城池正在升级"},
      {G::E_SVR_RET_TERRITORY_UPGRADE_CITY_LVL_REACH_TOP, "城池已到最高等级"},
      {G::E_SVR_RET_TERRITORY_UPGRADE_CITY_COUNT_REACH_TOP, "同时升级的城池已满"},
      {G::E_SVR_RET_NO_ENOUGH_CITY_FOR_GARRISON, "当前驻守城池已满"},
      {G::E_SVR_RET_INVALID_CITY_FOR_GARRISON, "该城不允许好友驻守"},
      {G::E_SVR_RET_GET_GARRISON_NO_ENOUGH_CITY, "好友的驻守城池已满"},
      {G::E_SVR_RET_INVALID_STATTUS_FOR_GARRISON_CITY, "你已驻守该好友的城池"},
      {G::E_SVR_RET_TERRITORY_NOT_FIND_FRIEND_USER_INFO, "没有找到该好友"},
      // The enemy territory.
      {G::E_SVR_RET_TERRITORY_NOT_CUR_MATCHER, "请先匹配敌方疆域"},
      {G::E_SVR_RET_TERRITORY_MATCHER_NOT_OWN_CITY, "这不是敌方的城池"},
      {G::E_SVR_RET_TERRITORY_CITY_ALREADY_OWN, "该城池已攻下"},
      {G::E_SVR_RET_TERRITORY_CITY_NOT_CONNECT_MATCHER_NOT_OWN, "只能攻打已攻下城池的相邻城池"},
      {G::E_SVR_RET_TERRITORY_NOT_ENOUGH_TROOPS, "兵力不足"},
      {G::E_SVR_RET_TERRITORY_REACH_MAX_MATCH, "开始进攻后不能换人"},
      // What the player holds too little of.
      {G::E_SVR_RET_NOT_ENOUGH_INGOT, "金条不足"},
      {G::E_SVR_RET_NOT_ENOUGH_COIN, "银两不足"},
      {G::E_SVR_RET_NOT_ENOUGH_FORAGE, "粮草不足"},
      {G::E_SVR_RET_NO_ENOUGH_MILITARYORDERS, "军令不足"},
      {G::E_SVR_RET_SHOP_PAY_FAIL, "货币不足，无法购买"},
      // Goods, the shop and the store.
      {G::E_SVR_RET_ITEM_NOT_EXIST, "该物品不存在"},
      {G::E_SVR_RET_GOODS_EXED, "该商品已售罄"},
      {G::E_SVR_RET_GOODS_OFFSHELF, "该商品已下架"},
      {G::E_SVR_RET_DROPGOODS_NULL, "该物品没有礼包内容"},
      {G::E_SVR_RET_CDKEY_INVALID, "兑换码无效或已被使用"},
      // The equipment.
      {G::E_SVR_RET_EQUIP_TOP_LEVEL, "装备等级不能超过主公等级"},
      {G::E_SVR_RET_EQUIP_TOP_RANK, "装备已进化到最高阶"},
      {G::E_SVR_RET_AT_BATTLES_EQUIP, "该装备正在佩戴中"},
      {G::E_SVR_RET_EQUIP_DEBRIS_ID_NOT_EXIST, "没有这种碎片"},
      {G::E_SVR_RET_EQUIP_DEBRIS_COUNT_NOT_ENOUGH, "碎片数量不足"},
      {G::E_SVR_RET_PARA_ERROR, "请求有误，请稍后再试"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(G::etos(G::E_SVR_RET(c.code)));
    GameDBConfigProto::TErrorInfo* e = DBSearcher::sharedInstance()->searchError(c.code);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ZAduzev::G_CodeConverter::toUtf8(e->sErrorDesc), c.text);
  }
}

// Each VIP level's privileges row names its own text, none another
// feature's (the store's missing key has 102), and says what it gives.
TEST_F(DemoSet, EveryVipLevelHasItsPrivilegesText) {
  for (int level = 0; level <= DBSearcher::sharedInstance()->searchMaxVip(); ++level) {
    SCOPED_TRACE(level);
    const std::string* text = vipLevelText(level);
    ASSERT_NE(text, nullptr);
    // A level's text opens with its name and goes on with what it gives.
    const std::string name =
        level ? "VIP" + std::to_string(level) + "特权：" : std::string("充值任意金条即可成为VIP1");
    const std::string gbk = ZAduzev::G_CodeConverter::toGbk(name);
    EXPECT_EQ(text->compare(0, gbk.size(), gbk), 0);
    EXPECT_GT(text->size(), gbk.size() + 4);
  }
}

// The same rows reach a script through the searcher's binding.
TEST_F(DemoSet, AScriptReadsTheRowsThroughTheSearcher) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  tolua_ZEL_open(L);
  tolua_VarnokProtocol_open(L);
  tolua_Varnok_open(L);
  ASSERT_EQ(
      0, luaL_dostring(L,
                       "local db = DBSearcher:sharedInstance()"
                       " return db:searchLevel(12).iSpirit, db:searchMaxVip(), db:searcheItem(60001).iIcon,"
                       " db:searchError(15).sErrorDesc"))
      << lua_tostring(L, -1);
  EXPECT_EQ(36, lua_tonumber(L, -4));
  EXPECT_EQ(10, lua_tonumber(L, -3));
  EXPECT_EQ(60001, lua_tonumber(L, -2));
  EXPECT_EQ(ZAduzev::G_CodeConverter::toGbk("金条不足"), lua_tostring(L, -1));
  lua_close(L);
}

// Every sound the client names is there, in the format its player reads.
TEST_F(DemoSet, EverySoundOfTheCatalogueIsThere) {
  const char* effects[] = {Press_EFFECT,
                           Kaizhan_EFFECT,
                           Ruchang_EFFECT,
                           Dead_EFFECT,
                           Hunzhan_EFFECT,
                           Attack_fangshu_EFFECT,
                           Attack_mengjiang_EFFECT,
                           Attack_shengong_EFFECT,
                           attack_zhimou_EFFECT,
                           Skill_fangshu1_EFFECT,
                           Skill_fangshu2_EFFECT,
                           Skill_mengjiang1_EFFECT,
                           Skill_mengjiang2_EFFECT,
                           Skill_shengong1_EFFECT,
                           Skill_shengong2_EFFECT,
                           Skill_zhimou1_EFFECT,
                           Skill_zhimou2_EFFECT,
                           King_jifengci_EFFECT,
                           King_suiyunzhan_EFFECT,
                           King_toutianhuanri_EFFECT,
                           King_wangyueji_EFFECT,
                           Sangezi_EFFECT,
                           Sigezi_EFFECT,
                           Yingxiongjinjie_EFFECT,
                           Zhuangbeishengji_EFFECT,
                           Xisui_EFFECT,
                           Zhaohun_EFFECT,
                           Zhaomu_EFFECT,
                           Jitian_EFFECT,
                           SNAP_SCREEN_EFFECT,
                           Sanxingboss_EFFECT,
                           Guoguan_EFFECT,
                           haojiao_EFFECT};
  const std::string sounds = demores::bundleRoot() + kGameSoundPath;
  auto head = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char b[4] = {};
    in.read(b, 4);
    return std::string(b, in ? 4 : 0);
  };
  for (const char* e : effects) EXPECT_EQ(head(sounds + e), "OggS") << e;
  for (const char* m : {Menu_MUSIC, "Music/qidong.mp3", "Music/battle.mp3", "Music/boss.mp3", "Music/win.mp3",
                        "Music/lose.mp3", "Music/levelup.mp3"}) {
    std::string h = head(sounds + m);
    // An ID3 tag or an MPEG frame's sync bits.
    EXPECT_TRUE(h.compare(0, 3, "ID3") == 0 ||
                (h.size() == 4 && uint8_t(h[0]) == 0xFF && (uint8_t(h[1]) & 0xE0) == 0xE0))
        << m;
  }
}

// The demo login fills the data centre with the player the screens show.
TEST_F(DemoSet, TheDemoLoginFillsTheDataCentre) {
  gs::TGameLoginUserInfo* info = DataCenter::sharedDataCenter()->getGameLoginUserInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->sName, ZAduzev::G_CodeConverter::toGbk("赵子龙"));
  EXPECT_EQ(info->iLevel, 12);
  EXPECT_EQ(info->iVIPLevel, 3);
  EXPECT_EQ(info->iIngotLeftAmount, 1280);
  EXPECT_EQ(info->iSilverBalance, 56800);
  EXPECT_EQ(info->stAutoIncreaseGoods.iMilitaryOrders, 28);
  EXPECT_EQ(info->stAutoIncreaseGoods.iForage, 45);
  // The bag: every demo item, the two teaching pills, the store's
  // containers, key and lord's order, and the palace's jewellery among them.
  ASSERT_EQ(info->vecItemInfo.size(), 16u);
  EXPECT_EQ(info->vecItemInfo[0].iItemID, 60001);
  EXPECT_EQ(info->vecItemInfo[0].iCount, 12);
}

// The demo login's heroes, souls, skills and pieces fill the hero models
// with every quality and profession.
TEST_F(DemoSet, TheDemoLoginsHeroesFillTheModels) {
  const bool made = ModelManager::existingInstance() == nullptr;
  ModelManager::sharedInstance();
  HeroModel* heros = HeroModel::sharedModel();
  ASSERT_NE(heros, nullptr);
  std::set<std::pair<int, int>> kinds;
  for (const THeroParam* h : heros->getHeroParamList()) {
    kinds.insert({h->category, h->profession});
    // The hero detail reads the experience a level needs from its row.
    EXPECT_NE(DBSearcher::sharedInstance()->searchHeroGeneralLvl(h->level), nullptr) << "level " << h->level;
  }
  EXPECT_EQ(kinds.size(), 16u);  // qualities 0 to 3 by professions 0 to 3
  THeroParam* guan = HeroModel::getHeroParam(1001);
  ASSERT_NE(guan, nullptr);
  EXPECT_TRUE(guan->hasBattlePos());
  EXPECT_NE(guan->getEquip(), nullptr);
  EXPECT_NE(guan->getSkill(), nullptr);
  EXPECT_TRUE(guan->canEvolution());  // hero 1017 is of the same general
  std::set<int> equipQualities, skillQualities;
  for (const _TEquipmentPara* e : *EquipModel::sharedModel()->getEquipParaInfoList())
    equipQualities.insert(e->quality);
  for (const _TSkillPara* k : SkillModel::sharedModel()->getSkillParaInfoList())
    skillQualities.insert(k->quality);
  EXPECT_EQ(equipQualities, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(skillQualities, (std::set<int>{0, 1, 2, 3}));
  EXPECT_FALSE(SoulModel::sharedModel()->getSoulParamList().empty());
  if (made) ModelManager::destroyInstance();
}

}  // namespace
