#include "client/Scene/PVP/PVPUtil.h"

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

bool PVPUtil::getRectByResId(StudioWindow* window, orect& rect, int id) {
  CABase* b = window ? window->getBaseInLayout(0, id) : nullptr;
  if (!b) return false;
  rect = orect(b->getX(), b->getY(), b->getX() + b->getWidth(), b->getY() + b->getHeight());
  return true;
}

CAction* PVPUtil::searchTableByColumn(CProject* project, int table, int key, int keyColumn, int valueColumn) {
  CAction* action =
      TableDataSearcher::searchComponent<CAction>(project, table, keyColumn, key, valueColumn, ATYPE_ACTION);
  return action ? copyAction(action, project) : nullptr;
}

}  // namespace zelframe
