#pragma once

struct lua_State;

// The data-model binding module (generated from VarnokDataModel.pkg): the
// models, their records and vectors, the registry and the module's
// constants, all global. Opened after the data-centre module.
int tolua_VarnokDataModel_open(lua_State* L);
