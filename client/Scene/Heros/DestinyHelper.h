// A hero's destinies with the activation hint the formation screen shows:
// the destiny rules of the hero formulas, told what the player owns.
#pragma once
#include <string>
#include <vector>

#include "client/Scene/DBSearcher/GameDBConfigProto.h"
#include "client/Scene/Formular/HeroFormular.h"

namespace zelframe {

class DestinyHelper {
 public:
  static std::vector<int> destinyToIDs(std::string& text) { return HeroFormular::destinyToIDs(text); }
  static HeroDestinyAdditional getDestiny(int generalId, std::vector<int>& formationGenerals,
                                          int weaponEquipId, int armorEquipId, int specialEquipId,
                                          int skillId, bool withHint, std::vector<HeroDestiny>* out);
  static void getHeroDestiny(std::vector<int>& destinyIds, std::vector<int>& formationGenerals,
                             HeroDestinyAdditional& sum, bool withHint, std::vector<HeroDestiny>* out);
  static void getEquipDestiny(std::vector<int>& destinyIds, int weaponEquipId, int armorEquipId,
                              int specialEquipId, HeroDestinyAdditional& sum, bool withHint,
                              std::vector<HeroDestiny>* out);
  static void getSkillDestiny(std::vector<int>& destinyIds, int skillId, HeroDestinyAdditional& sum,
                              bool withHint, std::vector<HeroDestiny>* out);
  static bool countContain(std::vector<int>& owned, std::vector<int>& required, int n) {
    return HeroFormular::countContain(owned, required, n) == 1;
  }
  // Whether the player's heroes (in the formation or not) are of enough of
  // the destiny's partner generals.
  static bool heroDestinyCanActive(std::vector<int>& required, const GameDBConfigProto::TDestiny* destiny);
};

}  // namespace zelframe
