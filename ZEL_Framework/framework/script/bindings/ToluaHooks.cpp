#include "ZEL_Framework/framework/script/bindings/ToluaHooks.h"

#include <cmath>
#include <cstring>
#include <cstdint>
#include <string>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <unordered_map>

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/object/ZCArray.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "ZEL_Framework/framework/item/widget/InputField_user.h"
#include "ZEL_Framework/framework/item/widget/Table.h"
#include "ZEL_Framework/framework/item/widget/VirtualKeyboard.h"
#include "ZEL_Framework/framework/item/widget/TextEditor.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/object/ZCSet.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/script/ZCScriptFile.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/Geometry.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "ZEL_Platform/platform/zelDevice.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelTime.h"

using namespace zelframe;

namespace {

// Stack slots of the file functions' byte blocks (slot 1 is the class table).
const int kReadKeySlot = 4;
const int kWriteDataSlot = 3;
const int kWriteKeySlot = 5;
const int kCompressDataSlot = 2;

void checkIndex(lua_State* L, const ZCArray* array, unsigned int index, unsigned int limit,
                const char* function) {
  if (index >= limit) {
    // Lua's own formatter has no unsigned conversion.
    char text[128];
    std::snprintf(text, sizeof text, "index %u out of range (count %u) in function '%s'", index,
                  array->count(), function);
    luaL_error(L, "%s", text);
  }
}

// A byte block of `length` bytes read from the Lua string at `slot`.
void checkLength(lua_State* L, int slot, int length, const char* what, const char* function) {
  size_t available = lua_objlen(L, slot);
  if (length < 0 || static_cast<size_t>(length) > available)
    luaL_error(L, "%s length %d outside the string's %d bytes in function '%s'", what, length,
               static_cast<int>(available), function);
}

// The cipher takes a 16-byte key: a shorter string would be read past its end.
void checkKey(lua_State* L, int slot, int keyLength, const char* function) {
  checkLength(L, slot, keyLength, "key", function);
}

// The client's own roots: writable, resource and persistent data.
bool insideRoots(const char* path) { return path && isInsideClientRoots(path); }
// The roots a script may change: the writable and persistent ones. The
// resource root is the shipped bundle, read-only (on a build's demo set a
// script's delete would take packages from every later run of that build).
bool insideWritableRoots(const char* path) {
  return path && (isInsideFolder(path, zelGetFlashResRoot()) || isInsideFolder(path, zelGetRomDataRoot()));
}
// The same for a file's bytes, which the script folders refuse as well.
bool writableByScripts(const char* path) { return insideWritableRoots(path) && !isInsideScriptFolders(path); }

// A 32-bit sum or product as the engine's int arithmetic forms it (wrapping).
int wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Single precision truncated toward zero; not-a-number is 0.
int truncate(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

opoint pointOf(float x, float y) { return opoint(truncate(x), truncate(y)); }
float asFloat(int v) { return static_cast<float>(v); }
int dot(const opoint& a, const opoint& b) {
  return wrap(static_cast<int64_t>(wrap(static_cast<int64_t>(a.ix) * b.ix)) +
              wrap(static_cast<int64_t>(a.iy) * b.iy));
}
int mul(int a, int b) { return wrap(static_cast<int64_t>(a) * b); }

}  // namespace

ZelObject* zelbind_chk_objectAtIndex(lua_State* L, ZCArray* self, unsigned int index) {
  checkIndex(L, self, index, self->count(), "objectAtIndex");
  return self->objectAtIndex(index);
}

void zelbind_chk_insertObject(lua_State* L, ZCArray* self, ZelObject* object, unsigned int index) {
  // Inserting at the end is allowed.
  checkIndex(L, self, index, self->count() + 1, "insertObject");
  self->insertObject(object, index);
}

void zelbind_chk_removeLastObject(lua_State* L, ZCArray* self, bool releaseObject) {
  if (self->count() == 0) luaL_error(L, "removeLastObject on an empty array");
  self->removeLastObject(releaseObject);
}

void zelbind_chk_removeObjectAtIndex(lua_State* L, ZCArray* self, unsigned int index, bool releaseObject) {
  checkIndex(L, self, index, self->count(), "removeObjectAtIndex");
  self->removeObjectAtIndex(index, releaseObject);
}

void zelbind_chk_fastRemoveObjectAtIndex(lua_State* L, ZCArray* self, unsigned int index) {
  checkIndex(L, self, index, self->count(), "fastRemoveObjectAtIndex");
  self->fastRemoveObjectAtIndex(index);
}

void zelbind_chk_exchangeObjectAtIndex(lua_State* L, ZCArray* self, unsigned int i, unsigned int j) {
  checkIndex(L, self, i, self->count(), "exchangeObjectAtIndex");
  checkIndex(L, self, j, self->count(), "exchangeObjectAtIndex");
  self->exchangeObjectAtIndex(i, j);
}

void zelbind_chk_replaceObjectAtIndex(lua_State* L, ZCArray* self, unsigned int index, ZelObject* object,
                                      bool releaseObject) {
  checkIndex(L, self, index, self->count(), "replaceObjectAtIndex");
  self->replaceObjectAtIndex(index, object, releaseObject);
}

ZelObject* zelbind_chk_copyWithZone(lua_State* L, ZCArray* self, ZCZone* zone) {
  if (zone) luaL_error(L, "copyWithZone takes no zone (nil expected)");
  return self->copyWithZone(nullptr);
}

ZCSet* zelbind_copy(ZCSet* self) { return static_cast<ZCSet*>(self->copy()); }

ZCAction* zelbind_chk_runAction(lua_State* L, ZelNode* self, ZCAction* action) {
  if (!action) luaL_error(L, "runAction needs an action (got nil)");
  return self->runAction(action);
}

void zelbind_chk_stopActionByTag(lua_State* L, ZelNode* self, int tag) {
  if (tag == kZCActionTagInvalid) luaL_error(L, "invalid action tag %d in function 'stopActionByTag'", tag);
  self->stopActionByTag(tag);
}

ZCAction* zelbind_chk_getActionByTag(lua_State* L, ZelNode* self, int tag) {
  if (tag == kZCActionTagInvalid) luaL_error(L, "invalid action tag %d in function 'getActionByTag'", tag);
  return self->getActionByTag(tag);
}

void zelbind_ZC_SAFE_RELEASE(ZelObject* object) {
  if (object) object->release();
}

void zelbind_ZC_SAFE_RETAIN(ZelObject* object) {
  if (object) object->retain();
}

bool zelbind_chk_getContentsOfFile(lua_State*, const char* path, std::vector<char>& out) {
  return insideRoots(path) && readInsideClientRoots(path, [&](const char* name) {
           return FileUtil::getContentsOfFile(name, out);
         });
}

bool zelbind_chk_getContentsOfFileKey(lua_State* L, const char* path, std::vector<char>& out, const char* key,
                                      int keyLength) {
  checkKey(L, kReadKeySlot, keyLength, "getContentsOfFile");
  return insideRoots(path) && readInsideClientRoots(path, [&](const char* name) {
           return FileUtil::getContentsOfFile(name, out, key, keyLength) == 1;
         });
}

bool zelbind_chk_setContentsOfFile(lua_State* L, const char* path, const char* data, int length) {
  checkLength(L, kWriteDataSlot, length, "data", "setContentsOfFile");
  return writableByScripts(path) && changeInsideClientRoots(path, [&](const char* name) {
           return FileUtil::setContentsOfFile(name, data, length) == 1;
         });
}

bool zelbind_chk_setContentsOfFileKey(lua_State* L, const char* path, const char* data, int length,
                                      const char* key, int keyLength) {
  checkLength(L, kWriteDataSlot, length, "data", "setContentsOfFile");
  checkKey(L, kWriteKeySlot, keyLength, "setContentsOfFile");
  return writableByScripts(path) && changeInsideClientRoots(path, [&](const char* name) {
           return FileUtil::setContentsOfFile(name, data, length, key, keyLength) == 1;
         });
}

bool zelbind_chk_compress(lua_State* L, const char* data, int length, std::vector<char>& out, int level) {
  checkLength(L, kCompressDataSlot, length, "data", "compress");
  return FileUtil::compress(data, length, out, level) == 1;
}

bool zelbind_chk_unCompress(lua_State* L, const char* data, int length, std::vector<char>& out) {
  checkLength(L, kCompressDataSlot, length, "data", "unCompress");
  return FileUtil::unCompress(data, length, out) == 1;
}

opoint zelbind_opointMake(float x, float y) { return pointOf(x, y); }
osize zelbind_ZCSizeMake(float w, float h) { return osize(truncate(w), truncate(h)); }
orect zelbind_ZCRectMake(float first, float second, float third, float fourth) {
  return orect(truncate(first), truncate(second), truncate(third), truncate(fourth));
}
opoint zelbind_zcpNeg(const opoint& p) {
  return pointOf(asFloat(wrap(-static_cast<int64_t>(p.ix))), asFloat(wrap(-static_cast<int64_t>(p.iy))));
}
opoint zelbind_zcpAdd(const opoint& a, const opoint& b) {
  return pointOf(asFloat(wrap(static_cast<int64_t>(a.ix) + b.ix)),
                 asFloat(wrap(static_cast<int64_t>(a.iy) + b.iy)));
}
opoint zelbind_zcpSub(const opoint& a, const opoint& b) {
  return pointOf(asFloat(wrap(static_cast<int64_t>(a.ix) - b.ix)),
                 asFloat(wrap(static_cast<int64_t>(a.iy) - b.iy)));
}
opoint zelbind_zcpMult(const opoint& p, float factor) {
  return pointOf(asFloat(p.ix) * factor, asFloat(p.iy) * factor);
}
opoint zelbind_zcpMidpoint(const opoint& a, const opoint& b) {
  opoint s = zelbind_zcpAdd(a, b);
  return pointOf(asFloat(s.ix) * 0.5f, asFloat(s.iy) * 0.5f);
}
float zelbind_zcpDot(const opoint& a, const opoint& b) { return asFloat(dot(a, b)); }
float zelbind_zcpCross(const opoint& a, const opoint& b) {
  return asFloat(wrap(static_cast<int64_t>(mul(a.ix, b.iy)) - mul(a.iy, b.ix)));
}
opoint zelbind_zcpPerp(const opoint& p) {
  return pointOf(asFloat(wrap(-static_cast<int64_t>(p.iy))), asFloat(p.ix));
}
opoint zelbind_zcpRPerp(const opoint& p) {
  return pointOf(asFloat(p.iy), asFloat(wrap(-static_cast<int64_t>(p.ix))));
}
opoint zelbind_zcpProject(const opoint& a, const opoint& b) {
  float k = asFloat(dot(a, b)) / asFloat(dot(b, b));
  return pointOf(asFloat(b.ix) * k, asFloat(b.iy) * k);
}
opoint zelbind_zcpRotate(const opoint& a, const opoint& b) {
  return pointOf(asFloat(wrap(static_cast<int64_t>(mul(a.ix, b.ix)) - mul(a.iy, b.iy))),
                 asFloat(wrap(static_cast<int64_t>(mul(a.iy, b.ix)) + mul(a.ix, b.iy))));
}
opoint zelbind_zcpUnrotate(const opoint& a, const opoint& b) {
  return pointOf(asFloat(wrap(static_cast<int64_t>(mul(a.ix, b.ix)) + mul(a.iy, b.iy))),
                 asFloat(wrap(static_cast<int64_t>(mul(a.iy, b.ix)) - mul(a.ix, b.iy))));
}
float zelbind_zcpLengthSQ(const opoint& p) { return asFloat(dot(p, p)); }
float zelbind_zcpDistanceSQ(const opoint& a, const opoint& b) {
  return zelbind_zcpLengthSQ(zelbind_zcpSub(a, b));
}
float zelbind_zcpLength(const opoint& p) { return std::sqrt(asFloat(dot(p, p))); }
float zelbind_zcpDistance(const opoint& a, const opoint& b) {
  return zelbind_zcpLength(zelbind_zcpSub(a, b));
}
opoint zelbind_zcpNormalize(const opoint& p) {
  float k = 1.0f / zelbind_zcpLength(p);
  return pointOf(asFloat(p.ix) * k, asFloat(p.iy) * k);
}

namespace zelbind {

int callWrapped(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

const void* g_vouchedSelf = nullptr;
void* g_vouchedObject = nullptr;
bool g_vouchedConst = false;

namespace {

bool selfIsOf(lua_State* L, const char* type) {
  tolua_Error err;
  if (tolua_isusertype(L, 1, type, 0, &err)) return true;
  const std::string constType = std::string("const ") + type;
  return tolua_isusertype(L, 1, constType.c_str(), 0, &err) != 0;
}

}  // namespace

namespace {

// Registry key of tolua's earlier yeses: by metatable, then by type name.
char g_typeTestsKey;

// Pushes the table of `mt`'s yeses (made when `make`), or nil.
void pushTypeTests(lua_State* L, int mt, bool make) {
  lua_pushlightuserdata(L, &g_typeTestsKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_istable(L, -1)) {
    if (!make) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, &g_typeTestsKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  lua_pushvalue(L, mt);
  lua_rawget(L, -2);
  if (!lua_istable(L, -1) && make) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, mt);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
}

}  // namespace

namespace {

// The last yes per metatable and type name, by address, in C: the test of
// an argument (or of self, as a method's first check) finds it without a
// table read. A metatable a yes was given for is a class's, which lives as
// long as its state; the thread asking tells states apart (a coroutine
// of the same state only finds its own yeses), and any state's close or
// new class ends every yes (g_typeEra).
struct TypeYes {
  const lua_State* thread;
  const void* metatable;
  const char* type;
  unsigned era;
};
const int kTypeYeses = 256;
TypeYes g_typeYeses[kTypeYeses];
unsigned g_typeEra = 1;
char g_typeEraKey;

TypeYes& typeYesOf(const void* metatable, const char* type) {
  auto mix = reinterpret_cast<std::uintptr_t>(metatable) ^ (reinterpret_cast<std::uintptr_t>(type) << 4);
  return g_typeYeses[(mix >> 4) * 0x9e3779b97f4a7c15ull >> 56];
}
static_assert(kTypeYeses == 256, "typeYesOf keeps eight bits");

int endTypeEra(lua_State*) {
  ++g_typeEra;
  return 0;
}

// A box in the registry whose collection (at the latest the state's close)
// ends the era, made once per state.
void watchStateEnd(lua_State* L) {
  lua_pushlightuserdata(L, &g_typeEraKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  const bool watched = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (watched) return;
  lua_pushlightuserdata(L, &g_typeEraKey);
  lua_newuserdata(L, 1);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, endTypeEra);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  ++g_typeEra;
}

}  // namespace

const void* classMetatable(lua_State* L, const char* type) {
  struct Known {
    const void* registry;
    const char* type;
    unsigned era;
    const void* metatable;
  };
  static Known known[16];
  const void* registry = lua_topointer(L, LUA_REGISTRYINDEX);
  Known& k = known[(reinterpret_cast<std::uintptr_t>(type) >> 3) % 16];
  if (k.registry == registry && k.type == type && k.era == g_typeEra) return k.metatable;
  luaL_getmetatable(L, type);
  const void* metatable = lua_topointer(L, -1);
  lua_pop(L, 1);
  if (!metatable) return nullptr;
  watchStateEnd(L);
  k = Known{registry, type, g_typeEra, metatable};
  return metatable;
}

int isUserType(lua_State* L, int slot, const char* type, int def, tolua_Error* err) {
  // Only a box: a table may carry a class's metatable too.
  if (lua_type(L, slot) != LUA_TUSERDATA || !lua_getmetatable(L, slot))
    return tolua_isusertype(L, slot, type, def, err);
  const void* metatable = lua_topointer(L, -1);
  TypeYes& memo = typeYesOf(metatable, type);
  if (memo.metatable == metatable && memo.type == type && memo.thread == L && memo.era == g_typeEra) {
    lua_pop(L, 1);
    return 1;
  }
  const int mt = lua_gettop(L);
  lua_pushvalue(L, mt);
  lua_rawget(L, LUA_REGISTRYINDEX);
  const char* name = lua_tostring(L, -1);
  bool yes = name && (std::strcmp(name, type) == 0 ||
                      (std::strncmp(type, "const ", 6) == 0 && std::strcmp(name, type + 6) == 0));
  lua_pop(L, 1);
  if (!yes) {
    pushTypeTests(L, mt, false);
    if (lua_istable(L, -1)) {
      lua_pushlightuserdata(L, const_cast<char*>(type));
      lua_rawget(L, -2);
      yes = lua_toboolean(L, -1) != 0;
    }
  }
  lua_settop(L, mt - 1);
  if (!yes) {
    // A class's bases only grow: a yes stays one.
    if (!tolua_isusertype(L, slot, type, def, err)) return 0;
    lua_getmetatable(L, slot);
    pushTypeTests(L, lua_gettop(L), true);
    lua_pushlightuserdata(L, const_cast<char*>(type));
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 2);
  }
  watchStateEnd(L);
  memo = TypeYes{L, metatable, type, g_typeEra};
  return 1;
}

int isUserTable(lua_State* L, int slot, const char* type, int def, tolua_Error* err) {
  // The last yes per type name, by address: the table a class's functions
  // are called on is that class's, which lives as long as its state (the
  // registry's address and the era, as for a box's yes).
  struct TableYes {
    const void* registry;
    const void* table;
    const char* type;
    unsigned era;
  };
  static TableYes yeses[64];
  const void* table = lua_topointer(L, slot);
  const void* registry = lua_topointer(L, LUA_REGISTRYINDEX);
  TableYes& memo = yeses[(reinterpret_cast<std::uintptr_t>(type) * 0x9e3779b97f4a7c15ull) >> 58];
  if (table && memo.table == table && memo.type == type && memo.registry == registry &&
      memo.era == g_typeEra && lua_type(L, slot) == LUA_TTABLE)
    return 1;
  if (!tolua_isusertable(L, slot, type, def, err)) return 0;
  if (!table || lua_type(L, slot) != LUA_TTABLE) return 1;
  watchStateEnd(L);
  memo = TableYes{registry, table, type, g_typeEra};
  return 1;
}

namespace {
// The slot of the getter whose member push is learned: set only around a
// call the fast index makes; any getter called otherwise drops it.
struct FieldSlot;
FieldSlot* g_memberLearning = nullptr;
}  // namespace

void selfOfOtherClass(lua_State* L, const char* type) {
  // A getter called by a script directly: its push teaches the fast index
  // nothing.
  g_memberLearning = nullptr;
  // The error leaves by a long jump: nothing with a destructor is alive here.
  if (lua_type(L, 1) != LUA_TUSERDATA || selfIsOf(L, type)) return;
  luaL_error(L, "invalid 'self': a %s is not a %s", tolua_typename(L, 1), type);
}

[[noreturn]] void nilError(lua_State* L, const char* function, int slot) {
  luaL_error(L, "argument #%d of '%s' is nil; an object is needed", slot, function);
  __builtin_unreachable();
}

}  // namespace zelbind

namespace {
// The boundary flag has no setter; a member pointer reaches it lawfully.
struct FollowFields : ZCFollow {
  static constexpr bool ZCFollow::*boundarySet = &FollowFields::m_bBoundarySet;
};
}  // namespace

std::vector<ZCAction*>* zelbind_getChilds(ZCAction* self) {
  const std::vector<ZCAction*>& childs = self->getChilds();
  return childs.empty() ? nullptr : const_cast<std::vector<ZCAction*>*>(&childs);
}

float zelbind_inputStreamSwitchAngle(ZCAction*, float angle) {
  return ZCAction::inputStreamSwitchAngle(angle);
}

void zelbind_setBoudarySet(ZCFollow* self, bool flag) { self->*FollowFields::boundarySet = flag; }

ZCSpeed* zelbind_reverse(ZCSpeed* self) { return dynamic_cast<ZCSpeed*>(self->reverse()); }

ExtraAction* zelbind_reverse(ExtraAction* self) { return dynamic_cast<ExtraAction*>(self->reverse()); }

ZCActionInterval* zelbind_reverse(ZCActionInterval* self) {
  return dynamic_cast<ZCActionInterval*>(self->reverse());
}

ExtraAction* zelbind_create(ExtraAction*) { return ExtraAction::create(); }

ZCActionInterval* zelbind_create(ZCActionInterval*, float duration) {
  return ZCActionInterval::create(duration);
}

void zelbind_setComponentPos(SuperZCAction* self, int x, int y) { self->setComponentPos(opoint(x, y)); }

bool zelbind_setCTypeAndCIndex(TimeAction* self, signed char type, int index) {
  self->setCTypeAndCIndex(type, index);
  return false;
}

namespace {

int lowWord(long long colour) {
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(colour)));
}

void checkSlot(lua_State* L, int index, int slots, const char* function) {
  if (index < 0 || index + slots > kZelValueSlotLimit)
    luaL_error(L, "value slot %d outside 0 .. %d in function '%s'", index, kZelValueSlotLimit - 1, function);
}

// The slot a pointer key names: the int stored where the key points.
int keySlot(lua_State* L, void* key, const char* function) {
  if (!key) luaL_error(L, "argument #2 of '%s' is nil; a key is needed", function);
  int index = *static_cast<int*>(key);
  checkSlot(L, index, 1, function);
  return index;
}

}  // namespace

void zelbind_setFocusBackColor(Component* self, long long colour) {
  self->setFocusBackColor(lowWord(colour));
}
void zelbind_setFocusBoundColor(Component* self, long long colour) {
  self->setFocusBoundColor(lowWord(colour));
}
void zelbind_setBackColor(Component* self, long long colour) { self->setBackColor(lowWord(colour)); }
void zelbind_setFrameColor(Component* self, long long colour) { self->setFrameColor(lowWord(colour)); }
void zelbind_setFrontColor(Component* self, long long colour) { self->setFrontColor(lowWord(colour)); }

void zelbind_chk_setIntValue(lua_State* L, Component* self, int index, int value) {
  checkSlot(L, index, 1, "setIntValue");
  self->setIntValue(index, value);
}

int zelbind_chk_getIntValue(lua_State* L, Component* self, int index) {
  checkSlot(L, index, 1, "getIntValue");
  return self->getIntValue(index);
}

void zelbind_chk_setLongValue(lua_State* L, Component* self, int index, long long value) {
  checkSlot(L, index, 2, "setLongValue");
  self->setLongValue(index, value);
}

long long zelbind_chk_getLongValue(lua_State* L, Component* self, int index) {
  checkSlot(L, index, 2, "getLongValue");
  return self->getLongValue(index);
}

void zelbind_chk_setObjectValue(lua_State* L, Component* self, int index, const char* text) {
  checkSlot(L, index, 1, "setObjectValue");
  self->setObjectValue(index, text);
}

void zelbind_chk_setObjectValue(lua_State* L, Component* self, void* key, void* value) {
  keySlot(L, key, "setObjectValue");
  self->setObjectValue(key, value);
}

std::string zelbind_chk_getObjectValue(lua_State* L, Component* self, int index) {
  checkSlot(L, index, 1, "getObjectValue");
  return self->getObjectValue(index);
}

void* zelbind_chk_getObjectValue(lua_State* L, Component* self, void* key) {
  keySlot(L, key, "getObjectValue");
  return self->getObjectValue(key);
}

void zelbind_addToRecycleList(Component* self, Component* object) { self->addToRecycleList(object); }

void zelbind_chk_setAlpha(lua_State* L, Component* self, float alpha) {
  if (!(alpha >= 0.0f && alpha <= 1.0f))
    luaL_error(L, "alpha %f outside 0 .. 1 in function 'setAlpha'", alpha);
  self->setAlpha(alpha);
}

// The runtime lets nil through as a string: it shows as the empty text.
void zelbind_setTextDialog(StudioDialog* self, const char* text, orect area) {
  self->setTextDialog(text ? text : "", area, false);
}

namespace {
void checkRange(lua_State* L, Slider* slider, const char* function) {
  if (slider->getMaxValue() == slider->getMinValue())
    luaL_error(L, "slider range is empty (minimum equals maximum %f) in function '%s'", slider->getMaxValue(),
               function);
}
}  // namespace

void zelbind_chk_setValue(lua_State* L, Slider* self, float value) {
  checkRange(L, self, "setValue");
  self->setValue(value);
}

void zelbind_chk_doSlideProgress(lua_State* L, Slider* self, float value) {
  checkRange(L, self, "doSlideProgress");
  self->doSlideProgress(value);
}

void zelbind_logNothing(const char*, const char*) {}

const char* zelbind_zelOpenURL(const char* url) {
  const char* text = url ? url : "";
  zelOpenURL(text);
  return text;
}

double zelbind_zelGetCurTime() { return static_cast<double>(zelGetCurTime()); }

bool zelbind_zelSetApnType(int type) { return zelSetApnType(static_cast<eApnType>(type)) != 0; }

bool zelbind_zelCreateDirectory(const char* path) {
  return insideWritableRoots(path) && zelCreateDirectory(path);
}

bool zelbind_zelDeleteFile(const char* path) {
  return insideWritableRoots(path) &&
         changeInsideClientRoots(path, [](const char* name) { return zelDeleteFile(name); });
}

bool zelbind_zelDeleteDirectory(const char* path) {
  return insideWritableRoots(path) &&
         changeInsideClientRoots(path, [](const char* name) { return zelDeleteDirectory(name); });
}

void* zelbind_soundPlay(const char* path, bool loop, float volume, bool background, bool cache) {
  if (!path) return nullptr;
  return soundPlay(path, loop, volume, background, cache, false);
}

void zelbind_setStrokeEffect(StringItem* self, long long colour, int width) {
  self->setStrokeEffect(lowWord(colour), width);
}

// The engine's getFontSize answers its argument; scripts call it on the class.
int zelbind_chk_getFontSize(lua_State*, int size) { return size; }

// Called on an instance; the deferred deletions are the process's.
void zelbind_gc(SystemManager*) { SystemManager::gc(); }

void zelbind_setGameNameEN(SystemManager* self, const char* name) { self->setGameNameEN(name ? name : ""); }

void zelbind_setTouchMode(ScrollPanel* self, int mode) { self->setTouchMode(static_cast<Touch_Mode>(mode)); }

unsigned int zelbind_getTouchMode(ScrollPanel* self) {
  return static_cast<unsigned int>(self->getTouchMode());
}

namespace {

void checkListIndex(lua_State* L, List* list, int index, int limit, const char* function) {
  if (index < 0 || index >= limit)
    luaL_error(L, "index %d out of range (count %d) in function '%s'", index,
               static_cast<int>(list->getList().size()), function);
}

// The engine reads `count` labels from `first` on; a script holds one.
void checkLabels(lua_State* L, StringItem* first, int count) {
  if (count > 1) luaL_error(L, "count %d: a list from labels takes at most one in function 'setList'", count);
  if (count == 1 && !first) luaL_error(L, "argument #3 of 'setList' is nil; a label is needed");
}

}  // namespace

void zelbind_chk_setListLabels(lua_State* L, List* self, int type, StringItem* first, int count, bool flag) {
  checkLabels(L, first, count);
  self->setList(type, first, count, flag);
}

void zelbind_chk_setListLabels(lua_State* L, List* self, int type, StringItem* first, int count) {
  checkLabels(L, first, count);
  self->setList(type, first, count);
}

void zelbind_chk_setSelectedFlag(lua_State* L, List* self, int index, bool selected) {
  checkListIndex(L, self, index, static_cast<int>(self->getList().size()), "setSelectedFlag");
  self->setSelectedFlag(index, selected);
}

void zelbind_chk_updateList(lua_State* L, List* self, Component* item, int index) {
  if (!item) zelbind::nilError(L, "updateList", 2);
  checkListIndex(L, self, index, static_cast<int>(self->getList().size()), "updateList");
  self->updateList(item, index);
}

void zelbind_chk_insertListItem(lua_State* L, List* self, Component* item, int index) {
  if (!item) zelbind::nilError(L, "insertListItem", 2);
  // Inserting at the end is allowed.
  checkListIndex(L, self, index, static_cast<int>(self->getList().size()) + 1, "insertListItem");
  self->insertListItem(item, index);
}

void zelbind_chk_removeListItem(lua_State* L, List* self, int index) {
  checkListIndex(L, self, index, static_cast<int>(self->getList().size()), "removeListItem");
  self->removeListItem(index);
}

std::vector<Component*> zelbind_getCurrentViewItems(List* self) {
  std::unique_ptr<std::vector<Component*>> items(self->getCurrentViewItems());
  return items ? *items : std::vector<Component*>();
}

int zelbind_getChoiceType(const List* self) { return static_cast<int>(self->getChoiceType()); }

void zelbind_setChoiceType(List* self, int type) {
  self->setChoiceType(static_cast<List::ECHOICE_TYPE>(type));
}

int zelbind_getLineCount(Table* self) {
  return self->getRowCount() == 0 || self->getLineCount() == 0 ? -1 : self->getLineCount();
}

void zelbind_setImageAlign(ImageText* self, int alignment) {
  self->setAlign(static_cast<ImageText::Align>(alignment));
}

// The engine's paintForeground has no result; scripts have always got 0.
int zelbind_paintForeground(ImageText* self) {
  self->paintForeground();
  return 0;
}

void* zelbind_getImageString(ImageText* self) { return const_cast<char*>(self->getString()); }

int zelbind_getFrame(ImageText* self, int code) { return self->getFrame(static_cast<signed char>(code)); }

void zelbind_setEditorString(TextEditor* self, const char* text) { self->setString(text ? text : ""); }

// The id of the native box, empty while there is none.
std::string zelbind_getSystemFlag(TextEditor* self) {
  const std::string* id = self->getSystemFlag();
  return id ? *id : std::string();
}

void zelbind_setEditorColor(TextEditor* self, long long colour) { self->setColor(lowWord(colour)); }

void zelbind_setTxtColor(TextItem* self, long long colour) { self->setTxtColor(lowWord(colour)); }

unsigned int zelbind_getMaxNum(TextItem* self) { return static_cast<unsigned int>(self->getMaxNum()); }

void zelbind_setFieldString(InputField_sys* self, const char* text, bool flag) {
  self->setString(text ? text : "", flag);
}
void zelbind_setFieldString(InputField_sys* self, const char* text) { self->setString(text ? text : ""); }
void zelbind_setFieldString(InputField_user* self, const char* text, bool flag) {
  self->setString(text ? text : "", flag);
}
void zelbind_setFieldString(InputField_user* self, const char* text) { self->setString(text ? text : ""); }

// The system field scrolls its native box, never its label.
bool zelbind_needMove(InputField_sys*) { return false; }

bool zelbind_needMove(InputField_user* self) {
  StringItem* label = self->getStringItem();
  return label && label->getWidth() < label->getActWidth();
}

void zelbind_setSysInputMethod(InputField_sys* self, int method) { self->setInputMethod(method); }

void zelbind_setUserInputMethod(InputField_user* self, int method) {
  self->setInputMethod(static_cast<VirtualKeyboard::EINPUT_METHOD>(method));
}

// The system field types through the native box and has no keyboard.
VirtualKeyboard* zelbind_noKeyboard(InputField_sys*) { return nullptr; }

void zelbind_setFieldColor(InputField_sys* self, long long colour) { self->setColor(lowWord(colour)); }

void zelbind_initButtons(VirtualKeyboard* self, int method) {
  self->initButtons(static_cast<VirtualKeyboard::EINPUT_METHOD>(method));
}

void zelbind_sendMessage(VirtualKeyboard* self, const char* key) {
  if (key) self->sendMessage(key);
}

void zelbind_setKeyboardState(VirtualKeyboard* self, int state) {
  self->setState(static_cast<VirtualKeyboard::EINPUT_STATE>(state));
}

namespace {

void checkCell(lua_State* L, const CTableData* table, int row, int col, const char* function) {
  if (row < 0 || row >= table->GetRowCount() || col < 0 || col >= table->GetColCount())
    luaL_error(L, "cell %d, %d outside the table's %d rows and %d columns in function '%s'", row, col,
               static_cast<int>(table->GetRowCount()), static_cast<int>(table->GetColCount()), function);
}

void checkUserInt(lua_State* L, int index, const char* function) {
  if (index < 0 || index >= kZelUserIntLimit)
    luaL_error(L, "user-defined int %d outside 0 .. %d in function '%s'", index, kZelUserIntLimit - 1,
               function);
}

void checkLayoutMap(lua_State* L, const CScene* scene, int index, const char* function) {
  if (index < 0 || index >= scene->GetLayerCount())
    luaL_error(L, "layout map %d outside the scene's %d in function '%s'", index, scene->GetLayerCount(),
               function);
}

// The layer's bound is protected and has only a copying getter; a member
// pointer taken in a derived class reaches it lawfully.
struct LayerBound : CActionLayer {
  static constexpr orect CActionLayer::*field = &LayerBound::m_bound;
};

}  // namespace

orect zelbind_GetRect(const CABase* self) { return const_cast<CABase*>(self)->GetRect(); }

CABase* zelbind_GetAction(const CABase* self, int index) {
  return const_cast<CABase*>(self)->GetAction(index);
}

int zelbind_chk_getUserDefinedInt(lua_State* L, CABase* self, int index) {
  checkUserInt(L, index, "getUserDefinedInt");
  return self->getUserDefinedInt(index);
}

void zelbind_chk_setUserDefinedInt(lua_State* L, CABase* self, int index, int value) {
  checkUserInt(L, index, "setUserDefinedInt");
  self->setUserDefinedInt(index, value);
}

std::string zelbind_GetFileData(CResFile* self) {
  const ByteBuffer& data = self->GetFileData();
  auto end = std::find(data.begin(), data.end(), static_cast<unsigned char>(0));
  return std::string(data.begin(), end);
}

void zelbind_chk_SetFileData(lua_State* L, CResFile* self, const char* data, int length) {
  const int dataSlot = 2;
  if (!data) zelbind::nilError(L, "SetFileData", dataSlot);
  checkLength(L, dataSlot, length, "data", "SetFileData");
  self->SetFileData(reinterpret_cast<const unsigned char*>(data), length);
}

CMap* zelbind_chk_GetLayoutMap(lua_State* L, CScene* self, int index) {
  checkLayoutMap(L, self, index, "GetLayoutMap");
  return self->GetLayoutMap(index);
}

void zelbind_chk_SetLayoutMap(lua_State* L, CScene* self, int index, CMap* map) {
  checkLayoutMap(L, self, index, "SetLayoutMap");
  if (!map) zelbind::nilError(L, "SetLayoutMap", 3);
  // The scene deletes its maps: one map at two indexes would be deleted twice.
  for (int i = 0; i < self->GetLayerCount(); ++i)
    if (i != index && self->GetLayoutMap(i) == map)
      luaL_error(L, "layout map already held at %d in function 'SetLayoutMap'", i);
  self->SetLayoutMap(index, map);
}

CTableType* zelbind_chk_GetData(lua_State* L, CTableData* self, int row, int col) {
  checkCell(L, self, row, col, "GetData");
  return self->GetData(row, col);
}

void* zelbind_chk_GetRealData(lua_State* L, CTableData* self, int row, int col, CProject* project) {
  checkCell(L, self, row, col, "GetRealData");
  // Scripts only hold the address; they never write through it.
  return const_cast<void*>(self->GetRealData(row, col, project));
}

void zelbind_chk_SetTableName(lua_State* L, CTableData* self, const char* name, int length) {
  if (!name) return;  // nil leaves the name as it is
  checkLength(L, 2, length, "name", "SetTableName");
  self->SetTableName(reinterpret_cast<const unsigned char*>(name), length);
}

void* zelbind_GetKeyFrameTimeArray(CActionLayer* self) {
  std::vector<int64_t>& times = self->GetKeyFrameTimeArray();
  return times.empty() ? nullptr : times.data();
}

orect& zelbind_GetBound(CActionLayer* self) { return self->*LayerBound::field; }

orect zelbind_GetSrcRect(CImageItem* self) {
  orect r;
  r.iax = self->GetImgX();
  r.iay = self->GetImgY();
  r.ibx = self->GetImgW();
  r.iby = self->GetImgH();
  return r;
}

namespace zelbind {

namespace {

// A string key the fast index found in a field table, by the address of
// its text: Lua keeps one copy of each string, and the field table holds
// this one, so the address names the key while the table lives.
struct FieldSlot {
  const char* key;
  lua_CFunction get;  // a getter, or null for an entry
  FieldRead read;     // the getter's lean form, or null
  int level;          // the level that holds it, or kDeferred
  // For a getter of borrowed boxes that pushes a member of theirs: its
  // type (null until the getter told it) and offset.
  const char* memberType;
  std::uint32_t memberOffset;
};
const int kDeferred = -1;
const int kFieldSlots = 32;

// Each getter's lean form, as the generated modules told it.
std::unordered_map<lua_CFunction, FieldRead>& fieldReads() {
  static std::unordered_map<lua_CFunction, FieldRead> reads;
  return reads;
}

FieldRead fieldReadOf(lua_CFunction get) {
  const auto& reads = fieldReads();
  auto it = reads.find(get);
  return it == reads.end() ? nullptr : it->second;
}

std::size_t slotOf(const char* key) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) >> 3) * 0x9e3779b97f4a7c15ull >> 59);
}
static_assert(kFieldSlots == 32, "slotOf keeps five bits");

// What the fast indexes of one state share: whether a script may have given
// some box a field of its own in its peer table (an assignment tolua keeps
// there, or the peer calls of tolua and of the debug library). Until then
// they read no peer: what the engine keeps in peers sits under keys no
// script can name.
struct StateWatch {
  bool scriptPeerFields;
  // Whether the state's rawset is classRawset: then no class table gets
  // an entry the field tables miss, and a key is read at the level they
  // name without a look below it.
  bool rawsetWatched;
};
char g_stateWatchKey;

int classRawset(lua_State* L);

int peerCall(lua_State* L) {
  if (lua_type(L, 1) == LUA_TUSERDATA)
    static_cast<StateWatch*>(lua_touserdata(L, lua_upvalueindex(2)))->scriptPeerFields = true;
  return callWrapped(L);
}

// The state's watch, pushed (made once per state, in its registry, with
// the calls that reach a box's peer wrapped: the bindings open before any
// script runs).
StateWatch* pushStateWatch(lua_State* L) {
  lua_pushlightuserdata(L, &g_stateWatchKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (auto* watch = static_cast<StateWatch*>(lua_touserdata(L, -1))) return watch;
  lua_pop(L, 1);
  auto* watch = static_cast<StateWatch*>(lua_newuserdata(L, sizeof(StateWatch)));
  watch->scriptPeerFields = false;
  watch->rawsetWatched = false;
  lua_pushlightuserdata(L, &g_stateWatchKey);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  const int box = lua_gettop(L);
  const struct {
    const char* library;
    const char* call;
  } calls[] = {{"tolua", "setpeer"}, {"tolua", "getpeer"}, {"debug", "setfenv"}, {"debug", "getfenv"}};
  for (const auto& c : calls) {
    lua_getglobal(L, c.library);
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, c.call);
      if (lua_isfunction(L, -1)) {
        lua_pushvalue(L, box);
        lua_pushcclosure(L, peerCall, 2);
        lua_setfield(L, -2, c.call);
      } else {
        lua_pop(L, 1);
      }
    }
    lua_pop(L, 1);
  }
  lua_getglobal(L, "rawset");
  if (lua_iscfunction(L, -1)) {
    lua_pushcfunction(L, classRawset);
    lua_setglobal(L, "rawset");
    watch->rawsetWatched = true;
  }
  lua_pop(L, 1);
  return watch;
}

// What a fast index knows of its class besides its tables, in a box of its
// own (one call reads it).
struct FastClass {
  lua_CFunction geti;   // the chain's first element access, or null
  unsigned generation;  // of the field table
  bool constClass;
  const BorrowedBoxes* borrowed;  // boxes of another layer's making, with no peer fields
  const char* boxType;            // the type those boxes were pushed under
  // The registry (tolua's "no peer") and the metatable the box must have,
  // by address: a comparison of addresses costs less than a raw equality.
  const void* noPeer;
  const void* metatable;
  // The step and type the element access used on its first run, and the
  // layer that pushes by them.
  const void* elementAt;
  const char* elementType;
  const BorrowedBoxes* elements;
  FieldSlot* slots;  // kFieldSlots of them, in a box the field table holds
  const StateWatch* watch;
  ElementMemo memo;  // the element access's
};

// Bumped by any assignment to a class table (and by each fastening): a
// field table built before it is built again on its next use.
unsigned g_classGeneration = 1;

// The base library's rawset (the same checks, result and errors), which
// also ends the field tables when its table is a class's (tolua names each
// class table in the registry): an entry set so on a class shadows a base's
// key of that name from then on.
int classRawset(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  luaL_checkany(L, 3);
  lua_settop(L, 3);
  lua_pushvalue(L, 1);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_type(L, -1) == LUA_TSTRING) ++g_classGeneration;
  lua_pop(L, 1);
  lua_rawset(L, 1);
  return 1;
}

// The class whose element access runs for the first time, on which box of
// which state and metatable: an access that raised leaves them behind, so
// what is learned later must come from a box of that very class.
FastClass* g_learning = nullptr;
const void* g_learningBox = nullptr;
const lua_State* g_learningState = nullptr;
const void* g_learningMetatable = nullptr;

// Upvalues of the fast index: tolua's own, the FastClass, the metatable
// the box must have, the field table, the element access's memo, then per
// metatable of the chain its table and its getter table. The field table
// holds every key of the chain, the first one tolua would find: for an
// entry the level whose table holds it (read there, so a replaced entry is
// seen), for a getter the C function as a light userdata, false for a
// getter that is no C function.
const int kOwnIndex = 1;
const int kClassInfo = 2;
const int kMetatable = 3;
const int kFields = 4;
const int kMemo = 5;
const int kFirstLevel = 6;
const int kLevelSlots = 2;
const int kMaxLevels = 8;
// The field table's keys (no script can name them) of its slots' box and
// of the table of its getters' levels.
char g_fieldSlotsKey;
char g_getterLevelsKey;

int levelTable(int level) { return lua_upvalueindex(kFirstLevel + level * kLevelSlots); }
int levelGetters(int level) { return lua_upvalueindex(kFirstLevel + level * kLevelSlots + 1); }

int toluaIndex(lua_State* L) {
  lua_settop(L, 2);
  lua_pushvalue(L, lua_upvalueindex(kOwnIndex));
  lua_insert(L, 1);
  lua_call(L, 2, 1);
  return 1;
}

// What tolua's lua_isnumber test says of a string key, without a strtod
// for the usual member name (only "inf" and "nan" of the names that start
// with a letter or '_' read as numbers).
bool numericString(lua_State* L, const char* key) {
  char first = key[0];
  bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
  if (letter) {
    // Lower-cased by the ASCII case bit; the terminator stops a short key.
    char second = static_cast<char>(key[1] | 0x20), third = key[1] ? static_cast<char>(key[2] | 0x20) : 0;
    bool maybe = (first == 'i' || first == 'I')   ? second == 'n' && third == 'f'
                 : (first == 'n' || first == 'N') ? second == 'a' && third == 'n'
                                                  : false;
    if (!maybe) return false;
  }
  return lua_isnumber(L, 2) != 0;
}

// Builds the field table from the level tables as they are now.
void buildFields(lua_State* L, FastClass* info) {
  const int top = lua_gettop(L);
  lua_newtable(L);
  const int fields = top + 1;
  lua_newtable(L);
  const int getterLevels = top + 2;
  info->geti = nullptr;
  for (int level = 0; level < kMaxLevels && !lua_isnone(L, levelTable(level)); ++level) {
    if (!info->geti) {
      lua_pushliteral(L, ".geti");
      lua_rawget(L, levelTable(level));
      info->geti = lua_tocfunction(L, -1);
      lua_pop(L, 1);
    }
    for (int getters = 0; getters < 2; ++getters) {
      const int from = getters ? levelGetters(level) : levelTable(level);
      lua_pushnil(L);
      while (lua_next(L, from) != 0) {
        lua_pushvalue(L, -2);
        lua_rawget(L, fields);
        const bool seen = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!seen) {
          lua_pushvalue(L, -2);
          if (!getters)
            lua_pushinteger(L, level);
          else if (lua_CFunction get = lua_tocfunction(L, -2))
            lua_pushlightuserdata(L, reinterpret_cast<void*>(get));
          else
            lua_pushboolean(L, 0);
          lua_rawset(L, fields);
          if (getters) {
            lua_pushvalue(L, -2);
            lua_pushinteger(L, level);
            lua_rawset(L, getterLevels);
          }
        }
        lua_pop(L, 1);
      }
    }
  }
  lua_pushlightuserdata(L, &g_getterLevelsKey);
  lua_insert(L, getterLevels);
  lua_rawset(L, fields);
  lua_pushlightuserdata(L, &g_fieldSlotsKey);
  info->slots = static_cast<FieldSlot*>(lua_newuserdata(L, sizeof(FieldSlot) * kFieldSlots));
  std::memset(static_cast<void*>(info->slots), 0, sizeof(FieldSlot) * kFieldSlots);
  lua_rawset(L, fields);
  lua_replace(L, lua_upvalueindex(kFields));
  info->generation = g_classGeneration;
  lua_settop(L, top);
}

// The object the box at slot 1 (`box`) names now.
void* objectOf(lua_State* L, const void* box, const FastClass* info) {
  return info->borrowed ? info->borrowed->resolve(L, box) : *static_cast<void* const*>(box);
}

// Calls a getter of the box at slot 1 (`box`), vouching for it (the box's
// own chain holds the getter, so its class is right) and for the object it
// names. The getter reads slot 1 alone and pushes its value on top.
inline int callGetter(lua_State* L, lua_CFunction get, const FastClass* info, void* box) {
  void* object = objectOf(L, box, info);
  g_vouchedObject = object;
  g_vouchedSelf = box;
  g_vouchedConst = info->constClass;
  const int results = get(L);
  g_vouchedSelf = nullptr;
  return results;
}

// The getter whose member push is learned (g_memberLearning): for which
// box of which state, before which change of the classes.
const void* g_memberLearningBox = nullptr;
const lua_State* g_memberLearningState = nullptr;
unsigned g_memberLearningGeneration = 0;

// The same by the getter's lean form when it has one and the box names an
// object (a box whose object is gone gets the getter's own error), or by
// the member push a getter of borrowed boxes told (after the same test
// that the box names an object).
inline int readField(lua_State* L, const FieldSlot& slot, const FastClass* info, void* box) {
  if (slot.read) {
    if (void* object = objectOf(L, box, info)) {
      slot.read(L, object);
      return 1;
    }
  }
  if (slot.memberType) {
    objectOf(L, box, info);
    info->borrowed->pushMember(L, box, slot.memberOffset, slot.memberType);
    return 1;
  }
  if (!info->borrowed || !info->borrowed->pushMember) return callGetter(L, slot.get, info, box);
  void* object = objectOf(L, box, info);
  g_vouchedObject = object;
  g_vouchedSelf = box;
  g_vouchedConst = info->constClass;
  g_memberLearning = const_cast<FieldSlot*>(&slot);
  g_memberLearningBox = box;
  g_memberLearningState = L;
  g_memberLearningGeneration = g_classGeneration;
  const int results = slot.get(L);
  g_vouchedSelf = nullptr;
  g_memberLearning = nullptr;
  return results;
}

int callElementAccess(lua_State* L, FastClass* info, void* box) {
  if (info->elementAt) {
    void* list = objectOf(L, box, info);
    if (!list) luaL_error(L, "invalid 'self' in function 'operator[]'");
    info->elements->pushElement(L, list, info->borrowed ? box : nullptr, info->elementAt, info->elementType,
                                &info->memo);
    return 1;
  }
  lua_settop(L, 2);
  g_learning = info;
  g_learningBox = box;
  g_learningState = L;
  g_learningMetatable = info->metatable;
  g_vouchedSelf = box;
  g_vouchedConst = info->constClass;
  const int results = info->geti(L);
  g_vouchedSelf = nullptr;
  g_learning = nullptr;
  return results;
}

// tolua's walk over the level tables, for a key the field table does not
// name (an entry added since it was built) or one whose entry is gone.
int walkLevels(lua_State* L, const FastClass* info, void* box) {
  for (int level = 0; level < kMaxLevels && !lua_isnone(L, levelTable(level)); ++level) {
    lua_settop(L, 2);
    lua_pushvalue(L, 2);
    lua_rawget(L, levelTable(level));
    if (!lua_isnil(L, 3)) return 1;
    lua_pushvalue(L, 2);
    lua_rawget(L, levelGetters(level));
    if (lua_CFunction get = lua_tocfunction(L, 4)) return callGetter(L, get, info, box);
    if (!lua_isnil(L, 4)) return toluaIndex(L);
  }
  lua_settop(L, 2);
  lua_pushnil(L);
  return 1;
}

// The first level a key is looked for in: the metatable of borrowed boxes
// is none of their class's.
int firstLevel(const FastClass* info) { return info->borrowed ? 1 : 0; }

// The key at slot 2 found as `slot` says, on the box at slot 1 (`box`).
int found(lua_State* L, const FieldSlot& slot, const FastClass* info, void* box) {
  if (slot.level == kDeferred) return toluaIndex(L);
  // An entry a script set by rawset on a class below the one that holds
  // the key comes first (a watched rawset rebuilds the field tables).
  const int first = firstLevel(info);
  if (first < slot.level && !info->watch->rawsetWatched) {
    lua_settop(L, 2);
    for (int level = first; level < slot.level; ++level) {
      lua_pushvalue(L, 2);
      lua_rawget(L, levelTable(level));
      if (!lua_isnil(L, 3)) return 1;
      lua_pop(L, 1);
    }
  }
  if (slot.get) return readField(L, slot, info, box);
  lua_pushvalue(L, 2);
  lua_rawget(L, levelTable(slot.level));
  if (!lua_isnil(L, -1)) return 1;
  return walkLevels(L, info, box);
}

// Reads the field table's word on the key at slot 2; false when it has none.
bool lookUp(lua_State* L, FieldSlot* slot) {
  lua_settop(L, 2);
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(kFields));
  switch (lua_type(L, 3)) {
    case LUA_TLIGHTUSERDATA:
      slot->get = reinterpret_cast<lua_CFunction>(lua_touserdata(L, 3));
      slot->read = fieldReadOf(slot->get);
      lua_pushlightuserdata(L, &g_getterLevelsKey);
      lua_rawget(L, lua_upvalueindex(kFields));
      lua_pushvalue(L, 2);
      lua_rawget(L, -2);
      slot->level = static_cast<int>(lua_tointeger(L, -1));
      lua_settop(L, 2);
      return true;
    case LUA_TNUMBER:
      slot->get = nullptr;
      slot->read = nullptr;
      slot->level = static_cast<int>(lua_tointeger(L, 3));
      return true;
    case LUA_TBOOLEAN:
      slot->get = nullptr;
      slot->read = nullptr;
      slot->level = kDeferred;
      return true;
    default: return false;
  }
}

// Each read of a field or an element runs this: it makes as few calls into
// Lua as it can (each costs as much as a table read).
int fastIndex(lua_State* L) {
  // Null for anything but a box; a light userdata is no box of a class
  // (it has no length and none of its metatables).
  void* box = lua_touserdata(L, 1);
  if (!box) return toluaIndex(L);
  auto* info = static_cast<FastClass*>(lua_touserdata(L, lua_upvalueindex(kClassInfo)));
  if (info->borrowed) {
    // Any other box (this function called directly) goes to tolua's own.
    if (!info->borrowed->owns(L, box, info->boxType)) return toluaIndex(L);
  } else {
    if (info->watch->scriptPeerFields) {
      lua_getfenv(L, 1);
      if (lua_topointer(L, -1) != info->noPeer) {
        lua_pushvalue(L, 2);
        lua_gettable(L, -2);
        if (!lua_isnil(L, -1)) return 1;
      }
      lua_settop(L, 2);
    }
    // The chain is that of the box's own metatable, as tolua walks it (left
    // at slot 3: every path below pushes its answer on top, or sets the
    // stack to the box and the key first).
    if (!lua_getmetatable(L, 1) || lua_topointer(L, -1) != info->metatable) return toluaIndex(L);
  }
  if (info->generation != g_classGeneration) buildFields(L, info);
  switch (lua_type(L, 2)) {
    case LUA_TSTRING: {
      const char* key = lua_tostring(L, 2);
      FieldSlot& cached = info->slots[slotOf(key)];
      if (cached.key == key) {
        // The usual read: a getter of the box's own class (no level below
        // it to look in first).
        if (cached.get && cached.level <= firstLevel(info)) return readField(L, cached, info, box);
        return found(L, cached, info, box);
      }
      if (numericString(L, key)) break;
      FieldSlot slot{};
      if (!lookUp(L, &slot)) return walkLevels(L, info, box);
      slot.key = key;
      cached = slot;
      return found(L, cached, info, box);
    }
    case LUA_TNUMBER: break;
    default: {
      FieldSlot slot{};
      if (!lookUp(L, &slot)) return walkLevels(L, info, box);
      return found(L, slot, info, box);
    }
  }
  if (!info->geti) {
    lua_settop(L, 2);
    lua_pushnil(L);
    return 1;
  }
  return callElementAccess(L, info, box);
}

// An assignment to a class table (its metatable's __newindex, tolua's own
// first upvalue) may shadow what the field tables name: they are built
// again. tolua's own is called in place when it has no upvalues.
int classNewIndex(lua_State* L) {
  const int selfType = lua_type(L, 1);
  if (selfType == LUA_TTABLE) ++g_classGeneration;
  auto* watch = static_cast<StateWatch*>(lua_touserdata(L, lua_upvalueindex(3)));
  if (selfType == LUA_TUSERDATA && !watch->scriptPeerFields) {
    // tolua keeps a field no setter takes in the box's peer table.
    lua_settop(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    for (int slot = 1; slot <= 3; ++slot) lua_pushvalue(L, slot);
    lua_call(L, 3, 0);
    lua_getfenv(L, 1);
    if (lua_istable(L, -1) && lua_topointer(L, -1) != lua_topointer(L, TOLUA_NOPEER)) {
      lua_pushvalue(L, 2);
      lua_rawget(L, -2);
      if (!lua_isnil(L, -1)) watch->scriptPeerFields = true;
    }
    return 0;
  }
  if (lua_toboolean(L, lua_upvalueindex(2))) return lua_tocfunction(L, lua_upvalueindex(1))(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 0);
  return 0;
}

// `watch`: the slot of the state's watch.
void watchAssignments(lua_State* L, int mt, int watch) {
  lua_pushliteral(L, "__newindex");
  lua_rawget(L, mt);
  lua_CFunction own = lua_tocfunction(L, -1);
  if (!own || own == classNewIndex) {
    lua_pop(L, 1);
    return;
  }
  const bool direct = lua_getupvalue(L, -1, 1) == nullptr;
  if (!direct) lua_pop(L, 1);
  lua_pushboolean(L, direct);
  lua_pushvalue(L, watch);
  lua_pushcclosure(L, classNewIndex, 3);
  lua_pushliteral(L, "__newindex");
  lua_insert(L, -2);
  lua_rawset(L, mt);
}

// Gives the metatable at `mt` the fast index over its chain, keeping
// tolua's own (also when `mt` got it copied from a class already fastened).
void fasten(lua_State* L, int mt, const BorrowedBoxes* borrowed, const char* boxType) {
  const int top = lua_gettop(L);
  const StateWatch* watch = pushStateWatch(L);
  const int watchSlot = top + 1;
  ++g_classGeneration;
  ++g_typeEra;
  // A class fastened again may free the one being learned.
  g_learning = nullptr;
  lua_pushliteral(L, "__index");
  lua_rawget(L, mt);
  lua_CFunction own = lua_tocfunction(L, -1);
  if (own == fastIndex) {
    if (!lua_getupvalue(L, -1, kOwnIndex)) {
      lua_settop(L, top);
      return;
    }
    lua_remove(L, -2);
    own = lua_tocfunction(L, -1);
  }
  if (!own) {
    lua_settop(L, top);
    return;
  }
  // tolua names each metatable in the registry.
  lua_pushvalue(L, mt);
  lua_rawget(L, LUA_REGISTRYINDEX);
  const char* name = lua_tostring(L, -1);
  const bool constClass = name && std::strncmp(name, "const ", 6) == 0;
  lua_pop(L, 1);
  auto* info = static_cast<FastClass*>(lua_newuserdata(L, sizeof(FastClass)));
  *info = FastClass{nullptr,
                    0,
                    constClass,
                    borrowed,
                    boxType,
                    lua_topointer(L, TOLUA_NOPEER),
                    lua_topointer(L, mt),
                    nullptr,
                    nullptr,
                    nullptr,
                    nullptr,
                    watch,
                    ElementMemo{nullptr, lua_upvalueindex(kMemo), nullptr}};
  lua_pushvalue(L, mt);
  lua_pushnil(L);  // the field table, built on first use
  lua_pushnil(L);  // the memo
  int levels = 0;
  lua_pushvalue(L, mt);
  while (levels < kMaxLevels) {
    int level = lua_gettop(L);
    // Each level is the metatable of the class table below it (the last,
    // tolua's common class, of a class without a base).
    watchAssignments(L, level, watchSlot);
    // A getter table made now is the one tolua adds later variables to.
    lua_pushliteral(L, ".get");
    lua_rawget(L, level);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushliteral(L, ".get");
      lua_pushvalue(L, -2);
      lua_rawset(L, level);
    }
    ++levels;
    if (!lua_getmetatable(L, level)) break;
  }
  // A chain longer than the upvalues hold stays with tolua's own.
  if (lua_istable(L, -1) && levels == kMaxLevels) {
    lua_settop(L, top);
    return;
  }
  lua_pushcclosure(L, fastIndex, kFirstLevel - 1 + levels * kLevelSlots);
  lua_pushliteral(L, "__index");
  lua_insert(L, -2);
  lua_rawset(L, mt);
  lua_settop(L, top);
}

}  // namespace

void fastenTable(lua_State* L, int mt) { fasten(L, mt, nullptr, nullptr); }

void fastenBorrowedTable(lua_State* L, int mt, const char* type, const BorrowedBoxes* boxes) {
  fasten(L, mt, boxes, type);
}

bool learnFieldRead(lua_CFunction get, FieldRead read) {
  fieldReads()[get] = read;
  return true;
}

void learnMember(lua_State* L, std::uint32_t offset, const char* type) {
  FieldSlot* slot = g_memberLearning;
  g_memberLearning = nullptr;
  if (!slot || L != g_memberLearningState || lua_touserdata(L, 1) != g_memberLearningBox ||
      g_memberLearningGeneration != g_classGeneration)
    return;
  slot->memberOffset = offset;
  slot->memberType = type;
}

void learnElement(lua_State* L, const void* at, const char* type, const BorrowedBoxes* boxes) {
  if (!g_learning || L != g_learningState || lua_touserdata(L, 1) != g_learningBox) return;
  if (!lua_getmetatable(L, 1)) return;
  const bool same = lua_topointer(L, -1) == g_learningMetatable;
  lua_pop(L, 1);
  if (!same) return;
  g_learning->elementAt = at;
  g_learning->elementType = type;
  g_learning->elements = boxes;
  g_learning = nullptr;
}

namespace {

void fastenOne(lua_State* L, const char* name) {
  luaL_getmetatable(L, name);
  if (lua_istable(L, -1)) {
    lua_pushliteral(L, "__index");
    lua_rawget(L, -2);
    bool done = lua_tocfunction(L, -1) == fastIndex;
    lua_pop(L, 1);
    if (!done) fastenTable(L, lua_gettop(L));
  }
  lua_pop(L, 1);
}

}  // namespace

void fastenIndex(lua_State* L, const char* const* classes, std::size_t count) {
  std::string constName;
  for (std::size_t i = 0; i < count; ++i) {
    fastenOne(L, classes[i]);
    constName = std::string("const ") + classes[i];
    fastenOne(L, constName.c_str());
  }
}

}  // namespace zelbind
