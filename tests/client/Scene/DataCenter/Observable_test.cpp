#include "client/Scene/DataCenter/Observable.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Scene/DataCenter/DataSource.h"
#include "support/script/LuaEngineFixture.h"
#include "support/script/LuaGlobals.h"

#include <lua.hpp>

namespace zelframe {
namespace {

// Records what reached it; `onUpdate` lets a case act during a notification.
struct Recorder : Observer {
  std::vector<int> ids;
  std::vector<bool> updateAll;
  std::vector<Observable*> senders;
  std::function<void()> onUpdate;
  void updateSelf(void* param) override {
    ObserverParam* p = static_cast<ObserverParam*>(param);
    ids.push_back(p->id);
    updateAll.push_back(p->bUpdateAll);
    senders.push_back(p->self);
    if (onUpdate) onUpdate();
  }
};

struct FakeScriptHost : ObserverScriptHost {
  std::vector<int> released;
  std::vector<int> called;
  std::vector<bool> updateAll;
  void removeScriptHandler(int handler) override { released.push_back(handler); }
  void executeUpdateSelf(int handler, ObserverParam* p) override {
    called.push_back(handler);
    updateAll.push_back(p->bUpdateAll);
  }
};

class ObservableTest : public ::testing::Test {
 protected:
  void SetUp() override { Observable::setScriptHost(&host); }
  void TearDown() override { Observable::setScriptHost(nullptr); }
  FakeScriptHost host;
};

TEST_F(ObservableTest, RegistersOnceAndRemovesOnlyTheFirstEntry) {
  Observable o;
  Recorder a, b;
  o.addObserver(&a);
  o.addObserver(&b);
  o.addObserver(&a);
  ASSERT_EQ(o.observers(), (std::vector<Observer*>{&a, &b}));
  o.removeObserver(&b);
  o.removeObserver(&b);  // not listed: no change
  EXPECT_EQ(o.observers(), (std::vector<Observer*>{&a}));
  EXPECT_TRUE(o.isObserverExist(&a));
  EXPECT_FALSE(o.isObserverExist(&b));
  EXPECT_TRUE(o.equals(o));
  Observable other;
  EXPECT_FALSE(o.equals(other));
}

TEST_F(ObservableTest, ParameterReachesEveryoneAsSentFromTheSourceNotAsFullRefresh) {
  Observable o;
  Recorder a, b;
  o.addObserver(&a);
  o.addObserver(&b);
  o.addScriptObserver(7);
  ObserverParam p;
  p.bUpdateAll = true;  // the sender's choice is overridden
  p.id = 42;
  o.notifyObservers(&p);
  for (Recorder* r : {&a, &b}) {
    ASSERT_EQ(r->ids, std::vector<int>{42});
    EXPECT_FALSE(r->updateAll[0]);
    EXPECT_EQ(r->senders[0], &o);
  }
  EXPECT_EQ(host.called, std::vector<int>{7});
  EXPECT_EQ(host.updateAll, std::vector<bool>{false});
}

TEST_F(ObservableTest, NullParameterGivesEachAFreshFullRefresh) {
  Observable o;
  Recorder a;
  o.addObserver(&a);
  o.addScriptObserver(3);
  o.notifyObservers(nullptr);
  ASSERT_EQ(a.ids, std::vector<int>{0});
  EXPECT_TRUE(a.updateAll[0]);
  EXPECT_EQ(a.senders[0], &o);
  EXPECT_EQ(host.updateAll, std::vector<bool>{true});
}

TEST_F(ObservableTest, ScriptHandlersAreOwnedAndReleased) {
  FakeScriptHost* h = &host;
  {
    Observable o;
    EXPECT_EQ(o.addScriptObserver(7), 7);
    EXPECT_EQ(o.addScriptObserver(7), 0);
    EXPECT_EQ(o.scriptObservers(), std::vector<int>{7});
    o.addScriptObserver(8);
    o.addScriptObserver(9);
    o.addScriptObserver(0);  // a 0 entry is neither called nor released
    o.removeScriptObserver(8);
    o.removeScriptObserver(5);  // not listed: not released
    EXPECT_EQ(h->released, std::vector<int>{8});
    o.notifyObservers(nullptr);
    EXPECT_EQ(h->called, (std::vector<int>{7, 9}));
  }
  EXPECT_EQ(h->released, (std::vector<int>{8, 7, 9}));
}

TEST_F(ObservableTest, EmptyListsTouchNoScriptEngine) {
  Observable o;
  o.notifyObservers(nullptr);
  EXPECT_TRUE(host.called.empty());
}

// An observer that leaves, removes another or adds one during the walk:
// nobody is skipped, nobody is called after leaving or twice, and the
// newcomer is told in the same round, since the walk reads the list's
// current end at every step.
TEST_F(ObservableTest, ObserversChangingTheListDuringNotification) {
  Observable o;
  Recorder a, b, c, d, e, late;
  a.onUpdate = [&] { o.removeObserver(&a); };
  b.onUpdate = [&] {
    o.removeObserver(&c);
    o.addObserver(&late);
  };
  d.onUpdate = [&] { o.removeObserver(&b); };  // one already told, before it
  o.addObserver(&a);
  o.addObserver(&b);
  o.addObserver(&c);
  o.addObserver(&d);
  o.addObserver(&e);
  o.notifyObservers(nullptr);
  EXPECT_EQ(a.ids.size(), 1u);
  EXPECT_EQ(b.ids.size(), 1u);  // not skipped when a left before it
  EXPECT_TRUE(c.ids.empty());   // removed before its turn
  EXPECT_EQ(d.ids.size(), 1u);
  EXPECT_EQ(e.ids.size(), 1u);  // not skipped when d removed b
  EXPECT_EQ(late.ids.size(), 1u);
  EXPECT_EQ(o.observers(), (std::vector<Observer*>{&d, &e, &late}));
  o.notifyObservers(nullptr);
  EXPECT_EQ(late.ids.size(), 2u);
  EXPECT_EQ(e.ids.size(), 2u);
}

TEST_F(ObservableTest, ScriptHandlersChangingTheListDuringNotification) {
  Observable o;
  Recorder a;
  a.onUpdate = [&] {
    o.removeScriptObserver(4);
    o.addScriptObserver(6);
  };
  o.addObserver(&a);
  o.addScriptObserver(4);
  o.addScriptObserver(5);
  o.notifyObservers(nullptr);
  EXPECT_EQ(host.called, (std::vector<int>{5, 6}));
}

// A notification sent from inside another one, and a source that ends
// while it is telling its observers.
TEST_F(ObservableTest, NestedNotificationsAndASourceEndingMidWalk) {
  Observable o;
  Recorder a, b, c;
  int depth = 0;
  a.onUpdate = [&] {
    if (depth++ == 0) {
      o.removeObserver(&a);
      o.notifyObservers(nullptr);  // b and c; a has left
    }
  };
  o.addObserver(&a);
  o.addObserver(&b);
  o.addObserver(&c);
  o.notifyObservers(nullptr);
  EXPECT_EQ(a.ids.size(), 1u);
  EXPECT_EQ(b.ids.size(), 2u);
  EXPECT_EQ(c.ids.size(), 2u);

  auto* gone = new Observable();
  Recorder first, second;
  first.onUpdate = [&] { delete gone; };
  gone->addObserver(&first);
  gone->addObserver(&second);
  gone->addScriptObserver(8);
  gone->notifyObservers(nullptr);
  EXPECT_EQ(first.ids.size(), 1u);
  EXPECT_TRUE(second.ids.empty());
  EXPECT_TRUE(host.called.empty());
  EXPECT_EQ(host.released, std::vector<int>{8});
}

TEST_F(ObservableTest, DataSourceSetDataCopiesAndRefreshesAll) {
  struct Rec {
    int v = 0;
  };
  DataSource<Rec> s;
  Recorder a;
  s.addObserver(&a);
  Rec r;
  r.v = 9;
  s.setData(r);
  r.v = 10;
  EXPECT_EQ(s.getData().v, 9);
  ASSERT_EQ(a.updateAll, std::vector<bool>{true});
}

}  // namespace
}  // namespace zelframe

namespace zelframe {
namespace {

// Without a host of its own, handlers run in the installed Lua engine and
// are released there.
TEST(ObservableLuaTest, HandlersRunInTheInstalledEngine) {
  zeltest::LuaEngineFixture fx;
  fx.run("calls = 0\nfunction onChange(p) calls = calls + 1 end\n");
  lua_State* L = fx.L();
  const int handler = zeltest::globalFunctionRef(L, "onChange");
  ASSERT_NE(handler, 0);
  {
    Observable o;
    EXPECT_EQ(o.addScriptObserver(handler), handler);
    o.notifyObservers(nullptr);
    ObserverParam p;
    p.id = 5;
    o.notifyObservers(&p);
    EXPECT_EQ(fx.number("calls"), 2);
  }
  // Released with the observable: the id no longer names the function.
  toluaref_get_function_by_refid(L, handler);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
}

}  // namespace
}  // namespace zelframe

namespace zelframe {
namespace {

struct Count {
  int value = 0;
};
struct Name {
  const char* value = "";
};
// Two notices of one source under one id with different data, and a third
// with another id and the same datum as the first.
struct CountChanged {
  static constexpr int kId = 7;
  using Data = Count;
};
struct NameChanged {
  static constexpr int kId = 7;
  using Data = Name;
};
struct CountReset {
  static constexpr int kId = 8;
  using Data = Count;
};
// A notice whose id is the key of the count it carries.
struct KeyedName {
  using Data = Name;
};

// Keeps what each typed reading of the last notice gave.
struct TypedReader : Observer {
  const Count* changed = nullptr;
  const Name* named = nullptr;
  const Count* reset = nullptr;
  const Name* keyed = nullptr;
  void updateSelf(void* param) override {
    changed = noticeData<CountChanged>(param);
    named = noticeData<NameChanged>(param);
    reset = noticeData<CountReset>(param);
    keyed = keyedNoticeData<KeyedName>(param);
  }
};

TEST(TypedNotice, AReceiverReadsOnlyTheNoticeItNames) {
  Observable source;
  TypedReader reader;
  source.addObserver(&reader);
  Count count;
  count.value = 3;
  Name name;
  name.value = "x";
  struct Case {
    const char* what;
    std::function<void()> send;
    const void* changed;
    const void* named;
    const void* reset;
    const void* keyed;
  } cases[] = {
      {"a count", [&] { post<CountChanged>(source, count); }, &count, nullptr, nullptr, nullptr},
      {"a name under the same id", [&] { post<NameChanged>(source, name); }, nullptr, &name, nullptr, &name},
      {"the same datum under another id", [&] { post<CountReset>(source, count); }, nullptr, nullptr, &count,
       nullptr},
      {"a keyed name under a count's id", [&] { postKeyed<KeyedName>(source, CountReset::kId, name); },
       nullptr, nullptr, nullptr, &name},
      {"a keyed name under a key of its own", [&] { postKeyed<KeyedName>(source, 41, name); }, nullptr,
       nullptr, nullptr, &name},
      {"a notice without data", [&] { notifyWithId(source, CountChanged::kId); }, nullptr, nullptr, nullptr,
       nullptr},
      {"a full refresh", [&] { source.notifyObservers(nullptr); }, nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    c.send();
    EXPECT_EQ(reader.changed, c.changed) << c.what;
    EXPECT_EQ(reader.named, c.named) << c.what;
    EXPECT_EQ(reader.reset, c.reset) << c.what;
    EXPECT_EQ(reader.keyed, c.keyed) << c.what;
  }
  source.removeObserver(&reader);
}

// Change notices of two record types; the add, delete and update lists each
// read back only as the type they went out as.
struct CountsChanged {
  using Data = std::vector<int>;
};
struct NamesChanged {
  using Data = std::vector<std::string>;
};

struct ChangeReader : Observer {
  Change<CountsChanged> counts;
  Change<NamesChanged> names;
  void updateSelf(void* param) override {
    counts = noticeChange<CountsChanged>(param);
    names = noticeChange<NamesChanged>(param);
  }
};

TEST(ChangeNotice, EachListReadsOnlyAsTheTypeItWentOutAs) {
  Observable source;
  ChangeReader reader;
  source.addObserver(&reader);
  std::vector<int> added{1}, updated{2};
  std::vector<std::string> removed{"x"};
  Count count;
  struct Case {
    const char* what;
    std::function<void()> send;
    std::array<const void*, 3> counts;  // added, removed, updated
    std::array<const void*, 3> names;
  } cases[] = {
      {"counts added and updated",
       [&] {
         postChange<CountsChanged>(source, 1, {&added, nullptr, &updated});
       },
       {&added, nullptr, &updated},
       {nullptr, nullptr, nullptr}},
      {"names removed",
       [&] {
         postChange<NamesChanged>(source, 1, {nullptr, &removed, nullptr});
       },
       {nullptr, nullptr, nullptr},
       {nullptr, &removed, nullptr}},
      {"a typed notice of another datum",
       [&] { post<CountChanged>(source, count); },
       {nullptr, nullptr, nullptr},
       {nullptr, nullptr, nullptr}},
      {"lists without a type, as a script gives them",
       [&] { notifyWithId(source, 0, &added, &updated); },
       {&added, nullptr, &updated},
       {&added, nullptr, &updated}},
      {"a full refresh",
       [&] { source.notifyObservers(nullptr); },
       {nullptr, nullptr, nullptr},
       {nullptr, nullptr, nullptr}},
  };
  for (const Case& c : cases) {
    c.send();
    EXPECT_EQ((std::array<const void*, 3>{reader.counts.added, reader.counts.removed, reader.counts.updated}),
              c.counts)
        << c.what;
    EXPECT_EQ((std::array<const void*, 3>{reader.names.added, reader.names.removed, reader.names.updated}),
              c.names)
        << c.what;
  }
  source.removeObserver(&reader);
}

}  // namespace
}  // namespace zelframe
