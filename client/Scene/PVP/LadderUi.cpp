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

orect place(StudioWindow* window, int id) { return screenkit::layoutRect(window, id); }

StringItem* lineText(const std::string& gbk, const orect& r, int colour) {
  auto* s = new StringItem(false);
  s->setFontHeightZoom(r.geth());
  s->setMultiLine(false);
  s->setFrontColor(colour);
  s->setString(gbk.c_str());
  s->setSize(r.getw(), r.geth());
  s->setPosition(r.iax, r.iay);
  s->setFocusable(false);
  return s;
}

}  // namespace ladderui
}  // namespace zelframe
