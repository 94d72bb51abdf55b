#include "client/Scene/Icon/FightResultIcons.h"

#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/Icon/IconBuilder.h"

namespace zelframe {

void installFightResultIcons() {
  FightResultScene::setRewardIcon(
      [](StudioWindow* window, orect rect, int iconId, int quality, int type, int count, int id) {
        return IconBuilder::createSimpleIcon(window, rect, iconId, quality, type, count, id);
      });
}

}  // namespace zelframe
