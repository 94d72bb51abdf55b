#pragma once

struct lua_State;

// The data-centre binding module (generated from VarnokDataCenter.pkg):
// the data centre, its sources and records and the observer classes, all
// global. Opened after the protocol module.
int tolua_VarnokDataCenter_open(lua_State* L);
