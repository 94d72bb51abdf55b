// What a script gets from v[i] of the game modules' lists: a copy of its
// own for an object element (on every list class of the three modules),
// the live record for a pointer element, whose box goes invalid once the
// record's owner frees it; and a copy's delete, which destroys the copy in
// its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "client/Scene/Activity/ActivityInfo.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/Formular/SkillFormular.h"
#include "client/Scene/GroupScene/GroupItemModel.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/PVP/model/PVPGiftModel.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/goods/Inbox/InboxModel.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lauxlib.h"
#include "tests/client/Script/GameEngineFixture.h"
#include "tolua++.h"
#include "support/script/LuaGlobals.h"

namespace {

using namespace zelframe;

class ElementRule : public ::testing::Test {
 public:
  ElementRule() : L(engines.engine()->getLuaState()) {
    DataCenter::destroy();
    tolua_VarnokProtocol_open(L);
    tolua_VarnokDataCenter_open(L);
    tolua_VarnokDataModel_open(L);
    tolua_Varnok_open(L);
  }
  ~ElementRule() override {
    EXPECT_EQ("", run("v, c, d, r = nil"));
    lua_gc(L, LUA_GCCOLLECT, 0);
    DataCenter::destroy();
  }

  // "" when the chunk runs, else its error without the chunk's position.
  std::string run(const std::string& code) { return zeltest::chunkError(L, code); }
  void setGlobal(const char* name, void* object, const char* type) {
    zeltest::setGlobalObject(L, name, object, type);
  }
  // The native address a global's box holds now.
  void* held(const char* name) {
    lua_getglobal(L, name);
    void* p = lua_type(L, -1) == LUA_TUSERDATA ? *static_cast<void**>(lua_touserdata(L, -1)) : nullptr;
    lua_pop(L, 1);
    return p;
  }

  zeltest::GameEngineFixture engines;
  lua_State* L;
};

// An object list of `type` with two elements, as the script's v, and what
// v[0] gave (c and d, read twice): a box of the element type holding a
// copy that is neither the element nor the other read, that outlives the
// list's clear and goes back in whole.
template <class E>
void expectCopies(ElementRule* t, const std::string& vectorType, const std::string& elementType) {
  std::vector<E> list(2);
  t->setGlobal("v", &list, vectorType.c_str());
  ASSERT_EQ("", t->run("c = v[0] d = v[0]"));
  EXPECT_NE(nullptr, t->held("c"));
  EXPECT_NE(static_cast<void*>(&list[0]), t->held("c"));
  EXPECT_NE(t->held("d"), t->held("c"));
  EXPECT_EQ("", t->run("assert(tolua.type(c) == '" + elementType + "' and c ~= d)"));
  EXPECT_EQ("", t->run("v:clear() v:push_back(c) v:push_back(d) v[1] = c"));
  EXPECT_EQ(2u, list.size());
  // A const list gives const copies.
  const std::vector<E> fixed(2);
  t->setGlobal("v", const_cast<std::vector<E>*>(&fixed), ("const " + vectorType).c_str());
  EXPECT_EQ("", t->run("c = v[1] assert(tolua.type(c) == 'const " + elementType + "')"));
  EXPECT_EQ("", t->run("v, c, d = nil collectgarbage()"));
}

TEST_F(ElementRule, AnObjectElementIsACopyOfItsOwn) {
  using Check = void (*)(ElementRule*, const std::string&, const std::string&);
  const struct {
    const char* vectorType;
    const char* elementType;
    Check check;
  } cases[] = {
      {"vector<ActivityInfo>", "ActivityInfo", &expectCopies<ActivityInfo>},
      {"vector<TShopPara>", "TShopPara", &expectCopies<TShopPara>},
      {"vector<TShopParaDetail>", "TShopParaDetail", &expectCopies<TShopParaDetail>},
      {"vector<DestinyParam>", "DestinyParam", &expectCopies<DestinyParam>},
      {"vector<PVPGiftPara>", "PVPGiftPara", &expectCopies<PVPGiftPara>},
      {"vector<ItemsParam>", "ItemsParam", &expectCopies<ItemsParam>},
      {"vector<InboxParam>", "InboxParam", &expectCopies<InboxParam>},
      {"vector<HireParam>", "HireParam", &expectCopies<HireParam>},
      {"vector<HeroDestiny>", "HeroDestiny", &expectCopies<HeroDestiny>},
      {"vector<TSkillBaseInfo>", "TSkillBaseInfo", &expectCopies<TSkillBaseInfo>},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vectorType);
    c.check(this, c.vectorType, c.elementType);
  }
}

// A copy's field write stays in the copy; assigning the copy back writes
// the element; a nested member of a copy is that copy's own.
TEST_F(ElementRule, AFieldWriteChangesTheCopyOnly) {
  std::vector<TSkillBaseInfo> bases(1);
  bases[0].iLevel = 4;
  setGlobal("bases", &bases, "vector<TSkillBaseInfo>");
  std::vector<HeroDestiny> fates(1);
  setGlobal("fates", &fates, "vector<HeroDestiny>");
  const char* const cases[] = {
      "v = bases c = v[0] c.iLevel = 9 assert(v[0].iLevel == 4) v[0] = c assert(v[0].iLevel == 9)",
      "v = vector_DestinyParam_() v:push_back(DestinyParam()) c = v[0] c.infinityName = 'x'"
      " assert(v[0].infinityName == '') v[0] = c assert(v[0].infinityName == 'x')",
      "v = fates c = v[0] c.active = true assert(not v[0].active) v[0] = c assert(v[0].active)",
      // A slot record holds its fate lines by value: one read out of it is
      // a copy too, and outlives the slot.
      "local s = GroupItemModel() s.destinyInfo:push_back(DestinyParam()) v = s.destinyInfo c = v[0]"
      " c.isActive = true assert(not s.destinyInfo[0].isActive) s = nil v = nil collectgarbage()"
      " assert(c.isActive)",
  };
  for (const char* chunk : cases) EXPECT_EQ("", run(chunk)) << chunk;
  EXPECT_EQ(9, bases[0].iLevel);
  EXPECT_TRUE(fates[0].active);
  EXPECT_EQ("", run("bases, fates = nil"));
}

// A copy read out of a list that a script deletes is destroyed in its box
// and the box cleared; the list keeps its own. (The copy's memory is the
// box's: freeing it as a heap object would corrupt the heap.)
template <class E>
void expectCopyDeleted(ElementRule* t, const std::string& vectorType) {
  std::vector<E> list(1);
  t->setGlobal("v", &list, vectorType.c_str());
  ASSERT_EQ("", t->run("c = v[0] c:delete()"));
  EXPECT_EQ(nullptr, t->held("c"));
  EXPECT_EQ("argument #2 is a null object", t->run("v:push_back(c)"));
  EXPECT_EQ("", t->run("assert(v:size() == 1 and v[0] ~= nil) c, v = nil collectgarbage()"));
  EXPECT_EQ(1u, list.size());
}

TEST_F(ElementRule, DeleteOfACopyDestroysItInItsBox) {
  using Check = void (*)(ElementRule*, const std::string&);
  const struct {
    const char* vectorType;
    Check check;
  } cases[] = {
      {"vector<TShopParaDetail>", &expectCopyDeleted<TShopParaDetail>},
      {"vector<TShopPara>", &expectCopyDeleted<TShopPara>},
      {"vector<PVPGiftPara>", &expectCopyDeleted<PVPGiftPara>},
      {"vector<ItemsParam>", &expectCopyDeleted<ItemsParam>},
      {"vector<InboxParam>", &expectCopyDeleted<InboxParam>},
      {"vector<HireParam>", &expectCopyDeleted<HireParam>},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vectorType);
    c.check(this, c.vectorType);
  }
}

// A pointer list's element is the record itself, the same box on each
// read; when the record's owner frees it, the box is cleared and a use
// raises "invalid 'self'" (never a read of freed memory).
template <class T>
void expectLiveThenInvalid(ElementRule* t, T* record, const std::string& vectorType, const char* field) {
  std::vector<T*> list{record};
  t->setGlobal("v", &list, vectorType.c_str());
  ASSERT_EQ("", t->run("r = v[0] assert(r == v[0])"));
  EXPECT_EQ(static_cast<void*>(record), t->held("r"));
  // Read again after the script let its box go: a new box, tracked as
  // the first was.
  ASSERT_EQ("", t->run("r = nil collectgarbage() r = v[0] assert(r == v[0])"));
  if (field) {
    EXPECT_EQ("", t->run(std::string("r.") + field + " = r." + field));
  }
  delete record;
  list.clear();
  EXPECT_EQ(nullptr, t->held("r"));
  if (field) {
    EXPECT_EQ(std::string("invalid 'self' in accessing variable '") + field + "'",
              t->run(std::string("local x = r.") + field));
  }
  EXPECT_EQ("", t->run("v, r = nil collectgarbage()"));
}

TEST_F(ElementRule, APointerElementIsLiveUntilItsOwnerFreesIt) {
  using Check = void (*)(ElementRule*);
  const struct {
    const char* vectorType;
    Check check;
  } cases[] = {
      {"skills",
       [](ElementRule* t) {
         expectLiveThenInvalid(t, new _TSkillPara(), "vector<TSkillPara*>", "skillName");
       }},
      {"pieces",
       [](ElementRule* t) {
         expectLiveThenInvalid(t, new _TEquipmentPara(), "vector<TEquipmentPara*>", "equipName");
       }},
      {"heroes",
       [](ElementRule* t) { expectLiveThenInvalid(t, new THeroParam(), "vector<THeroParam*>", "heroName"); }},
      {"souls",
       [](ElementRule* t) { expectLiveThenInvalid(t, new TSoulParam(), "vector<TSoulParam*>", "count"); }},
      {"drops",
       [](ElementRule* t) {
         expectLiveThenInvalid(t, new pve::PropInfo(1, 0, "p", 2, 3), "vector<PropInfo*>", nullptr);
       }},
      {"ladder",
       [](ElementRule* t) { expectLiveThenInvalid(t, new _TPVPPara(), "vector<TPVPPara*>", nullptr); }},
      {"stages",
       [](ElementRule* t) {
         expectLiveThenInvalid(t, new pve::StageModel(), "vector<StageModel*>", nullptr);
       }},
      {"rewards",
       [](ElementRule* t) {
         expectLiveThenInvalid(t, new DropPropInfo(), "vector<DropPropInfo*>", nullptr);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vectorType);
    c.check(this);
  }
}

// What the element reads a list of records learns could get wrong: the
// box each position keeps must follow the native list (another record put
// at the position, the record refilled as another one, the list shrunk, a
// null element), and a box taken out lives on with its record.
TEST_F(ElementRule, RecordElementsFollowTheirListOnEveryRead) {
  THeroParam first, second;
  first.level = 3;
  second.level = 7;
  std::vector<THeroParam*> heroes{&first};
  setGlobal("v", &heroes, "vector<THeroParam*>");
  ASSERT_EQ("", run("r = v[0] assert(r == v[0] and v[0].level == 3)"));
  const struct {
    const char* step;
    void (*change)(std::vector<THeroParam*>& list, THeroParam& first, THeroParam& second);
    const char* script;
    const char* error;
  } steps[] = {
      {"another record at the position", [](auto& list, auto&, auto& b) { list[0] = &b; },
       "assert(v[0].level == 7 and v[0] ~= r and r.level == 3)", ""},
      {"the record back", [](auto& list, auto& a, auto&) { list[0] = &a; }, "assert(v[0] == r)", ""},
      {"the record refilled as another one", [](auto&, auto& a, auto&) { a.forgetPushes(); },
       "local x = r.level", "invalid 'self' in accessing variable 'level'"},
      {"read anew", [](auto&, auto&, auto&) {}, "r = v[0] assert(r.level == 3 and r == v[0])", ""},
      {"a null element", [](auto& list, auto&, auto&) { list.push_back(nullptr); }, "assert(v[1] == nil)",
       ""},
      {"the list shrunk", [](auto& list, auto&, auto&) { list.resize(1); }, "return v[1]",
       "vector index 1 out of range (size 1)"},
      {"the list's box collected", [](auto&, auto&, auto&) {},
       "v = nil collectgarbage() assert(r.level == 3)", ""},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.change(heroes, first, second);
    EXPECT_EQ(s.error, run(s.script));
  }
  EXPECT_EQ("", run("r = nil collectgarbage()"));
}

// Lists of one class read in turn, each giving its own records at the same
// positions (the element reads keep the last list's boxes at hand), also
// once one list's box is collected and another list takes its name.
TEST_F(ElementRule, ListsOfOneClassReadInTurnGiveEachItsOwnRecords) {
  THeroParam x, y;
  x.level = 1;
  y.level = 2;
  std::vector<THeroParam*> a{&x, &y}, b{&y, &x}, c{&y};
  setGlobal("a", &a, "vector<THeroParam*>");
  setGlobal("b", &b, "vector<THeroParam*>");
  EXPECT_EQ("", run("for round = 1, 3 do\n"
                    "  assert(a[0].level == 1 and a[1].level == 2 and b[0].level == 2 and b[1].level == 1)\n"
                    "  assert(a[0] == b[1] and a[1] == b[0] and a[0] ~= a[1])\n"
                    "end"));
  EXPECT_EQ("", run("assert(a[0].level == 1) a = nil collectgarbage()"));
  setGlobal("a", &c, "vector<THeroParam*>");
  EXPECT_EQ("", run("assert(a[0].level == 2 and a[0] == b[0]) assert(b[1].level == 1)"));
  x.level = 5;
  EXPECT_EQ("", run("assert(b[1].level == 5)"));
  EXPECT_EQ("", run("a, b = nil collectgarbage()"));
}

// A record read from lists of its class and of its base is one object:
// the box narrows to the record's class and stays so.
TEST_F(ElementRule, ARecordIsOneObjectWhicheverListItIsReadFrom) {
  TSoulParam soul;
  std::vector<THeroParam*> heroes{&soul};
  std::vector<TSoulParam*> souls{&soul};
  setGlobal("heroes", &heroes, "vector<THeroParam*>");
  setGlobal("souls", &souls, "vector<TSoulParam*>");
  EXPECT_EQ("", run("local h = heroes[0] assert(tolua.type(h) == 'THeroParam') assert(h == heroes[0])"
                    " assert(souls[0] == h and tolua.type(h) == 'TSoulParam')"
                    " assert(heroes[0] == h and tolua.type(heroes[0]) == 'TSoulParam')"
                    " h = nil collectgarbage() assert(tolua.type(heroes[0]) == 'THeroParam')"));
  EXPECT_EQ("", run("heroes, souls = nil collectgarbage()"));
}

}  // namespace
