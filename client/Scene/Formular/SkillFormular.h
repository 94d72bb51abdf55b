// A skill's power and upgrade previews from the formula script
// "Script/SkillFormular.lua" (table "SkillFormular").
#pragma once
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Formular/FormularBridge.h"

namespace zelframe {

// One skill chosen as upgrade material.
struct TSkillBaseInfo {
  int iSkillID = 0;
  int iLevel = 0;
};

// The skills chosen for an upgrade preview.
struct _TSelectSkillInfo {
  std::vector<int> vecGID;  // instance ids
  std::vector<TSkillBaseInfo> vecBaseInfo;
};
// The name scripts know the selection by.
typedef _TSelectSkillInfo TSelectSkillInfo;

class SkillFormular : public FormularBridge {
 public:
  SkillFormular();
  SkillFormular(ZCScriptEngineProtocol* engine, FormularScriptState* state, const std::string& path);

  bool init(int skillId);
  // `selection` null keeps the previous selection.
  bool initPreview(int skillId, const _TSelectSkillInfo* selection);
  int calcSelectSkillTotalExp();
  int getSkillSword();
  int getSkillSwordPreview();
  int getSkillLevelPreview();
  // The experience into the previewed level (the local server gives the same).
  int getSkillExpPreview();
  const std::vector<int>& getSelSkillIDList() const { return m_selected.vecGID; }
  const _TSelectSkillInfo& getSelection() const { return m_selected; }
  // The selection itself, for a script that fills it before asking its
  // script.
  _TSelectSkillInfo* selection() { return &m_selected; }
  // The data centre's skill with that instance id, or null.
  static GameSvrClientProto::TGameSkill* getSkillInfoById(int id);

 private:
  _TSelectSkillInfo m_selected;
};

}  // namespace zelframe
