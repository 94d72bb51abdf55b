#include "client/Scene/FightResult/ResultParts.h"

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {
namespace fightresult {

const int kColourColumn = 1;

ZCFiniteTimeAction* combinerAction(CProject* project, int id, const std::function<void(ZCAction*)>& fill) {
  CCombiner* c = project ? dynamic_cast<CCombiner*>(project->GetObject(id, ATYPE_COMBINER)) : nullptr;
  ZCAction* tree = c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
  if (!tree) return nullptr;
  if (fill) fill(tree);
  ZCFiniteTimeAction* built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
  zcDiscardUnowned(tree);
  return built;
}

void bindNode(ZCAction* tree, int node, Component* c, bool copy) {
  if (!tree || !c) return;
  if (SuperZCAction* n = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, node)))
    n->setComponent(c, copy);
}

void centreOnScreen(Component* c) {
  SystemManager* s = SystemManager::getSystemInstance();
  if (s && c) c->setPosition((s->getWidth() - c->getWidth()) / 2, (s->getHeight() - c->getHeight()) / 2);
}

orect itemRect(StudioWindow* window, int layer, int id) {
  CABase* b = window ? window->getBaseInLayout(layer, id) : nullptr;
  if (!b) return orect();
  return orect(opoint(b->getX(), b->getY()), osize(b->getWidth(), b->getHeight()));
}

int tableColour(CProject* project, int table, int row) {
  int colour = -1;
  TableDataSearcher::searchValue(project, table, row, kColourColumn, DTYPE_INT, colour);
  return colour;
}

StringItem* textItem(orect rect, int colour, int fontHeight, const std::string& gbk) {
  StringItem* s = new StringItem(false);
  s->setPosition(rect.iax, rect.iay);
  s->setSize(rect.getw(), rect.geth());
  s->setFontHeight(fontHeight);
  s->setFrontColor(colour);
  s->setString(gbk.c_str());
  return s;
}

void playMusicOnce(const char* path) {
  if (!Setting::sharedInstance()->getCanPlayBackSound()) return;
  SoundEngine::sharedInstance()->playBackgroundMusic(path, false, false);
}

ZCFiniteTimeAction* AnimationParts::keep(ZCFiniteTimeAction* action) {
  if (action) {
    action->retain();
    m_actions.push_back(action);
  }
  return action;
}

void AnimationParts::clear() {
  for (ZCFiniteTimeAction* a : m_actions) a->release();
  m_actions.clear();
  for (const Owned& o : m_owned) {
    if (o.parent && o.parent->getComponentIndexOf(o.child) >= 0) o.parent->remove(o.child);
    delete o.child;
  }
  m_owned.clear();
}

}  // namespace fightresult
}  // namespace zelframe
