#pragma once

struct lua_State;

// The game-class binding module (generated from Varnok.pkg): the system
// object, the resource manager, the logo scene and the login flow, the
// table searcher and formulas, and the game's containers, all global.
// Opened last of the game's modules, after the data model.
int tolua_Varnok_open(lua_State* L);
