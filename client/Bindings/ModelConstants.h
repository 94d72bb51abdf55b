// The number constants of the data-model module as scripts see them. The
// codes the models send or take natively are theirs; the rest are the
// script side's own.
#pragma once
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/PVP/model/PVPModel.h"

namespace zelmodel {

// Shop model notices.
const int kUpdateVipDetailInfo = 1001;
const int kUpdateBuyVipItemInfo = 1002;
const int kUpdateEconomyInfo = 1003;
const int kUpdateShopListInfo = 1004;
const int kBuyGoodsShowRechargeMoney = 1005;
// Ladder row states as scripts name them.
const int kPvpStateFixed = 0;
const int kPvpStateEnemy = 1;
const int kPvpStateCommon = 2;
// Ladder model notices.
const int kPvpRankList = zelframe::PVPModel::PVP_RANK_LIST;
const int kPvpChalengeRet = zelframe::PVPModel::PVP_CHALENGE_RET;
const int kPvpShowGroupScene = zelframe::PVPModel::PVP_SHOW_GROUP_SCENE;
const int kPvpUpdateChallengeTime = zelframe::PVPModel::PVP_UPDATE_CHALLENGE_TIME;
const int kPvpReceivePvpReward = zelframe::PVPModel::PVP_RECEIVE_PVP_REWARD;
const int kPvpUpdateHuFuCount = zelframe::PVPModel::PVP_UPDATE_HU_FU_COUNT;
const int kPvpChalengeTimeNotEnough = zelframe::PVPModel::PVP_CHALENGE_TIME_NOT_ENOUGH;
const int kPvpMilitaryNotEnough = zelframe::PVPModel::PVP_MILITARY_NOT_ENOUGH;
const int kPvpUpdateReceiveReward = zelframe::PVPModel::PVP_UPDATE_RECEIVE_REWARD;
// Equipment upgrade results and tabs.
const int kUpgradeSuccess = 0;
const int kUpgradeFailForLevel = 1;
const int kUpgradeFailForMoney = 2;
const int kTabAttackEquip = 0;
const int kTabDefenceEquip = 1;
const int kTabSpecialEquip = 2;
const int kTabDebrisEquip = 3;
// Formation model notices, slot kinds and upgrade checks.
const int kUiUpdateNone = zelframe::UI_UPDATE_NONE;
const int kUiUpdateAll = zelframe::UI_UPDATE_ALL;
const int kUiUpdateCardAndEquip = zelframe::UI_UPDATE_CARD_AND_EQUIP;
const int kUiUpdateSlot = zelframe::UI_UPDATE_SLOT;
const int kUiUpdateWeapon = zelframe::UI_UPDATE_WEAPON;
const int kUiUpdateArmor = zelframe::UI_UPDATE_ARMOR;
const int kUiUpdateSpecial = zelframe::UI_UPDATE_SPECIAL;
const int kUiUpdateSkill = zelframe::UI_UPDATE_SKILL;
const int kUiUpdateCardAndSlot = zelframe::UI_UPDATE_CARD_AND_SLOT;
const int kEquipTypeWeapon = zelframe::EQUIP_TYPE_WEAPON;
const int kEquipTypeArmor = zelframe::EQUIP_TYPE_ARMOR;
const int kEquipTypeSpecial = zelframe::EQUIP_TYPE_SPECIAL;
const int kEquipTypeSkill = zelframe::EQUIP_TYPE_SKILL;
const int kEquipTypeHero = zelframe::EQUIP_TYPE_HERO;
const int kUpgradeCheckOk = zelframe::UPGRADE_CHECK_OK;
const int kUpgradeCheckNotEnoughMoney = zelframe::UPGRADE_CHECK_NOT_ENOUGH_MONEY;
const int kUpgradeCheckLevelLimit = zelframe::UPGRADE_CHECK_LEVEL_LIMIT;
const int kUpgradeCheckNoEquip = zelframe::UPGRADE_CHECK_NO_EQUIP;
// Campaign model notices.
const int kPveForageNotEnough = 70001;
const int kPveUpdateForageCount = 70002;

}  // namespace zelmodel
