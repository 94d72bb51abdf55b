#pragma once

struct lua_State;

// The protocol binding module (generated): the protocol and configuration
// structures, their lists and the protocols' constants, all global.
int tolua_VarnokProtocol_open(lua_State* L);
