#include "client/Bindings/TicketsBindingChecks.h"

#include "ZEL_Platform/platform/zelTask.h"
#include "client/Tickets/TicketsProtocol.h"
#include "lauxlib.h"

void zelbind_chk_asyncLoadedNotify(lua_State* L, zelframe::TicketsProtocol* self, void* data) {
  if (!self->deliverPendingNotice(data))
    luaL_error(L, "asyncLoadedNotify takes only the protocol's own pending notice");
}

void zelbind_chk_asyncLoadedNotify(lua_State* L, zelframe::AsyncLoader* self, void* data) {
  if (auto* protocol = dynamic_cast<zelframe::TicketsProtocol*>(self)) {
    zelbind_chk_asyncLoadedNotify(L, protocol, data);
    return;
  }
  // No other loader reaches scripts; one that did would read a script's
  // pointer as its own record.
  luaL_error(L, "asyncLoadedNotify is not open to scripts on this loader");
}
