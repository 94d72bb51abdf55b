// Included by the game's generated binding modules after the engine's hook
// header (ToluaModule.cmake): how an element read out of a list or map
// reaches the script.
#pragma once
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>

#include "ZEL_Framework/framework/script/bindings/ToluaHooks.h"

namespace zelgamebind {

// A list element or map entry read by a script is a copy of its own, held
// inside its box: the box starts with the object's address (where the
// runtime reads it) and the copy's destructor, the copy follows. Such a box
// needs no entry in the runtime's box and collection tables, and the
// class's collector (wrapped on first use) destroys the copy in place. To
// scripts it is the same full copy of the class as any other.
struct CopyHead {
  void* object;
  void (*destroy)(void*);
};

// Gives the box on top of the stack the class's metatable (wrapping its
// collector once) and no peer; a class without a metatable gets its copy
// destroyed and the box replaced by nil.
void adoptCopy(lua_State* L, const char* type);

template <class T>
void pushCopy(lua_State* L, const T& source, const char* type) {
  static_assert(alignof(T) <= alignof(CopyHead), "a copy must fit the box's alignment");
  void* memory = lua_newuserdata(L, sizeof(CopyHead) + sizeof(T));
  auto* head = static_cast<CopyHead*>(memory);
  head->object = nullptr;
  head->destroy = nullptr;
  head->object = new (static_cast<char*>(memory) + sizeof(CopyHead)) T(source);
  head->destroy = [](void* object) { static_cast<T*>(object)->~T(); };
  adoptCopy(L, type);
}

// Takes an object out of the runtime's collection, before a script's
// "delete" destroys it.
void forgetOwned(lua_State* L, const void* object);

// The pointer a script stores into a notice record's field (the value at
// slot 2, as the runtime reads it), noting beside the record the type name
// it came with ("" for a light userdata or nil).
void* notedPointer(lua_State* L, const char* field);
// The type name a script stored a record's field with; null when the
// script did not set that field.
const char* notedType(lua_State* L, int record, const char* field);

// The setter of a read-only variable: a script's assignment is an error.
int refuseAssignment(lua_State* L);

// Gives every class every base of its bases. The runtime copies a base's
// own bases when a class is registered, so a base registered after the
// class (the sources before their DataSource) would stay out of its
// checks.
void closeSupers(lua_State* L);

// A script number for a long or unsigned long argument: truncated toward
// zero and saturated at the type's range (NaN gives 0).
template <class T>
T toLong(double number) {
  if (std::isnan(number)) return 0;
  if (number <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (number >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(number);
}

}  // namespace zelgamebind

// Checked forms of game calls (the game's .pkg files name them; the Lua
// state comes first, ToluaRules.cmake). Each raises a Lua error or refuses
// where the plain call would read or load what it must not.
namespace zelframe {
class CProject;
class Observable;
class ObserverParam;
class ResManager;
template <typename T>
class HeroDataSource;
struct HeroData;
}  // namespace zelframe

// A notice's parameter from a script is an ObserverParam or nil: every
// receiver reads it as one.
void zelbind_chk_notifyObservers(lua_State* L, zelframe::Observable* self, void* param);
// The hero source reads a record's pointers as hero lists: one a script
// set from anything but a vector<TGameHeroInfo> is refused.
void zelbind_chk_update(lua_State* L, zelframe::HeroDataSource<zelframe::HeroData>* self,
                        zelframe::ObserverParam* param);
// A package path from a script stays inside the client's roots: nil (and
// a log line) for one that leaves them.
zelframe::CProject* zelbind_chk_loadRes(lua_State* L, zelframe::ResManager* self, const char* key);
zelframe::CProject* zelbind_chk_loadRes(lua_State* L, zelframe::ResManager* self, const char* key,
                                        const char* path, bool fullPath);
void zelbind_chk_releaseRes(lua_State* L, zelframe::ResManager* self, const char* key);
bool zelbind_chk_isExist(lua_State* L, zelframe::ResManager* self, const char* key);
