// An equipment piece's stats, evolution and upgrade previews and upgrade
// costs from the formula script "Script/EquipFormular.lua" (table
// "EquipFormular").
#pragma once
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Formular/FormularBridge.h"

namespace zelframe {

class EquipFormular : public FormularBridge {
 public:
  EquipFormular();
  EquipFormular(ZCScriptEngineProtocol* engine, FormularScriptState* state, const std::string& path);

  bool init(int equipId);
  // `materials` null keeps the previous selection.
  bool initPreview(int equipId, const std::vector<int>* materials);
  bool initUpgradeLvlPreview(int equipId, int previewLevel, int bonus);
  int calcSelectEquipTotalExp();
  // The script's floats cut toward zero.
  int getEquipAttack();
  int getEquipDefense();
  int getEquipHp();
  int getEquipAttackPreview();
  int getEquipDefensePreview();
  int getEquipHpPreview();
  int getRankPreview();
  // The progress into the previewed rank (the local server gives the same).
  int getEvolutionPreview();
  int getCostMoneyByUpgrade(int level);
  const std::vector<int>& getSelEquipIDList() const { return m_selected; }
  // The list itself, for a script that fills it before asking its script.
  std::vector<int>* selEquipIDList() { return &m_selected; }
  // The data centre's piece with that instance id (not its equipment id).
  static GameSvrClientProto::TEquipmentInfo* getEquipInfoByEquipId(int id);

 private:
  std::vector<int> m_selected;
};

// The offering formula: only loaded and held here.
class HeavenFormular : public FormularBridge {
 public:
  HeavenFormular();
};

}  // namespace zelframe
