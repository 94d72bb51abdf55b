// The one way screens create icons of game objects.
#pragma once
#include "base/util/Geometry.h"

namespace zelframe {

class Component;
class EquipIcon;
class HeroCardIcon;
class HeroIcon;
class SkillIcon;
class StudioWindow;
struct GroupItemModel;
struct THeroParam;
struct _TEquipmentPara;
struct _TSkillPara;

class IconBuilder {
 public:
  // Kinds of createSimpleIcon.
  enum SimpleIconType {
    kEquipment = 0,
    kHeroSoul = 1,
    kHero = 2,
    kSkill = 3,
    kItem = 4,
    kCurrency = 5,
    kEquipmentDebris = 6,
  };

  // The icon placed at the rectangle's left and top, appended to the window
  // and put on its recycle list; null for an unknown kind or a null window.
  // `extra` is the fragment id of an equipment-debris icon; `count` the
  // soul, item or fragment count.
  // Icons from the records of heroes, formation slots, equipment and
  // skills; a null record gives null. None is appended to the window: the
  // hero icons keep their head or card picture in its recycle list (in
  // their own without a window).
  // The slot's head; its level only when `level` is set.
  static HeroIcon* createHeroIcon(StudioWindow* window, orect rect, GroupItemModel* slot, bool level);
  static HeroIcon* createHeroIcon(StudioWindow* window, orect rect, THeroParam* hero);
  // The slot's card, laid out by `owner`'s layout elements; `rect` is not used.
  static HeroCardIcon* createHeroCard(StudioWindow* window, StudioWindow* owner, orect rect,
                                      GroupItemModel* slot);
  static EquipIcon* createEquipIcon(orect rect, _TEquipmentPara* equip);
  static SkillIcon* createSkillIcon(orect rect, _TSkillPara* skill);

  static Component* createSimpleIcon(StudioWindow* window, orect rect, int id, int quality, int type,
                                     int count, int extra);
  // The package an icon of the kind draws from (besides the character
  // package every icon takes); null for an unknown kind. A screen that
  // rebuilds its icons holds it, so that a rebuild never frees and loads it.
  static const char* packageOf(int type);
};

}  // namespace zelframe
