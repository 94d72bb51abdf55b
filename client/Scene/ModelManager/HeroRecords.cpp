#include "client/Scene/ModelManager/HeroRecords.h"

#include "client/Scene/DBSearcher/DBSearcher.h"

namespace zelframe {

void THeroHeadParam::setValue(THeroParam* hero, TSoulParam* soul) {
  if (hero) {
    iconID = hero->iconID;
    level = hero->level;
    category = hero->category;
    evolutionLevel = hero->rank;
  }
  if (!soul) return;
  if (const GameDBConfigProto::TGeneral* general =
          DBSearcher::sharedInstance()->searchHeroGeneral(soul->tSoul.iGeneral))
    iconID = general->iIcon;
  soulCount = soul->count;
  category = soul->category;
}

}  // namespace zelframe
