// What the data-model module's packages call for the ladder (PVP), fight-result
// and dragon-defence models where scripts see a member in another form
// than the native one, or where the plain call would read a script's
// argument as what it is not.
#pragma once
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"

struct lua_State;

namespace zelframe {
class PVPModel;
struct DropPropInfo;
struct _TPVPPara;
}  // namespace zelframe

// The ladder list, the own record and the last ladder fight, live. The
// fight is the one store of the ladder's last fight (every ladder model
// reads it), an empty one before any.
std::vector<zelframe::_TPVPPara*>* zelbind_getPVPParaList(zelframe::PVPModel* self);
zelframe::_TPVPPara* zelbind_getMePVPPara(zelframe::PVPModel* self);
GameSvrClientProto::TFightSequence* zelbind_getPVPFightSequence(zelframe::PVPModel* self);
// The record is read: nil refused.
void zelbind_chk_setMePVPRank(lua_State* L, zelframe::PVPModel* self,
                              GameSvrClientProto::TPVPRankInfoClient* info);
void zelbind_chk_setPVPFightSequence(lua_State* L, zelframe::PVPModel* self,
                                     GameSvrClientProto::TFightSequence* seq);

// The dragon-defence model reads its parameter as a notice: an
// ObserverParam or nil.
int tolua_VarnokDataModel_DefendDragonModel_convertWyz2UiData00(lua_State* L);

// A result model's list owns its records: putting there a record that a
// result model's list already holds (its own or another's, which would be
// freed twice) raises an error. Every other list takes any record. The
// list itself is its model's: a script's delete of it raises an error.
int tolua_VarnokDataModel_vector_DropPropInfo___push_back00(lua_State* L);
int tolua_VarnokDataModel_vector_DropPropInfo____seti00(lua_State* L);
int tolua_VarnokDataModel_vector_DropPropInfo___delete00(lua_State* L);
