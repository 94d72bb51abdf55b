// Fills the system object's binding point with the modules of the game's
// own classes, which name classes of every layer below.
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Script/ToluaGameHooks.h"

namespace zelframe {

namespace {

Observable* shopSource() { return &DataCenter::sharedDataCenter()->shopDataSource; }
Observable* hireSource() { return &DataCenter::sharedDataCenter()->hireDataSource; }

bool installBindingModules() {
  // What the shop screens read from a notice's update pointer.
  const char* const pair =
      "a shop notice from a script carries no mall id and price (updateData must be nil)";
  const char* const gift = "a shop notice's updateData must be a TShopPara";
  zelgamebind::addReadNotice({shopSource, ShopControler::kNotifyIngotsShort, nullptr, pair});
  zelgamebind::addReadNotice({shopSource, ShopControler::kNotifyVipContents, "TShopPara", gift});
  zelgamebind::addReadNotice({shopSource, ShopControler::kNotifyVipBought, "TShopPara", gift});
  zelgamebind::addReadNotice({hireSource, zelgamebind::kAnyNotice, "TShopGainSageInfo",
                              "a hiring notice's updateData must be a TShopGainSageInfo"});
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
