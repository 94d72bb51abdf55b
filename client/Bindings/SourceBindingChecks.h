// What the data-centre module's package calls instead of a source member
// where scripts see it in another form than the native one, or where the
// plain call would let a script's record be read as what it is not.
#pragma once
#include <vector>

#include "client/Scene/DataCenter/DataSources.h"

struct lua_State;

// The module's integer lists: type names without a class, handles that
// scripts pass back or cast to vector<int>.
typedef int os_int;
namespace oyb {
typedef int Int32;
}  // namespace oyb

// The addition kind is a number to scripts.
void zelbind_addHeroes(zelframe::HeroDataSource<zelframe::HeroData>* self,
                       std::vector<GameSvrClientProto::TGameHeroInfo>& list, int kind);

// The equipment model reads the update pointer of an upgrade notice as the
// upgrade reply's list: one a script set is refused.
void zelbind_chk_updateEquip(lua_State* L, zelframe::EquipDataSource<zelframe::EquipData>* self,
                             std::vector<GameSvrClientProto::TEquipmentInfo>& list, bool notify,
                             zelframe::ObserverParam* param);
