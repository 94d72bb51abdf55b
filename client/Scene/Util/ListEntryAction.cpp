#include "client/Scene/Util/ListEntryAction.h"

#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/IconPackages.h"

namespace zelframe {

// Puts an item exactly on its place once its flight ends.
struct ListEntryAction::Placer : public ZelObject {
  Placer(Component* c, opoint p) : item(c), at(p) {}
  void place() { item->setPosition(at.ix, at.iy); }
  Component* item;
  opoint at;
};

namespace {
const char* const kActionsPackage = "Actions.pakx";

void removeActionsOf(ZelNode* node) {
  if (ZCActionManager* m = node->getActionManager()) m->removeAllActionsFromTarget(node);
}
}  // namespace

ListEntryAction* ListEntryAction::create(List* list, orect rect, float duration) {
  auto* a = new ListEntryAction();
  a->initWithDuration(duration);
  a->m_list = list;
  a->m_rect = rect;
  if (IconPackageSource* source = iconPackageSource()) a->m_actions = source->takePackage(kActionsPackage);
  if (!list) return a;
  list->stopScroll();
  list->resetList();
  const int n = list->getVisibleCountInViewPort();
  std::vector<Component*>& rows = list->getList();
  for (int i = 0; i < n && i < (int)rows.size(); i++) {
    removeActionsOf(rows[i]);
    rows[i]->setVisible(false);
    a->m_items.push_back(rows[i]);
  }
  removeActionsOf(list);
  return a;
}

ListEntryAction::~ListEntryAction() {
  for (ZCSequence* s : m_sequences) s->release();
  for (size_t i = 0; i < m_effects.size(); i++) {
    if (!m_effects[i]) continue;
    if (i < m_items.size()) m_items[i]->remove(m_effects[i]);
    delete m_effects[i];
  }
  if (m_list) m_list->setFocusable(true);
  if (m_actions) {
    if (IconPackageSource* source = iconPackageSource()) source->releasePackage(kActionsPackage);
  }
}

CAction* ListEntryAction::makeEffect() const {
  if (!m_actions) return nullptr;
  auto* sprite = packageSprite(m_actions, kEffectSprite);
  if (!sprite) return nullptr;
  CAction* effect = copyAction(sprite->GetAction(0), m_actions);
  if (!effect) return nullptr;
  effect->resetAction();
  effect->setFocusable(false);
  return effect;
}

void ListEntryAction::startWithTarget(Component* target) {
  if (!target) return;
  ZCActionInterval::startWithTarget(target);
  for (size_t i = 0; i < m_items.size(); i++) {
    Component* item = m_items[i];
    const opoint home(item->getX(), item->getY());
    item->setPosition(-item->getWidth(), home.iy);
    item->setVisible(true);
    m_placers.emplace_back(new Placer(item, home));
    CAction* effect = makeEffect();
    m_effects.push_back(effect);
    ZCFiniteTimeAction* show = nullptr;
    if (effect) {
      opoint at(m_rect.iax + (m_rect.getw() - effect->getWidth()) / 2,
                m_rect.iay + (m_rect.geth() - effect->getHeight()) / 2);
      show = TimeAction::create(effect->GetActionTotalTimeOfSecond(), nullptr, effect, &at, nullptr, false,
                                false, false);
    }
    ZCSequence* seq = ZCSequence::create(
        ZCDelayTime::create(kStagger * (float)i),
        ZCEaseExponentialOut::create(ZCMoveTo::create(kFlight, home)),
        ZCCallFunc::create(m_placers.back().get(), static_cast<SEL_CallFunc>(&Placer::place)), show, nullptr);
    if (!seq) continue;
    // Held by this action alone; freed with it.
    seq->setManaged(true);
    seq->retain();
    seq->startWithTarget(item);
    m_sequences.push_back(seq);
  }
  // No touches while the items fly in.
  if (m_list) m_list->setFocusable(false);
}

void ListEntryAction::update(float t) {
  for (ZCSequence* s : m_sequences) s->update(t);
}

void ListEntryAction::stop() {
  for (ZCSequence* s : m_sequences) s->stop();
  if (m_list) {
    m_list->stopScroll();
    m_list->setFocusable(true);
  }
  ZCActionInterval::stop();
}

}  // namespace zelframe
