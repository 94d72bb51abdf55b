// The lord's screen record, kept from the lord, formation, hero and main
// sources.
#pragma once
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

struct TLordParam {
  int iIconID = 0;
  std::string sName;
  int iLevel = 0;
  int iAttackValue = 0;
  int iDefenseValue = 0;
  int iLeadTroopsValue = 0;
};

class LordModel final : public Model {
 public:
  LordModel();
  ~LordModel();
  LordModel(const LordModel&) = delete;
  LordModel& operator=(const LordModel&) = delete;

  void updateSelf(void* param) override;
  // Recomputes the screen record from the sources; returns it.
  void* convertWyz2UiData(void* data) override;

  const TLordParam& getLordParam() const { return m_lordParam; }
  const std::vector<GameSvrClientProto::TUserBattle>& getBattles() const { return m_battles; }

 private:
  std::vector<GameSvrClientProto::TUserBattle> m_battles;
  TLordParam m_lordParam;
};

// Forwards the sale notifications (code 6004) of the equipment-sale source.
class EquipSellModel final : public Model {
 public:
  static const int kNotifySold = 6004;

  EquipSellModel();
  ~EquipSellModel();
  EquipSellModel(const EquipSellModel&) = delete;
  EquipSellModel& operator=(const EquipSellModel&) = delete;

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* data) override { return data; }
};

}  // namespace zelframe
