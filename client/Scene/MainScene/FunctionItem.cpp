#include "client/Scene/MainScene/FunctionItem.h"

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "base/util/MemberCall.h"

namespace zelframe {

namespace {

// Shows `state` and plays its action once from the first frame, staying
// on its last frame.
void showState(CSprite* s, int state) {
  s->SetSubIndex(state);
  if (CAction* a = dynamic_cast<CAction*>(s->GetAction(state))) {
    a->StartAnim(false);
    a->setHideWhenFinish(false);
  }
}

}  // namespace

FunctionItem::FunctionItem() {}

FunctionItem::~FunctionItem() { removeAndDelete(this, m_sprite); }

void FunctionItem::setCallBack(Component* target, CallBack callback) {
  m_target = target;
  m_callback = callback;
}

void FunctionItem::setSprite(CSprite* source) {
  removeAndDelete(this, m_sprite);
  if (!source) return;
  m_sprite = new CSprite(source->getProject());
  m_sprite->CopyFrom(source);
  m_sprite->setPosition(0, 0);
  showState(m_sprite, m_newFlag ? kFunctionItemNew : kFunctionItemNormal);
  append(m_sprite);
  m_sprite->setMapFireToAction(true);
  m_sprite->setActionListener(this);
  // The item sets the look; touches do not.
  m_sprite->setClickAni(false);
  setSize(m_sprite->getWidth(), m_sprite->getHeight());
}

void FunctionItem::upateItemState(bool selected) {
  if (!m_sprite || !m_sprite->getMapFireToAction()) return;
  if (selected) {
    m_sprite->SetSubIndex(kFunctionItemSelected);
    setFocusable(false);
  } else {
    m_sprite->SetSubIndex(m_newFlag ? kFunctionItemNew : kFunctionItemNormal);
    setFocusable(true);
  }
}

void FunctionItem::setEnabled(bool enabled) {
  if (!m_sprite) return;
  if (enabled) {
    m_sprite->SetSubIndex(kFunctionItemNormal);
    m_sprite->setMapFireToAction(true);
  } else {
    m_sprite->setMapFireToAction(false);
    m_sprite->SetSubIndex(kFunctionItemDisabled);
  }
}

void FunctionItem::setNewFlag(bool on) {
  if (!m_sprite) return;
  m_newFlag = on;
  if (on) {
    if (!m_sprite->GetAction(kFunctionItemNew)) return;
    showState(m_sprite, kFunctionItemNew);
    m_sprite->setMapFireToAction(true);
  } else {
    m_sprite->SetSubIndex(kFunctionItemNormal);
    m_sprite->setMapFireToAction(true);
  }
}

bool FunctionItem::itemAction(Component* source, Component*) {
  if (!m_sprite || source != m_sprite) return false;
  if (m_target && m_callback) callMember(m_target, m_callback, this, nullptr);
  return true;
}

}  // namespace zelframe
