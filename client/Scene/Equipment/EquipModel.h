// The equipment model: the player's pieces of the data centre as display
// records with their wearers and stats; prices, upgrade costs and the
// stats of pieces the player does not own.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

class StudioWindow;

// One equipment piece.
struct _TEquipmentPara : zelscript::TrackedRecord {
  int iID = 0;      // instance id (a fragment preview: the equipment id)
  int equipId = 0;  // the TEquip row's key
  int equipIconID = 0;
  std::string equipName;
  std::string equipBrief;
  int quality = 0;
  int equipLevel = 0;
  int iEvolutionLevel = 0;  // rank
  int iEvolution = 0;
  int equipType = 0;  // 0 weapon, 1 armour, else special
  int equipAttributeValue = 0;
  int equipAttack = 0;
  int equipDefense = 0;
  int equipHP = 0;
  std::string equipUser;
  int ownerHeroIconId = 0;  // -1: nobody wears it
  int iClass = 0;
  int iIsCrit = 0;
  int iLastUpgradeLevel = 0;
  GameSvrClientProto::TBattlePos stBattlePos;
  StudioWindow* pWin = nullptr;

  _TEquipmentPara() { clear(); }
  void clear();
  void initLua(int id);
  bool hasRank() const { return iEvolutionLevel > 0; }
  int getRank() const { return iEvolutionLevel; }
  int getAttack() const { return equipAttack; }
  int getDefence() const { return equipDefense; }
  int getHP() const { return equipHP; }
  // The formula's previews of the pending upgrade, whichever piece it was
  // prepared with (0 without its script).
  int getEquipAttackPreview() const;
  int getEquipDefensePreview() const;
  int getEquipHPPreview() const;
};
// The name scripts know the record by.
typedef _TEquipmentPara TEquipmentPara;

// What an upgrade tells: the upgraded pieces and the critical flag.
struct EquipUpgradeNotice {
  std::vector<GameSvrClientProto::TEquipmentInfo> list;
  int critFlag = 0;
};

class EquipModel final : public Model {
 public:
  static constexpr int kNotifyLordLevel = 6001;
  // The equipment source's upgrade notice (the model passes it on).
  struct Upgraded {
    static constexpr int kId = 6002;
    using Data = EquipUpgradeNotice;
  };
  static constexpr int kNotifyUpgraded = Upgraded::kId;
  static constexpr int kNotifyEvolved = 6003;

  EquipModel();
  ~EquipModel();
  EquipModel(const EquipModel&) = delete;
  EquipModel& operator=(const EquipModel&) = delete;

  static EquipModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;
  _TEquipmentPara* translateWyzData(const GameSvrClientProto::TEquipmentInfo* info);
  // A record made for a script, kept by the model until it is destroyed.
  _TEquipmentPara* translateForScript(const GameSvrClientProto::TEquipmentInfo* info);

  std::vector<_TEquipmentPara*>* getEquipParaInfoList();
  void clearEquipData();
  _TEquipmentPara* searchEquipParaById(int iID) const;
  bool containEquipByEquipID(int equipId) const;
  bool checkEquipCanBeEvolved(int equipId) const;
  // The wearer at a formation place: its name (null for none) and icon (-1).
  static const char* searchEquipOwnerHeroName(const GameSvrClientProto::TBattlePos& pos);
  static int searchEquipOwnerIconId(const GameSvrClientProto::TBattlePos& pos);
  void updateEquipOwnerUserInfo();
  void updateEquipUpgradeAttribute(const std::vector<GameSvrClientProto::TEquipmentInfo>& list);
  void setEquipUpgradeCritFlag(const std::vector<GameSvrClientProto::TEquipmentInfo>& list, int value);
  int getDstEquipID() const { return m_dstEquipId; }
  void setDstEquipID(int id) { m_dstEquipId = id; }

  static int getEquipUpgradeBonus(int count);
  bool initPreviewLua(int iID, const std::vector<int>* materials);
  bool initUpgradeLvlPreview(int iID, int level, int count);
  // 0 affordable (outputs set), 1 over the level cap, 2 over the silver.
  int getEquipUpgradeToTopCostMoney(int startLevel, int capLevel, bool toTop, float& cost, int& reached);
  int getCostMoneyByLevel(int startLevel, bool toTop, float& cost, int& reached);
  static int getPlayerSilver();
  static int getLordLevl();
  static float calculateEquipSellPrice(const _TEquipmentPara* para);
  static bool searchEquipDetailById(_TEquipmentPara& para, int equipId, int level, int rank);
  static bool getEquipParaByDebrisId(_TEquipmentPara& para, int debrisId);

 private:
  std::vector<_TEquipmentPara*> m_equips;
  std::vector<_TEquipmentPara*> m_madeForScripts;
  int m_dstEquipId = -1;
};

}  // namespace zelframe
