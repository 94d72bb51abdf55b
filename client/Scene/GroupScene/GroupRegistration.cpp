// Puts the formation model into the model registry, the formation screen
// behind the main screen's line-up entry, and answers the tutorial's
// questions about the formation.
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/GroupScene/GroupSceneHooks.h"
#include "client/Scene/Heros/DetailSceneCreator.h"
#include "client/Scene/GroupScene/GroupScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Share/ShareManager.h"
#include "client/Scene/Share/TLShare.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/GuideCenter.h"

namespace zelframe {

namespace {

int formationItemClass(int id, int kind) {
  if (kind == LordModel::kWornSkill) {
    SkillModel* skills = SkillModel::sharedModel();
    if (!skills) return -1;
    skills->getSkillParaInfoList();
    _TSkillPara* s = skills->searchSkillParaById(id);
    return s ? s->iClass : -1;
  }
  EquipModel* equips = EquipModel::sharedModel();
  if (!equips) return -1;
  equips->getEquipParaInfoList();
  _TEquipmentPara* e = equips->searchEquipParaById(id);
  return e ? e->iClass : -1;
}

LordWornLookup::Equip lordWornEquip(int instanceId) {
  LordWornLookup::Equip worn;
  EquipModel* equips = EquipModel::sharedModel();
  if (equips) equips->getEquipParaInfoList();
  _TEquipmentPara* e = equips ? equips->searchEquipParaById(instanceId) : nullptr;
  if (!e) return worn;
  worn.record = e;
  worn.equipAttack = e->equipAttack;
  worn.equipDefense = e->equipDefense;
  worn.equipHP = e->equipHP;
  return worn;
}

LordWornLookup::Skill lordWornSkill(int instanceId) {
  LordWornLookup::Skill worn;
  SkillModel* skills = SkillModel::sharedModel();
  if (skills) skills->getSkillParaInfoList();
  _TSkillPara* s = skills ? skills->searchSkillParaById(instanceId) : nullptr;
  if (!s) return worn;
  worn.record = s;
  worn.iType = s->iType;
  worn.iBuffID = s->iBuffID;
  return worn;
}

bool lordOwnsEquip(int equipId) {
  EquipModel* equips = EquipModel::sharedModel();
  return equips && equips->containEquipByEquipID(equipId);
}

bool lordOwnsSkill(int skillId) {
  SkillModel* skills = SkillModel::sharedModel();
  return skills && skills->containSkillBySkillID(skillId);
}

}  // namespace

void installFormationEntry();  // FormationEntry.cpp

bool formationHasWeapon() {
  GroupModel* model = GroupModel::sharedModel();
  if (!model) return false;
  for (GroupItemModel* r : model->getGroupInfo())
    if (r->weaponInfo) return true;
  return false;
}

bool formationHasHeroAt(int row, int column) {
  GroupModel* model = GroupModel::sharedModel();
  GroupItemModel* r = model ? model->findGroupItemModel(row, column) : nullptr;
  return r && r->gHeroId > 0;
}

void installFormations() {
  ModelManager::setModelFactory(kModelGroup, ModelFactory::of<GroupModel>());
  LordModel::setItemClassLookup(&formationItemClass);
  LordWornLookup worn;
  worn.equipByInstance = &lordWornEquip;
  worn.skillByInstance = &lordWornSkill;
  worn.containEquip = &lordOwnsEquip;
  worn.containSkill = &lordOwnsSkill;
  LordModel::setWornLookup(worn);
  GuideFeatureHooks& hooks = GuideCenter::featureHooks();
  hooks.formationHasWeapon = &formationHasWeapon;
  hooks.formationHasHeroAt = &formationHasHeroAt;
  groupSceneHooks().showDetailScene = [](Component* from, int id, int kind) {
    DetailSceneCreator::showDetailScene(from, id, kind);
  };
  groupSceneHooks().canShareToSarn = &TLShare::canShareToSarn;
  groupSceneHooks().registerShareButton = [](GroupScene* screen, Component* button) {
    ShareManager::setShareListener(screen);
    screen->shareManager()->registerSpriteItemAction(button);
  };
  MainPages::registerScreen(MainPages::SCREEN_LINEUP, []() -> Component* { return new GroupScene(); });
  installFormationEntry();
}

}  // namespace zelframe
