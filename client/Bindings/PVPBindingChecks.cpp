#include "client/Bindings/PVPBindingChecks.h"

#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DefendDragon/model/DefendDragonModel.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Script/ToluaGameHooks.h"

namespace {

using zelframe::DropPropInfo;
using zelframe::DropPropList;

// Raises the error of a record that a result model's list already owns
// put into one; anything goes into a list of the script's own.
void refuseSecondOwner(lua_State* L, const std::vector<DropPropInfo*>* list, const DropPropInfo* record) {
  if (record && DropPropList::isOwnedList(list) && DropPropList::held(record))
    luaL_error(L, "a dropped item belongs to one result model's list: assign dropProps to copy it");
}

}  // namespace

std::vector<zelframe::_TPVPPara*>* zelbind_getPVPParaList(zelframe::PVPModel* self) {
  return &self->getPVPParaList();
}

zelframe::_TPVPPara* zelbind_getMePVPPara(zelframe::PVPModel* self) { return &self->getMePVPPara(); }

GameSvrClientProto::TFightSequence* zelbind_getPVPFightSequence(zelframe::PVPModel*) {
  return &zelframe::DataCenter::sharedDataCenter()->pvpDataSource.getData().fightSequence;
}

void zelbind_chk_setMePVPRank(lua_State* L, zelframe::PVPModel* self,
                              GameSvrClientProto::TPVPRankInfoClient* info) {
  zelgamebind::requireObjects(L, "setMePVPRank", info);
  self->setMePVPRank(*info);
}

void zelbind_chk_setPVPFightSequence(lua_State* L, zelframe::PVPModel* self,
                                     GameSvrClientProto::TFightSequence* seq) {
  zelgamebind::requireObjects(L, "setPVPFightSequence", seq);
  self->setPVPFightSequence(*seq);
}

int tolua_VarnokDataModel_DefendDragonModel_convertWyz2UiData00(lua_State* L) {
  tolua_Error error;
  if (!tolua_isusertype(L, 1, "DefendDragonModel", 0, &error) ||
      (!lua_isnil(L, 2) && !tolua_isusertype(L, 2, "ObserverParam", 0, &error)) ||
      !tolua_isnoobj(L, 3, &error)) {
    tolua_error(L, "#ferror in function 'convertWyz2UiData'.", &error);
    return 0;
  }
  auto* self = static_cast<zelframe::DefendDragonModel*>(zelgamebind::toObject(L, 1, nullptr));
  void* param = zelgamebind::toObject(L, 2, nullptr);
  if (!self) tolua_error(L, "invalid 'self' in function 'convertWyz2UiData'", nullptr);
  self->convertWyz2UiData(param);
  return 0;
}

int tolua_VarnokDataModel_vector_DropPropInfo___push_back00(lua_State* L) {
  tolua_Error error;
  if (!tolua_isusertype(L, 1, "vector<DropPropInfo*>", 0, &error) ||
      !tolua_isusertype(L, 2, "DropPropInfo", 0, &error) || !tolua_isnoobj(L, 3, &error)) {
    tolua_error(L, "#ferror in function 'push_back'.", &error);
    return 0;
  }
  auto* self = static_cast<std::vector<DropPropInfo*>*>(zelgamebind::toObject(L, 1, nullptr));
  auto* value = static_cast<DropPropInfo*>(zelgamebind::toObject(L, 2, nullptr));
  if (!self) tolua_error(L, "invalid 'self' in function 'push_back'", nullptr);
  refuseSecondOwner(L, self, value);
  self->push_back(value);
  return 0;
}

int tolua_VarnokDataModel_vector_DropPropInfo____seti00(lua_State* L) {
  tolua_Error error;
  if (!tolua_isusertype(L, 1, "vector<DropPropInfo*>", 0, &error) || !tolua_isnumber(L, 2, 0, &error) ||
      !tolua_isusertype(L, 3, "DropPropInfo", 0, &error) || !tolua_isnoobj(L, 4, &error)) {
    tolua_error(L, "#ferror in function '.seti'.", &error);
    return 0;
  }
  auto* self = static_cast<std::vector<DropPropInfo*>*>(zelgamebind::toObject(L, 1, nullptr));
  const int index = zelbind::toPosition(tolua_tonumber(L, 2, 0));
  auto* value = static_cast<DropPropInfo*>(zelgamebind::toObject(L, 3, nullptr));
  if (!self) tolua_error(L, "invalid 'self' in function 'operator&[]'", nullptr);
  DropPropInfo*& slot = zelbind::at(L, *self, index);
  // Storing a record again where it stands changes nothing.
  if (value != slot) refuseSecondOwner(L, self, value);
  slot = value;
  return 0;
}

int tolua_VarnokDataModel_vector_DropPropInfo___delete00(lua_State* L) {
  tolua_Error error;
  if (!tolua_isusertype(L, 1, "vector<DropPropInfo*>", 0, &error) || !tolua_isnoobj(L, 2, &error)) {
    tolua_error(L, "#ferror in function 'delete'.", &error);
    return 0;
  }
  auto* self = static_cast<std::vector<DropPropInfo*>*>(zelgamebind::toObject(L, 1, nullptr));
  if (!self) tolua_error(L, "invalid 'self' in function 'delete'", nullptr);
  if (DropPropList::isOwnedList(self))
    luaL_error(L, "a result model's list of dropped items belongs to the model and cannot be deleted");
  zelgamebind::deleteOwned(L, self);
  return 0;
}
