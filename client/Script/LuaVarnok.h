#pragma once

struct lua_State;

// The game-class binding module (generated from Varnok.pkg): the table
// searcher and the containers of the protocol structures' members, all
// global. Opened after the protocol module, whose classes it hands out.
int tolua_Varnok_open(lua_State* L);
