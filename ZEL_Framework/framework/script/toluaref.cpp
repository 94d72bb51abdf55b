#include "ZEL_Framework/framework/script/toluaref.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>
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

// The box table in which tolua++ keeps the userdata of `type`'s objects.
void pushUbox(lua_State* L, const char* type) {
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
// userdata is found, -1 for one holding no address, 0 when cleared.
int clearBox(lua_State* L, void* key, const char* type, int refId) {
  int top = lua_gettop(L);
  int rc = -3;
  pushUbox(L, type);
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, key);
    lua_rawget(L, -2);
    if (lua_isuserdata(L, -1)) {
      void** box = static_cast<void**>(lua_touserdata(L, -1));
      if (box && *box) {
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
  pushRegistryTable(L, "tolua_gc");
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, key);
    lua_pushnil(L);
    lua_rawset(L, -3);
  }
  lua_settop(L, top);
  return rc;
}

// Tracked engine objects, per state. Objects die on any thread (texture
// proxies on loader threads), so the record is locked; the Lua work happens
// after the lock is released and only for objects a script was given,
// which live on the main thread.
struct Pushed {
  lua_State* L;
  void* key;
  std::string type;
};

std::mutex g_mutex;
// Changes whenever a state opens or closes (TrackedRecord::notedOn).
std::atomic<unsigned long> g_stateEra{1};
std::unordered_map<const zelframe::ZelObject*, std::vector<Pushed>> g_pushed;
std::unordered_map<const zelscript::TrackedRecord*, std::vector<Pushed>> g_pushedRecords;
std::vector<lua_State*> g_states;

// Takes the entries of `key` out of `table` (under the lock) and keeps
// those of states still open.
template <class Table, class Key>
std::vector<Pushed> takePushed(Table& table, Key key) {
  std::vector<Pushed> open;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = table.find(key);
  if (it == table.end()) return open;
  for (Pushed& p : it->second)
    if (std::find(g_states.begin(), g_states.end(), p.L) != g_states.end()) open.push_back(std::move(p));
  table.erase(it);
  return open;
}

template <class Table>
void forgetState(Table& table, lua_State* L) {
  for (auto it = table.begin(); it != table.end();) {
    std::vector<Pushed>& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [L](const Pushed& p) { return p.L == L; }),
               list.end());
    it = list.empty() ? table.erase(it) : std::next(it);
  }
}

void onObjectDestroyed(zelframe::ZelObject* object) {
  std::vector<Pushed> entries;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_pushed.find(object);
    if (it == g_pushed.end()) return;
    entries.swap(it->second);
    g_pushed.erase(it);
  }
  for (const Pushed& p : entries) {
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      if (std::find(g_states.begin(), g_states.end(), p.L) == g_states.end()) continue;
    }
    int ref = object->getScriptRef();
    if (ref != 0) {
      toluaref_remove_zcobject_by_refid(p.L, ref);
      object->setScriptRef(0);
    }
    clearBox(p.L, p.key, p.type.c_str(), ref);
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
  tolua_pushusertype(L, object, type);
  // A registered object was noted at its first push.
  if (first) zelscript::notePushed(L, object, object, type);
  return 0;
}

int toluaref_remove_zcobject_by_refid(lua_State* L, int refId) {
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
  return clearBox(L, ptr, type.c_str(), refId);
}

namespace zelscript {

void notePushed(lua_State* L, const zelframe::ZelObject* object, void* key, const char* type) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<Pushed>& list = g_pushed[object];
  for (const Pushed& p : list)
    if (p.L == L) return;
  list.push_back(Pushed{L, key, type});
}

bool scriptMayFree(zelframe::ZelObject* object) {
  if (object->isManaged() && object->retainCount() > 0) return false;
  if (object->isRecycled()) return false;
  zelframe::SystemManager* system = zelframe::SystemManager::getSystemInstance();
  if (system && system->isQueuedForDeletion(object)) return false;
  auto* component = dynamic_cast<zelframe::Component*>(object);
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

bool unowned(const zelframe::ZelObject* object) {
  return object->isManaged() && object->retainCount() == 0 && !object->isRecycled();
}

namespace {
int collectUnowned(lua_State* L) {
  void* address = lua_isuserdata(L, 1) ? *static_cast<void**>(lua_touserdata(L, 1)) : nullptr;
  auto* object = static_cast<zelframe::ZelObject*>(address);
  if (object && unowned(object)) delete object;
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
}

TrackedRecord::~TrackedRecord() { forgetPushes(); }

void TrackedRecord::forgetPushes() {
  // A record no script was given (most of a rebuilt list) has nothing to
  // clear: it skips the lock and the table.
  if (!notedState_) return;
  notedState_ = nullptr;
  notedEra_ = 0;
  for (const Pushed& p : takePushed(g_pushedRecords, this)) clearBox(p.L, p.key, p.type.c_str(), 0);
}

bool TrackedRecord::notedOn(const lua_State* L) const {
  return notedState_ == L && notedEra_ == g_stateEra.load(std::memory_order_relaxed);
}

void noteRecordPushed(lua_State* L, const TrackedRecord* record, void* key, const char* type) {
  std::lock_guard<std::mutex> lock(g_mutex);
  record->notedState_ = L;
  record->notedEra_ = g_stateEra.load(std::memory_order_relaxed);
  std::vector<Pushed>& list = g_pushedRecords[record];
  for (const Pushed& p : list)
    if (p.L == L && p.key == key && p.type == type) return;
  list.push_back(Pushed{L, key, type});
}

void stateOpened(lua_State* L) {
  zelframe::ZelObject::setDestroyHook(&onObjectDestroyed);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_stateEra.fetch_add(1, std::memory_order_relaxed);
  g_states.push_back(L);
}

void stateClosing(lua_State* L) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Every record's note of a state ends: a later state at the same address
  // notes its pushes anew.
  g_stateEra.fetch_add(1, std::memory_order_relaxed);
  g_states.erase(std::remove(g_states.begin(), g_states.end(), L), g_states.end());
  forgetState(g_pushed, L);
  forgetState(g_pushedRecords, L);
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

void pushView(lua_State* L, void* member, const char* type) {
  tolua_pushusertype(L, member, type);
  if (!lua_isuserdata(L, -1)) return;
  zelscript::holdOwner(L, lua_gettop(L), 1);
}

}  // namespace zelbind
