#include "client/Bindings/SourceBindingChecks.h"

#include "client/Script/ToluaGameHooks.h"
#include "lauxlib.h"

void zelbind_addHeroes(zelframe::HeroDataSource<zelframe::HeroData>* self,
                       std::vector<GameSvrClientProto::TGameHeroInfo>& list, int kind) {
  self->addData(list, static_cast<zelframe::HERODATASOURCE_NOTIFY>(kind));
}

void zelbind_chk_updateEquip(lua_State* L, zelframe::EquipDataSource<zelframe::EquipData>* self,
                             std::vector<GameSvrClientProto::TEquipmentInfo>& list, bool notify,
                             zelframe::ObserverParam* param) {
  if (notify && param && param->id == zelframe::UPDATE_UPGRADE_LEVEL && param->updateData &&
      zelgamebind::notedType(L, 4, "updateData")) {
    luaL_error(L, "an upgrade notice from a script carries no upgrade list (updateData must be nil)");
    return;
  }
  self->updateData(list, notify, param);
}
