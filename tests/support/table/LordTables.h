// The rows the lord model's computation needs before it computes anything:
// a level row for every level the tests use and one custom skill with its
// level row, which the lord record then names.
#pragma once
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "support/table/TableWriter.h"

namespace zeltest {

const int kLordTestSkillSlot = 1;
const int kLordTestBossSkill = 50001;

inline void writeLordTables(const TableRoot& tables) {
  TableRows<ClientDataTable::TDLevel> levels;
  for (int l = 0; l <= 60; ++l) levels[l].iLvl = l;
  tables.writeFile<ClientDataTable::TDLevel>("level.d", levels);
  GameDBConfigProto::TBossSkill skill;
  skill.iID = kLordTestSkillSlot;
  skill.iSkillID = kLordTestBossSkill;
  tables.writeFile<ClientDataTable::TDBossSkill>("boss/skill.d", {{kLordTestSkillSlot, skill}});
  GameDBConfigProto::TBossSkillLvl level;
  level.iID = kLordTestBossSkill;
  level.iLevel = 1;
  tables.writeFile<ClientDataTable::TDBossSkillLvl>("boss/" + std::to_string(kLordTestBossSkill) + ".d",
                                                    {{1, level}});
}

inline void giveLordCustomSkill(GameSvrClientProto::TCustomHeroInfo& lord) {
  GameSvrClientProto::TCustSkill custom;
  custom.iCustSkillSlot = kLordTestSkillSlot;
  custom.iCustSkillLevel = 1;
  lord.iSkillSlot = kLordTestSkillSlot;
  lord.mapCustSkill[kLordTestSkillSlot] = custom;
}

}  // namespace zeltest
