// Opens the detail dialog of a thing given by kind and id, so that any
// widget can explain a hero, soul, skill, equipment piece or fragment
// without knowing the detail screens.
#pragma once

namespace zelframe {

class Component;
class StudioDialog;
struct THeroParam;
struct TSoulParam;
struct _TSkillPara;
struct _TEquipmentPara;

class DetailSceneCreator {
 public:
  // Kinds of owned things (showDetailScene).
  enum OwnedKind {
    kOwnedHero = 0,
    kOwnedWeapon = 1,
    kOwnedArmour = 2,
    kOwnedSpecial = 3,
    kOwnedSkill = 4,
    kOwnedNothing = 5,
    kOwnedLord = 6
  };
  // Kinds of configuration things (showDetailScene2): the goods types of
  // the protocol, and 7 an equipment fragment.
  enum GoodsKind { kGoodsGeneral = 0, kGoodsSoul = 1, kGoodsEquip = 2, kGoodsSkill = 3, kGoodsDebris = 7 };

  // The dialog opened, or null (nothing owned or found, or a kind without
  // one). `from` asks; the dialog is a pop-up of the system root.
  static StudioDialog* showDetailScene(Component* from, int id, int kind);
  static StudioDialog* showDetailScene2(int id, int kind);

  // The preview records of showDetailScene2, kept for the whole run
  // because the hero dialog points at its record.
  static THeroParam& heroRecord();
  static TSoulParam& soulRecord();
  static _TSkillPara& skillRecord();
  static _TEquipmentPara& equipmentRecord();

  // Centres the dialog on the system root and shows it there, closed by
  // the back key.
  static void showOnRoot(StudioDialog* dialog);
};

}  // namespace zelframe
