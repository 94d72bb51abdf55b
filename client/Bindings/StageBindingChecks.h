// The campaign's records as the data-model module hands them to scripts: a
// stage owns its drop entries and a chapter its stages, so what a script
// puts into those lists must have no other owner, and a record a list owns
// is not the script's to delete. Included by the generated module, which
// takes the wrappers below in place of its own (the TOLUA_DISABLE_ names).
#pragma once
#include <vector>

struct lua_State;

namespace zelframe {
class ObserverParam;
namespace pve {
class ChapterModel;
class PVEModel;
class StageModel;
struct PropInfo;
}  // namespace pve
}  // namespace zelframe

// A notice for the campaign model from a script: an ObserverParam or nil,
// whose stage record, when the script set one, is a TPVEMonsterInfo.
void zelbind_chk_updateSelf(lua_State* L, zelframe::pve::PVEModel* self, void* param);

// The wrappers written here. Into a stage's drop list or a chapter's stage list (v[i] = x, push_back)
// goes no nil, no record the script owns (its collection would free it
// again) and none that such a list holds already; other lists take any
// pointer.
int zelbind_storeDropEntry(lua_State* L);      // vector<PropInfo*> v[i] = p
int zelbind_appendDropEntry(lua_State* L);     // vector<PropInfo*> push_back
int zelbind_storeStage(lua_State* L);          // vector<StageModel*> v[i] = s
int zelbind_appendStage(lua_State* L);         // vector<StageModel*> push_back
int zelbind_setDropPropList(lua_State* L);     // stage.dropPropList = v: copies
int zelbind_setStageList(lua_State* L);        // chapter.stageList = v
int zelbind_deletePropInfo(lua_State* L);      // refused while a stage holds it
int zelbind_deleteStageModel(lua_State* L);    // refused while a chapter holds it
int zelbind_deleteChapterModel(lua_State* L);  // refused while a campaign model holds it
int zelbind_convertCampaign(lua_State* L);     // PVEModel:convertWyz2UiData, checked as updateSelf

#define TOLUA_DISABLE_tolua_VarnokDataModel_vector_PropInfo____seti00
#define tolua_VarnokDataModel_vector_PropInfo____seti00 zelbind_storeDropEntry
#define TOLUA_DISABLE_tolua_VarnokDataModel_vector_PropInfo___push_back00
#define tolua_VarnokDataModel_vector_PropInfo___push_back00 zelbind_appendDropEntry
#define TOLUA_DISABLE_tolua_VarnokDataModel_vector_StageModel___push_back00
#define tolua_VarnokDataModel_vector_StageModel___push_back00 zelbind_appendStage
#define TOLUA_DISABLE_tolua_VarnokDataModel_vector_StageModel____seti00
#define tolua_VarnokDataModel_vector_StageModel____seti00 zelbind_storeStage
#define TOLUA_DISABLE_tolua_set_StageModel_dropPropList
#define tolua_set_StageModel_dropPropList zelbind_setDropPropList
#define TOLUA_DISABLE_tolua_set_ChapterModel_stageList
#define tolua_set_ChapterModel_stageList zelbind_setStageList
#define TOLUA_DISABLE_tolua_VarnokDataModel_PVEModel_convertWyz2UiData00
#define tolua_VarnokDataModel_PVEModel_convertWyz2UiData00 zelbind_convertCampaign
#define TOLUA_DISABLE_tolua_VarnokDataModel_PropInfo_delete00
#define tolua_VarnokDataModel_PropInfo_delete00 zelbind_deletePropInfo
#define TOLUA_DISABLE_tolua_VarnokDataModel_StageModel_delete00
#define tolua_VarnokDataModel_StageModel_delete00 zelbind_deleteStageModel
#define TOLUA_DISABLE_tolua_VarnokDataModel_ChapterModel_delete00
#define tolua_VarnokDataModel_ChapterModel_delete00 zelbind_deleteChapterModel
