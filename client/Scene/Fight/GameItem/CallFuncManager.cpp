#include "client/Scene/Fight/GameItem/CallFuncManager.h"

#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "base/util/zelEnds.h"
#include "base/util/zelLog.h"
#include "client/AppEntry/LumoGameSystem.h"

namespace zelframe {

namespace {

const char* const kNamedCallTag = "CallFuncManager";
CallFuncManager* g_callFuncManager = nullptr;

bool runNamedCall(const std::string& name, float seconds) {
  return CallFuncManager::sharedInstance()->excuteScudCallFunc(name.c_str(), seconds);
}

}  // namespace

// --- ScudCallFuncAction ----------------------------------------------------------

ScudCallFuncAction* ScudCallFuncAction::create(float duration, const char* name, ZCFiniteTimeAction* inner,
                                               ZCFiniteTimeAction* final) {
  ScudCallFuncAction* a = new ScudCallFuncAction();
  a->initWithDuration(duration);
  if (inner) {
    inner->setDuration(duration);
    inner->retain();
  }
  if (final) final->retain();
  a->m_inner = inner;
  a->m_final = final;
  if (name && *name) a->m_name = name;
  return a;
}

ScudCallFuncAction::~ScudCallFuncAction() {
  // Only the owners remove their names; a dying action leaves the registry
  // alone (its registration, if any, holds it, so none is left).
  if (m_inner) m_inner->release();
  if (m_final) m_final->release();
}

void ScudCallFuncAction::setRunDuration(float seconds) {
  setDuration(seconds);
  if (m_inner) m_inner->setDuration(seconds);
}

void ScudCallFuncAction::startWithTarget(Component* target) {
  if (!target) return;
  ZCActionInterval::startWithTarget(target);
  m_running = true;
  if (m_inner) m_inner->startWithTarget(target);
  if (m_final) m_final->startWithTarget(target);
}

void ScudCallFuncAction::update(float t) {
  if (m_inner) m_inner->update(t);
}

void ScudCallFuncAction::stop() {
  if (!m_running) return;
  m_running = false;
  if (m_final) m_final->update(1);
  ZCActionInterval::stop();
  if (g_callFuncManager) g_callFuncManager->forgetStopped(this);
}

// --- CallFuncManager -----------------------------------------------------------------

CallFuncManager* CallFuncManager::sharedInstance() {
  if (!g_callFuncManager) {
    g_callFuncManager = new CallFuncManager();
    LumoGameSystem::setNamedCallRunner(&runNamedCall);
    zelAddEnd(&CallFuncManager::destroyInstance);
  }
  return g_callFuncManager;
}

void CallFuncManager::destroyInstance() {
  CallFuncManager* m = g_callFuncManager;
  if (!m) return;
  LumoGameSystem::setNamedCallRunner(nullptr);
  delete m;
  g_callFuncManager = nullptr;
}

CallFuncManager::~CallFuncManager() {
  // Nodes may be gone by now: only the references are given back.
  for (Entry& e : m_entries) e.action->release();
  m_entries.clear();
}

int CallFuncManager::find(const std::string& name) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].name == name) return static_cast<int>(i);
  return -1;
}

bool CallFuncManager::registerScudCallFunc(const char* name, ZelNode* target, ScudCallFuncAction* action) {
  if (!name || !action) return false;
  std::string key(name);
  if (key.size() > kMaxNameLength) {
    log(kNamedCallTag, "named call of %zu bytes refused", key.size());
    return false;
  }
  if (find(key) >= 0) return false;
  action->retain();
  m_entries.push_back({key, target, action});
  return true;
}

bool CallFuncManager::excuteScudCallFunc(const char* name, float seconds) {
  int i = name ? find(name) : -1;
  if (i < 0) {
    log(kNamedCallTag, "named call %s: nothing registered", name ? name : "(null)");
    return false;
  }
  Entry& e = m_entries[static_cast<size_t>(i)];
  if (e.action->isRunning()) {
    // Fired again before its time was over: the running one goes on.
    log(kNamedCallTag, "named call %s fired while it runs", e.name.c_str());
    return true;
  }
  e.action->setRunDuration(seconds);
  if (e.target) e.target->runAction(e.action);
  return true;
}

bool CallFuncManager::isExist(const char* name) const { return name && find(name) >= 0; }

void CallFuncManager::removeAt(size_t index) {
  Entry e = m_entries[index];
  // The entry goes first, so that the action's own stop finds nothing to
  // remove.
  m_entries.erase(m_entries.begin() + static_cast<long>(index));
  if (e.action->isRunning()) {
    e.action->stop();
    ZCActionManager* manager = e.target ? e.target->getActionManager() : nullptr;
    if (!manager) manager = ZelNode::sharedActionManager();
    if (manager) manager->removeAction(e.action);
  }
  e.action->release();
}

void CallFuncManager::removeScudCallFunc(const char* name, ZelNode* owner) {
  int i = name ? find(name) : -1;
  if (i < 0) return;
  if (owner && m_entries[static_cast<size_t>(i)].target != owner) return;
  removeAt(static_cast<size_t>(i));
}

void CallFuncManager::removeAllScudCallFunc(ZelNode* owner) {
  for (size_t i = 0; i < m_entries.size();) {
    if (!owner || m_entries[i].target == owner)
      removeAt(i);
    else
      ++i;
  }
}

void CallFuncManager::forgetStopped(ScudCallFuncAction* action) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].action != action) continue;
    Entry e = m_entries[i];
    m_entries.erase(m_entries.begin() + static_cast<long>(i));
    // The action manager still holds it until the stop has returned.
    e.action->release();
    return;
  }
}

}  // namespace zelframe
