// The skill model: the player's skills of the data centre as display
// records, with their wearers and powers; the orders of skill lists.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

class StudioWindow;
struct _TSelectSkillInfo;

// One owned skill.
struct _TSkillPara : zelscript::TrackedRecord {
  int iId = 0;      // instance id
  int skillId = 0;  // the skill kind
  int skillIconID = 0;
  int iType = 0;
  std::string skillName;
  std::string sDesc;
  int quality = 0;
  int skillLevel = 0;
  int iSkillHeroID = 0;  // the wearer's head image; -1 for nobody
  std::string skillUser;
  int fSword = 0;  // the skill's power
  int iEvolution = 0;
  int iBuffID = 0;
  int iClass = 0;
  GameSvrClientProto::TBattlePos stBattlePos;
  StudioWindow* pWin = nullptr;  // the screen showing the record; not owned
  bool isSelect = false;
  bool isChecked = false;
  bool isInclude = true;

  _TSkillPara() { clear(); }
  void clear();
  int getSword() const { return fSword; }
  int getLevel() const { return skillLevel; }
  int getSwordPreview() const;
  int getLevelPreview() const;
  void initLua(int id);
};
// The name scripts know the record by.
typedef _TSkillPara TSkillPara;

// Stronger first: quality, level, skill id, each descending.
struct SkillComparator1 {
  bool operator()(const _TSkillPara* a, const _TSkillPara* b) const;
};
// Weaker first (material): quality, level, skill id, each ascending.
struct SkillComparator2 {
  bool operator()(const _TSkillPara* a, const _TSkillPara* b) const;
};

class SkillModel final : public Model {
 public:
  static constexpr int kNotifyEvolved = 81008;

  SkillModel();
  ~SkillModel();
  SkillModel(const SkillModel&) = delete;
  SkillModel& operator=(const SkillModel&) = delete;

  static SkillModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;
  _TSkillPara* translateWyzData(const GameSvrClientProto::TGameSkill* skill);
  // A record made for a script: nobody else holds it, so the model keeps it
  // until it is destroyed.
  _TSkillPara* translateForScript(const GameSvrClientProto::TGameSkill* skill);

  std::vector<_TSkillPara*>& getSkillParaInfoList();
  void clearSkillData();
  _TSkillPara* searchSkillParaById(int iId) const;
  bool containSkillBySkillID(int skillId) const;
  void searchSkillOwnerInfo(_TSkillPara* para);
  void updateSkillOwnerUserInfo();
  static int searchSkillDetailById(_TSkillPara& para, int skillId, int level, int unused);
  bool initPreviewLua(int iId, const _TSelectSkillInfo* selection);
  int getDstSkillID() const { return m_dstSkillId; }
  void setDstSkillID(int id) { m_dstSkillId = id; }

 private:
  std::vector<_TSkillPara*> m_skills;
  std::vector<_TSkillPara*> m_madeForScripts;
  int m_dstSkillId = -1;
};

}  // namespace zelframe
