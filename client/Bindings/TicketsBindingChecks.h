// What the game-class module calls for the asynchronous loaders and the
// tickets protocol where the plain call would read a script's argument as
// what it is not.
#pragma once

struct lua_State;

// The verification image's bytes: scripts pass a vector<char> cast to
// vector<o_char>.
typedef char o_char;

namespace zelframe {
class AsyncLoader;
class TicketsProtocol;
}  // namespace zelframe

// The completion step run from a script reads `data` as the loader's own
// record: a tickets protocol takes only its pending notice, anything else
// raises an error and tells nobody.
void zelbind_chk_asyncLoadedNotify(lua_State* L, zelframe::AsyncLoader* self, void* data);
void zelbind_chk_asyncLoadedNotify(lua_State* L, zelframe::TicketsProtocol* self, void* data);
