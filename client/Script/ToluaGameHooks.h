// Included by the game's generated binding modules after the engine's hook
// header (ToluaModule.cmake): how an element read out of a list or map
// reaches the script. A map entry, and a game module's object element,
// is a copy of its own; a game module's pointer element is the record it
// points to; a protocol list's element is borrowed in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "ZEL_Framework/framework/script/bindings/ToluaHooks.h"

namespace zelframe {
class Observable;
class Model;
class ModelManager;
class TicketsProtocol;
}  // namespace zelframe

namespace zelbind {

// A script's delete and collection of a tickets protocol of its own: held
// while its completion step is posted, freed once that step has run.
void destroy(zelframe::TicketsProtocol* protocol);

}  // namespace zelbind

namespace zelgamebind {

// The game modules' refusal of nil for an object argument that its member
// reads without a test (the zelbind_nn_ forms of the packages): the
// no-match error, as for nil given for an object by value.
[[noreturn]] void nilArgumentError(lua_State* L, const char* function, int slot);

template <class T>
void requireObject(lua_State* L, const char* function, int slot, const T& value) {
  if constexpr (std::is_pointer<T>::value) {
    if (!value) nilArgumentError(L, function, slot);
  }
}

template <class... A>
int requireObjects(lua_State* L, const char* function, const A&... args) {
  int slot = 2;
  (requireObject(L, function, slot++, args), ...);
  return 0;
}

// A map entry read by a script is a copy of its own, held inside its box:
// the box starts with the object's address (where the runtime reads it)
// and the copy's destructor, the copy follows. Such a box needs no entry in
// the runtime's box and collection tables, and the class's collector
// (wrapped on first use) destroys the copy in place. To scripts it is the
// same full copy of the class as any other.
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

// A protocol list's element read by a script is borrowed, not copied: its box holds
// the way to it from a stable root box (a list element by position or a
// member by offset at each step) and finds it again on every use, so it
// reads and writes the list in place, follows the list when it grows and
// raises an error once its element is gone. Members of a borrowed element
// (a nested list, a structure) are borrowed the same way. The box's
// address word stays null, so nothing that reads it directly reaches a
// moved element. The boxes borrowed from a box come back for the same
// step: they sit in its table of them (a plain box's in its peer, a
// borrowed one's is its peer, made when it borrows its first), and each
// one's peer is the table that holds it until it has one of its own.
// Each such table holds the one above it, the top one the root box (so
// the root box, which holds the root's owner, lives while any of them
// does); a borrowed box needs no table of its own until it lends.
struct BorrowStep {
  // The object `offset` bytes in, and unless `at` is null the element at
  // position `arg` of the list there (null when it has no such element;
  // `size` is set). A member's step that an element's step follows is
  // folded into it: one step per list on the way.
  void* (*at)(void* list, std::uint32_t arg, std::size_t* size);
  std::uint32_t arg;
  std::uint32_t offset;
};

struct BorrowHead {
  void* object;  // always null
  std::uint64_t mark;
  void** root;
  const char* type;    // the class name it was pushed under
  const void* parent;  // the box it was borrowed from
  std::uint32_t depth;
  // Whether the box's peer is its own table of the boxes borrowed from it.
  std::uint32_t ownCache;
};

constexpr std::uint64_t kBorrowMark = 0x9a3f5e1d7c2b4086ull;

inline BorrowHead* borrowedBox(lua_State* L, int slot) {
  if (lua_type(L, slot) != LUA_TUSERDATA || lua_objlen(L, slot) < sizeof(BorrowHead)) return nullptr;
  auto* head = static_cast<BorrowHead*>(lua_touserdata(L, slot));
  return head->mark == kBorrowMark ? head : nullptr;
}

// The object a borrowed box names now; raises a Lua error when it is gone.
void* resolveBorrowed(lua_State* L, const BorrowHead* head);

// What the generated code reads an object argument with. A box's first
// word is the object's address; only a borrowed box (or a cleared one)
// holds null there, so the usual box is read with two calls. A box whose
// object is gone (freed by its owner, or deleted) is refused as an
// argument: a member would read it as the object it names. Self (slot 1)
// keeps the invalid-self error of its wrapper.
inline void* toObject(lua_State* L, int slot, void* fallback) {
  if (lua_type(L, slot) == LUA_TUSERDATA) {
    void* object = *static_cast<void**>(lua_touserdata(L, slot));
    if (object) return object;
    if (BorrowHead* head = borrowedBox(L, slot)) return resolveBorrowed(L, head);
    if (slot > 1) zelbind::clearedError(L, slot);
    return nullptr;
  }
  return tolua_tousertype(L, slot, fallback);
}

template <class T>
const T& deref(lua_State* L, int slot) {
  const void* p = toObject(L, slot, nullptr);
  if (!p) zelbind::clearedError(L, slot);
  return *static_cast<const T*>(p);
}

// Pushes the box borrowing `step` from the box at slot 1 under `type`
// (`listSize`: the size of the list it is an element of, 0 if unknown).
void pushBorrowed(lua_State* L, BorrowStep step, const char* type, std::size_t listSize = 0);

// A structure, vector or map member of `owner`, the object at slot 1:
// borrowed when that object is, else a view (zelbind::pushView).
void pushMember(lua_State* L, const void* owner, void* member, const char* type);

// The same for a member of `owner`. A view of a member of a record that
// its native owner frees (a model's display record) goes invalid with the
// record, as the record's own box does.
template <class O>
void pushMemberOf(lua_State* L, O* owner, void* member, const char* type) {
  pushMember(L, owner, member, type);
  if constexpr (std::is_base_of<zelscript::TrackedRecord, typename std::remove_cv<O>::type>::value) {
    if (!borrowedBox(L, 1) && lua_isuserdata(L, -1)) zelscript::noteRecordPushed(L, owner, member, type);
  }
}

// An element position checked against the list's size (a Lua error
// outside it); it reads as the element where the generated code wants one.
template <class V>
struct Element {
  const V* list;
  std::uint32_t index;
  operator const typename V::value_type &() const { return (*list)[index]; }
};

template <class V>
Element<V> element(lua_State* L, const V& list, int index) {
  zelbind::at(L, list, index);
  return Element<V>{&list, static_cast<std::uint32_t>(index)};
}

template <class V>
void* elementAt(void* list, std::uint32_t index, std::size_t* size) {
  auto& v = *static_cast<V*>(list);
  *size = v.size();
  return index < v.size() ? static_cast<void*>(&v[index]) : nullptr;
}

template <class T, class V>
void pushCopy(lua_State* L, const Element<V>& source, const char* type) {
  static_assert(std::is_same<typename V::value_type, T>::value, "an element of its own list");
  pushBorrowed(L, BorrowStep{&elementAt<typename std::remove_const<V>::type>, source.index, 0}, type,
               source.list->size());
}

// Pushes the box the script holds already for `object` under exactly
// `type` (what the runtime's push would give back unchanged); false, with
// nothing pushed, when there is none.
bool pushHeldBox(lua_State* L, const void* object, const char* type);

// A game module's pointer element: a borrowed box of the record it points
// to, the same box as any other push of that record. The record's death
// (its owner frees it or rebuilds its list) clears the box, so a script
// that kept it gets "invalid 'self'" and never reads freed memory; a
// record type that cannot do that has no place in a bound list.
template <class T>
void pushElement(lua_State* L, T* record, const char* type) {
  using Plain = typename std::remove_cv<T>::type;
  static_assert(std::is_base_of<zelscript::TrackedRecord, Plain>::value ||
                    std::is_base_of<zelframe::ZelObject, Plain>::value,
                "a bound list's record must clear the script's boxes when it dies: derive it from "
                "zelscript::TrackedRecord");
  if constexpr (std::is_base_of<zelscript::TrackedRecord, Plain>::value) {
    // A list read in a loop finds its records' boxes again.
    if (record && record->notedOn(L) && pushHeldBox(L, record, type)) return;
  }
  zelbind::push(L, record, type);
}

// A pointer element of a list read by position (the generated element
// access): as pushElement, and for a record the first read of a class's
// element access tells the fast index how to read the list and push the
// record, so that the next reads take the box the list's box notes for
// each position (while the collector has not taken it and it still names
// the record there under the element's class).
struct RecordStep {
  // The record at `index` (null for a null one); `size` is set.
  void* (*at)(const void* list, std::uint32_t index, std::size_t* size);
  void (*push)(lua_State* L, void* record, const char* type);
};
void learnRecordElement(lua_State* L, const RecordStep* step, const char* type);

template <class V>
void* recordAt(const void* list, std::uint32_t index, std::size_t* size) {
  const auto& v = *static_cast<const V*>(list);
  *size = v.size();
  return index < v.size() ? const_cast<void*>(static_cast<const void*>(v[index])) : nullptr;
}

template <class T>
void pushRecord(lua_State* L, void* record, const char* type) {
  pushElement(L, static_cast<T*>(record), type);
}

template <class V>
const RecordStep kRecordStep = {&recordAt<V>,
                                &pushRecord<typename std::remove_pointer<typename V::value_type>::type>};

template <class V, class T>
void pushElementOf(lua_State* L, const V&, T* record, const char* type) {
  using Plain = typename std::remove_cv<T>::type;
  if constexpr (std::is_base_of<zelscript::TrackedRecord, Plain>::value &&
                std::is_same<
                    typename std::remove_cv<typename std::remove_pointer<typename V::value_type>::type>::type,
                    Plain>::value)
    learnRecordElement(L, &kRecordStep<V>, type);
  pushElement(L, record, type);
}

// A model a model registry holds is the game's: a script's "delete" of it
// raises an error.
bool registryHolds(const zelframe::Model* model);
[[noreturn]] void refuseRegistryDelete(lua_State* L);
// So is the shared registry (destroyInstance ends it; a delete would leave
// the shared pointer to it).
bool isSharedRegistry(const zelframe::ModelManager* registry);
[[noreturn]] void refuseSharedRegistryDelete(lua_State* L);

// A single instance of the game that scripts reach (a specialisation names
// it, client/Bindings): a script's "delete" of it raises an error instead
// of leaving the game's pointer dangling.
template <class T>
struct GameSingleton {
  static constexpr const char* name = nullptr;
};
[[noreturn]] void refuseSingletonDelete(lua_State* L, const char* name);

// The game's shared instances are ended through their own members: a
// script's "delete" of one raises an error naming the member.
bool isSharedInstance(const zelframe::TicketsProtocol* protocol);
[[noreturn]] void refuseSharedDelete(lua_State* L, const char* type, const char* endMember);

// "delete" of a script-owned object: a borrowed element belongs to its
// list and is refused; the script's box of a deleted plain object is
// cleared (later uses raise "invalid 'self'", no second delete at
// collection, no stale entry for a later object at that address).
[[noreturn]] void refuseBorrowedDelete(lua_State* L);
void forgetDeleted(lua_State* L, void* object);

// Takes an object out of the runtime's collection, before a script's
// "delete" destroys it.
void forgetOwned(lua_State* L, const void* object);

// "delete" of a copy held in its box (a map entry, an element of a game
// module's list): the copy is destroyed in place and the box cleared;
// false when the box at slot 1 holds no copy of `object`.
bool deleteCopy(lua_State* L, const void* object);

template <class T>
void deleteOwned(lua_State* L, T* self) {
  if (borrowedBox(L, 1)) refuseBorrowedDelete(L);
  if constexpr (!std::is_base_of<zelframe::ZelObject, T>::value) {
    if (zelbind::isView(L, 1)) zelbind::refuseViewDelete(L);
  }
  if (deleteCopy(L, self)) return;
  if constexpr (GameSingleton<T>::name != nullptr) refuseSingletonDelete(L, GameSingleton<T>::name);
  if constexpr (std::is_base_of<zelframe::Model, T>::value) {
    if (registryHolds(self)) refuseRegistryDelete(L);
  }
  if constexpr (std::is_base_of<zelframe::ModelManager, T>::value) {
    if (isSharedRegistry(self)) refuseSharedRegistryDelete(L);
  }
  if constexpr (std::is_same<T, zelframe::TicketsProtocol>::value) {
    if (isSharedInstance(self)) refuseSharedDelete(L, "TicketsProtocol", "destroy");
  }
  void* key = const_cast<void*>(static_cast<const void*>(self));
  forgetOwned(L, key);
  Mtolua_delete(self);
  if constexpr (!std::is_base_of<zelframe::ZelObject, T>::value) forgetDeleted(L, key);
}

// The class's collector. The collection calls it for what it owns; a
// script's own call of it on anything else is a delete, refused where a
// delete is. Either way the box is marked: the collector again raises
// "invalid 'self'".
template <class T>
void collectOwned(lua_State* L, T* self) {
  if (!self) zelbind::collectedError(L);
  void* key = const_cast<void*>(static_cast<const void*>(self));
  if (!zelbind::isCollected(L, key)) {
    deleteOwned(L, self);
    return;
  }
  // The collection frees no member (a script may have given it one).
  if (zelbind::isView(L, 1)) {
    zelbind::uncollect(L, key);
    return;
  }
  if (deleteCopy(L, self)) return;
  zelbind::uncollect(L, key);
  Mtolua_delete(self);
  if constexpr (!std::is_base_of<zelframe::ZelObject, T>::value) zelbind::forgetBox(L, key);
}

// The pointer a script stores into a notice record's field (the value at
// slot 2, as the runtime reads it), noting beside the record the type name
// it came with ("" for a light userdata or nil).
void* notedPointer(lua_State* L, const char* field);
// The type name a script stored a record's field with; null when the
// script did not set that field.
const char* notedType(lua_State* L, int record, const char* field);

// A notice whose update pointer a receiver reads as a record of its own: a
// script's notice (notifyObservers) must carry that record, noted by the
// type it was pushed with, or none; `type` null: a script can give none.
// Layers above register the notices of their receivers.
struct ReadNotice {
  zelframe::Observable* (*source)();
  int id;  // kAnyNotice: every id of the source
  const char* type;
  const char* refusal;
};
const int kAnyNotice = -1;
void addReadNotice(const ReadNotice& notice);

// The setter of a read-only variable: a script's assignment is an error.
int refuseAssignment(lua_State* L);

// Gives every class every base of its bases. The runtime copies a base's
// own bases when a class is registered, so a base registered after the
// class (the sources before their DataSource) would stay out of its
// checks.
void closeSupers(lua_State* L);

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
