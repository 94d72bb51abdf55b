// The script registries (tables in the Lua registry): handler ids for
// script functions, and the engine objects that the bridges pushed; and the
// record of every engine object a script was given, so that its death
// clears what the script still holds.
#pragma once

struct lua_State;
struct tolua_Error;

namespace zelframe {
class Component;
class ZelObject;
}  // namespace zelframe

int toluaref_open(lua_State* L);
// 0 when the value is no function; otherwise a new id (from 1, never reused).
int toluaref_ref_function(lua_State* L, int index, int def);
void toluaref_get_function_by_refid(lua_State* L, int id);
void toluaref_remove_function_by_refid(lua_State* L, int id);
int toluaref_isfunction(lua_State* L, int index, tolua_Error* err);
// Registers the object under its id on first push (refId 0), then pushes it.
int toluaref_pushusertype_zcobject(lua_State* L, int objectId, int* refId, zelframe::ZelObject* object,
                                   const char* type);
int toluaref_remove_zcobject_by_refid(lua_State* L, int refId);

namespace zelbind {

// tolua's push of the object at `address` as `type` (its box, made on
// first push; a box of a base class takes the more derived class), from
// the class's metatable and box table cached per state instead of looked
// up by name. A name the bindings lack, or a state the engine did not
// open, goes to tolua's own push.
void pushBox(lua_State* L, void* address, const char* type);
// pushBox of an engine object at `address` (the pushed type's pointer to
// it), noted as zelscript::notePushed does, with one look-up of the class.
void pushNoted(lua_State* L, const zelframe::ZelObject* object, void* address, const char* type);
// tolua_register_gc of the box at `index`, by the same cache: its object
// is freed by its class's collector (0 when the collection held it already).
int collect(lua_State* L, int index);
// The collection's entry of `address` goes (if any): a later object there
// does not count as the runtime's to free.
void uncollect(lua_State* L, void* address);
// Whether the collection holds the object at `address` (a collector the
// collection did not call is a script's delete).
bool isCollected(lua_State* L, void* address);

// The mark of a deleted box: the address word of the box at slot 1, when it
// names `object`, is cleared, and its box entry goes, so every wrapper's
// self test raises "invalid 'self'", the collector passes over it and an
// argument check refuses it. (An engine object's death clears its boxes
// through the destroy hook.)
void forgetBox(lua_State* L, void* object);
// Whether `object` lies inside the box at slot 1 (a copy its box holds):
// not the heap's to free.
bool heldInBox(lua_State* L, const void* object);
// A script's call of a class's collector on a box cleared so.
[[noreturn]] void collectedError(lua_State* L);
// Whether the box at `slot` is a view: a member of another object (or a
// cast of a copy held in another box), which goes with that object.
bool isView(lua_State* L, int slot);
[[noreturn]] void refuseViewDelete(lua_State* L);

// Script numbers taken into integers (arguments, members, positions, the
// handlers' results): truncated toward zero and saturated (NaN gives 0).
// Signed ones keep their sign; positions and unsigned ones clamp negatives
// to 0.
int toInt32(double number);
unsigned int toUint32(double number);
int toPosition(double number);

}  // namespace zelbind

namespace zelscript {

// `key` is the address the userdata holds (the pushed type's pointer).
void notePushed(lua_State* L, const zelframe::ZelObject* object, void* key, const char* type);
// The same with the type name's interned text when known (else null).
void notePushedAs(lua_State* L, const zelframe::ZelObject* object, void* key, const char* interned,
                  const char* type);
// False while an engine owner holds the object: a script must not free it.
// A component held in the tree is then left to its holders, which free it
// once none of them holds it any more.
bool scriptMayFree(zelframe::ZelObject* object);
// The same for an object whose component part (null: it is no component)
// the caller knows.
bool scriptMayFreeAs(zelframe::ZelObject* object, zelframe::Component* component);
// A script's end of an object it may free: marked as ending (every box of
// it reads as ended), then destroyed at once, or, while the object is in
// one of its own calls (its member function goes on after the script),
// handed to the frame's deferred deletion. Without a system object no
// frame runs: such a delete is ignored and the object stays usable.
void scriptFree(zelframe::ZelObject* object);
// A counted object no owner retains: only the script that got it can free it.
bool unowned(const zelframe::ZelObject* object);
// Gives every class of engine objects without a collector of its own the
// collector of unowned objects (freed when still unowned); a cast of a box
// keeps its collection.
void collectUnownedObjects(lua_State* L);
// A plain record that a native owner frees while scripts may still hold it
// by address (a model's display records, rebuilt on every change): its
// death clears the boxes of every state it was pushed on, so a later use
// raises "invalid 'self'" instead of reading freed memory.
class TrackedRecord {
 public:
  // Whether this record's pushes on `L` are noted already (a list read in a
  // loop pushes each record again and again).
  bool notedOn(const lua_State* L) const;
  // Clears the record's boxes on every state, as its death would, so that
  // its owner may fill it again as another record.
  void forgetPushes();

 protected:
  TrackedRecord() = default;
  // A copy is a record of its own, pushed nowhere yet.
  TrackedRecord(const TrackedRecord&) {}
  TrackedRecord& operator=(const TrackedRecord&) { return *this; }
  ~TrackedRecord();

 private:
  friend void noteRecordPushed(lua_State* L, const TrackedRecord* record, void* key, const char* type);
  mutable const lua_State* notedState_ = nullptr;
  mutable unsigned long notedEra_ = 0;
};
// `key` is the address the userdata holds (the pushed type's pointer): the
// record's own, or one of its members' for a view of that member.
void noteRecordPushed(lua_State* L, const TrackedRecord* record, void* key, const char* type);

// A state opened (objects pushed on it are tracked) or about to close.
void stateOpened(lua_State* L);
void stateClosing(lua_State* L);

}  // namespace zelscript
