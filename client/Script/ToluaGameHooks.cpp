#include "client/Script/ToluaGameHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/script/ZCScriptFile.h"
#include "base/util/zelLog.h"
#include "base/system/zelFileSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/DataSources.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelbind {

void destroy(zelframe::TicketsProtocol* protocol) { zelframe::TicketsProtocol::release(protocol); }

}  // namespace zelbind

namespace zelgamebind {

namespace {

// The key in a metatable that marks its collector as wrapped.
char g_copyCollectorKey;

// The box at slot 1 when it holds its copy (a plain box holds only the
// object's address).
CopyHead* copyBox(lua_State* L) {
  if (lua_type(L, 1) != LUA_TUSERDATA || lua_objlen(L, 1) <= sizeof(CopyHead) || borrowedBox(L, 1))
    return nullptr;
  return static_cast<CopyHead*>(lua_touserdata(L, 1));
}

void destroyCopy(lua_State* L, CopyHead* head) {
  void* object = head->object;
  if (!object || !head->destroy) return;
  head->object = nullptr;
  head->destroy(object);
  // Taken into the runtime's ownership by a script: the entry goes too,
  // or a later object at the same address would count as owned.
  zelbind::uncollect(L, object);
}

// The class's collector: a copy box destroys its copy, any other box goes
// to the runtime's own collector (upvalue 1).
int collectCopyOrObject(lua_State* L) {
  if (CopyHead* head = copyBox(L)) {
    destroyCopy(L, head);
    return 0;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  if (lua_isnil(L, -1)) return 0;
  lua_pushvalue(L, 1);
  lua_call(L, 1, 0);
  return 0;
}

// Adds to the super table at -1 the supers of each of its names; true when
// one was new.
bool widenSupers(lua_State* L, int supers) {
  bool grew = false;
  int table = lua_gettop(L);
  std::vector<std::string> names;
  lua_pushnil(L);
  while (lua_next(L, table)) {
    if (lua_type(L, -2) == LUA_TSTRING) names.push_back(lua_tostring(L, -2));
    lua_pop(L, 1);
  }
  for (const std::string& name : names) {
    luaL_getmetatable(L, name.c_str());
    lua_rawget(L, supers);
    if (lua_istable(L, -1)) {
      lua_pushnil(L);
      while (lua_next(L, -2)) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_rawget(L, table);
        bool known = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!known) {
          lua_pushvalue(L, -1);
          lua_pushboolean(L, 1);
          lua_rawset(L, table);
          grew = true;
        }
      }
    }
    lua_pop(L, 1);
  }
  return grew;
}

}  // namespace

namespace {

// The table in a record's peer of the type names its fields were set with,
// under a key no script can name (the fast index reads no peer for a
// script's field until a script has put one in a peer).
char g_notedTypesKey;

// The table in `holder` under `key`, made when missing (with values the
// collector may take when `weak`: their metatable is made once per state).
char g_weakValuesKey;
void pushHeld(lua_State* L, int holder, void* key, bool weak = false) {
  lua_pushlightuserdata(L, key);
  lua_rawget(L, holder);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  if (weak) {
    lua_pushlightuserdata(L, &g_weakValuesKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_createtable(L, 0, 1);
      lua_pushliteral(L, "v");
      lua_setfield(L, -2, "__mode");
      lua_pushlightuserdata(L, &g_weakValuesKey);
      lua_pushvalue(L, -2);
      lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_setmetatable(L, -2);
  }
  lua_pushlightuserdata(L, key);
  lua_pushvalue(L, -2);
  lua_rawset(L, holder);
}

}  // namespace

// Pushes the peer table of the box at slot 1, made and set when it has none.
static void pushSelfPeerMadeIfMissing(lua_State* L) {
  lua_getfenv(L, 1);
  if (lua_rawequal(L, -1, TOLUA_NOPEER)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfenv(L, 1);
  }
}

void* notedPointer(lua_State* L, const char* field) {
  std::string type;
  if (lua_type(L, 2) == LUA_TUSERDATA && lua_getmetatable(L, 2)) {
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isstring(L, -1)) type = lua_tostring(L, -1);
    lua_pop(L, 1);
  }
  // The record's peer table, made when the box has none yet.
  pushSelfPeerMadeIfMissing(L);
  pushHeld(L, lua_gettop(L), &g_notedTypesKey);
  lua_pushstring(L, field);
  lua_pushlstring(L, type.data(), type.size());
  lua_rawset(L, -3);
  lua_pop(L, 2);
  return tolua_touserdata(L, 2, 0);
}

const char* notedType(lua_State* L, int record, const char* field) {
  if (lua_type(L, record) != LUA_TUSERDATA) return nullptr;
  lua_getfenv(L, record);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return nullptr;
  }
  lua_pushlightuserdata(L, &g_notedTypesKey);
  lua_rawget(L, -2);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 2);
    return nullptr;
  }
  lua_pushstring(L, field);
  lua_rawget(L, -2);
  // The string stays referenced from the peer table, which the box holds.
  const char* type = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
  lua_pop(L, 3);
  return type;
}

void forgetOwned(lua_State* L, const void* object) {
  lua_pushliteral(L, "tolua_gc");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, const_cast<void*>(object));
    lua_pushnil(L);
    lua_rawset(L, -3);
  }
  lua_pop(L, 1);
}

void nilArgumentError(lua_State* L, const char* function, int slot) {
  char message[160];
  std::snprintf(message, sizeof message, "#ferror in function '%s'.", function);
  tolua_Error error;
  error.index = slot;
  error.array = 0;
  error.type = "value";
  tolua_error(L, message, &error);
  __builtin_unreachable();
}

bool registryHolds(const zelframe::Model* model) { return zelframe::ModelManager::anyHolds(model); }

void refuseRegistryDelete(lua_State* L) {
  luaL_error(L, "a model of the model registry belongs to the game and cannot be deleted");
  __builtin_unreachable();
}

bool isSharedRegistry(const zelframe::ModelManager* registry) {
  return registry && registry == zelframe::ModelManager::existingInstance();
}

void refuseSharedRegistryDelete(lua_State* L) {
  luaL_error(L, "the shared model registry belongs to the game: ModelManager:destroyInstance() ends it");
  __builtin_unreachable();
}

void refuseSingletonDelete(lua_State* L, const char* name) {
  luaL_error(L, "%s is the game's single instance and cannot be deleted", name);
  __builtin_unreachable();
}

bool isSharedInstance(const zelframe::TicketsProtocol* protocol) {
  return protocol && protocol == zelframe::TicketsProtocol::existingInstance();
}

void refuseSharedDelete(lua_State* L, const char* type, const char* endMember) {
  luaL_error(L, "the shared %s belongs to the game and cannot be deleted: end it with %s", type, endMember);
  __builtin_unreachable();
}

int refuseAssignment(lua_State* L) { return luaL_error(L, "a read-only variable cannot be assigned"); }

namespace {

// The registry's table of each pushed type's metatable and box table (by
// the type name's address: [1] the metatable, [2] its boxes by address).
char g_heldBoxesKey;

}  // namespace

bool pushHeldBox(lua_State* L, const void* object, const char* type) {
  int top = lua_gettop(L);
  lua_pushlightuserdata(L, &g_heldBoxesKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, &g_heldBoxesKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  int types = top + 1;
  lua_pushlightuserdata(L, const_cast<char*>(type));
  lua_rawget(L, types);
  if (!lua_istable(L, -1)) {
    // Looked up as the runtime's push does: the class's box table, or
    // the runtime's common one.
    lua_pop(L, 1);
    luaL_getmetatable(L, type);
    if (!lua_istable(L, -1)) {
      lua_settop(L, top);
      return false;
    }
    lua_createtable(L, 2, 0);
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushliteral(L, "tolua_ubox");
    lua_rawget(L, -3);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_pushliteral(L, "tolua_ubox");
      lua_rawget(L, LUA_REGISTRYINDEX);
    }
    lua_rawseti(L, -2, 2);
    lua_pushlightuserdata(L, const_cast<char*>(type));
    lua_pushvalue(L, -2);
    lua_rawset(L, types);
    lua_replace(L, types + 1);
    lua_settop(L, types + 1);
  }
  int entry = types + 1;
  lua_rawgeti(L, entry, 2);
  if (!lua_istable(L, -1)) {
    lua_settop(L, top);
    return false;
  }
  lua_pushlightuserdata(L, const_cast<void*>(object));
  lua_rawget(L, -2);
  int box = entry + 2;
  bool same = false;
  if (lua_type(L, box) == LUA_TUSERDATA && *static_cast<void**>(lua_touserdata(L, box)) == object &&
      lua_getmetatable(L, box)) {
    lua_rawgeti(L, entry, 1);
    same = lua_topointer(L, -1) == lua_topointer(L, -2);
  }
  if (!same) {
    lua_settop(L, top);
    return false;
  }
  lua_pushvalue(L, box);
  lua_replace(L, top + 1);
  lua_settop(L, top + 1);
  return true;
}

void closeSupers(lua_State* L) {
  // A class registered again has a new box table: the types' entries are
  // looked up anew.
  lua_pushlightuserdata(L, &g_heldBoxesKey);
  lua_pushnil(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_pushliteral(L, "tolua_super");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  int supers = lua_gettop(L);
  bool grew = true;
  while (grew) {
    grew = false;
    lua_pushnil(L);
    while (lua_next(L, supers)) {
      if (lua_istable(L, -1) && widenSupers(L, supers)) grew = true;
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
}

bool deleteCopy(lua_State* L, const void* object) {
  CopyHead* head = copyBox(L);
  if (!head || !object || head->object != object) return false;
  destroyCopy(L, head);
  return true;
}

void adoptCopy(lua_State* L, const char* type) {
  luaL_getmetatable(L, type);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    destroyCopy(L, static_cast<CopyHead*>(lua_touserdata(L, -1)));
    lua_pop(L, 1);
    lua_pushnil(L);
    return;
  }
  lua_pushlightuserdata(L, &g_copyCollectorKey);
  lua_rawget(L, -2);
  bool wrapped = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (!wrapped) {
    lua_pushliteral(L, "__gc");
    lua_pushliteral(L, "__gc");
    lua_rawget(L, -3);
    lua_pushcclosure(L, collectCopyOrObject, 1);
    lua_rawset(L, -3);
    lua_pushlightuserdata(L, &g_copyCollectorKey);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
  }
  lua_setmetatable(L, -2);
  lua_pushvalue(L, TOLUA_NOPEER);
  lua_setfenv(L, -2);
}

namespace {

// Keys no script can name: a borrowed box's parent in its peer table,
// the peer tables' shared metatable, the mark that the runtime's ownership
// calls are wrapped, and a plain box's borrowed boxes and the boxes of its
// record elements in its peer.
char g_borrowParentKey;
char g_borrowPeerMetaKey;
char g_borrowGuardKey;
char g_borrowCacheKey;
char g_recordCacheKey;

BorrowStep* stepsOf(BorrowHead* head) { return reinterpret_cast<BorrowStep*>(head + 1); }
const BorrowStep* stepsOf(const BorrowHead* head) { return reinterpret_cast<const BorrowStep*>(head + 1); }

// A borrowed element has no fields of its own: its peer table holds only
// its parent box and the boxes borrowed from it.
int refuseBorrowedField(lua_State* L) {
  return luaL_error(L, "a list element read in place takes no fields of its own (field '%s')",
                    lua_isstring(L, 2) ? lua_tostring(L, 2) : "?");
}

// Taking ownership of a borrowed element would let the collector free what
// its list holds; another peer would let the root go.
int refuseBorrowedOr(lua_State* L, const char* what) {
  if (borrowedBox(L, 1)) return luaL_error(L, "a list element read in place cannot %s", what);
  return zelbind::callWrapped(L);
}
int guardedTakeOwnership(lua_State* L) { return refuseBorrowedOr(L, "be taken into the script's ownership"); }
int guardedSetPeer(lua_State* L) { return refuseBorrowedOr(L, "change its peer"); }
// Its peer is the box's own bookkeeping, not a script's: it has none.
int guardedGetPeer(lua_State* L) {
  if (borrowedBox(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  return zelbind::callWrapped(L);
}

void guardRuntimeOwnership(lua_State* L) {
  lua_pushlightuserdata(L, &g_borrowGuardKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  bool done = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (done) return;
  lua_pushlightuserdata(L, &g_borrowGuardKey);
  lua_pushboolean(L, 1);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_getglobal(L, "tolua");
  if (lua_istable(L, -1)) {
    const struct {
      const char* name;
      lua_CFunction guard;
    } calls[] = {
        {"takeownership", guardedTakeOwnership}, {"setpeer", guardedSetPeer}, {"getpeer", guardedGetPeer}};
    for (const auto& call : calls) {
      lua_getfield(L, -1, call.name);
      if (lua_isfunction(L, -1)) {
        lua_pushcclosure(L, call.guard, 1);
        lua_setfield(L, -2, call.name);
      } else {
        lua_pop(L, 1);
      }
    }
  }
  lua_pop(L, 1);
}

// Gives the table on top the metatable that refuses a script's field: a
// borrowed box's peer is one of these tables, where the runtime would keep
// a field it has no setter for.
void refuseFieldsOfTop(lua_State* L) {
  lua_pushlightuserdata(L, &g_borrowPeerMetaKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, refuseBorrowedField);
    lua_setfield(L, -2, "__newindex");
    lua_pushlightuserdata(L, &g_borrowPeerMetaKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  lua_setmetatable(L, -2);
}

bool pushBorrowMetatable(lua_State* L, const char* type);

// Pushes the table under `key` in the peer of the plain box at slot 1,
// made when missing. Returns its slot.
int pushPeerTable(lua_State* L, void* key, bool weak) {
  pushSelfPeerMadeIfMissing(L);
  pushHeld(L, lua_gettop(L), key, weak);
  lua_remove(L, -2);
  return lua_gettop(L);
}

// The array part of a table of lent boxes for a list of `elements`: all
// positions but the first (the first, what holds the table up and a
// member's box take the hash part).
int arrayFor(std::size_t elements) {
  return elements > 1 ? static_cast<int>(std::min<std::size_t>(elements - 1, 1u << 16)) : 0;
}

// Pushes the table of the boxes a plain box at slot 1 lent (and of the
// views of its members), in its peer, made with room for `elements` when
// missing. It holds the box, so each box borrowed from it (whose peer it
// is) keeps the box alive. Returns its slot.
int pushLentBoxes(lua_State* L, std::size_t elements) {
  pushSelfPeerMadeIfMissing(L);
  lua_pushlightuserdata(L, &g_borrowCacheKey);
  lua_rawget(L, -2);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_createtable(L, arrayFor(elements), 2);
    lua_pushlightuserdata(L, &g_borrowParentKey);
    lua_pushvalue(L, 1);
    lua_rawset(L, -3);
    refuseFieldsOfTop(L);
    lua_pushlightuserdata(L, &g_borrowCacheKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
  return lua_gettop(L);
}

// Pushes the table of the boxes the borrowed box at slot 1 (`head`) lent:
// its peer, made on its first loan (with room for `elements`, or for a
// member) holding the table that held its peer before, so the chain up
// to the root box stays held. Returns its slot.
int pushOwnLentBoxes(lua_State* L, BorrowHead* head, std::size_t elements) {
  lua_getfenv(L, 1);
  if (head->ownCache) return lua_gettop(L);
  const int above = lua_gettop(L);
  lua_createtable(L, arrayFor(elements), 2);
  lua_pushlightuserdata(L, &g_borrowParentKey);
  lua_pushvalue(L, above);
  lua_rawset(L, -3);
  refuseFieldsOfTop(L);
  lua_pushvalue(L, -1);
  lua_setfenv(L, 1);
  head->ownCache = 1;
  lua_replace(L, above);
  return above;
}

// The step a box borrowed by `step` from `parent` keeps last: a member's
// step of the parent's is folded into it.
BorrowStep lastStepFrom(const BorrowHead* parent, BorrowStep step) {
  if (!parent) return step;
  const BorrowStep& last = stepsOf(parent)[parent->depth - 1];
  if (last.at) return step;
  return BorrowStep{step.at, step.arg, last.offset + step.offset};
}

// The key in the table of lent boxes of a box lent by `step`: an
// element's position (so that the runtime's own index, which looks in the
// peer first, finds the element there too), a member's offset below 0.
int lentKey(BorrowStep step) {
  return step.at ? static_cast<int>(step.arg) : -static_cast<int>(step.offset) - 1;
}

// Whether the box at `slot` is the one borrowed from `parent` by `step`
// under `type` (a script may have set another value at its step's key).
bool isChild(lua_State* L, int slot, const void* parent, BorrowStep last, const char* type) {
  const BorrowHead* hit = borrowedBox(L, slot);
  if (!hit || hit->type != type || hit->parent != parent) return false;
  const BorrowStep& kept = stepsOf(hit)[hit->depth - 1];
  return kept.at == last.at && kept.arg == last.arg && kept.offset == last.offset;
}

bool ownsBox(lua_State* L, const void* box, const char* type);
void* resolveBox(lua_State* L, const void* box);
void pushListElement(lua_State* L, void* list, const void* parent, const void* at, const char* type,
                     zelbind::ElementMemo*);
void pushBoxMember(lua_State* L, const void* box, std::uint32_t offset, const char* type);
const zelbind::BorrowedBoxes kBorrowedBoxes = {ownsBox, resolveBox, pushListElement, pushBoxMember};

// A new box borrowing `step` from the box at slot 1 (`parent` when it is
// a borrowed one), whose peer is the table of lent boxes at `lent`.
void pushNewBorrowed(lua_State* L, const BorrowHead* parent, BorrowStep step, const char* type, int lent) {
  const bool folds = parent && !stepsOf(parent)[parent->depth - 1].at;
  const std::uint32_t depth = parent ? parent->depth + (folds ? 0 : 1) : 1;
  void* memory = lua_newuserdata(L, sizeof(BorrowHead) + depth * sizeof(BorrowStep));
  auto* head = static_cast<BorrowHead*>(memory);
  head->object = nullptr;
  head->mark = kBorrowMark;
  head->depth = depth;
  head->ownCache = 0;
  head->type = type;
  head->parent = lua_touserdata(L, 1);
  if (parent) {
    head->root = parent->root;
    std::memcpy(stepsOf(head), stepsOf(parent), parent->depth * sizeof(BorrowStep));
  } else {
    head->root = static_cast<void**>(lua_touserdata(L, 1));
  }
  stepsOf(head)[depth - 1] = lastStepFrom(parent, step);
  if (!pushBorrowMetatable(L, type)) {
    lua_pop(L, 1);
    lua_pushnil(L);
    return;
  }
  lua_setmetatable(L, -2);
  lua_pushvalue(L, lent);
  lua_setfenv(L, -2);
}

// The box borrowing `step` from the box at slot 1, `parent` when it is a
// borrowed one: the one it lent already, or a new one (`elements`: the
// size of the list it is an element of, when known).
void pushChild(lua_State* L, const BorrowHead* parent, BorrowStep step, const char* type,
               std::size_t elements = 0) {
  const int key = lentKey(step);
  const int lent = parent ? pushOwnLentBoxes(L, const_cast<BorrowHead*>(parent), step.at ? elements : 0)
                          : pushLentBoxes(L, step.at ? elements : 0);
  lua_rawgeti(L, lent, key);
  if (isChild(L, -1, lua_touserdata(L, 1), lastStepFrom(parent, step), type)) {
    lua_replace(L, lent);
    return;
  }
  lua_pop(L, 1);
  pushNewBorrowed(L, parent, step, type, lent);
  lua_pushvalue(L, -1);
  lua_rawseti(L, lent, key);
  lua_replace(L, lent);
}

// The same, telling an element access that runs for the first time how it
// pushes (the fast index pushes by that from then on).
void pushBorrowedFrom(lua_State* L, const BorrowHead* parent, BorrowStep step, const char* type,
                      std::size_t elements) {
  if (step.at) zelbind::learnElement(L, reinterpret_cast<const void*>(step.at), type, &kBorrowedBoxes);
  pushChild(L, parent, step, type, elements);
}

}  // namespace

void* resolveBorrowed(lua_State* L, const BorrowHead* head) {
  char* at = static_cast<char*>(*head->root);
  if (!at) {
    luaL_error(L, "the object this list element was read from is gone");
    return nullptr;
  }
  const BorrowStep* steps = stepsOf(head);
  for (std::uint32_t i = 0; i < head->depth; ++i) {
    at += steps[i].offset;
    if (!steps[i].at) continue;
    std::size_t size = 0;
    void* next = steps[i].at(at, steps[i].arg, &size);
    if (!next) {
      luaL_error(L, "list element %d is gone (its list holds %d now)", static_cast<int>(steps[i].arg),
                 static_cast<int>(size));
      return nullptr;
    }
    at = static_cast<char*>(next);
  }
  return at;
}

void pushBorrowed(lua_State* L, BorrowStep step, const char* type, std::size_t listSize) {
  pushBorrowedFrom(L, borrowedBox(L, 1), step, type, listSize);
}

namespace {

// The box at slot 1, its memory at `box`, when it is a borrowed box pushed
// under `type` (its size is read before its head).
bool ownsBox(lua_State* L, const void* box, const char* type) {
  if (lua_objlen(L, 1) < sizeof(BorrowHead)) return false;
  const auto* head = static_cast<const BorrowHead*>(box);
  return head->mark == kBorrowMark && head->type == type;
}

void* resolveBox(lua_State* L, const void* box) {
  return resolveBorrowed(L, static_cast<const BorrowHead*>(box));
}

// An element of `list`, at the number at slot 2, as its class's element
// access pushes it (with zelbind::at's check). Its box, once lent, is the
// one at its position in the list box's table of lent boxes: a list's
// class has one element access, so one step and one type. The answer is
// left on top.
void pushListElement(lua_State* L, void* list, const void* parent, const void* at, const char* type,
                     zelbind::ElementMemo*) {
  auto step = reinterpret_cast<void* (*)(void*, std::uint32_t, std::size_t*)>(const_cast<void*>(at));
  const int index = zelbind::toPosition(lua_tonumber(L, 2));
  std::size_t size = 0;
  if (!step(list, static_cast<std::uint32_t>(index), &size)) zelbind::indexError(L, index, size);
  const auto* head = static_cast<const BorrowHead*>(parent);
  if (head && head->ownCache) {
    lua_getfenv(L, 1);
    lua_rawgeti(L, -1, index);
    if (lua_type(L, -1) == LUA_TUSERDATA) return;
    lua_pop(L, 2);
  }
  pushChild(L, head, BorrowStep{step, static_cast<std::uint32_t>(index), 0}, type, size);
}

// A member of the borrowed box at slot 1 (`box`) as its getter pushes it:
// once lent, the box at the member's key in the box's table of lent boxes
// (where only pushChild puts boxes, one step for each key) when it is of
// the member's type. The answer is left on top.
void pushBoxMember(lua_State* L, const void* box, std::uint32_t offset, const char* type) {
  const auto* head = static_cast<const BorrowHead*>(box);
  const BorrowStep step{nullptr, 0, offset};
  if (head->ownCache) {
    lua_getfenv(L, 1);
    lua_rawgeti(L, -1, lentKey(step));
    const auto* kept = static_cast<const BorrowHead*>(lua_touserdata(L, -1));
    if (kept && kept->type == type) return;
    lua_pop(L, 2);
  }
  pushChild(L, head, step, type);
}

}  // namespace

namespace {

// The box at `index` of the record cache at `cache` when it names `record`
// under the class whose metatable is `metatable`, left on top; else false
// with the stack as it was.
bool pushKeptRecord(lua_State* L, int cache, int index, const void* record, const void* metatable) {
  lua_rawgeti(L, cache, index);
  if (lua_objlen(L, -1) >= sizeof(void*)) {
    auto* box = static_cast<void**>(lua_touserdata(L, -1));
    if (*box == record && lua_getmetatable(L, -1)) {
      const bool same = lua_topointer(L, -1) == metatable;
      lua_pop(L, 1);
      if (same) return true;
    }
  }
  lua_pop(L, 1);
  return false;
}

// Makes the record cache at `cache` of the list box at slot 1 the memo's.
void remember(lua_State* L, int cache, zelbind::ElementMemo* memo, const void* metatable) {
  lua_pushvalue(L, cache);
  lua_replace(L, memo->slot);
  memo->box = lua_touserdata(L, 1);
  memo->metatable = metatable;
}

// A record element of `list` at the number at slot 2: the box the list's
// box notes at that position (while the collector has not taken it) when it
// names the record there under the element's class (as pushHeldBox), else
// the record pushed as the generated access pushes it (and noted).
void pushRecordElement(lua_State* L, void* list, const void*, const void* at, const char* type,
                       zelbind::ElementMemo* memo) {
  const auto* step = static_cast<const RecordStep*>(at);
  const int index = zelbind::toPosition(lua_tonumber(L, 2));
  std::size_t size = 0;
  void* record = step->at(list, static_cast<std::uint32_t>(index), &size);
  if (static_cast<std::size_t>(index) >= size) zelbind::indexError(L, index, size);
  if (!record) {
    step->push(L, nullptr, type);
    return;
  }
  // A loop over one list: the memo holds the cache of the list box read
  // last. A box of any cache that names this record under the class is the
  // record's own box, so a later list box at the same address is served
  // right from the old cache too.
  if (memo->box == lua_touserdata(L, 1) && pushKeptRecord(L, memo->slot, index, record, memo->metatable))
    return;
  // The usual read of a list read before: its cache is in the box's peer
  // (the registry, when it has none, holds no such key), and the box there
  // still names the record under the class. The answer is left on top.
  const int top = lua_gettop(L);
  const void* metatable = zelbind::classMetatable(L, type);
  lua_getfenv(L, 1);
  lua_pushlightuserdata(L, &g_recordCacheKey);
  lua_rawget(L, -2);
  int cache = lua_gettop(L);
  if (lua_istable(L, cache)) {
    if (pushKeptRecord(L, cache, index, record, metatable)) {
      remember(L, cache, memo, metatable);
      lua_replace(L, top + 1);
      lua_settop(L, top + 1);
      return;
    }
  } else {
    lua_settop(L, top);
    cache = pushPeerTable(L, &g_recordCacheKey, true);
  }
  remember(L, cache, memo, metatable);
  step->push(L, record, type);
  if (lua_type(L, -1) == LUA_TUSERDATA) {
    lua_pushvalue(L, -1);
    lua_rawseti(L, cache, index);
  }
  lua_replace(L, cache);
}

const zelbind::BorrowedBoxes kRecordBoxes = {nullptr, nullptr, pushRecordElement, nullptr};

}  // namespace

void learnRecordElement(lua_State* L, const RecordStep* step, const char* type) {
  zelbind::learnElement(L, step, type, &kRecordBoxes);
}

void pushMember(lua_State* L, const void* owner, void* member, const char* type) {
  const BorrowHead* head = borrowedBox(L, 1);
  auto offset = static_cast<std::uint32_t>(static_cast<char*>(member) - static_cast<const char*>(owner));
  if (!head) {
    zelbind::pushView(L, member, type);
    // Held by its owner's box, so the boxes borrowed from it last as long.
    if (lua_type(L, -1) == LUA_TUSERDATA && lua_type(L, 1) == LUA_TUSERDATA) {
      const int view = lua_gettop(L);
      const int cache = pushLentBoxes(L, 0);
      const int key = -static_cast<int>(offset) - 1;
      lua_rawgeti(L, cache, key);
      if (!lua_rawequal(L, -1, view)) {
        lua_pushvalue(L, view);
        lua_rawseti(L, cache, key);
      }
      lua_settop(L, view);
    }
    return;
  }
  zelbind::learnMember(L, offset, type);
  pushChild(L, head, BorrowStep{nullptr, 0, offset}, type);
}

[[noreturn]] void refuseBorrowedDelete(lua_State* L) {
  luaL_error(L, "a list element read in place belongs to its list and cannot be deleted");
  __builtin_unreachable();
}

void forgetDeleted(lua_State* L, void* object) {
  if (lua_type(L, 1) == LUA_TUSERDATA && !borrowedBox(L, 1)) {
    auto** box = static_cast<void**>(lua_touserdata(L, 1));
    if (*box == object) *box = nullptr;
  }
  int top = lua_gettop(L);
  if (lua_getmetatable(L, 1)) {
    lua_pushliteral(L, "tolua_ubox");
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
      lua_pushlightuserdata(L, object);
      lua_pushnil(L);
      lua_rawset(L, -3);
    }
  }
  lua_settop(L, top);
  lua_pushliteral(L, "tolua_gc");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, object);
    lua_pushnil(L);
    lua_rawset(L, -3);
  }
  lua_settop(L, top);
}

namespace {

// The metatable of borrowed boxes of `type`, made once per state and call
// site: the class's own events except the collector (a borrowed box frees
// nothing, and the collection of boxes without one costs no call), over
// the class's metatable, and known to tolua as the class (its name and
// bases), so every type test takes it as one.
// The assignment event of borrowed boxes: what a setter of the class takes
// (an element by the list's ".seti", a field by its ".set" entry) goes to
// the class's own event (upvalue 1); anything else is refused before the
// runtime would keep it in the box's peer, a table of lent boxes that the
// box may share with others.
int borrowedNewIndex(lua_State* L) {
  if (borrowedBox(L, 1)) {
    lua_settop(L, 3);
    const bool element = lua_isnumber(L, 2) != 0;
    bool taken = false;
    lua_getmetatable(L, 1);
    while (!taken && lua_getmetatable(L, -1)) {
      lua_remove(L, -2);
      if (element) {
        lua_pushliteral(L, ".seti");
        lua_rawget(L, -2);
        taken = lua_isfunction(L, -1);
        lua_pop(L, 1);
      } else {
        lua_pushliteral(L, ".set");
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
          lua_pushvalue(L, 2);
          lua_rawget(L, -2);
          taken = lua_iscfunction(L, -1);
          lua_pop(L, 1);
        }
        lua_pop(L, 1);
      }
    }
    if (!taken) return refuseBorrowedField(L);
    lua_settop(L, 3);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 0);
  return 0;
}

bool pushBorrowMetatable(lua_State* L, const char* type) {
  lua_pushlightuserdata(L, const_cast<char*>(type));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) return true;
  lua_pop(L, 1);
  int top = lua_gettop(L);
  luaL_getmetatable(L, type);
  int cls = top + 1;
  if (!lua_istable(L, cls)) {
    lua_settop(L, top);
    return false;
  }
  lua_newtable(L);
  int mt = top + 2;
  lua_pushnil(L);
  while (lua_next(L, cls) != 0) {
    size_t length = 0;
    const char* key = lua_type(L, -2) == LUA_TSTRING ? lua_tolstring(L, -2, &length) : nullptr;
    if (key && length > 2 && key[0] == '_' && key[1] == '_' && std::strcmp(key, "__gc") != 0) {
      lua_pushvalue(L, -2);
      lua_insert(L, -2);
      lua_rawset(L, mt);
    } else {
      lua_pop(L, 1);
    }
  }
  lua_pushvalue(L, cls);
  lua_setmetatable(L, mt);
  lua_pushvalue(L, mt);
  lua_pushstring(L, type);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_pushliteral(L, "tolua_super");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) {
    lua_pushvalue(L, cls);
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
      lua_pushvalue(L, mt);
      lua_insert(L, -2);
      lua_rawset(L, -3);
    } else {
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  zelbind::fastenBorrowedTable(L, mt, type, &kBorrowedBoxes);
  lua_pushliteral(L, "__newindex");
  lua_pushliteral(L, "__newindex");
  lua_rawget(L, mt);
  lua_pushcclosure(L, borrowedNewIndex, 1);
  lua_rawset(L, mt);
  guardRuntimeOwnership(L);
  lua_pushlightuserdata(L, const_cast<char*>(type));
  lua_pushvalue(L, mt);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_replace(L, cls);
  lua_settop(L, cls);
  return true;
}

}  // namespace

}  // namespace zelgamebind

namespace zelgamebind {

namespace {

std::vector<ReadNotice>& readNotices() {
  // The equipment model reads it as the upgrade reply's list.
  static std::vector<ReadNotice> notices = {
      {[] {
         return static_cast<zelframe::Observable*>(
             &zelframe::DataCenter::sharedDataCenter()->equipDataSource);
       },
       zelframe::UPDATE_UPGRADE_LEVEL, nullptr,
       "an upgrade notice from a script carries no upgrade list (updateData must be nil)"}};
  return notices;
}

}  // namespace

void addReadNotice(const ReadNotice& notice) { readNotices().push_back(notice); }

}  // namespace zelgamebind

void zelbind_chk_notifyObservers(lua_State* L, zelframe::Observable* self, void* param) {
  if (!lua_isnil(L, 2)) {
    tolua_Error error;
    if (!tolua_isusertype(L, 2, "ObserverParam", 0, &error)) {
      tolua_error(L, "#ferror in function 'notifyObservers'.", &error);
      return;
    }
  }
  auto* notice = static_cast<zelframe::ObserverParam*>(param);
  const char* given = notice && notice->updateData ? zelgamebind::notedType(L, 2, "updateData") : nullptr;
  if (given) {
    for (const zelgamebind::ReadNotice& r : zelgamebind::readNotices()) {
      if (self != r.source() || (r.id != zelgamebind::kAnyNotice && r.id != notice->id)) continue;
      if (!r.type || std::strcmp(given, r.type) != 0) {
        luaL_error(L, "%s", r.refusal);
        return;
      }
    }
  }
  self->notifyObservers(param);
}

namespace {

// The package file as the project loader opens it: the path under the
// system's resource path unless full, below either resource root.
bool resPathInsideRoots(const char* path, bool fullPath) {
  if (!path) return true;  // the loader's own failure
  std::string full;
  if (!fullPath) {
    zelframe::SystemManager* sys = zelframe::SystemManager::getSystemInstance();
    if (sys) full = sys->getResPath();
  }
  full += path;
  return zelframe::isInsideClientRoots(zelGetFlashResRoot() + full) &&
         zelframe::isInsideClientRoots(zelGetResRoot() + full);
}

}  // namespace

zelframe::CProject* zelbind_chk_loadRes(lua_State* L, zelframe::ResManager* self, const char* key) {
  return zelbind_chk_loadRes(L, self, key, key, false);
}

zelframe::CProject* zelbind_chk_loadRes(lua_State*, zelframe::ResManager* self, const char* key,
                                        const char* path, bool fullPath) {
  if (!key || !*key) return nullptr;
  if (!self->isExist(key) && !resPathInsideRoots(path, fullPath)) {
    zelframe::log("ResManager", "loadRes: a package path outside the client's roots is refused");
    return nullptr;
  }
  return self->loadRes(key, path, fullPath);
}

void zelbind_chk_releaseRes(lua_State*, zelframe::ResManager* self, const char* key) {
  if (key) self->releaseRes(key);
}

bool zelbind_chk_isExist(lua_State*, zelframe::ResManager* self, const char* key) {
  return key && self->isExist(key);
}

void zelbind_chk_update(lua_State* L, zelframe::HeroDataSource<zelframe::HeroData>* self,
                        zelframe::ObserverParam* param) {
  const char* fields[] = {"addData", "deleteData", "updateData"};
  if (param) {
    for (const char* field : fields) {
      const char* type = zelgamebind::notedType(L, 2, field);
      if (type && std::string(type) != "vector<TGameHeroInfo>")
        luaL_error(L, "update: the record's %s must be a vector<TGameHeroInfo>", field);
    }
  }
  self->update(param);
}
