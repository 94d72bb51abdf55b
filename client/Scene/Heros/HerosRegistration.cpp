// Puts the hero, soul, skill and equipment models into the model registry
// when the heroes' library is linked, and opens the equipment detail of a
// fragment icon.
#include "client/Scene/Equipment/EquipDetailScene.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Icon/FightResultIcons.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Skill/SkillModel.h"

namespace zelframe {

namespace {

template <typename M>
void registerModel(ModelSlot slot) {
  ModelManager::setModelFactory(slot, ModelFactory::of<M>());
}

}  // namespace

void installHeroModels() {
  registerModel<EquipModel>(kModelEquip);
  registerModel<SkillModel>(kModelSkill);
  registerModel<HeroModel>(kModelHero);
  registerModel<SoulModel>(kModelSoul);
  installFightResultIcons();
  EquipDetailScene::installFragmentDetail();
}

void installFormations();  // GroupScene/GroupRegistration.cpp
void installHeroPages();   // Heros/HeroPagesRegistration.cpp

}  // namespace zelframe

extern const int client_heros_installed;
const int client_heros_installed =
    (zelframe::installHeroModels(), zelframe::installFormations(), zelframe::installHeroPages(), 1);
