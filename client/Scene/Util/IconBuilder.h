// The one way screens create icons of game objects.
#pragma once
#include "ZEL_Framework/framework/util/Geometry.h"

namespace zelframe {

class Component;
class StudioWindow;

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
  static Component* createSimpleIcon(StudioWindow* window, orect rect, int id, int quality, int type,
                                     int count, int extra);
};

}  // namespace zelframe
