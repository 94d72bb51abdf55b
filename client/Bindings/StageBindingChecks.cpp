#include "client/Bindings/StageBindingChecks.h"

#include <cstdio>
#include <cstring>

#include "ZEL_Framework/framework/script/bindings/ToluaHooks.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Script/ToluaGameHooks.h"

namespace {

using zelframe::pve::ChapterModel;
using zelframe::pve::PropInfo;
using zelframe::pve::StageModel;

// Whether the script's collection will free `object`.
bool scriptOwns(lua_State* L, const void* object) {
  lua_pushliteral(L, "tolua_gc");
  lua_rawget(L, LUA_REGISTRYINDEX);
  bool owned = false;
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, const_cast<void*>(object));
    lua_rawget(L, -2);
    owned = !lua_isnil(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return owned;
}

// What may go into a list that owns its records: a record of nobody.
struct OwnedList {
  const char* record;  // its class, for the messages
  const char* list;    // "a stage's drop list"
};

const OwnedList stageDropList{"PropInfo", "a stage's drop list"};
const OwnedList chapterStageList{"StageModel", "a chapter's stage list"};

template <class T, class Holder>
void admit(lua_State* L, const OwnedList& kind, const T* record, Holder holderOf) {
  if (!record) luaL_error(L, "%s takes no nil entry", kind.list);
  if (scriptOwns(L, record))
    luaL_error(L, "a %s the script owns cannot go into %s (make it with new)", kind.record, kind.list);
  if (holderOf(record)) luaL_error(L, "this %s already belongs to %s", kind.record, kind.list);
}

bool admitDrop(lua_State* L, const PropInfo* p) {
  admit(L, stageDropList, p, &StageModel::holderOf);
  return true;
}

bool admitStage(lua_State* L, const StageModel* s) {
  admit(L, chapterStageList, s, &ChapterModel::holderOf);
  return true;
}

// The object of a "delete": a box of `type` and nothing more; raises the
// wrapper's errors.
template <class T>
T* deleteSelf(lua_State* L, const char* type) {
  tolua_Error error;
  if (!tolua_isusertype(L, 1, type, 0, &error) || !tolua_isnoobj(L, 2, &error))
    tolua_error(L, "#ferror in function 'delete'.", &error);
  auto* self = static_cast<T*>(zelgamebind::toObject(L, 1, nullptr));
  if (!self) tolua_error(L, "invalid 'self' in function 'delete'", nullptr);
  return self;
}

// v[i] = p of a pointer list; a list that owns its records admits only a
// record of nobody (the one already there stays).
template <class T, class Owner>
int storeEntry(lua_State* L, const char* listType, const char* recordType, Owner ownerOfList,
               bool (*admitOne)(lua_State*, const T*)) {
  tolua_Error error;
  if (!tolua_isusertype(L, 1, listType, 0, &error) || !tolua_isnumber(L, 2, 0, &error) ||
      !tolua_isusertype(L, 3, recordType, 0, &error) || !tolua_isnoobj(L, 4, &error))
    tolua_error(L, "#ferror in function '.seti'.", &error);
  auto* self = static_cast<std::vector<T*>*>(zelgamebind::toObject(L, 1, nullptr));
  const int index = zelbind::toPosition(tolua_tonumber(L, 2, 0));
  auto* value = static_cast<T*>(zelgamebind::toObject(L, 3, nullptr));
  if (!self) tolua_error(L, "invalid 'self' in function 'operator&[]'", nullptr);
  T*& slot = zelbind::at(L, *self, index);
  if (slot == value) return 0;
  if (ownerOfList(self)) admitOne(L, value);
  slot = value;
  return 0;
}

template <class T, class Owner>
int appendEntry(lua_State* L, const char* listType, const char* recordType, Owner ownerOfList,
                bool (*admitOne)(lua_State*, const T*)) {
  tolua_Error error;
  if (!tolua_isusertype(L, 1, listType, 0, &error) || !tolua_isusertype(L, 2, recordType, 0, &error) ||
      !tolua_isnoobj(L, 3, &error))
    tolua_error(L, "#ferror in function 'push_back'.", &error);
  auto* self = static_cast<std::vector<T*>*>(zelgamebind::toObject(L, 1, nullptr));
  auto* value = static_cast<T*>(zelgamebind::toObject(L, 2, nullptr));
  if (!self) tolua_error(L, "invalid 'self' in function 'push_back'", nullptr);
  if (ownerOfList(self)) admitOne(L, value);
  self->push_back(value);
  return 0;
}

template <class T>
T* fieldSelf(lua_State* L, const char* field) {
  auto* self = static_cast<T*>(zelgamebind::toObject(L, 1, nullptr));
  if (!self) {
    char message[96];
    std::snprintf(message, sizeof message, "invalid 'self' in accessing variable '%s'", field);
    tolua_error(L, message, nullptr);
  }
  return self;
}

// The list a script assigns: a box of its class, nil refused.
template <class V>
const V& assignedList(lua_State* L, const char* type) {
  tolua_Error error;
  if (tolua_isvaluenil(L, 2, &error) || !tolua_isusertype(L, 2, type, 0, &error))
    tolua_error(L, "#vinvalid type in variable assignment.", &error);
  return zelgamebind::deref<V>(L, 2);
}

}  // namespace

namespace {

void requireCampaignNotice(lua_State* L, const char* function, void* param) {
  if (lua_isnil(L, 2)) return;
  tolua_Error error;
  if (!tolua_isusertype(L, 2, "ObserverParam", 0, &error)) {
    char message[96];
    std::snprintf(message, sizeof message, "#ferror in function '%s'.", function);
    tolua_error(L, message, &error);
  }
  auto* notice = static_cast<zelframe::ObserverParam*>(param);
  const char* type = zelgamebind::notedType(L, 2, "updateData");
  if (notice && notice->updateData && type && std::strcmp(type, "TPVEMonsterInfo") != 0)
    luaL_error(L, "a campaign notice's updateData is a TPVEMonsterInfo (or nil)");
}

}  // namespace

void zelbind_chk_updateSelf(lua_State* L, zelframe::pve::PVEModel* self, void* param) {
  requireCampaignNotice(L, "updateSelf", param);
  self->updateSelf(param);
}

int zelbind_convertCampaign(lua_State* L) {
  tolua_Error error;
  if (!tolua_isusertype(L, 1, "PVEModel", 0, &error) || !tolua_isuserdata(L, 2, 0, &error) ||
      !tolua_isnoobj(L, 3, &error))
    tolua_error(L, "#ferror in function 'convertWyz2UiData'.", &error);
  auto* self = static_cast<zelframe::pve::PVEModel*>(zelgamebind::toObject(L, 1, nullptr));
  void* param = tolua_touserdata(L, 2, nullptr);
  if (!self) tolua_error(L, "invalid 'self' in function 'convertWyz2UiData'", nullptr);
  requireCampaignNotice(L, "convertWyz2UiData", param);
  self->convertWyz2UiData(param);
  return 0;
}

int zelbind_storeDropEntry(lua_State* L) {
  return storeEntry<zelframe::pve::PropInfo>(L, "vector<PropInfo*>", "PropInfo",
                                             &zelframe::pve::StageModel::ownerOfList, &admitDrop);
}

int zelbind_appendDropEntry(lua_State* L) {
  return appendEntry<zelframe::pve::PropInfo>(L, "vector<PropInfo*>", "PropInfo",
                                              &zelframe::pve::StageModel::ownerOfList, &admitDrop);
}

int zelbind_appendStage(lua_State* L) {
  return appendEntry<zelframe::pve::StageModel>(L, "vector<StageModel*>", "StageModel",
                                                &zelframe::pve::ChapterModel::ownerOfList, &admitStage);
}

int zelbind_storeStage(lua_State* L) {
  return storeEntry<zelframe::pve::StageModel>(L, "vector<StageModel*>", "StageModel",
                                               &zelframe::pve::ChapterModel::ownerOfList, &admitStage);
}

int zelbind_setDropPropList(lua_State* L) {
  auto* self = fieldSelf<zelframe::pve::StageModel>(L, "dropPropList");
  const auto& given = assignedList<std::vector<zelframe::pve::PropInfo*>>(L, "vector<PropInfo*>");
  for (const zelframe::pve::PropInfo* p : given)
    if (!p) luaL_error(L, "%s takes no nil entry", stageDropList.list);
  self->setDropProps(given);
  return 0;
}

int zelbind_setStageList(lua_State* L) {
  auto* self = fieldSelf<zelframe::pve::ChapterModel>(L, "stageList");
  const auto& given = assignedList<std::vector<zelframe::pve::StageModel*>>(L, "vector<StageModel*>");
  for (size_t i = 0; i < given.size(); ++i) {
    const zelframe::pve::StageModel* s = given[i];
    for (size_t j = 0; j < i; ++j)
      if (given[j] == s) luaL_error(L, "a stage stands once in %s", chapterStageList.list);
    // Those this chapter holds already stay its own.
    if (s && zelframe::pve::ChapterModel::holderOf(s) == self) continue;
    admitStage(L, s);
  }
  self->stageList = given;
  return 0;
}

int zelbind_deletePropInfo(lua_State* L) {
  auto* self = deleteSelf<zelframe::pve::PropInfo>(L, "PropInfo");
  if (zelframe::pve::StageModel::holderOf(self))
    luaL_error(L, "a drop entry belongs to its stage and cannot be deleted");
  zelgamebind::deleteOwned(L, self);
  return 0;
}

int zelbind_deleteStageModel(lua_State* L) {
  auto* self = deleteSelf<zelframe::pve::StageModel>(L, "StageModel");
  if (zelframe::pve::ChapterModel::holderOf(self))
    luaL_error(L, "a stage belongs to its chapter and cannot be deleted");
  zelgamebind::deleteOwned(L, self);
  return 0;
}

int zelbind_deleteChapterModel(lua_State* L) {
  auto* self = deleteSelf<zelframe::pve::ChapterModel>(L, "ChapterModel");
  if (zelframe::pve::PVEModel::holderOf(self))
    luaL_error(L, "a chapter belongs to its campaign model and cannot be deleted");
  zelgamebind::deleteOwned(L, self);
  return 0;
}
