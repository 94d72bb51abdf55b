#include "ZEL_Framework/framework/script/toluaref.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "tolua++.h"

namespace {

const char kPtrTable[] = "toluaref_refid_ptr_mapping";
const char kTypeTable[] = "toluaref_refid_type_mapping";
const char kFunctionTable[] = "toluaref_refid_function_mapping";

int s_function_ref_id = 0;
// The function table is also kept under this address key: the per-frame
// bridges fetch it without hashing its name.
char s_functionTableKey;

void pushRegistryTable(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// Tracked engine objects, per state. Objects die on any thread (texture
// proxies on loader threads), so the record is locked; the Lua work happens
// after the lock is released and only for objects a script was given,
// which live on the main thread.
struct Pushed {
  lua_State* L;
  void* key;
  // Interned (typeName): the same text is the same address, which the
  // class cache of the clearing keys by.
  const char* type;
};

std::mutex g_mutex;
// Changes whenever a state opens or closes (TrackedRecord::notedOn).
std::atomic<unsigned long> g_stateEra{1};

// The engine objects pushed, an entry per object and state, in one open
// table (linear probing): a note or a death allocates nothing, and nearly
// every object reaches one state. An entry taken out is closed up behind
// (the entries after it that belong nearer move back), so the table holds
// no marks and is rebuilt only to grow. The tracked records pushed are kept
// the same way, an entry per record, state, box address and type.
class PushedObjects {
 public:
  // Notes `entry` for `owner` unless it is noted already.
  void noteEntry(const void* owner, const Pushed& entry) {
    if (2 * (live_ + 1) > slots_.size()) grow();
    size_t i = start(owner);
    for (; slots_[i].object; i = (i + 1) & mask()) {
      const Slot& slot = slots_[i];
      if (slot.object == owner && slot.pushed.L == entry.L && slot.pushed.key == entry.key &&
          slot.pushed.type == entry.type)
        return;
    }
    ++live_;
    slots_[i].object = owner;
    slots_[i].pushed = entry;
  }
  // The entry to fill for `object` on `L`, null when it is noted there
  // (then `*noted` is that entry, when asked for).
  Pushed* noteOnce(const void* object, const lua_State* L, const Pushed** noted = nullptr) {
    if (2 * (live_ + 1) > slots_.size()) grow();
    size_t i = start(object);
    for (; slots_[i].object; i = (i + 1) & mask()) {
      Slot& slot = slots_[i];
      if (slot.object == object && slot.pushed.L == L) {
        if (noted) *noted = &slot.pushed;
        return nullptr;
      }
    }
    ++live_;
    slots_[i].object = object;
    slots_[i].pushed = Pushed{};
    return &slots_[i].pushed;
  }
  // Calls `f` with each entry of `object` as it takes it out; false when
  // there is none.
  template <class F>
  bool take(const void* object, F&& f) {
    bool any = false;
    for (size_t i = start(object); slots_[i].object;) {
      if (slots_[i].object != object) {
        i = (i + 1) & mask();
        continue;
      }
      f(slots_[i].pushed);
      erase(i);
      any = true;
      // The slot now holds the next entry of the run, if any: looked at again.
    }
    return any;
  }
  // Calls `f` with each entry of `object`, leaving them in.
  template <class F>
  void each(const void* object, F&& f) const {
    for (size_t i = start(object); slots_[i].object; i = (i + 1) & mask())
      if (slots_[i].object == object) f(slots_[i].pushed);
  }
  void forget(const lua_State* L) {
    std::vector<Slot> old(slots_.size());
    old.swap(slots_);
    live_ = 0;
    for (const Slot& slot : old)
      if (slot.object && slot.pushed.L != L) place(slot);
  }

 private:
  struct Slot {
    const void* object = nullptr;
    Pushed pushed{};
  };
  size_t mask() const { return slots_.size() - 1; }
  size_t start(const void* object) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull >> 32) &
           mask();
  }
  void place(const Slot& slot) {
    size_t i = start(slot.object);
    while (slots_[i].object) i = (i + 1) & mask();
    slots_[i] = slot;
    ++live_;
  }
  // Empties slot `hole`, moving back each later entry of its run whose
  // probe starts at or before the hole (cyclically), so that every entry
  // stays reachable from its start without a mark.
  void erase(size_t hole) {
    for (size_t next = (hole + 1) & mask(); slots_[next].object; next = (next + 1) & mask()) {
      const size_t home = start(slots_[next].object);
      const bool stays = hole <= next ? hole < home && home <= next : hole < home || home <= next;
      if (stays) continue;
      slots_[hole] = slots_[next];
      hole = next;
    }
    slots_[hole] = Slot{};
    --live_;
  }
  void grow() {
    std::vector<Slot> old(2 * slots_.size());
    old.swap(slots_);
    live_ = 0;
    for (const Slot& slot : old)
      if (slot.object) place(slot);
  }

  std::vector<Slot> slots_ = std::vector<Slot>(1024);
  size_t live_ = 0;
};

PushedObjects g_pushed;
PushedObjects g_pushedRecords;
std::vector<lua_State*> g_states;
std::unordered_set<std::string> g_typeNames;

// The one copy of a type name's text (under the lock). The bindings pass
// their literals, so a name comes back at the same address: the copies of
// the last ones are kept by it (and their text compared).
const char* typeName(const char* type) {
  struct Known {
    const char* type;
    const char* name;
  };
  static Known known[64];
  Known& k = known[(reinterpret_cast<std::uintptr_t>(type) >> 3) & 63];
  if (k.type == type && std::strcmp(k.name, type) == 0) return k.name;
  const char* name = g_typeNames.insert(type).first->c_str();
  k = Known{type, name};
  return name;
}

// What a push needs of a bound class, per state: its metatable and the box
// table its objects' userdata go in, as registry references, so that a push
// makes no string and looks nothing up by name. Keyed by the address of the
// type name the bindings pass (their literals), checked against the text.
struct BoxClass {
  const char* type = nullptr;
  // The text, interned (typeName).
  const char* name = nullptr;
  // False for a name without a metatable or without a box table of its
  // own (a class a later module registers): tolua's push serves it.
  bool cached = false;
  int metatableRef = LUA_NOREF;
  int boxesRef = LUA_NOREF;
  const void* metatable = nullptr;
  // Metatables of classes found to derive from this one: a box of one of
  // them pushed as this class keeps its class (bases only grow, so a yes
  // stays one).
  const void* derived[6] = {};
  int derivedCount = 0;
};

class BoxClasses {
 public:
  BoxClasses() : slots_(256) {}
  BoxClass* find(lua_State* L, const char* type) {
    size_t mask = slots_.size() - 1;
    for (size_t i = slotOf(type) & mask;; i = (i + 1) & mask) {
      BoxClass& slot = slots_[i];
      // The interned text itself (what the clearing passes) needs no compare.
      if (slot.type == type) return slot.name == type || std::strcmp(slot.name, type) == 0 ? &slot : nullptr;
      if (!slot.type) break;
    }
    return add(L, type);
  }
  int ref(lua_State* L, int& slot, const char* name) {
    if (slot == LUA_NOREF) {
      lua_pushstring(L, name);
      lua_rawget(L, LUA_REGISTRYINDEX);
      slot = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    return slot;
  }
  int collected = LUA_NOREF;  // tolua_gc
  int supers = LUA_NOREF;     // tolua_super

 private:
  static size_t slotOf(const char* type) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 40);
  }
  BoxClass* add(lua_State* L, const char* type);
  void grow() {
    std::vector<BoxClass> old(slots_.size() * 2);
    old.swap(slots_);
    size_t mask = slots_.size() - 1;
    for (BoxClass& c : old) {
      if (!c.type) continue;
      size_t i = slotOf(c.type) & mask;
      while (slots_[i].type) i = (i + 1) & mask;
      slots_[i] = std::move(c);
    }
  }
  static void fill(lua_State* L, BoxClass& slot) {
    int top = lua_gettop(L);
    luaL_getmetatable(L, slot.type);
    if (lua_istable(L, -1)) {
      lua_pushstring(L, "tolua_ubox");
      lua_rawget(L, -2);
      if (lua_istable(L, -1)) {
        slot.boxesRef = luaL_ref(L, LUA_REGISTRYINDEX);
        slot.metatable = lua_topointer(L, -1);
        slot.metatableRef = luaL_ref(L, LUA_REGISTRYINDEX);
        slot.cached = true;
      }
    }
    lua_settop(L, top);
  }

  std::vector<BoxClass> slots_;
  size_t used_ = 0;
};

BoxClass* BoxClasses::add(lua_State* L, const char* type) {
  if (2 * (used_ + 1) > slots_.size()) grow();
  size_t mask = slots_.size() - 1;
  size_t i = slotOf(type) & mask;
  while (slots_[i].type) i = (i + 1) & mask;
  BoxClass& slot = slots_[i];
  ++used_;
  slot.type = type;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    slot.name = typeName(type);
  }
  fill(L, slot);
  return &slot;
}

std::unordered_map<const lua_State*, std::unique_ptr<BoxClasses>> g_boxClasses;

// notePushedAs with the class the push found (null for tolua's own push).
// True when the object's note is of `key` pushed as that class (the box
// there is the one its death clears).
bool notePushedOf(lua_State* L, const zelframe::ZelObject* object, void* key, const BoxClass* c,
                  const char* type) {
  if (!c || !c->cached) {
    zelscript::notePushedAs(L, object, key, c ? c->name : nullptr, type);
    return false;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  const Pushed* noted = nullptr;
  if (Pushed* entry = g_pushed.noteOnce(object, L, &noted)) {
    *entry = Pushed{L, key, c->name};
    return true;
  }
  return noted && noted->key == key && noted->type == c->name;
}

// The last state pushed on by this thread, valid while no state opened or
// closed since (the era).
struct LastClasses {
  const lua_State* L = nullptr;
  unsigned long era = 0;
  BoxClasses* classes = nullptr;
};
thread_local LastClasses t_lastClasses;

BoxClasses* classesOf(lua_State* L) {
  LastClasses& last = t_lastClasses;
  if (last.L == L && last.era == g_stateEra.load(std::memory_order_relaxed)) return last.classes;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_boxClasses.find(L);
  last.L = L;
  last.era = g_stateEra.load(std::memory_order_relaxed);
  last.classes = it == g_boxClasses.end() ? nullptr : it->second.get();
  return last.classes;
}

// The cached class of `type` on `L` (and the state's classes), or null
// where tolua's own push serves.
BoxClass* boxClass(lua_State* L, const char* type, BoxClasses** classes) {
  *classes = type ? classesOf(L) : nullptr;
  BoxClass* c = *classes ? (*classes)->find(L, type) : nullptr;
  return c && c->cached ? c : nullptr;
}

// With the box of an object at the top, whether its class stays as it is
// when pushed as `c`: its own class, or one derived from it. Otherwise the
// box takes `c`'s class (the push names a more derived one), as tolua's
// push does.
bool keepsClass(lua_State* L, BoxClasses& classes, BoxClass& c, const char* type) {
  if (!lua_getmetatable(L, -1)) return false;
  const void* mt = lua_topointer(L, -1);
  if (mt == c.metatable) {
    lua_pop(L, 1);
    return true;
  }
  for (int i = 0; i < c.derivedCount; ++i) {
    if (c.derived[i] == mt) {
      lua_pop(L, 1);
      return true;
    }
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, classes.ref(L, classes.supers, "tolua_super"));
  lua_pushvalue(L, -2);
  lua_rawget(L, -2);
  bool derived = false;
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, type);
    derived = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
  }
  lua_pop(L, 3);
  if (derived && c.derivedCount < static_cast<int>(sizeof c.derived / sizeof c.derived[0]))
    c.derived[c.derivedCount++] = mt;
  return derived;
}

// tolua's table of the objects its collection frees (by address).
void pushCollected(lua_State* L) {
  if (BoxClasses* classes = classesOf(L))
    lua_rawgeti(L, LUA_REGISTRYINDEX, classes->ref(L, classes->collected, "tolua_gc"));
  else
    pushRegistryTable(L, "tolua_gc");
}

// The box table in which tolua++ keeps the userdata of `type`'s objects.
void pushUbox(lua_State* L, const char* type) {
  BoxClasses* classes = nullptr;
  if (BoxClass* c = boxClass(L, type, &classes)) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->boxesRef);
    return;
  }
  luaL_getmetatable(L, type);
  if (lua_istable(L, -1)) {
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, -2);
    lua_remove(L, -2);
  } else {
    lua_pop(L, 1);
    lua_pushnil(L);
  }
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    pushRegistryTable(L, "tolua_ubox");
  }
}

// Clears the userdata of `key`: its pointer becomes null (later uses raise
// "invalid 'self'"), its box entry and its collector entry go. -3 when no
// userdata is found, -1 for one holding no address, 0 when cleared. The box
// of an object whose destruction began (`ending`) holds no address already
// (endBoxes) and is taken out all the same.
int clearBox(lua_State* L, void* key, const char* type, int refId, bool ending = false) {
  int top = lua_gettop(L);
  int rc = -3;
  pushUbox(L, type);
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, key);
    lua_rawget(L, -2);
    if (lua_isuserdata(L, -1)) {
      void** box = static_cast<void**>(lua_touserdata(L, -1));
      if (box && (*box || ending)) {
        *box = nullptr;
        lua_pushlightuserdata(L, key);
        lua_pushnil(L);
        lua_rawset(L, -4);
        rc = 0;
      } else {
        std::printf("[LUA ERROR] remove ZCObject with NULL userdata, refid: %d, ptr: %lx, type: %s\n", refId,
                    reinterpret_cast<unsigned long>(key), type);
        rc = -1;
      }
    }
  }
  lua_settop(L, top);
  // A collector left behind would later free whatever lives at the address.
  zelbind::uncollect(L, key);
  return rc;
}

// Takes the entries of `owner` out of `table` (under the lock) and keeps
// those of states still open.
std::vector<Pushed> takePushed(PushedObjects& table, const void* owner) {
  std::vector<Pushed> open;
  std::lock_guard<std::mutex> lock(g_mutex);
  table.take(owner, [&open](const Pushed& p) {
    if (std::find(g_states.begin(), g_states.end(), p.L) != g_states.end()) open.push_back(p);
  });
  return open;
}

int removeByRefId(lua_State* L, int refId, bool ending);

void onObjectDestroyed(zelframe::ZelObject* object) {
  // The entries of states still open, taken out under the lock; the Lua
  // work runs after it (a state closes on the thread that runs it).
  Pushed found[4];
  size_t count = 0;
  std::vector<Pushed> more;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    bool any = g_pushed.take(object, [&](const Pushed& p) {
      if (std::find(g_states.begin(), g_states.end(), p.L) == g_states.end()) return;
      if (count < 4)
        found[count++] = p;
      else
        more.push_back(p);
    });
    if (!any) return;
  }
  const bool ending = object->isEnding();
  auto clear = [object, ending](const Pushed& p) {
    int ref = object->getScriptRef();
    if (ref != 0) {
      removeByRefId(p.L, ref, ending);
      object->setScriptRef(0);
    }
    clearBox(p.L, p.key, p.type, ref, ending);
  };
  for (size_t i = 0; i < count; ++i) clear(found[i]);
  for (const Pushed& p : more) clear(p);
}

// The box at the top of the stack holds no address from now on: its object
// is being destroyed. It stays the object's box (a script comparing it
// finds it equal) until the object's death takes it out.
void endTopBox(lua_State* L) {
  if (lua_type(L, -1) == LUA_TUSERDATA) *static_cast<void**>(lua_touserdata(L, -1)) = nullptr;
}

// The destruction of `object` began: every box of it reads as ended.
void onObjectEnding(zelframe::ZelObject* object) {
  std::vector<Pushed> found;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pushed.each(object, [&](const Pushed& p) {
      if (std::find(g_states.begin(), g_states.end(), p.L) != g_states.end()) found.push_back(p);
    });
  }
  for (const Pushed& p : found) {
    const int top = lua_gettop(p.L);
    pushUbox(p.L, p.type);
    if (lua_istable(p.L, -1)) {
      lua_pushlightuserdata(p.L, p.key);
      lua_rawget(p.L, -2);
      endTopBox(p.L);
    }
    lua_settop(p.L, top);
  }
}

}  // namespace

int toluaref_open(lua_State* L) {
  for (const char* name : {kPtrTable, kTypeTable, kFunctionTable}) {
    lua_pushstring(L, name);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  lua_pushlightuserdata(L, &s_functionTableKey);
  pushRegistryTable(L, kFunctionTable);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

int toluaref_ref_function(lua_State* L, int index, int) {
  if (!lua_isfunction(L, index)) return 0;
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  ++s_function_ref_id;
  pushRegistryTable(L, kFunctionTable);
  lua_pushinteger(L, s_function_ref_id);
  lua_pushvalue(L, index);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  return s_function_ref_id;
}

void toluaref_get_function_by_refid(lua_State* L, int id) {
  lua_pushlightuserdata(L, &s_functionTableKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_pushinteger(L, id);
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

void toluaref_remove_function_by_refid(lua_State* L, int id) {
  pushRegistryTable(L, kFunctionTable);
  lua_pushinteger(L, id);
  lua_pushnil(L);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

int toluaref_isfunction(lua_State* L, int index, tolua_Error* err) {
  int n = index < 0 ? -index : index;
  if (lua_gettop(L) >= n && lua_isfunction(L, index)) return 1;
  err->index = index;
  err->array = 0;
  err->type = "[not function]";
  return 0;
}

int toluaref_pushusertype_zcobject(lua_State* L, int objectId, int* refId, zelframe::ZelObject* object,
                                   const char* type) {
  if (!object || !refId) {
    lua_pushnil(L);
    return -1;
  }
  luaL_getmetatable(L, type);
  bool known = lua_istable(L, -1);
  lua_pop(L, 1);
  if (!known) {
    // A type the binding module does not know has no box to go in.
    lua_pushnil(L);
    return -1;
  }
  bool first = *refId == 0;
  if (first) {
    *refId = objectId;
    pushRegistryTable(L, kPtrTable);
    lua_pushinteger(L, *refId);
    lua_pushlightuserdata(L, object);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    pushRegistryTable(L, kTypeTable);
    lua_pushinteger(L, *refId);
    lua_pushstring(L, type);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
  zelbind::pushBox(L, object, type);
  // A registered object was noted at its first push.
  if (first) zelscript::notePushed(L, object, object, type);
  if (object->isEnding()) endTopBox(L);
  return 0;
}

int toluaref_remove_zcobject_by_refid(lua_State* L, int refId) { return removeByRefId(L, refId, false); }

namespace {

int removeByRefId(lua_State* L, int refId, bool ending) {
  if (refId == 0) return -1;
  int top = lua_gettop(L);
  pushRegistryTable(L, kPtrTable);
  lua_pushinteger(L, refId);
  lua_rawget(L, -2);
  if (!lua_islightuserdata(L, -1)) {
    lua_settop(L, top);
    return -2;
  }
  void* ptr = lua_touserdata(L, -1);
  lua_pop(L, 1);
  lua_pushinteger(L, refId);
  lua_pushnil(L);
  lua_rawset(L, -3);
  lua_settop(L, top);

  pushRegistryTable(L, kTypeTable);
  lua_pushinteger(L, refId);
  lua_rawget(L, -2);
  if (!lua_isstring(L, -1)) {
    std::printf("[LUA ERROR] remove ZCObject with NULL type, refid: %d, ptr: %lx\n", refId,
                reinterpret_cast<unsigned long>(ptr));
    lua_settop(L, top);
    return -1;
  }
  std::string type = lua_tostring(L, -1);
  lua_pop(L, 1);
  lua_pushinteger(L, refId);
  lua_pushnil(L);
  lua_rawset(L, -3);
  lua_settop(L, top);
  return clearBox(L, ptr, type.c_str(), refId, ending);
}

}  // namespace

namespace zelscript {

void notePushed(lua_State* L, const zelframe::ZelObject* object, void* key, const char* type) {
  BoxClasses* classes = classesOf(L);
  BoxClass* c = classes ? classes->find(L, type) : nullptr;
  notePushedOf(L, object, key, c, type);
}

void notePushedAs(lua_State* L, const zelframe::ZelObject* object, void* key, const char* interned,
                  const char* type) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (Pushed* entry = g_pushed.noteOnce(object, L))
    *entry = Pushed{L, key, interned ? interned : typeName(type)};
}

bool scriptMayFree(zelframe::ZelObject* object) {
  return scriptMayFreeAs(object, dynamic_cast<zelframe::Component*>(object));
}

bool scriptMayFreeAs(zelframe::ZelObject* object, zelframe::Component* component) {
  if (object->isManaged() && object->retainCount() > 0) return false;
  if (object->isRecycled()) return false;
  zelframe::SystemManager* system = zelframe::SystemManager::getSystemInstance();
  if (system && system->isQueuedForDeletion(object)) return false;
  if (component && zelframe::Component::holdCount(component) > 0) {
    component->releaseToHolders();
    return false;
  }
  if (!component && !object->isManaged() && object->isHeldUncounted()) {
    object->leaveToHolders();
    return false;
  }
  return true;
}

void scriptFree(zelframe::ZelObject* object) {
  if (object->isInCall()) {
    if (!zelframe::SystemManager::getSystemInstance()) return;
    object->markEnding();
    zelframe::SystemManager::deleteGC(object);
    return;
  }
  object->markEnding();
  delete object;
}

bool unowned(const zelframe::ZelObject* object) {
  return object->isManaged() && object->retainCount() == 0 && !object->isRecycled();
}

namespace {
int collectUnowned(lua_State* L) {
  void* address = lua_isuserdata(L, 1) ? *static_cast<void**>(lua_touserdata(L, 1)) : nullptr;
  auto* object = static_cast<zelframe::ZelObject*>(address);
  // The collection never calls it for a cleared box; a script's call does.
  if (!object) zelbind::collectedError(L);
  if (unowned(object) && !object->isEnding()) scriptFree(object);
  return 0;
}

// The key in a view's peer table that holds its owner; no script can name it.
char g_viewOwnerKey;

// The owner lives as long as the view: the view's peer table holds it.
void holdOwner(lua_State* L, int view, int owner) {
  view = view < 0 ? lua_gettop(L) + view + 1 : view;
  owner = owner < 0 ? lua_gettop(L) + owner + 1 : owner;
  lua_getfenv(L, view);
  if (lua_rawequal(L, -1, TOLUA_NOPEER)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfenv(L, view);
  }
  lua_pushlightuserdata(L, &g_viewOwnerKey);
  lua_pushvalue(L, owner);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

bool derivesFrom(lua_State* L, int mt, const char* base) {
  luaL_getmetatable(L, base);
  bool same = lua_rawequal(L, mt, -1);
  lua_pop(L, 1);
  if (same) return true;
  lua_pushstring(L, "tolua_super");
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_pushvalue(L, mt);
  lua_rawget(L, -2);
  bool derived = false;
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, base);
    derived = lua_toboolean(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 2);
  return derived;
}

lua_CFunction collectorOf(lua_State* L, int mt) {
  lua_pushliteral(L, ".collector");
  lua_rawget(L, mt);
  lua_CFunction f = lua_tocfunction(L, -1);
  lua_pop(L, 1);
  return f;
}

// tolua's cast gives the box the class asked for, while the box's collection
// stays registered under the class it had: the collector passes over a box
// whose class no longer derives from that one, and the object is never
// freed. The runtime collects with the box's present class, so the
// registration follows the cast only where both classes collect alike,
// through the object root (what the create functions made); a class of its
// own collector would delete the object as what it is not.
//
// A box that holds its object inside itself (a copy read out of a map)
// frees it with its own collection: the cast's box holds that box.
int castKeepingCollection(lua_State* L) {
  void* address = lua_type(L, 1) == LUA_TUSERDATA ? *static_cast<void**>(lua_touserdata(L, 1)) : nullptr;
  const char* box =
      lua_type(L, 1) == LUA_TUSERDATA ? static_cast<const char*>(lua_touserdata(L, 1)) : nullptr;
  const bool inside = box && address > static_cast<const void*>(box) &&
                      static_cast<const char*>(address) < box + lua_objlen(L, 1);
  lua_pushvalue(L, 1);
  lua_insert(L, 1);  // the source stays at 1 through the call
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 2);
  lua_call(L, lua_gettop(L) - 2, 1);
  if (!address || lua_type(L, -1) != LUA_TUSERDATA || *static_cast<void**>(lua_touserdata(L, -1)) != address)
    return 1;
  int result = lua_gettop(L);
  if (inside && !lua_rawequal(L, 1, result)) holdOwner(L, result, 1);
  lua_pushstring(L, "tolua_gc");
  lua_rawget(L, LUA_REGISTRYINDEX);
  int gc = result + 1;
  lua_pushlightuserdata(L, address);
  lua_rawget(L, gc);
  int registered = gc + 1;
  if (lua_istable(L, registered) && lua_getmetatable(L, result)) {
    int now = registered + 1;
    lua_pushvalue(L, registered);
    lua_rawget(L, LUA_REGISTRYINDEX);  // the runtime keeps each class's name under its metatable
    const char* name = lua_tostring(L, -1);
    bool kept = name && derivesFrom(L, now, name);
    lua_pop(L, 1);
    if (!kept && collectorOf(L, now) == collectUnowned && collectorOf(L, registered) == collectUnowned) {
      lua_pushlightuserdata(L, address);
      lua_pushvalue(L, now);
      lua_rawset(L, gc);
    }
  }
  lua_settop(L, result);
  return 1;
}

// tolua's collector of every class, done here: most boxes the collector
// meets hold an object that died (their address cleared) or one the
// collection never held, and have nothing to free; tolua's own finds that
// out only after walking the box's class names, and makes the name of the
// class's collector anew for each box it frees.
// Upvalues: the collection, tolua's table of bases, ".collector".
int collectBox(lua_State* L) {
  void* address = *static_cast<void**>(lua_touserdata(L, 1));
  // A deleted box (its address cleared) frees nothing, whatever a script
  // registered for it.
  if (!address) return 0;
  lua_pushlightuserdata(L, address);
  lua_rawget(L, lua_upvalueindex(1));  // 2: the class it was collected as
  if (lua_isnil(L, 2) || !lua_getmetatable(L, 1)) return 0;
  // Only a box still of that class (or one derived from it) is freed.
  if (!tolua_fast_isa(L, 3, 2, lua_upvalueindex(2))) return 0;
  lua_pushvalue(L, lua_upvalueindex(3));
  lua_rawget(L, 3);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    lua_pushcfunction(L, tolua_default_collect);
  }
  lua_pushvalue(L, 1);
  lua_call(L, 1, 0);
  // The collector usually took the entry out itself; a nil set for an
  // absent key would make one (a dead node until the table is rebuilt).
  lua_settop(L, 1);
  lua_pushlightuserdata(L, address);
  lua_rawget(L, lua_upvalueindex(1));
  if (!lua_isnil(L, -1)) {
    lua_pushlightuserdata(L, address);
    lua_pushnil(L);
    lua_rawset(L, lua_upvalueindex(1));
  }
  return 0;
}

// Every class's "__gc" that is tolua's becomes collectBox.
void collectBoxesHere(lua_State* L) {
  int top = lua_gettop(L);
  lua_pushstring(L, "tolua_super");
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_pushstring(L, "tolua_gc");
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_pushstring(L, "tolua_gc_event");
  lua_rawget(L, LUA_REGISTRYINDEX);
  const int super = top + 1, collection = top + 2, tolua = top + 3;
  if (!lua_istable(L, super) || !lua_istable(L, collection) || !lua_iscfunction(L, tolua)) {
    lua_settop(L, top);
    return;
  }
  lua_pushvalue(L, collection);
  lua_pushvalue(L, super);
  lua_pushliteral(L, ".collector");
  lua_pushcclosure(L, collectBox, 3);
  const int here = top + 4;
  lua_pushnil(L);
  while (lua_next(L, super) != 0) {
    lua_pop(L, 1);
    if (!lua_istable(L, -1)) continue;
    lua_pushliteral(L, "__gc");
    lua_rawget(L, -2);
    bool toluas = lua_rawequal(L, -1, tolua) != 0;
    lua_pop(L, 1);
    if (!toluas) continue;
    lua_pushliteral(L, "__gc");
    lua_pushvalue(L, here);
    lua_rawset(L, -3);
  }
  lua_settop(L, top);
}

void wrapCast(lua_State* L) {
  lua_getglobal(L, "tolua");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "cast");
    if (lua_isfunction(L, -1)) {
      lua_pushcclosure(L, castKeepingCollection, 1);
      lua_setfield(L, -2, "cast");
    } else {
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
}
}  // namespace

void collectUnownedObjects(lua_State* L) {
  int top = lua_gettop(L);
  lua_pushstring(L, "tolua_super");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, top + 1)) {
    lua_pushnil(L);
    while (lua_next(L, top + 1) != 0) {
      // key: a class metatable, value: the names of its bases.
      lua_getfield(L, -1, "ZelObject");
      bool derived = lua_toboolean(L, -1);
      lua_pop(L, 2);
      if (!derived || !lua_istable(L, -1)) continue;
      lua_pushliteral(L, ".collector");
      lua_rawget(L, -2);
      bool has = !lua_isnil(L, -1);
      lua_pop(L, 1);
      if (has) continue;
      lua_pushliteral(L, ".collector");
      lua_pushcfunction(L, collectUnowned);
      lua_rawset(L, -3);
    }
  }
  lua_settop(L, top);
  wrapCast(L);
  collectBoxesHere(L);
}

TrackedRecord::~TrackedRecord() { forgetPushes(); }

void TrackedRecord::forgetPushes() {
  // A record no script was given (most of a rebuilt list) has nothing to
  // clear: it skips the lock and the table.
  if (!notedState_) return;
  notedState_ = nullptr;
  notedEra_ = 0;
  for (const Pushed& p : takePushed(g_pushedRecords, this)) clearBox(p.L, p.key, p.type, 0);
}

bool TrackedRecord::notedOn(const lua_State* L) const {
  return notedState_ == L && notedEra_ == g_stateEra.load(std::memory_order_relaxed);
}

void noteRecordPushed(lua_State* L, const TrackedRecord* record, void* key, const char* type) {
  std::lock_guard<std::mutex> lock(g_mutex);
  record->notedState_ = L;
  record->notedEra_ = g_stateEra.load(std::memory_order_relaxed);
  g_pushedRecords.noteEntry(record, Pushed{L, key, typeName(type)});
}

void stateOpened(lua_State* L) {
  zelframe::ZelObject::setDestroyHook(&onObjectDestroyed);
  zelframe::ZelObject::setEndingHook(&onObjectEnding);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_stateEra.fetch_add(1, std::memory_order_relaxed);
  g_states.push_back(L);
  g_boxClasses[L] = std::make_unique<BoxClasses>();
}

void stateClosing(lua_State* L) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Every record's note of a state ends: a later state at the same address
  // notes its pushes anew.
  g_stateEra.fetch_add(1, std::memory_order_relaxed);
  g_states.erase(std::remove(g_states.begin(), g_states.end(), L), g_states.end());
  g_pushed.forget(L);
  g_pushedRecords.forget(L);
  g_boxClasses.erase(L);
}

}  // namespace zelscript

namespace zelbind {

[[noreturn]] void indexError(lua_State* L, int index, size_t size) {
  luaL_error(L, "vector index %d out of range (size %d)", index, static_cast<int>(size));
  __builtin_unreachable();
}

[[noreturn]] void emptyError(lua_State* L) {
  luaL_error(L, "pop_back on an empty vector");
  __builtin_unreachable();
}

[[noreturn]] void clearedError(lua_State* L, int slot) {
  luaL_error(L, "argument #%d is a null object", slot);
  __builtin_unreachable();
}

bool isView(lua_State* L, int slot) {
  if (lua_type(L, slot) != LUA_TUSERDATA) return false;
  lua_getfenv(L, slot);
  bool view = false;
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, &zelscript::g_viewOwnerKey);
    lua_rawget(L, -2);
    view = !lua_isnil(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return view;
}

[[noreturn]] void refuseViewDelete(lua_State* L) {
  luaL_error(L, "a member read from another object goes with that object and cannot be deleted");
  __builtin_unreachable();
}

[[noreturn]] void collectedError(lua_State* L) {
  luaL_error(L, "invalid 'self' in function 'collector'");
  __builtin_unreachable();
}

int toInt32(double number) {
  if (std::isnan(number)) return 0;
  if (number <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (number >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(number);
}

unsigned int toUint32(double number) {
  if (!(number > 0)) return 0;  // also NaN
  if (number >= 4294967295.0) return 4294967295u;
  return static_cast<unsigned int>(number);
}

int toPosition(double number) {
  unsigned int position = toUint32(number);
  // Far beyond any vector: the range check refuses it either way.
  return position > static_cast<unsigned int>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(position);
}

namespace {

// A box an engine object's push made holds a byte after the address: the
// mark when the object's note is of this very box (its death clears it).
// Found again holding the address, such a box needs no new note.
const size_t kNotedBoxSize = sizeof(void*) + 1;
const unsigned char kNotedMark = 0x5a;

// pushBox with the class already looked up (null: tolua's own push).
// Returns the box's memory when the cache served (`*made`: made now, of
// `size` bytes).
void* pushBoxOf(lua_State* L, void* address, const char* type, BoxClasses* classes, BoxClass* c,
                size_t size = sizeof(void*), bool* made = nullptr) {
  if (!c) {
    tolua_pushusertype(L, address, type);
    return nullptr;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, c->boxesRef);
  lua_pushlightuserdata(L, address);
  lua_rawget(L, -2);
  void* box = lua_touserdata(L, -1);
  if (box) {
    if (!keepsClass(L, *classes, *c, type)) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, c->metatableRef);
      lua_setmetatable(L, -2);
    }
  } else {
    lua_pop(L, 1);
    box = lua_newuserdata(L, size);
    *static_cast<void**>(box) = address;
    if (size > sizeof(void*)) static_cast<unsigned char*>(box)[sizeof(void*)] = 0;
    if (made) *made = true;
    lua_pushlightuserdata(L, address);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->metatableRef);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, TOLUA_NOPEER);
    lua_setfenv(L, -2);
  }
  lua_replace(L, -2);
  return box;
}

}  // namespace

void pushBox(lua_State* L, void* address, const char* type) {
  BoxClasses* classes = nullptr;
  BoxClass* c = address ? boxClass(L, type, &classes) : nullptr;
  pushBoxOf(L, address, type, classes, c);
}

void pushNoted(lua_State* L, const zelframe::ZelObject* object, void* address, const char* type) {
  BoxClasses* classes = nullptr;
  BoxClass* c = address ? boxClass(L, type, &classes) : nullptr;
  bool made = false;
  void* box = pushBoxOf(L, address, type, classes, c, kNotedBoxSize, &made);
  if (!object) return;
  if (object->isEnding()) {
    // Noted, so that its death takes the box out.
    notePushedOf(L, object, address, c, type);
    endTopBox(L);
    return;
  }
  auto* mark = static_cast<unsigned char*>(box) + sizeof(void*);
  if (box && !made && lua_objlen(L, -1) == kNotedBoxSize && *mark == kNotedMark &&
      *static_cast<void**>(box) == address)
    return;
  const bool noted = notePushedOf(L, object, address, c, type);
  if (made) *mark = noted ? kNotedMark : 0;
}

int collect(lua_State* L, int index) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  void* address = *static_cast<void**>(lua_touserdata(L, index));
  pushCollected(L);
  lua_pushlightuserdata(L, address);
  lua_rawget(L, -2);
  // An object the collection holds already keeps its entry.
  bool fresh = lua_isnil(L, -1);
  lua_pop(L, 1);
  if (fresh) {
    lua_pushlightuserdata(L, address);
    lua_getmetatable(L, index);
    lua_rawset(L, -3);
  }
  lua_pop(L, 1);
  return fresh ? 1 : 0;
}

void uncollect(lua_State* L, void* address) {
  pushCollected(L);
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, address);
    lua_rawget(L, -2);
    // (Setting an absent key to nil would make the entry.)
    bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (registered) {
      lua_pushlightuserdata(L, address);
      lua_pushnil(L);
      lua_rawset(L, -3);
    }
  }
  lua_pop(L, 1);
}

bool isCollected(lua_State* L, void* address) {
  pushCollected(L);
  bool held = false;
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, address);
    lua_rawget(L, -2);
    held = !lua_isnil(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return held;
}

void forgetBox(lua_State* L, void* object) {
  if (!object || lua_type(L, 1) != LUA_TUSERDATA) return;
  auto** box = static_cast<void**>(lua_touserdata(L, 1));
  if (*box != object) return;
  *box = nullptr;
  const int top = lua_gettop(L);
  if (lua_getmetatable(L, 1)) {
    lua_pushliteral(L, "tolua_ubox");
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
      lua_pushlightuserdata(L, object);
      lua_rawget(L, -2);
      // Only this box's entry: a later push of the address made its own.
      const bool same = lua_rawequal(L, -1, 1) != 0;
      lua_pop(L, 1);
      if (same) {
        lua_pushlightuserdata(L, object);
        lua_pushnil(L);
        lua_rawset(L, -3);
      }
    }
  }
  lua_settop(L, top);
}

bool heldInBox(lua_State* L, const void* object) {
  if (lua_type(L, 1) != LUA_TUSERDATA) return false;
  const char* box = static_cast<const char*>(lua_touserdata(L, 1));
  const char* at = static_cast<const char*>(object);
  return at > box && at < box + lua_objlen(L, 1);
}

void pushView(lua_State* L, void* member, const char* type) {
  pushBox(L, member, type);
  if (!lua_isuserdata(L, -1)) return;
  zelscript::holdOwner(L, lua_gettop(L), 1);
}

}  // namespace zelbind
