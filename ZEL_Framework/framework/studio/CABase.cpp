#include "ZEL_Framework/framework/studio/CABase.h"

#include "ZEL_Framework/framework/studio/PackIn.h"
#include "base/util/Geometry.h"

namespace zelframe {

CABase::CABase() = default;

CABase::~CABase() { FreeActionList(); }

CABase* CABase::GetAction(int i) {
  if (i < 0 || i >= m_actionCount || i >= static_cast<int>(m_actions.size())) return nullptr;
  return m_actions[i];
}

bool CABase::SetAction(CABase* action, int i) {
  if (i < 0 || i >= m_actionCount || i >= static_cast<int>(m_actions.size())) return false;
  m_actions[i] = action;
  return true;
}

CABase* CABase::GetCurAction() { return GetAction(m_subIndex); }

void CABase::SetSubIndex(int i) {
  if (i >= 0 && i < m_actionCount) m_subIndex = i;
}

int CABase::GetSubIndex() { return m_subIndex; }

void CABase::NextAction() {
  if (m_actionCount <= 0) return;
  m_subIndex = (m_subIndex + 1 >= m_actionCount) ? 0 : m_subIndex + 1;
}

void CABase::InitBaseActionSize(int n) {
  FreeActionList();
  if (n > 0) {
    m_actions.assign(static_cast<size_t>(n), nullptr);
    m_actionCount = n;
  }
}

void CABase::FreeActionList() {
  if (m_copied) {
    for (CABase* a : m_actions) delete a;
  }
  m_actions.clear();
  m_actionCount = 0;
}

int CABase::GetActWidth() {
  CABase* cur = GetCurAction();
  return cur ? cur->GetActWidth() : getWidth();
}

int CABase::GetActHeight() {
  CABase* cur = GetCurAction();
  return cur ? cur->GetActHeight() : getHeight();
}

void CABase::HandleRes(bool free) {
  for (CABase* a : m_actions)
    if (a) a->HandleRes(free);
}

void CABase::HandleTextureRes(bool free) {
  for (CABase* a : m_actions)
    if (a) a->HandleTextureRes(free);
}

void CABase::CollectImageFiles(std::vector<CResFile*>& out) {
  for (CABase* a : m_actions)
    if (a) a->CollectImageFiles(out);
}

void CABase::FreeFileRes() {
  for (CABase* a : m_actions)
    if (a) a->FreeFileRes();
}

void CABase::paint() {
  Component::paint();
  CABase* cur = GetCurAction();
  if (cur) cur->draw();
}

void CABase::CopyFrom(ZelObject* source) {
  Component::CopyFrom(source);
  CABase* src = dynamic_cast<CABase*>(source);
  if (!src || src == this) return;
  FreeActionList();
  m_subIndex = src->GetSubIndex();
  m_gid = src->m_gid;
  m_id = src->m_id;
  m_repeat = src->m_repeat;
  m_repeatDone = src->m_repeatDone;
  // The copy shares the source's sub-objects, so it must not delete them;
  // classes that replace them by their own copies set the flag again.
  m_copied = false;
  m_autoFocus = src->m_autoFocus;
  m_actions = src->m_actions;
  m_actionCount = src->m_actionCount;
  if (!src->m_userInts.empty()) m_userInts = src->m_userInts;
}

int CABase::getUserDefinedInt(int i) const {
  if (i < 0 || i >= static_cast<int>(m_userInts.size())) return 0;
  return m_userInts[i];
}

void CABase::setUserDefinedInt(int i, int value) {
  if (i < 0) return;
  if (i >= static_cast<int>(m_userInts.size())) m_userInts.resize(static_cast<size_t>(i) + 5, 0);
  m_userInts[i] = value;
}

orect CABase::GetRect() {
  orect r;
  r.iax = getX();
  r.iay = getY();
  r.ibx = getX() + getWidth();
  r.iby = getY() + getHeight();
  return r;
}

int CABase::propValue(int i) { return getIntValue(i); }

bool CABase::readCommon(PackIn& in) {
  std::vector<int> props;
  if (!in.array5(props, "property values")) return false;
  for (size_t i = 0; i < props.size(); ++i) setIntValue(static_cast<int>(i), props[i]);
  if (getIntValue(5) > 0) {
    std::vector<int> user;
    if (!in.array5(user, "user-defined ints")) return false;
    m_userInts.swap(user);
  }
  return true;
}

bool CABase::InputStream(zel_ifstream& stream, int /*format*/) {
  PackIn in(stream);
  return readCommon(in);
}

}  // namespace zelframe
