// Fills the system object's binding point with the modules of the game's
// own classes, which name classes of every layer below.
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"

namespace zelframe {

namespace {

bool installBindingModules() {
  registerBindingModules([](lua_State* L) {
    tolua_VarnokDataCenter_open(L);
    tolua_VarnokDataModel_open(L);
    tolua_Varnok_open(L);
  });
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_bindings_installed;
const int client_bindings_installed = (zelframe::installBindingModules(), 1);
