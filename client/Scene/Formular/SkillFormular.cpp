#include "client/Scene/Formular/SkillFormular.h"

#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

namespace {
const char* const kSkillTable = "SkillFormular";
const char* const kSkillScript = "SkillFormular.lua";
}  // namespace

SkillFormular::SkillFormular() : FormularBridge(kSkillTable) { loadDefault(kSkillScript); }

SkillFormular::SkillFormular(ZCScriptEngineProtocol* engine, FormularScriptState* state,
                             const std::string& path)
    : FormularBridge(kSkillTable) {
  load(engine, state, path);
}

bool SkillFormular::init(int skillId) { return callBool("init", skillId); }

bool SkillFormular::initPreview(int skillId, const _TSelectSkillInfo* selection) {
  if (!init(skillId)) return false;
  if (selection) m_selected = *selection;
  return callBool("initPreview", skillId);
}

int SkillFormular::calcSelectSkillTotalExp() { return callInt("calcSelectSkillTotalExp"); }
int SkillFormular::getSkillSword() { return callInt("getSkillSword"); }
int SkillFormular::getSkillSwordPreview() { return callInt("getSkillSwordPreview"); }
int SkillFormular::getSkillLevelPreview() { return callInt("getSkillLevelPreview"); }
int SkillFormular::getSkillExpPreview() { return callInt("getSkillExpPreview"); }

GameSvrClientProto::TGameSkill* SkillFormular::getSkillInfoById(int id) {
  for (GameSvrClientProto::TGameSkill& s :
       DataCenter::sharedDataCenter()->skillDataSource.getData().vecSkillSimpleInfo)
    if (s.iID == id) return &s;
  return nullptr;
}

}  // namespace zelframe
