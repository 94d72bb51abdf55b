#include "client/Scene/Heros/DestinyHelper.h"

#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Skill/SkillModel.h"

namespace zelframe {

namespace {

std::vector<int> ownedGenerals() {
  std::vector<int> generals;
  if (HeroModel* m = HeroModel::sharedModel())
    for (const THeroParam* h : m->getHeroParamList())
      if (h) generals.push_back(h->heroID);
  return generals;
}

const DestinyHints& ownedHints() {
  static const DestinyHints hints = {[](const std::vector<int>& partners, int needed) {
                                       return HeroFormular::countContain(ownedGenerals(), partners, needed) ==
                                              1;
                                     },
                                     [](int equipId) {
                                       EquipModel* m = EquipModel::sharedModel();
                                       return m && m->containEquipByEquipID(equipId);
                                     },
                                     [](int skillId) {
                                       SkillModel* m = SkillModel::sharedModel();
                                       return m && m->containSkillBySkillID(skillId);
                                     }};
  return hints;
}

const DestinyHints* hintsFor(bool withHint) { return withHint ? &ownedHints() : nullptr; }

}  // namespace

HeroDestinyAdditional DestinyHelper::getDestiny(int generalId, std::vector<int>& formationGenerals,
                                                int weaponEquipId, int armorEquipId, int specialEquipId,
                                                int skillId, bool withHint, std::vector<HeroDestiny>* out) {
  return HeroFormular::getDestiny(generalId, formationGenerals, weaponEquipId, armorEquipId, specialEquipId,
                                  skillId, out, hintsFor(withHint));
}

void DestinyHelper::getHeroDestiny(std::vector<int>& ids, std::vector<int>& formationGenerals,
                                   HeroDestinyAdditional& sum, bool withHint, std::vector<HeroDestiny>* out) {
  HeroFormular::getHeroDestiny(ids, formationGenerals, sum, out, hintsFor(withHint));
}

void DestinyHelper::getEquipDestiny(std::vector<int>& ids, int weaponEquipId, int armorEquipId,
                                    int specialEquipId, HeroDestinyAdditional& sum, bool withHint,
                                    std::vector<HeroDestiny>* out) {
  HeroFormular::getEquipDestiny(ids, weaponEquipId, armorEquipId, specialEquipId, sum, out,
                                hintsFor(withHint));
}

void DestinyHelper::getSkillDestiny(std::vector<int>& ids, int skillId, HeroDestinyAdditional& sum,
                                    bool withHint, std::vector<HeroDestiny>* out) {
  HeroFormular::getSkillDestiny(ids, skillId, sum, out, hintsFor(withHint));
}

bool DestinyHelper::heroDestinyCanActive(std::vector<int>& required,
                                         const GameDBConfigProto::TDestiny* destiny) {
  return destiny && HeroFormular::countContain(ownedGenerals(), required, destiny->iGeneralNum) == 1;
}

}  // namespace zelframe
