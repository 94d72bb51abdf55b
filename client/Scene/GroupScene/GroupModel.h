// The player's formation as the formation screens show and change it, and
// another player's formation (read only) from a player-battles reply.
#pragma once
#include <string>
#include <vector>

#include "base/util/Geometry.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/GroupScene/GroupItemModel.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

// The codes a formation notice carries: what the screens refresh.
enum {
  UI_UPDATE_NONE = 0,
  UI_UPDATE_ALL = 1,
  UI_UPDATE_CARD_AND_EQUIP = 2,
  UI_UPDATE_SLOT = 3,
  UI_UPDATE_WEAPON = 4,
  UI_UPDATE_ARMOR = 5,
  UI_UPDATE_SPECIAL = 6,
  UI_UPDATE_SKILL = 7,
  UI_UPDATE_CARD_AND_SLOT = 8,
};

// What a place holds.
enum {
  EQUIP_TYPE_WEAPON = 0,
  EQUIP_TYPE_ARMOR = 1,
  EQUIP_TYPE_SPECIAL = 2,
  EQUIP_TYPE_SKILL = 3,
  EQUIP_TYPE_HERO = 4,
};

// Results of the strengthening check.
enum {
  UPGRADE_CHECK_OK = 0,
  UPGRADE_CHECK_NOT_ENOUGH_MONEY = 1,
  UPGRADE_CHECK_LEVEL_LIMIT = 2,
  UPGRADE_CHECK_NO_EQUIP = 3,
};

struct UserBattleFinder {
  int gHeroId;
  bool operator()(const GameSvrClientProto::TUserBattle& b) const { return b.iUserHeroID == gHeroId; }
};

struct BattlePosFinder {
  GameSvrClientProto::TBattlePos pos;
  bool operator()(const GameSvrClientProto::TUserBattle& b) const {
    return b.stPos.nRow == pos.nRow && b.stPos.nCol == pos.nCol;
  }
};

class GroupModel : public Model {
 public:
  static constexpr int kRows = 2;
  static constexpr int kColumns = 5;
  static constexpr int kFirstUnlockVariable = 101;

  GroupModel();
  virtual ~GroupModel();
  GroupModel(const GroupModel&) = delete;
  GroupModel& operator=(const GroupModel&) = delete;

  // The registry's formation model, or null.
  static GroupModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;

  void notifyUpdateUI();
  void setUpdateState(int state) { m_updateState = state; }
  int getUpdateState() const { return m_updateState; }

  std::vector<GroupItemModel*>& getGroupInfo() { return m_groupInfo; }
  int getLordLevel() const { return m_lordLevel; }
  opoint getCurGroupItemPos() const { return m_curPos; }
  GroupItemModel* getCurGroupItemModel() const;
  GroupItemModel* findGroupItemModel(int row, int col) const;
  void setCurGroupItemPos(opoint pos);
  opoint searchLordPos() const;
  void focusLord() { setCurGroupItemPos(searchLordPos()); }
  // The lord level at which the place opens; 0 never, -1 no such setting.
  static int getSlotUnlockLevel(int row, int col);

  bool setHeroInfo(int gHeroId);
  bool setWeaponInfo(int iID) { return setItemInfo(iID, EQUIP_TYPE_WEAPON); }
  bool setArmorInfo(int iID) { return setItemInfo(iID, EQUIP_TYPE_ARMOR); }
  bool setSpecialInfo(int iID) { return setItemInfo(iID, EQUIP_TYPE_SPECIAL); }
  bool setSkillInfo(int iId) { return setItemInfo(iId, EQUIP_TYPE_SKILL); }
  void uninstallEquipFromGroup(int iID, int kind);
  void switchGroupPos(opoint from, opoint to);

  std::vector<GameSvrClientProto::TUserBattle> convertToWyzData() const;
  bool isChanged() const;
  static const GameSvrClientProto::TUserBattle* findUserBattle(int gHeroId);
  bool searchInCurGroup(int id, int kind) const;
  GroupItemModel* searchInGroup(int iID, int kind) const;
  bool hasDestiny(int tableId, int kind) const;
  int upgradeCheck() const;

 protected:
  void clearGroupInfo();

  opoint m_curPos;
  int m_lordLevel = 0;
  std::vector<GroupItemModel*> m_groupInfo;
  int m_updateState = UI_UPDATE_ALL;

 private:
  bool setItemInfo(int id, int kind);
};

// Another player's formation; never rebuilt.
class PVPGroupModel : public GroupModel {
 public:
  explicit PVPGroupModel(const GameSvrClientProto::TGetPlayerBattlesRsp* reply);
  // The form scripts call: they always give a reply.
  explicit PVPGroupModel(const GameSvrClientProto::TGetPlayerBattlesRsp& reply) : PVPGroupModel(&reply) {}
  ~PVPGroupModel() override;

  void updateSelf(void*) override {}
  void* convertWyz2UiData(void*) override { return nullptr; }

  std::string getLordName() const { return m_lordName; }
  int getPVPRank() const { return m_pvpRank; }
  int getCombat() const { return m_combat; }
  int getUin() const { return m_uin; }

 private:
  void translateWyzData(const GameSvrClientProto::TGetPlayerBattlesRsp& reply);

  std::string m_lordName;
  int m_pvpRank = 0;
  int m_combat = 0;
  int m_uin = 0;
  std::vector<_TEquipmentPara*> m_equips;
  std::vector<_TSkillPara*> m_skills;
};

}  // namespace zelframe
