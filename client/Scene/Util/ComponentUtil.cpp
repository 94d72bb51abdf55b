#include "client/Scene/Util/ComponentUtil.h"

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"

namespace zelframe {

CSprite* packageSprite(CProject* project, int id) {
  return project ? dynamic_cast<CSprite*>(project->GetObject(id, ATYPE_SPRITE)) : nullptr;
}

CSprite* copyPackageSprite(CProject* project, int id) {
  CSprite* own = packageSprite(project, id);
  if (!own) return nullptr;
  CSprite* copy = new CSprite(project);
  copy->CopyFrom(own);
  return copy;
}

orect boundsOf(Component* b) {
  return b ? orect(b->getX(), b->getY(), b->getX() + b->getWidth(), b->getY() + b->getHeight()) : orect();
}

}  // namespace zelframe
