#include "client/Protocol/PlayFigures.h"

#include "client/Protocol/GameSvrClientProto.h"

namespace GameSvrClientProto {

void PlayFigures::addItems(const std::vector<TUserItemInfo>& list) {
  // Two rows of one item count once, summed.
  for (const TUserItemInfo& i : list)
    if (i.iCount > 0) items[i.iItemID] += i.iCount;
}

void PlayFigures::addSkills(const std::vector<TGameSkill>& list) {
  for (const TGameSkill& s : list) {
    skills[s.iID] = s.iLevel;
    if (s.iEvolution != 0) skillExp[s.iID] = s.iEvolution;
  }
}

void PlayFigures::addEquipment(const std::vector<TEquipmentInfo>& list) {
  for (const TEquipmentInfo& e : list) {
    gear[e.iID] = e.iEquipId;
    if (e.iEvolutionLevel != 0) ranks[e.iID] = e.iEvolutionLevel;
    if (e.iEvolution != 0) evolutions[e.iID] = e.iEvolution;
  }
}

void PlayFigures::addSouls(const std::vector<TUserHeroSoul>& list) {
  for (const TUserHeroSoul& s : list)
    if (s.iCount > 0) souls[s.iSoulID] += s.iCount;
}

void PlayFigures::addPieces(const std::vector<TEquipmentInfo>& list) {
  for (const TEquipmentInfo& e : list) pieces[e.iEquipId] += 1;
}

void PlayFigures::addDebris(const std::vector<TUserEquipDebris>& list) {
  for (const TUserEquipDebris& d : list)
    if (d.iCount > 0) debris[d.iDebrisID] += d.iCount;
}

void PlayFigures::addTasks(const std::vector<TDailyQuestTaskInfo>& list) {
  for (const TDailyQuestTaskInfo& t : list)
    if (t.iParam2 > 0) tasks[t.iTaskID] = t.iParam2;
}

void PlayFigures::addLordSkills(const std::map<int, TCustSkill>& custom) {
  for (const auto& s : custom) {
    if (s.second.iCustSkillLevel != 0) lordSkills[s.first] = s.second.iCustSkillLevel;
    if (s.second.iCustSkillProgress != 0) lordSkillExp[s.first] = s.second.iCustSkillProgress;
  }
}

std::string PlayFigures::line() const {
  std::string out = "silver=" + std::to_string(silver) + " ingots=" + std::to_string(ingots) +
                    " prestige=" + std::to_string(prestige) + " orders=" + std::to_string(orders) +
                    " grain=" + std::to_string(grain) + " honour=" + std::to_string(honour) +
                    " troops=" + std::to_string(troops) + " gifts=" + std::to_string(gifts) +
                    " pills=" + std::to_string(pills) + " exp=" + std::to_string(exp);
  auto add = [&out](const char* kind, const std::map<int, int>& figures) {
    for (const auto& f : figures)
      out += std::string(" ") + kind + "." + std::to_string(f.first) + "=" + std::to_string(f.second);
  };
  add("item", items);
  add("skill", skills);
  add("skillexp", skillExp);
  add("position", positions);
  add("soul", souls);
  add("piece", pieces);
  add("debris", debris);
  add("task", tasks);
  add("gear", gear);
  add("rank", ranks);
  add("evolution", evolutions);
  add("lordskill", lordSkills);
  add("lordskillexp", lordSkillExp);
  return out;
}

}  // namespace GameSvrClientProto
