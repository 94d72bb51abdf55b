#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Scene/Formular/FormularUtil.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/ScriptDoubles.h"

namespace zelframe {
namespace {

using zeltest::FakeScriptEngine;
using zeltest::FakeScriptState;
using zeltest::ScriptError;
using zeltest::ScriptValue;
using Args = std::vector<ScriptValue>;

// Each argument letter arrives as its script value, each result letter
// converts back to its native type.
TEST(FormularUtilTest, ArgumentAndResultConversions) {
  FakeScriptState L;
  Args seen;
  L.define("T", "echo", [&](const Args& a) {
    seen = a;
    return Args{ScriptValue::boolean(true), ScriptValue::number(2.75), ScriptValue::number(-3.9),
                ScriptValue::number(1.5)};
  });
  bool b = false;
  double d = 0;
  int i = 0;
  float f = 0;
  ASSERT_EQ(FormularUtil::call_table_func_va(&L, "T", "echo", "bdfis>bdif", 1, 0.25, 0.5, 42, "text", &b, &d,
                                             &i, &f),
            1);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].kind, ScriptValue::Bool);
  EXPECT_TRUE(seen[0].b);
  EXPECT_EQ(seen[1].n, 0.25);
  EXPECT_EQ(seen[2].n, 0.5);
  EXPECT_EQ(seen[3].n, 42);
  EXPECT_EQ(seen[4].s, "text");
  EXPECT_TRUE(b);
  EXPECT_EQ(d, 2.75);
  EXPECT_EQ(i, -3);  // cut toward zero
  EXPECT_EQ(f, 1.5f);
  EXPECT_TRUE(L.stack.empty());
}

TEST(FormularUtilTest, FailuresLeaveResultsAndTheStackAsTheyWere) {
  FakeScriptState L;
  L.define("T", "boom", [](const Args&) -> Args { throw ScriptError{"bad"}; });
  L.globals["N"] = ScriptValue::number(1);
  L.pushNumber(99);  // something of the caller's below
  struct Case {
    const char* name;
    const char* table;
    const char* function;
  } cases[] = {{"script error", "T", "boom"},
               {"missing table", "Nope", "boom"},
               {"not a table", "N", "x"},
               {"missing function", "T", "nope"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float v = 0.0f;
    EXPECT_EQ(FormularUtil::call_table_func_va(&L, c.table, c.function, ">f", &v), 0);
    EXPECT_EQ(v, 0.0f);
    ASSERT_EQ(L.stack.size(), 1u);
    EXPECT_EQ(L.stack[0].n, 99);
  }
}

TEST(FormularUtilTest, TooManyArgumentsFailWithoutCalling) {
  FakeScriptState L;
  bool called = false;
  L.define("T", "f", [&](const Args&) {
    called = true;
    return Args{};
  });
  L.capacity = 4;  // table, function and two arguments
  EXPECT_EQ(FormularUtil::call_table_func_va(&L, "T", "f", "iiii>", 1, 2, 3, 4), 0);
  EXPECT_FALSE(called);
  EXPECT_TRUE(L.stack.empty());
}

TEST(FormularUtilTest, HugeNumbersClampToInt32) {
  FakeScriptState L;
  L.define("T", "big", [](const Args&) {
    return Args{ScriptValue::number(1e20), ScriptValue::number(-1e20)};
  });
  int hi = 0, lo = 0;
  ASSERT_EQ(FormularUtil::call_table_func_va(&L, "T", "big", ">ii", &hi, &lo), 1);
  EXPECT_EQ(hi, 2147483647);
  EXPECT_EQ(lo, -2147483647 - 1);
}

// A formula script of our own with the table and functions the hero
// formulas call.
class HeroFormularTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scripts["res/Script/HeroFormular.lua"] = [this] {
      L.define("HeroFormular", "init", [this](const Args& a) {
        selected = int(a.at(0).n);
        return Args{ScriptValue::boolean(selected != 0)};
      });
      L.define("HeroFormular", "initPreview", [this](const Args&) {
        calls.push_back("initPreview");
        return Args{ScriptValue::boolean(true)};
      });
      L.define("HeroFormular", "getHeroHP",
               [this](const Args&) { return Args{ScriptValue::number(selected * 10.5)}; });
      L.define("HeroFormular", "getHeroAttack", [](const Args&) { return Args{ScriptValue::number(7.25)}; });
      L.define("HeroFormular", "getHeroDefence", [](const Args&) -> Args { throw ScriptError{"nil value"}; });
      L.define("HeroFormular", "getHeroRankPreview",
               [](const Args&) { return Args{ScriptValue::number(4.9)}; });
      L.define("HeroFormular", "getEvolvedHerosExp",
               [](const Args&) { return Args{ScriptValue::number(1200)}; });
      L.define("HeroFormular", "clear", [this](const Args&) {
        calls.push_back("clear");
        return Args{ScriptValue::boolean(true)};
      });
    };
  }
  FakeScriptEngine engine;
  FakeScriptState L;
  int selected = 0;
  std::vector<std::string> calls;
};

TEST_F(HeroFormularTest, CallsTheScriptFunctionsWithTheirTypes) {
  HeroFormular hf(&engine, &L, "res/Script/HeroFormular.lua");
  ASSERT_TRUE(hf.isLoaded());
  EXPECT_TRUE(hf.init(3));
  EXPECT_FLOAT_EQ(hf.getHP(), 31.5f);
  EXPECT_FLOAT_EQ(hf.getAttack(), 7.25f);
  EXPECT_EQ(hf.getDefence(), 0.0f);          // the script's error gives 0
  EXPECT_EQ(hf.getBloodForPreview(), 0.0f);  // a function the script lacks
  EXPECT_EQ(hf.getRankPreview(), 4);
  EXPECT_EQ(hf.getEvolvedHerosExp(), 1200);
  hf.clear();
  EXPECT_EQ(calls, std::vector<std::string>{"clear"});
  EXPECT_TRUE(L.stack.empty());
}

TEST_F(HeroFormularTest, PreviewNeedsASelectedHero) {
  HeroFormular hf(&engine, &L, "res/Script/HeroFormular.lua");
  EXPECT_TRUE(hf.initPreview(5, {11, 12}));
  EXPECT_EQ(hf.getUseHeroList(), (std::vector<int>{11, 12}));
  EXPECT_FALSE(hf.initPreview(0, {99}));  // "init" answers false
  EXPECT_EQ(hf.getUseHeroList(), (std::vector<int>{11, 12}));
  EXPECT_EQ(calls, std::vector<std::string>{"initPreview"});
}

TEST_F(HeroFormularTest, MissingScriptAnswersZeroWithoutCalling) {
  HeroFormular hf(&engine, &L, "res/Script/Missing.lua");
  EXPECT_FALSE(hf.isLoaded());
  EXPECT_FALSE(hf.init(3));
  EXPECT_EQ(hf.getHP(), 0.0f);
  EXPECT_EQ(hf.getRankPreview(), 0);
  EXPECT_EQ(selected, 0);
  HeroFormular none(nullptr, &L, "res/Script/HeroFormular.lua");
  EXPECT_FALSE(none.isLoaded());
}

TEST(HeroDestinyTextTest, DestinyIdsAndCounting) {
  EXPECT_EQ(HeroFormular::destinyToIDs("12|7|"), (std::vector<int>{12, 7, 0}));
  EXPECT_TRUE(HeroFormular::destinyToIDs("").empty());
  EXPECT_EQ(HeroFormular::destinyToIDs("5"), std::vector<int>{5});
  EXPECT_EQ(HeroFormular::countContain({1, 2, 3}, {2, 9, 3}, 2), 1);
  EXPECT_EQ(HeroFormular::countContain({1, 2, 3}, {2, 9, 3}, 3), 0);
  EXPECT_EQ(HeroFormular::countContain({1, 2, 3}, {2, 9, 3}, 0), 0);
  EXPECT_EQ(HeroFormular::countContain({1, 2, 3}, {}, 1), 0);
  EXPECT_EQ(HeroFormular::countContain({1, 2, 3}, {2}, -1), 0);
}

}  // namespace
}  // namespace zelframe
