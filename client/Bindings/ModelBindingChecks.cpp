#include "client/Bindings/ModelBindingChecks.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/Bindings/ModelConstants.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Script/ToluaGameHooks.h"

namespace {

// Raises the no-match error of updateSelf (or of `function`) unless slot 2
// is an ObserverParam or nil.
void requireNotice(lua_State* L, const char* function = "#ferror in function 'updateSelf'.") {
  if (lua_isnil(L, 2)) return;
  tolua_Error error;
  if (!tolua_isusertype(L, 2, "ObserverParam", 0, &error)) tolua_error(L, function, &error);
}

// Raises the no-match error of `function` when the message at `slot` is a
// box of another class than the reply's `type`.
void requireReply(lua_State* L, int slot, const char* type, const char* function) {
  if (lua_type(L, slot) != LUA_TUSERDATA) return;
  tolua_Error error;
  if (!tolua_isusertype(L, slot, type, 0, &error)) {
    // The error leaves by longjmp: nothing that needs its destructor.
    char text[160];
    std::snprintf(text, sizeof text, "#ferror in function '%s'.", function);
    tolua_error(L, text, &error);
  }
}

// The reply class (the binding's name, without its namespace) of a message
// the main model takes, as the description names it; null for other ids.
const char* mainReplyType(const zelframe::MainModel& model, int msgId) {
  const msg::Info* row = model.handlesReply(msgId) ? msg::find(msgId) : nullptr;
  if (!row || !*row->reply) return nullptr;
  const char* name = std::strrchr(row->reply, ':');
  return name ? name + 1 : row->reply;
}

// A partial notice's offer from a script is a TShopGainSageInfo.
void requireHireOffer(lua_State* L, void* param) {
  auto* notice = static_cast<zelframe::ObserverParam*>(param);
  if (!notice || notice->bUpdateAll || !notice->updateData) return;
  const char* type = zelgamebind::notedType(L, 2, "updateData");
  if (type && std::string(type) != "TShopGainSageInfo" && std::string(type) != "const TShopGainSageInfo")
    luaL_error(L, "a hire notice's updateData is a TShopGainSageInfo (got %s)",
               *type ? type : "a light userdata");
}

}  // namespace

bool zelbind_chk_execute(lua_State* L, zelframe::MainModel* self, int msgId, void* msg) {
  if (const char* type = mainReplyType(*self, msgId)) requireReply(L, 3, type, "execute");
  return self->execute(msgId, msg);
}

void zelbind_chk_parseUserNewSkey(lua_State* L, zelframe::MainModel* self, void* reply) {
  requireReply(L, 2, "TUserNewSkeyInfoRsp", "parseUserNewSkey");
  self->parseUserNewSkey(static_cast<ShopSvrClientProto::TUserNewSkeyInfoRsp*>(reply));
}

void zelbind_chk_parseQueryUserCoinAccount(lua_State* L, zelframe::MainModel* self, void* reply) {
  requireReply(L, 2, "TQueryeUserCoinAcountRsp", "parseQueryUserCoinAccount");
  self->parseQueryUserCoinAccount(static_cast<ShopSvrClientProto::TQueryeUserCoinAcountRsp*>(reply));
}

void zelbind_chk_updateSelf(lua_State* L, zelframe::Model* self, void* param) {
  requireNotice(L);
  self->updateSelf(param);
}

void zelbind_chk_convertWyz2UiData(lua_State* L, zelframe::Model* self, void* param) {
  requireNotice(L, "#ferror in function 'convertWyz2UiData'.");
  self->convertWyz2UiData(param);
}

void zelbind_chk_updateSelf(lua_State* L, zelframe::EquipModel* self, void* param) {
  requireNotice(L);
  auto* notice = static_cast<zelframe::ObserverParam*>(param);
  if (notice && notice->id == zelframe::EquipModel::kNotifyUpgraded && notice->updateData &&
      zelgamebind::notedType(L, 2, "updateData")) {
    luaL_error(L, "an upgrade notice from a script carries no upgrade list (updateData must be nil)");
    return;
  }
  self->updateSelf(param);
}

zelframe::_TSkillPara* zelbind_translateWyzData(zelframe::SkillModel* self,
                                                GameSvrClientProto::TGameSkill* skill) {
  return self->translateForScript(skill);
}

zelframe::_TEquipmentPara* zelbind_translateWyzData(zelframe::EquipModel* self,
                                                    GameSvrClientProto::TEquipmentInfo* info) {
  return self->translateForScript(info);
}

void* zelbind_getHeroBrief(zelframe::THeroParam* self) {
  static const std::string none;
  const GameDBConfigProto::TGeneral* row =
      zelframe::DBSearcher::sharedInstance()->searchHeroGeneral(self->heroID);
  return const_cast<char*>(row ? row->sDesc.c_str() : none.c_str());
}

void* zelbind_searchEquipOwnerHeroName(zelframe::EquipModel*, GameSvrClientProto::TBattlePos& pos) {
  return const_cast<char*>(zelframe::EquipModel::searchEquipOwnerHeroName(pos));
}

std::vector<os_int>* zelbind_getGroupHeros(zelframe::HeroModel* self) {
  return const_cast<std::vector<os_int>*>(&self->getGroupHeros());
}

std::vector<zelframe::GroupItemModel*>* zelbind_getGroupInfo(zelframe::GroupModel* self) {
  return &self->getGroupInfo();
}

GameSvrClientProto::TUserBattle* zelbind_findUserBattle(zelframe::GroupModel*, int gHeroId) {
  return const_cast<GameSvrClientProto::TUserBattle*>(zelframe::GroupModel::findUserBattle(gHeroId));
}

void zelbind_updateLordBaseInfo(zelframe::TLordParam* self) {
  static const std::vector<GameSvrClientProto::TUserBattle> none;
  zelframe::ModelManager* registry = zelframe::ModelManager::existingInstance();
  zelframe::LordModel* lord = registry ? registry->getLordModel() : nullptr;
  self->updateBaseInfo(lord ? lord->getBattles() : none);
}

zelframe::TLordParam* zelbind_getLordParam(zelframe::LordModel* self) { return &self->lordParam(); }

std::vector<GameSvrClientProto::TUserBattle>* zelbind_getGroupInf(zelframe::LordModel* self) {
  return const_cast<std::vector<GameSvrClientProto::TUserBattle>*>(&self->getBattles());
}

std::vector<zelframe::ItemsParam>* zelbind_getAllItems(zelframe::ItemsModel* self) {
  return const_cast<std::vector<zelframe::ItemsParam>*>(&self->getAllItems());
}

void zelbind_chk_convertWyz2UiData(lua_State* L, zelframe::HireModel* self, void* param) {
  requireNotice(L, "#ferror in function 'convertWyz2UiData'.");
  requireHireOffer(L, param);
  self->convertWyz2UiData(param);
}

void zelbind_chk_updateSelf(lua_State* L, zelframe::HireModel* self, void* param) {
  requireNotice(L);
  requireHireOffer(L, param);
  self->updateSelf(param);
}

void zelbind_chk_updateSelf(lua_State* L, zelframe::ShopModel* self, void* param) {
  requireNotice(L);
  auto* notice = static_cast<zelframe::ObserverParam*>(param);
  const char* type = notice && notice->updateData ? zelgamebind::notedType(L, 2, "updateData") : nullptr;
  if (type) {
    // Nothing with a destructor here: the errors leave by longjmp.
    if (notice->id == zelmodel::kBuyGoodsShowRechargeMoney)
      luaL_error(L, "a recharge notice from a script carries no price (updateData must be nil)");
    const bool good = std::strcmp(type, "TShopPara") == 0 || std::strcmp(type, "const TShopPara") == 0;
    if ((notice->id == zelmodel::kUpdateVipDetailInfo || notice->id == zelmodel::kUpdateBuyVipItemInfo) &&
        !good)
      luaL_error(L, "a VIP notice's updateData is a TShopPara (got %s)", *type ? type : "a light userdata");
  }
  self->updateSelf(param);
}
