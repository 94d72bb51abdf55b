// The skill and equipment formulas, the holder, and what every formula
// object does with a script that is missing, updated, failing or dividing
// by zero.
#include <gtest/gtest.h>

#include <filesystem>
#include <lua.hpp>
#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelLogout.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/EquipFormular.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Formular/FormularUtil.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/Formular/SkillFormular.h"
#include "support/script/LuaEngineFixture.h"

namespace zelframe {
namespace {

const char* const kEquipScript =
    "EquipFormular = {}\n"
    "local piece = 0\n"
    "function EquipFormular.init(id) piece = id; return id > 0 end\n"
    "function EquipFormular.initPreview(id) previewed = id; return true end\n"
    "function EquipFormular.initUpgradeLvlPreview(level, bonus) upgrade = level .. ':' .. bonus; return true "
    "end\n"
    "function EquipFormular.getEquipAttack() return 12.9 end\n"
    "function EquipFormular.getEquipDefense() return -3.7 end\n"
    "function EquipFormular.getEquipHP() return piece / 0 end\n"
    "function EquipFormular.getEquipAttackPreview() return 0 / 0 end\n"
    "function EquipFormular.getEquipRankPreview() return 2 end\n"
    "function EquipFormular.getCostMoneyByUpgrade(level) return level * 100 end\n"
    "function EquipFormular.calcSelectEquipTotalExp() error('no material') end\n";

const char* const kSkillScript =
    "SkillFormular = {}\n"
    "function SkillFormular.init(id) skill = id; return id > 0 end\n"
    "function SkillFormular.initPreview(id) return true end\n"
    "function SkillFormular.getSkillSword() return skill * 3 end\n"
    "function SkillFormular.getSkillLevelPreview() return 4 end\n";

class FormularBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogHook([this](int, const char* tag, const char* text) {
      if (std::string(tag).find("Formular") != std::string::npos) logged.push_back(text);
    });
  }
  void TearDown() override {
    setLogHook(LogHook());
    DataCenter::destroy();
  }
  std::string put(const std::string& root, const std::string& name, const std::string& source) {
    const std::string path = root + "/Script/" + name;
    std::filesystem::create_directories(root + "/Script");
    EXPECT_TRUE(zeltest::writeScript(path, source, zeltest::ScriptForm::kPlain));
    return path;
  }
  zeltest::LuaEngineFixture fx;
  std::vector<std::string> logged;
};

// A shipped formula script loads when nothing was updated; an updated one
// in the writable root is the one that runs.
TEST_F(FormularBridgeTest, ScriptsComeFromTheWritableRootElseTheResourceRoot) {
  const std::string shipped = put(fx.dirs().bundle(), "SkillFormular.lua", kSkillScript);
  EXPECT_EQ(FormularBridge::scriptPath("SkillFormular.lua"), shipped);
  SkillFormular fromBundle;
  ASSERT_TRUE(fromBundle.isLoaded());
  EXPECT_TRUE(fromBundle.init(5));
  EXPECT_EQ(fromBundle.getSkillSword(), 15);

  const std::string updated =
      put(fx.dirs().flash(), "SkillFormular.lua",
          std::string(kSkillScript) + "function SkillFormular.getSkillSword() return 99 end\n");
  EXPECT_EQ(FormularBridge::scriptPath("SkillFormular.lua"), updated);
  SkillFormular fromUpdate;
  EXPECT_TRUE(fromUpdate.init(5));
  EXPECT_EQ(fromUpdate.getSkillSword(), 99);
}

TEST_F(FormularBridgeTest, EquipmentFormulasCutTowardZeroAndKeepDefaultsOnFailures) {
  EquipFormular f(&fx.engine(), FormularUtil::defaultState(),
                  put(fx.dirs().flash(), "EquipFormular.lua", kEquipScript));
  ASSERT_TRUE(f.isLoaded());
  EXPECT_TRUE(f.init(7));
  EXPECT_EQ(f.getEquipAttack(), 12);
  EXPECT_EQ(f.getEquipDefense(), -3);
  EXPECT_EQ(f.getEquipHp(), 0);               // 7 / 0
  EXPECT_EQ(f.getEquipAttackPreview(), 0);    // 0 / 0
  EXPECT_EQ(f.getEquipDefensePreview(), 0);   // no such function
  EXPECT_EQ(f.calcSelectEquipTotalExp(), 0);  // the script's error
  EXPECT_EQ(f.getRankPreview(), 2);
  EXPECT_EQ(f.getCostMoneyByUpgrade(3), 300);
  // One line per failing function, however often it is called.
  EXPECT_EQ(f.getEquipHp(), 0);
  EXPECT_EQ(logged.size(), 4u);

  const std::vector<int> materials{11, 12};
  EXPECT_TRUE(f.initPreview(7, &materials));
  EXPECT_EQ(fx.number("previewed"), 7);
  EXPECT_TRUE(f.initPreview(7, nullptr));  // keeps the last selection
  EXPECT_EQ(f.getSelEquipIDList(), materials);
  EXPECT_FALSE(f.initPreview(0, nullptr));  // init fails first
  EXPECT_TRUE(f.initUpgradeLvlPreview(7, 12, 30));
  EXPECT_EQ(fx.string("upgrade"), "12:30");
  EXPECT_EQ(lua_gettop(fx.L()), 0);
}

TEST_F(FormularBridgeTest, HeroFormulasThatDivideByZeroAnswerZero) {
  const std::string path = put(fx.dirs().flash(), "HeroFormular.lua",
                               "HeroFormular = {}\n"
                               "function HeroFormular.init(id) return true end\n"
                               "function HeroFormular.getHeroAttack() return 1 / 0 end\n"
                               "function HeroFormular.getHeroHP() return -1 / 0 end\n"
                               "function HeroFormular.getHeroDefence() return 0 / 0 end\n"
                               "function HeroFormular.getHeroRankPreview() return 1 / 0 end\n");
  HeroFormular f(&fx.engine(), FormularUtil::defaultState(), path);
  ASSERT_TRUE(f.init(1));
  EXPECT_EQ(f.getAttack(), 0.0f);
  EXPECT_EQ(f.getHP(), 0.0f);
  EXPECT_EQ(f.getDefence(), 0.0f);
  EXPECT_EQ(f.getRankPreview(), 0);
  EXPECT_EQ(formulaTrunc(1.0f / 0.0f), 0);
  EXPECT_EQ(formulaTrunc(-99.9f), -99);
}

TEST_F(FormularBridgeTest, MissingScriptsLeaveTheBridgesInert) {
  EquipFormular equip;
  SkillFormular skill;
  EXPECT_FALSE(equip.isLoaded());
  EXPECT_EQ(equip.getEquipAttack(), 0);
  EXPECT_FALSE(equip.initPreview(3, nullptr));
  EXPECT_FALSE(skill.init(3));
  EXPECT_EQ(skill.getSkillSword(), 0);
  EXPECT_EQ(logged.size(), 2u);  // one line per script that did not run
}

TEST_F(FormularBridgeTest, SelectedItemsAreFoundByInstanceId) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  GameSvrClientProto::TEquipmentInfo piece;
  piece.iID = 40;
  piece.iEquipId = 900;
  dc->equipDataSource.getData().vecEquipSimpleInfo = {piece};
  GameSvrClientProto::TGameSkill s;
  s.iID = 41;
  s.iSkillID = 40001;
  dc->skillDataSource.getData().vecSkillSimpleInfo = {s};
  ASSERT_NE(EquipFormular::getEquipInfoByEquipId(40), nullptr);
  EXPECT_EQ(EquipFormular::getEquipInfoByEquipId(900), nullptr);  // the equipment id finds nothing
  ASSERT_NE(SkillFormular::getSkillInfoById(41), nullptr);
  EXPECT_EQ(SkillFormular::getSkillInfoById(40001), nullptr);
}

TEST_F(FormularBridgeTest, TheHolderOwnsOneOfEachFormula) {
  FormularHolder* h = FormularHolder::shareInstance();
  EXPECT_EQ(FormularHolder::shareInstance(), h);
  EXPECT_NE(h->getHeroFormular(), nullptr);
  EXPECT_NE(h->getEquipFormular(), nullptr);
  EXPECT_NE(h->getSkillFormular(), nullptr);
  EXPECT_NE(h->getHeavenFormular(), nullptr);
  FormularHolder::destroyInstance();
}

}  // namespace
}  // namespace zelframe
