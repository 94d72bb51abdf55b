#include "tools/screens/ShownWalk.h"

#include <memory>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/ScrollText.h"

namespace screens {

namespace {

using zelframe::Component;

void walk(Component* c, int ox, int oy, ShownPlace outer,
          const std::function<void(Component*, const ShownPlace&)>& visit) {
  // Hidden, or faded out to nothing: not shown.
  if (!c || !c->isVisible() || c->getAlpha() <= 0.0f) return;
  ShownPlace here = outer;
  here.x = ox + c->getX();
  here.y = oy + c->getY();
  here.inX = outer.inX + c->getX();
  here.inY = outer.inY + c->getY();
  here.inGuide = outer.inGuide || dynamic_cast<zelframe::GuideScene*>(c) != nullptr;
  visit(c, here);
  // A scrolling panel, a running text band or a clipped box shows what
  // passes through it by design.
  ShownPlace inner = here;
  inner.parent = c;
  inner.parentX = here.x;
  inner.parentY = here.y;
  inner.scrolls = here.scrolls || dynamic_cast<zelframe::ScrollPanel*>(c) != nullptr ||
                  dynamic_cast<zelframe::ScrollText*>(c) != nullptr || c->getClipRectSetting();
  // A sized component is the box what it holds stands in; a bare holder
  // passes its own box on.
  if (c->getWidth() > 0 && c->getHeight() > 0) {
    inner.boxW = c->getWidth();
    inner.boxH = c->getHeight();
    inner.inX = inner.inY = 0;
  }
  for (int i = 0; i < c->getComponentsCount(); ++i) walk(c->getComponent(i), here.x, here.y, inner, visit);
  // A list's rows are not its children: those in view are drawn, placed in
  // the list's own view already.
  if (auto* list = dynamic_cast<zelframe::List*>(c)) {
    std::unique_ptr<std::vector<Component*>> rows(list->getCurrentViewItems());
    ShownPlace row;
    row.scrolls = true;
    row.inGuide = here.inGuide;
    row.parent = c;
    row.parentX = here.x;
    row.parentY = here.y;
    if (rows)
      for (Component* r : *rows) walk(r, here.x, here.y, row, visit);
  }
  // Only the top pop-up is drawn.
  ShownPlace pop;
  pop.inGuide = here.inGuide;
  pop.parent = c;
  pop.parentX = here.x;
  pop.parentY = here.y;
  walk(c->getPopComponent(), here.x, here.y, pop, visit);
}

}  // namespace

void walkShown(Component* root, const std::function<void(Component*, const ShownPlace&)>& visit) {
  walk(root, 0, 0, ShownPlace(), visit);
}

}  // namespace screens
