#include "client/Scene/Heros/DetailSceneCreator.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/Equipment/EquipDetailScene.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Heros/HeroDetailScene.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Skill/SkillDetailScene.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"

namespace zelframe {

namespace detailcreator {
const char* const kLordDetailToast = "主公详情请到主公界面查看";
constexpr int kSkillFound = 1;
constexpr int kPreviewLevel = 1, kPreviewRank = 0;
}  // namespace detailcreator

using namespace detailcreator;

THeroParam& DetailSceneCreator::heroRecord() {
  static THeroParam record;
  return record;
}

TSoulParam& DetailSceneCreator::soulRecord() {
  static TSoulParam record;
  return record;
}

_TSkillPara& DetailSceneCreator::skillRecord() {
  static _TSkillPara record;
  return record;
}

_TEquipmentPara& DetailSceneCreator::equipmentRecord() {
  static _TEquipmentPara record;
  return record;
}

void DetailSceneCreator::showOnRoot(StudioDialog* dialog) {
  Component* root = SystemManager::getSystemInstance();
  if (!dialog) return;
  if (root)
    dialog->setPosition(root->getX() + (root->getWidth() - dialog->getWidth()) / 2,
                        root->getY() + (root->getHeight() - dialog->getHeight()) / 2);
  dialog->setCloseOnBackKey(true);
  dialog->show(root);
}

StudioDialog* DetailSceneCreator::showDetailScene(Component*, int id, int kind) {
  StudioDialog* dialog = nullptr;
  switch (kind) {
    case kOwnedHero: {
      HeroModel* model = HeroModel::sharedModel();
      if (THeroParam* hero = model ? model->searchHeroById(id) : nullptr)
        dialog = new HeroDetailScene(HeroDetailScene::SCENE_STATE_CREATOR, hero);
      break;
    }
    case kOwnedWeapon:
    case kOwnedArmour:
    case kOwnedSpecial: {
      EquipModel* model = EquipModel::sharedModel();
      if (_TEquipmentPara* equip = model ? model->searchEquipParaById(id) : nullptr)
        dialog = new EquipDetailScene(equip);
      break;
    }
    case kOwnedSkill: {
      SkillModel* model = SkillModel::sharedModel();
      if (_TSkillPara* skill = model ? model->searchSkillParaById(id) : nullptr)
        dialog = new SkillDetailScene(skill);
      break;
    }
    case kOwnedLord: screenkit::toast(kLordDetailToast); break;
    default: break;
  }
  showOnRoot(dialog);
  return dialog;
}

StudioDialog* DetailSceneCreator::showDetailScene2(int id, int kind) {
  StudioDialog* dialog = nullptr;
  switch (kind) {
    case kGoodsGeneral: {
      GameSvrClientProto::TGameHeroInfo info;
      info.iHeroID = id;
      THeroParam hero = HeroModel::searchHeroDetailById(&info);
      if (hero.heroID != id) break;
      heroRecord() = hero;
      dialog = new HeroDetailScene(HeroDetailScene::SCENE_STATE_HEROS, &heroRecord());
      break;
    }
    case kGoodsSoul: {
      GameSvrClientProto::TUserHeroSoul soul;
      soul.iSoulID = id;
      soul.iCount = 0;
      TSoulParam found = SoulModel::searchSoulDetailById(&soul);
      if (found.soulID != id || found.tSoul.iID != id) break;
      soulRecord() = found;
      dialog = new HeroDetailScene(HeroDetailScene::SCENE_STATE_HEROS, &soulRecord());
      break;
    }
    case kGoodsEquip: {
      _TEquipmentPara equip;
      if (!EquipModel::searchEquipDetailById(equip, id, kPreviewLevel, kPreviewRank)) break;
      equipmentRecord() = equip;
      dialog = new EquipDetailScene(&equipmentRecord());
      break;
    }
    case kGoodsSkill: {
      _TSkillPara skill;
      if (SkillModel::searchSkillDetailById(skill, id, kPreviewLevel, 0) != kSkillFound) break;
      skillRecord() = skill;
      dialog = new SkillDetailScene(&skillRecord());
      break;
    }
    case kGoodsDebris: {
      _TEquipmentPara equip;
      if (!EquipModel::getEquipParaByDebrisId(equip, id)) break;
      equipmentRecord() = equip;
      dialog = new EquipDetailScene(&equipmentRecord());
      break;
    }
    default: break;
  }
  showOnRoot(dialog);
  return dialog;
}

}  // namespace zelframe
