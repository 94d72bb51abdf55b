#include "client/Scene/ShopScene/model/ShopConst.h"

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

namespace ShopConst {

void getRectByResId(StudioWindow* window, orect& rect, int resId) {
  if (!window) return;
  rect = screenkit::layoutRect(window, resId);
}

CAction* searchTableByColumn(CProject* project, int tableId, int key, int keyColumn, int valueColumn) {
  CAction* found = TableDataSearcher::searchComponent<CAction>(project, tableId, keyColumn, key, valueColumn,
                                                               ATYPE_ACTION);
  if (!found) return nullptr;
  CAction* copy = new CAction(project);
  copy->CopyFrom(found);
  return copy;
}

CSprite* fetchDigitByCategory(CProject* project, int category) {
  // Category 0 is the highest object number.
  static const int kDigitSprites[] = {23, 22, 21, 20};
  if (!project || category < 0 || category > 3) return nullptr;
  return dynamic_cast<CSprite*>(project->GetObject(kDigitSprites[category], ATYPE_SPRITE));
}

}  // namespace ShopConst

}  // namespace zelframe
