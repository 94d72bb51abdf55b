#include "client/Scene/Formular/EquipFormular.h"

#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

namespace {
const char* const kEquipTable = "EquipFormular";
const char* const kEquipScript = "EquipFormular.lua";
const char* const kHeavenTable = "HeavenFormular";
const char* const kHeavenScript = "HeavenFormular.lua";
}  // namespace

EquipFormular::EquipFormular() : FormularBridge(kEquipTable) { loadDefault(kEquipScript); }

EquipFormular::EquipFormular(ZCScriptEngineProtocol* engine, FormularScriptState* state,
                             const std::string& path)
    : FormularBridge(kEquipTable) {
  load(engine, state, path);
}

bool EquipFormular::init(int equipId) { return callBool("init", equipId); }

bool EquipFormular::initPreview(int equipId, const std::vector<int>* materials) {
  if (!init(equipId)) return false;
  if (materials) m_selected = *materials;
  return callBool("initPreview", equipId);
}

bool EquipFormular::initUpgradeLvlPreview(int equipId, int previewLevel, int bonus) {
  if (!init(equipId)) return false;
  return callBool("initUpgradeLvlPreview", previewLevel, bonus);
}

int EquipFormular::calcSelectEquipTotalExp() { return callInt("calcSelectEquipTotalExp"); }
int EquipFormular::getEquipAttack() { return formulaTrunc(callFloat("getEquipAttack")); }
int EquipFormular::getEquipDefense() { return formulaTrunc(callFloat("getEquipDefense")); }
int EquipFormular::getEquipHp() { return formulaTrunc(callFloat("getEquipHP")); }
int EquipFormular::getEquipAttackPreview() { return formulaTrunc(callFloat("getEquipAttackPreview")); }
int EquipFormular::getEquipDefensePreview() { return formulaTrunc(callFloat("getEquipDefensePreview")); }
int EquipFormular::getEquipHpPreview() { return formulaTrunc(callFloat("getEquipHPPreview")); }
int EquipFormular::getRankPreview() { return callInt("getEquipRankPreview"); }
int EquipFormular::getEvolutionPreview() { return callInt("getEquipEvolutionPreview"); }
int EquipFormular::getCostMoneyByUpgrade(int level) { return callInt("getCostMoneyByUpgrade", level); }

GameSvrClientProto::TEquipmentInfo* EquipFormular::getEquipInfoByEquipId(int id) {
  for (GameSvrClientProto::TEquipmentInfo& e :
       DataCenter::sharedDataCenter()->equipDataSource.getData().vecEquipSimpleInfo)
    if (e.iID == id) return &e;
  return nullptr;
}

HeavenFormular::HeavenFormular() : FormularBridge(kHeavenTable) { loadDefault(kHeavenScript); }

}  // namespace zelframe
