// Included by the game's generated binding modules after the engine's hook
// header (ToluaModule.cmake): how an element read out of a list or map
// reaches the script.
#pragma once
#include <cstddef>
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

}  // namespace zelgamebind
