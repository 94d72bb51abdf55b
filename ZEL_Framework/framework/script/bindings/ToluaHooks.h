// Included first by the generated binding module (see ToluaGenerate.cmake):
// the few things the generator does not do by itself.
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "ZEL_Framework/framework/script/toluaref.h"

namespace zelbind {

// Collection and "delete" of an engine object that an engine owner still
// holds (adopted, or retained by an action manager, an array...) leave it to
// that owner, so an object made with new_local is never freed twice.
template <class T>
void destroy(T* object) {
    if constexpr (std::is_base_of<zelframe::ZelObject, T>::value) {
        if (object && !zelscript::scriptMayFree(object)) return;
    }
    delete object;
}

}  // namespace zelbind

#define Mtolua_delete(EXP) zelbind::destroy(EXP)

#include "tolua++.h"

namespace zelbind {

// Every push of an engine object is noted, so that the object's death
// clears the script's box instead of leaving it pointing at freed memory.
template <class T>
void push(lua_State* L, T* object, const char* type) {
    tolua_pushusertype(L, const_cast<void*>(static_cast<const void*>(object)), type);
    if constexpr (std::is_base_of<zelframe::ZelObject, typename std::remove_cv<T>::type>::value) {
        if (object) zelscript::notePushed(L, object, const_cast<void*>(static_cast<const void*>(object)), type);
    }
}

// Element access and pop_back checked against the size: a Lua error
// instead of a read or write outside the vector.
[[noreturn]] void indexError(lua_State* L, int index, size_t size);
[[noreturn]] void emptyError(lua_State* L);

template <class V>
typename V::reference at(lua_State* L, V& v, int index) {
    if (index < 0 || static_cast<size_t>(index) >= v.size()) indexError(L, index, v.size());
    return v[static_cast<size_t>(index)];
}

template <class V>
typename V::const_reference at(lua_State* L, const V& v, int index) {
    if (index < 0 || static_cast<size_t>(index) >= v.size()) indexError(L, index, v.size());
    return v[static_cast<size_t>(index)];
}

template <class V>
void popBack(lua_State* L, V& v) {
    if (v.empty()) emptyError(L);
    v.pop_back();
}

}  // namespace zelbind

typedef int LUA_FUNCTION;
using std::string;
using std::vector;
using namespace zelframe;
