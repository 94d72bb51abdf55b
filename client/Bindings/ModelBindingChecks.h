// What the data-model module's packages call instead of a model or record
// member where the plain call would read a script's argument as what it is
// not, or where scripts see a member in another form than the native one.
#pragma once
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"

struct lua_State;

// The module's integer list: no class for scripts, only a handle that they
// pass back.
typedef int os_int;
// The friends model's list of account numbers (a handle too) and the
// bytes of a verification image.
typedef unsigned int ou_int;
typedef char o_char;

namespace zelframe {
class EquipModel;
class Model;
class SkillModel;
struct THeroParam;
struct _TEquipmentPara;
struct _TSkillPara;
}  // namespace zelframe

// A record made for a script: the model keeps it until it is destroyed.
zelframe::_TSkillPara* zelbind_translateWyzData(zelframe::SkillModel* self,
                                                GameSvrClientProto::TGameSkill* skill);
zelframe::_TEquipmentPara* zelbind_translateWyzData(zelframe::EquipModel* self,
                                                    GameSvrClientProto::TEquipmentInfo* info);

// A notice from a script is an ObserverParam or nil: every model reads its
// parameter as one.
void zelbind_chk_updateSelf(lua_State* L, zelframe::Model* self, void* param);
// The same for a model that reads the notice's id in its conversion.
void zelbind_chk_convertWyz2UiData(lua_State* L, zelframe::Model* self, void* param);
// The equipment model reads the update pointer of an upgrade notice as the
// upgrade reply's list: one a script set is refused.
void zelbind_chk_updateSelf(lua_State* L, zelframe::EquipModel* self, void* param);

// The general's description as the table holds it (an empty text when the
// general has no row), handed over by address.
void* zelbind_getHeroBrief(zelframe::THeroParam* self);
// The name of whoever stands there, by address; null for nobody.
void* zelbind_searchEquipOwnerHeroName(zelframe::EquipModel* self, GameSvrClientProto::TBattlePos& pos);
// The hero model's list of the formation's generals, as the module's
// opaque integer list.
namespace zelframe {
class HeroModel;
}
std::vector<os_int>* zelbind_getGroupHeros(zelframe::HeroModel* self);

// The formation model's slot list, as a handle without members; the live
// entry of the data centre's formation list for a hero (null when none).
namespace zelframe {
class GroupModel;
struct GroupItemModel;
}  // namespace zelframe
std::vector<zelframe::GroupItemModel*>* zelbind_getGroupInfo(zelframe::GroupModel* self);
GameSvrClientProto::TUserBattle* zelbind_findUserBattle(zelframe::GroupModel* self, int gHeroId);

// The lord record recomputed over the registry's lord formation (an empty
// one without the registry); the lord model's record and its formation
// list, live.
namespace zelframe {
class LordModel;
struct TLordParam;
}  // namespace zelframe
void zelbind_updateLordBaseInfo(zelframe::TLordParam* self);
zelframe::TLordParam* zelbind_getLordParam(zelframe::LordModel* self);
std::vector<GameSvrClientProto::TUserBattle>* zelbind_getGroupInf(zelframe::LordModel* self);

// The items model's list, live (the model hands it out read-only).
namespace zelframe {
class ItemsModel;
struct ItemsParam;
}  // namespace zelframe
std::vector<zelframe::ItemsParam>* zelbind_getAllItems(zelframe::ItemsModel* self);

// The recruit model reads a partial notice's update pointer as an offer:
// one a script set from anything but a TShopGainSageInfo is refused.
namespace zelframe {
class HireModel;
}
void zelbind_chk_convertWyz2UiData(lua_State* L, zelframe::HireModel* self, void* param);
void zelbind_chk_updateSelf(lua_State* L, zelframe::HireModel* self, void* param);

// The shop screens read the update pointer of the VIP notices (1001, 1002)
// as a good and that of the recharge notice (1005) as a mall id and price:
// a good a script set from anything but a TShopPara is refused, and so is
// any pointer it set on a recharge notice.
namespace zelframe {
class ShopModel;
}
void zelbind_chk_updateSelf(lua_State* L, zelframe::ShopModel* self, void* param);

// The main model's reply handling from a script: the message is nil (which
// changes nothing), a light userdata as the handlers get it, or a box of
// the reply's own class; a box of any other class is refused.
namespace zelframe {
class MainModel;
}
bool zelbind_chk_execute(lua_State* L, zelframe::MainModel* self, int msgId, void* msg);
void zelbind_chk_parseUserNewSkey(lua_State* L, zelframe::MainModel* self, void* reply);
void zelbind_chk_parseQueryUserCoinAccount(lua_State* L, zelframe::MainModel* self, void* reply);
