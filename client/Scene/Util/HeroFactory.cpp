#include "client/Scene/Util/HeroFactory.h"

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

CSprite* HeroFactory::makeLeveNumberSprite(CProject* project, int quality, bool hasRank) {
  const int step = iconQualityStep(quality, hasRank);
  if (!project || step < 0) return nullptr;
  return packageSprite(project, digitSpriteObject(step));
}

}  // namespace zelframe
