// The script registries (tables in the Lua registry): handler ids for
// script functions, and the engine objects that the bridges pushed; and the
// record of every engine object a script was given, so that its death
// clears what the script still holds.
#pragma once

struct lua_State;
struct tolua_Error;

namespace zelframe {
class ZelObject;
}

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

namespace zelscript {

// `key` is the address the userdata holds (the pushed type's pointer).
void notePushed(lua_State* L, const zelframe::ZelObject* object, void* key, const char* type);
// False while an engine owner holds the object: a script must not free it.
// A component held in the tree is then left to its holders, which free it
// once none of them holds it any more.
bool scriptMayFree(zelframe::ZelObject* object);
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
 protected:
  TrackedRecord() = default;
  TrackedRecord(const TrackedRecord&) = default;
  TrackedRecord& operator=(const TrackedRecord&) = default;
  ~TrackedRecord();
};
// `key` is the address the userdata holds (the pushed type's pointer): the
// record's own, or one of its members' for a view of that member.
void noteRecordPushed(lua_State* L, const TrackedRecord* record, void* key, const char* type);

// A state opened (objects pushed on it are tracked) or about to close.
void stateOpened(lua_State* L);
void stateClosing(lua_State* L);

}  // namespace zelscript
