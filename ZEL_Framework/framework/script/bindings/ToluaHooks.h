// Included first by the generated binding module (see ToluaGenerate.cmake):
// the few things the generator does not do by itself.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "ZEL_Framework/framework/script/toluaref.h"

namespace zelbind {

// The component part of `object` (null when it is no component): known
// from T for a component class and for an object of exactly a class that
// is no component, found by a cast otherwise.
template <class T>
zelframe::Component* componentOf(T* object) {
  using Plain = typename std::remove_cv<T>::type;
  auto* plain = const_cast<Plain*>(object);
  if constexpr (std::is_base_of<zelframe::Component, Plain>::value) {
    return plain;
  } else {
    if (typeid(*plain) == typeid(Plain)) return nullptr;
    return dynamic_cast<zelframe::Component*>(static_cast<zelframe::ZelObject*>(plain));
  }
}

// Collection and "delete" of an engine object that an engine owner still
// holds (adopted, or retained by an action manager, an array...) leave it to
// that owner, so an object made with new_local is never freed twice.
// The destruction begins marked, so that what its destructors tell the
// scripts of it comes with a box that reads as ended; one already begun
// (a script told of it) is not begun again. One in its own call goes at
// the frame's end (zelscript::scriptFree).
template <class T>
void destroy(T* object) {
  if constexpr (std::is_base_of<zelframe::ZelObject, T>::value) {
    if (object && (object->isEnding() || !zelscript::scriptMayFreeAs(object, componentOf(object)))) return;
    if (object) zelscript::scriptFree(object);
  } else {
    delete object;
  }
}

}  // namespace zelbind

// A file that included tolua++.h first got its default; this one holds.
#ifdef Mtolua_delete
#undef Mtolua_delete
#endif
#define Mtolua_delete(EXP) zelbind::destroy(EXP)

#include "tolua++.h"

namespace zelbind {

// Every push of an engine object is noted, so that the object's death
// clears the script's box instead of leaving it pointing at freed memory.
// A counted object that nothing retains yet (what the create functions
// return) is the script's to collect, unless an owner retains it first.
template <class T>
void push(lua_State* L, T* object, const char* type) {
  void* address = const_cast<void*>(static_cast<const void*>(object));
  if constexpr (std::is_base_of<zelframe::ZelObject, typename std::remove_cv<T>::type>::value) {
    pushNoted(L, object, address, type);
    if (!object) return;
    const zelframe::ZelObject* root = object;
    if (static_cast<const void*>(root) == address && zelscript::unowned(root)) collect(L, lua_gettop(L));
  } else {
    pushBox(L, address, type);
  }
  if constexpr (std::is_base_of<zelscript::TrackedRecord, typename std::remove_cv<T>::type>::value) {
    if (object && !object->notedOn(L)) zelscript::noteRecordPushed(L, object, address, type);
  }
}

// What a create or copy function returns is counted from then on, so that
// a container's retain holds it, and is the script's to collect while
// nothing retains it. Components stay uncounted: the tree's holds keep
// them (an action's retain of its target must not free a component that
// only the tree holds).
template <class T>
void pushMade(lua_State* L, T* object, const char* type) {
  if constexpr (std::is_base_of<zelframe::ZelObject, T>::value) {
    if (object && !object->isManaged() && object->retainCount() == 0 && !componentOf(object))
      object->setManaged(true);
  }
  push(L, object, type);
}

// A script's "delete" and the class's collector. A deleted box is marked
// (forgetBox): a second delete, a member call, a collection or a pass to
// another binding finds no object. A copy that its box holds (what a game
// module hands out) is destroyed in place; a member of another object is
// that object's.
template <class T>
void freeValue(lua_State* L, T* self) {
  void* key = const_cast<void*>(static_cast<const void*>(self));
  uncollect(L, key);
  if (heldInBox(L, key))
    self->~T();
  else
    destroy(self);
  forgetBox(L, key);
}

template <class T>
void deleteSelf(lua_State* L, T* self) {
  if constexpr (std::is_base_of<zelframe::ZelObject, T>::value) {
    // Its death clears its boxes; one an owner holds stays.
    destroy(self);
  } else {
    if (isView(L, 1)) refuseViewDelete(L);
    freeValue(L, self);
  }
}

template <class T>
void collectSelf(lua_State* L, T* self) {
  if (!self) collectedError(L);
  if constexpr (std::is_base_of<zelframe::ZelObject, T>::value) {
    destroy(self);
  } else if (isView(L, 1)) {
    // The collection frees no member (a script may have given it one); a
    // script's own call is a delete.
    void* key = const_cast<void*>(static_cast<const void*>(self));
    if (!isCollected(L, key)) refuseViewDelete(L);
    uncollect(L, key);
  } else {
    freeValue(L, self);
  }
}

// What the generated code reads an object with: a box's address word,
// null once its object is gone. As an argument (slot 2 on) such a box is
// refused: the binding would take it for no object, or read through it;
// self keeps the invalid-self error of its wrapper.
[[noreturn]] void clearedError(lua_State* L, int slot);
inline void* toObject(lua_State* L, int slot, void* fallback) {
  if (lua_type(L, slot) == LUA_TUSERDATA) {
    void* object = *static_cast<void**>(lua_touserdata(L, slot));
    if (!object && slot > 1) clearedError(L, slot);
    return object;
  }
  return tolua_tousertype(L, slot, fallback);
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

// Calls named zelbind_nn_... in the .pkg files become this check followed by
// the engine call (ToluaGenerate.cmake): a null pointer among the arguments
// raises a Lua error naming its slot (slot 1 is self or the class table).
[[noreturn]] void nilError(lua_State* L, const char* function, int slot);

// The body of a wrapper closure: calls the function in its first upvalue
// with the wrapper's arguments and returns all its results.
int callWrapped(lua_State* L);

template <class T>
void requireObject(lua_State* L, const char* function, int slot, const T& value) {
  if constexpr (std::is_pointer<T>::value) {
    if (!value) nilError(L, function, slot);
  }
}

template <class... A>
int requireObjects(lua_State* L, const char* function, const A&... args) {
  int slot = 2;
  (requireObject(L, function, slot++, args), ...);
  return 0;
}

// A script number taken into a long integer: as toInt32 (toluaref.h), at
// the type's own width.
template <class T>
T toLong(double number) {
  if (std::isnan(number)) return 0;
  if (number <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (number >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(number);
}

// A structure, vector or map member handed out as a view into the object
// at slot 1. The view holds its owner, so an owner the collector frees
// (a list element read out, an object of new_local) outlives every view
// of its members, also one taken from a passing copy.
void pushView(lua_State* L, void* member, const char* type);

// An object argument copied by value; a null one is refused.
template <class T>
const T& deref(lua_State* L, int slot) {
  const void* p = tolua_tousertype(L, slot, 0);
  if (!p) clearedError(L, slot);
  return *static_cast<const T*>(p);
}

// tolua_isusertype, its usual yes found by the box's class name alone (a
// box of the named class, or of the class whose const form is named), any
// other yes remembered per metatable and name: tolua walks the bases by
// name each call. A no is tolua's own, with its error.
int isUserType(lua_State* L, int slot, const char* type, int def, tolua_Error* err);
// tolua_isusertable, its last yes per type name found by the table's
// address; anything else is tolua's test, with its error.
int isUserTable(lua_State* L, int slot, const char* type, int def, tolua_Error* err);

// The metatable of the class named `type` (by the name's address), by
// address; null when there is none. Remembered until a state closes or a
// class is made.
const void* classMetatable(lua_State* L, const char* type);

// A field accessor's self (slot 1) checked against its class: the fast
// index vouches for the box it found the getter for (one comparison) and
// gives the object it names; any other call, as through a class's ".set"
// or ".get" table, checks the box's class and raises "invalid 'self'" for
// one of another class. A value that is no box is left to the accessor's
// own nil test.
extern const void* g_vouchedSelf;
extern void* g_vouchedObject;
// Whether the vouched box is of a const class (its chain holds the
// functions of the class's other form as well, which refuse it).
extern bool g_vouchedConst;
void selfOfOtherClass(lua_State* L, const char* type);
// The mark is spent by the check, so one left by a call that raised an
// error vouches for nothing later. True when the vouched object stands
// for self; false when the accessor reads self itself.
inline bool checkSelf(lua_State* L, const char* type) {
  const void* vouched = g_vouchedSelf;
  g_vouchedSelf = nullptr;
  if (vouched && lua_touserdata(L, 1) == vouched) return true;
  selfOfOtherClass(L, type);
  return false;
}

// The self test of an element access whose self is "const `type`": a box
// the fast index vouches for is of a class whose chain holds the function,
// so it is one; any other goes through tolua's test.
inline int isConstSelf(lua_State* L, const char* type, tolua_Error* err) {
  const void* vouched = g_vouchedSelf;
  g_vouchedSelf = nullptr;
  if (vouched && lua_touserdata(L, 1) == vouched) return 1;
  return isUserType(L, 1, type, 0, err);
}
// The same for a self of a class that is not const: a vouched box of a
// class that is not const either is one. A const one keeps the mark for
// the const overload tolua tries next.
inline int isSelf(lua_State* L, const char* type, tolua_Error* err) {
  const bool vouched = g_vouchedSelf && lua_touserdata(L, 1) == g_vouchedSelf;
  if (vouched && g_vouchedConst) return isUserType(L, 1, type, 0, err);
  g_vouchedSelf = nullptr;
  return vouched ? 1 : isUserType(L, 1, type, 0, err);
}

// Replaces the index metamethod of the named classes (and their "const"
// forms) with one that finds what tolua's would, in the same order (peer,
// read once a script of the state has put a field of its own in a peer,
// then each metatable up the chain: its entries, its getters, its element
// access), from the chain captured once and flattened into one table
// (built again after an assignment to a class table), calling getters and
// element access directly; anything else goes to tolua's own. An entry a
// script sets by rawset (tolua refuses an assignment to a class with a
// base) is found over a base's key of that name, not over a getter of its
// own class.
void fastenIndex(lua_State* L, const char* const* classes, size_t count);
// The same for the metatable at `mt` alone.
void fastenTable(lua_State* L, int mt);
// What an element access may keep from one read of its class's lists to
// the next (per state): the list box it read last, by address, and a value
// of its own in the fast index's upvalue `slot` (nil at first), with
// `metatable` free for it. The memo keeps no box alive: a later box may
// have the address.
struct ElementMemo {
  const void* box;
  int slot;
  const void* metatable;
};
// What the fast index asks the layer that borrows elements (client/Script):
// whether the box at slot 1 (its memory at `box`) is one of its boxes,
// pushed under `type` (its class is then that type's, whatever metatable a
// script gave it); the object such a box names now (raising when it is
// gone); and the element at the number at slot 2 of `list`, the list the
// box at slot 1 names (`parent`: that box when it is a borrowed one, else
// null), pushed by the step (`at`) and under the type that the class's
// element access used the first time it ran, with that access's memo.
// For boxes of the borrowing layer, also the member `offset` bytes into
// the object the box at slot 1 (`box`) names, pushed under `type` as the
// member's getter pushes it (null for a layer without such members).
struct BorrowedBoxes {
  bool (*owns)(lua_State* L, const void* box, const char* type);
  void* (*resolve)(lua_State* L, const void* box);
  void (*pushElement)(lua_State* L, void* list, const void* parent, const void* at, const char* type,
                      ElementMemo* memo);
  void (*pushMember)(lua_State* L, const void* box, std::uint32_t offset, const char* type);
};
// The same for a metatable of borrowed boxes pushed under `type`: they keep
// no fields of their own (their peer is never looked in), and a box is
// known as one of them by its own memory (no metatable read).
void fastenBorrowedTable(lua_State* L, int mt, const char* type, const BorrowedBoxes* boxes);
// Told by the borrowing push of an element of the box at slot 1 (its step
// and type): the element access that the fast index runs for the first
// time learns the step from it, and pushes by it from then on.
void learnElement(lua_State* L, const void* at, const char* type, const BorrowedBoxes* boxes);
// Told by the borrowing push of a member of the borrowed box at slot 1: a
// getter the fast index called for that box (and none other) pushes that
// member, and the fast index pushes it itself from then on.
void learnMember(lua_State* L, std::uint32_t offset, const char* type);

// A getter's lean form: pushes the member of `object`, an object of the
// getter's class (never null). The fast index calls it for the getter's
// reads once it knows it; the getter itself still serves every other call.
using FieldRead = void (*)(lua_State* L, void* object);
// Tells the fast index that `read` pushes what `get` does (the generated
// modules do, for each plain number or flag member, before any state opens).
bool learnFieldRead(lua_CFunction get, FieldRead read);

}  // namespace zelbind

namespace zelframe {
class ExtraAction;
class ZCActionInterval;
class ZCFollow;
class ZCSpeed;
class ZCAction;
class ZCArray;
class ZCSet;
class ZCZone;
class ZelNode;
struct opoint;
struct osize;
struct orect;
}  // namespace zelframe

// Checked forms of engine calls (the .pkg files name them; the generator's
// call gets the Lua state as its first argument from ToluaGenerate.cmake).
// Each raises a Lua error for an index outside the container, a length
// beyond its string, or a nil where the engine needs an object; nothing
// reaches the engine then. They keep no C++ object alive across the error.
zelframe::ZelObject* zelbind_chk_objectAtIndex(lua_State* L, zelframe::ZCArray* self, unsigned int index);
void zelbind_chk_insertObject(lua_State* L, zelframe::ZCArray* self, zelframe::ZelObject* object,
                              unsigned int index);
void zelbind_chk_removeLastObject(lua_State* L, zelframe::ZCArray* self, bool releaseObject);
void zelbind_chk_removeObjectAtIndex(lua_State* L, zelframe::ZCArray* self, unsigned int index,
                                     bool releaseObject);
void zelbind_chk_fastRemoveObjectAtIndex(lua_State* L, zelframe::ZCArray* self, unsigned int index);
void zelbind_chk_exchangeObjectAtIndex(lua_State* L, zelframe::ZCArray* self, unsigned int i, unsigned int j);
void zelbind_chk_replaceObjectAtIndex(lua_State* L, zelframe::ZCArray* self, unsigned int index,
                                      zelframe::ZelObject* object, bool releaseObject);
zelframe::ZelObject* zelbind_chk_copyWithZone(lua_State* L, zelframe::ZCArray* self, zelframe::ZCZone* zone);
zelframe::ZCSet* zelbind_copy(zelframe::ZCSet* self);

zelframe::ZCAction* zelbind_chk_runAction(lua_State* L, zelframe::ZelNode* self, zelframe::ZCAction* action);
void zelbind_chk_stopActionByTag(lua_State* L, zelframe::ZelNode* self, int tag);
zelframe::ZCAction* zelbind_chk_getActionByTag(lua_State* L, zelframe::ZelNode* self, int tag);

// Action accessors the engine has no plain member for.
std::vector<zelframe::ZCAction*>* zelbind_getChilds(zelframe::ZCAction* self);
float zelbind_inputStreamSwitchAngle(zelframe::ZCAction* self, float angle);
void zelbind_setBoudarySet(zelframe::ZCFollow* self, bool flag);
// reverse pushed under the type scripts see; nil when the engine's reverse
// is of another kind.
zelframe::ZCSpeed* zelbind_reverse(zelframe::ZCSpeed* self);
zelframe::ExtraAction* zelbind_reverse(zelframe::ExtraAction* self);
zelframe::ZCActionInterval* zelbind_reverse(zelframe::ZCActionInterval* self);
// The create functions that scripts call on an instance.
zelframe::ExtraAction* zelbind_create(zelframe::ExtraAction* self);
zelframe::ZCActionInterval* zelbind_create(zelframe::ZCActionInterval* self, float duration);

namespace zelframe {
class SuperZCAction;
class TimeAction;
}  // namespace zelframe
void zelbind_setComponentPos(zelframe::SuperZCAction* self, int x, int y);
bool zelbind_setCTypeAndCIndex(zelframe::TimeAction* self, signed char type, int index);

namespace zelframe {
class Component;
}  // namespace zelframe
// Value-store slots a script may reach: far beyond any screen's use, small
// enough that growing to the last one is cheap.
const int kZelValueSlotLimit = 4096;
void zelbind_setFocusBackColor(zelframe::Component* self, long long colour);
void zelbind_setFocusBoundColor(zelframe::Component* self, long long colour);
void zelbind_setBackColor(zelframe::Component* self, long long colour);
void zelbind_setFrameColor(zelframe::Component* self, long long colour);
void zelbind_setFrontColor(zelframe::Component* self, long long colour);
void zelbind_chk_setIntValue(lua_State* L, zelframe::Component* self, int index, int value);
int zelbind_chk_getIntValue(lua_State* L, zelframe::Component* self, int index);
void zelbind_chk_setLongValue(lua_State* L, zelframe::Component* self, int index, long long value);
long long zelbind_chk_getLongValue(lua_State* L, zelframe::Component* self, int index);
void zelbind_chk_setObjectValue(lua_State* L, zelframe::Component* self, int index, const char* text);
void zelbind_chk_setObjectValue(lua_State* L, zelframe::Component* self, void* key, void* value);
std::string zelbind_chk_getObjectValue(lua_State* L, zelframe::Component* self, int index);
void* zelbind_chk_getObjectValue(lua_State* L, zelframe::Component* self, void* key);
void zelbind_addToRecycleList(zelframe::Component* self, zelframe::Component* object);
void zelbind_chk_setAlpha(lua_State* L, zelframe::Component* self, float alpha);

namespace zelframe {
class StudioDialog;
}  // namespace zelframe
void zelbind_setTextDialog(zelframe::StudioDialog* self, const char* text, zelframe::orect area);

namespace zelframe {
class Slider;
}  // namespace zelframe
void zelbind_chk_setValue(lua_State* L, zelframe::Slider* self, float value);
void zelbind_chk_doSlideProgress(lua_State* L, zelframe::Slider* self, float value);

void zelbind_logNothing(const char* tag, const char* message);
const char* zelbind_zelOpenURL(const char* url);
double zelbind_zelGetCurTime();
bool zelbind_zelSetApnType(int type);
bool zelbind_zelCreateDirectory(const char* path);
bool zelbind_zelDeleteFile(const char* path);
bool zelbind_zelDeleteDirectory(const char* path);
void* zelbind_soundPlay(const char* path, bool loop, float volume, bool background, bool cache);

namespace zelframe {
class StringItem;
class SystemManager;
}  // namespace zelframe
void zelbind_setStrokeEffect(zelframe::StringItem* self, long long colour, int width);
int zelbind_chk_getFontSize(lua_State* L, int size);
void zelbind_gc(zelframe::SystemManager* self);
void zelbind_setGameNameEN(zelframe::SystemManager* self, const char* name);

namespace zelframe {
class ImageText;
class List;
class ScrollPanel;
class Table;
}  // namespace zelframe
void zelbind_setTouchMode(zelframe::ScrollPanel* self, int mode);
unsigned int zelbind_getTouchMode(zelframe::ScrollPanel* self);
void zelbind_chk_setListLabels(lua_State* L, zelframe::List* self, int type, zelframe::StringItem* first,
                               int count, bool flag);
void zelbind_chk_setListLabels(lua_State* L, zelframe::List* self, int type, zelframe::StringItem* first,
                               int count);
void zelbind_chk_setSelectedFlag(lua_State* L, zelframe::List* self, int index, bool selected);
void zelbind_chk_updateList(lua_State* L, zelframe::List* self, zelframe::Component* item, int index);
void zelbind_chk_insertListItem(lua_State* L, zelframe::List* self, zelframe::Component* item, int index);
void zelbind_chk_removeListItem(lua_State* L, zelframe::List* self, int index);
std::vector<zelframe::Component*> zelbind_getCurrentViewItems(zelframe::List* self);
int zelbind_getChoiceType(const zelframe::List* self);
void zelbind_setChoiceType(zelframe::List* self, int type);
int zelbind_getLineCount(zelframe::Table* self);
void zelbind_setImageAlign(zelframe::ImageText* self, int alignment);
int zelbind_paintForeground(zelframe::ImageText* self);
void* zelbind_getImageString(zelframe::ImageText* self);
int zelbind_getFrame(zelframe::ImageText* self, int code);

namespace zelframe {
class TextEditor;
class TextItem;
}  // namespace zelframe
void zelbind_setEditorString(zelframe::TextEditor* self, const char* text);
std::string zelbind_getSystemFlag(zelframe::TextEditor* self);
void zelbind_setEditorColor(zelframe::TextEditor* self, long long colour);
void zelbind_setTxtColor(zelframe::TextItem* self, long long colour);
unsigned int zelbind_getMaxNum(zelframe::TextItem* self);

namespace zelframe {
class InputField_sys;
class InputField_user;
class VirtualKeyboard;
}  // namespace zelframe
void zelbind_setFieldString(zelframe::InputField_sys* self, const char* text, bool flag);
void zelbind_setFieldString(zelframe::InputField_sys* self, const char* text);
void zelbind_setFieldString(zelframe::InputField_user* self, const char* text, bool flag);
void zelbind_setFieldString(zelframe::InputField_user* self, const char* text);
bool zelbind_needMove(zelframe::InputField_sys* self);
bool zelbind_needMove(zelframe::InputField_user* self);
void zelbind_setSysInputMethod(zelframe::InputField_sys* self, int method);
void zelbind_setUserInputMethod(zelframe::InputField_user* self, int method);
zelframe::VirtualKeyboard* zelbind_noKeyboard(zelframe::InputField_sys* self);
void zelbind_setFieldColor(zelframe::InputField_sys* self, long long colour);
void zelbind_initButtons(zelframe::VirtualKeyboard* self, int method);
void zelbind_sendMessage(zelframe::VirtualKeyboard* self, const char* key);
void zelbind_setKeyboardState(zelframe::VirtualKeyboard* self, int state);

namespace zelframe {
class CABase;
class CActionLayer;
class CImageItem;
class CMap;
class CProject;
class CResFile;
class CScene;
class CTableData;
class CTableType;
}  // namespace zelframe

// The cell types of package tables, as scripts name them.
enum zelCellType {
  ESTRING = 0,
  ETINT = 1,
  EWORD = 2,
  EBYTE = 3,
  EBOOL = 4,
  EVALUE = 5,
  EENUM = 6,
  ESPRITE = 7,
  EPATH = 8,
  ERESFILE = 9,
  EPARTICLEFILE = 10,
  ECLIP = 11,
  EFRAME = 12,
  EACTION = 13,
  ESCENE = 14,
  EIDALIAS = 15,
  EDATATABLE = 16
};

// User-defined ints a script may set: the editor writes a handful, and
// growing the list to a script's stray index must stay cheap.
const int kZelUserIntLimit = 4096;
zelframe::orect zelbind_GetRect(const zelframe::CABase* self);
zelframe::CABase* zelbind_GetAction(const zelframe::CABase* self, int index);
int zelbind_chk_getUserDefinedInt(lua_State* L, zelframe::CABase* self, int index);
void zelbind_chk_setUserDefinedInt(lua_State* L, zelframe::CABase* self, int index, int value);
// The file's bytes up to the first zero byte (scripts get a C string).
std::string zelbind_GetFileData(zelframe::CResFile* self);
void zelbind_chk_SetFileData(lua_State* L, zelframe::CResFile* self, const char* data, int length);
zelframe::CMap* zelbind_chk_GetLayoutMap(lua_State* L, zelframe::CScene* self, int index);
void zelbind_chk_SetLayoutMap(lua_State* L, zelframe::CScene* self, int index, zelframe::CMap* map);
zelframe::CTableType* zelbind_chk_GetData(lua_State* L, zelframe::CTableData* self, int row, int col);
void* zelbind_chk_GetRealData(lua_State* L, zelframe::CTableData* self, int row, int col,
                              zelframe::CProject* project);
void zelbind_chk_SetTableName(lua_State* L, zelframe::CTableData* self, const char* name, int length);
void* zelbind_GetKeyFrameTimeArray(zelframe::CActionLayer* self);
zelframe::orect& zelbind_GetBound(zelframe::CActionLayer* self);
zelframe::orect zelbind_GetSrcRect(zelframe::CImageItem* self);

void zelbind_ZC_SAFE_RELEASE(zelframe::ZelObject* object);
void zelbind_ZC_SAFE_RETAIN(zelframe::ZelObject* object);

// File functions: byte blocks are checked against the Lua strings at their
// stack slots; a path outside the client's own roots fails (false).
bool zelbind_chk_getContentsOfFile(lua_State* L, const char* path, std::vector<char>& out);
bool zelbind_chk_getContentsOfFileKey(lua_State* L, const char* path, std::vector<char>& out, const char* key,
                                      int keyLength);
bool zelbind_chk_setContentsOfFile(lua_State* L, const char* path, const char* data, int length);
bool zelbind_chk_setContentsOfFileKey(lua_State* L, const char* path, const char* data, int length,
                                      const char* key, int keyLength);
bool zelbind_chk_compress(lua_State* L, const char* data, int length, std::vector<char>& out, int level);
bool zelbind_chk_unCompress(lua_State* L, const char* data, int length, std::vector<char>& out);

// Free geometry functions: integer coordinates, single-precision results.
zelframe::opoint zelbind_opointMake(float x, float y);
zelframe::osize zelbind_ZCSizeMake(float w, float h);
zelframe::orect zelbind_ZCRectMake(float first, float second, float third, float fourth);
zelframe::opoint zelbind_zcpNeg(const zelframe::opoint& p);
zelframe::opoint zelbind_zcpAdd(const zelframe::opoint& a, const zelframe::opoint& b);
zelframe::opoint zelbind_zcpSub(const zelframe::opoint& a, const zelframe::opoint& b);
zelframe::opoint zelbind_zcpMult(const zelframe::opoint& p, float factor);
zelframe::opoint zelbind_zcpMidpoint(const zelframe::opoint& a, const zelframe::opoint& b);
float zelbind_zcpDot(const zelframe::opoint& a, const zelframe::opoint& b);
float zelbind_zcpCross(const zelframe::opoint& a, const zelframe::opoint& b);
zelframe::opoint zelbind_zcpPerp(const zelframe::opoint& p);
zelframe::opoint zelbind_zcpRPerp(const zelframe::opoint& p);
zelframe::opoint zelbind_zcpProject(const zelframe::opoint& a, const zelframe::opoint& b);
zelframe::opoint zelbind_zcpRotate(const zelframe::opoint& a, const zelframe::opoint& b);
zelframe::opoint zelbind_zcpUnrotate(const zelframe::opoint& a, const zelframe::opoint& b);
float zelbind_zcpLengthSQ(const zelframe::opoint& p);
float zelbind_zcpDistanceSQ(const zelframe::opoint& a, const zelframe::opoint& b);
float zelbind_zcpLength(const zelframe::opoint& p);
float zelbind_zcpDistance(const zelframe::opoint& a, const zelframe::opoint& b);
zelframe::opoint zelbind_zcpNormalize(const zelframe::opoint& p);

typedef int LUA_FUNCTION;
using std::string;
using std::vector;
using namespace zelframe;
