#include "client/Scene/PVP/LadderUi.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {
namespace ladderui {

uint32_t loggedInUin() { return TicketsProtocol::getInstance()->getLoginInfo().getUinValue(); }

int colour(CProject* project, int row) {
  int c = static_cast<int>(0xffffffffu);
  TableDataSearcher::searchValue(project, kColourTable, row, kColourColumn, DTYPE_INT, c);
  return c;
}

CAction* copySpriteAction(CProject* project, int sprite, int action) {
  CSprite* s = packageSprite(project, sprite);
  return s ? copyAction(s->GetAction(action), project) : nullptr;
}

StringItem* lineText(const std::string& gbk, const orect& r, int colour) {
  // The rectangle's own size: a row's texts never spill past their cell.
  StringItem* s = screenkit::makeText(gbk, r, r.geth(), colour);
  s->setSize(r.getw(), r.geth());
  s->setFocusable(false);
  return s;
}

}  // namespace ladderui
}  // namespace zelframe
