#include "client/Scene/DataCenter/Observable.h"

#include <algorithm>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"

namespace zelframe {

namespace {

ObserverScriptHost* g_scriptHost = nullptr;

void releaseHandler(int handler) {
  if (g_scriptHost) {
    g_scriptHost->removeScriptHandler(handler);
  } else if (ZCScriptEngineProtocol* engine = zcScriptEngine()) {
    engine->removeScriptHandler(handler);
  }
}

// A handler gets the record as its only argument, a script object of
// class "ObserverParam".
void callHandler(int handler, ObserverParam* p) {
  if (g_scriptHost) {
    g_scriptHost->executeUpdateSelf(handler, p);
  } else if (ZCLuaEngine* lua = dynamic_cast<ZCLuaEngine*>(zcScriptEngine())) {
    lua->cleanStack();
    lua->pushZCObject(p, "ObserverParam");
    lua->executeFunctionByHandler(handler, 1);
  }
}

// Gives `param` (or a fresh default record) the sender's view and calls `f`.
template <typename F>
void deliver(Observable* sender, void* param, F&& f) {
  if (param) {
    ObserverParam* p = static_cast<ObserverParam*>(param);
    p->self = sender;
    p->bUpdateAll = false;
    f(p);
  } else {
    ObserverParam fresh;
    fresh.self = sender;
    fresh.bUpdateAll = true;
    f(&fresh);
  }
}

}  // namespace

ObserverParam::~ObserverParam() {}

void Observable::setScriptHost(ObserverScriptHost* host) { g_scriptHost = host; }
ObserverScriptHost* Observable::scriptHost() { return g_scriptHost; }

Observable::~Observable() {
  m_observers.clear();
  clearScriptObserver();
}

void Observable::addObserver(Observer* o) {
  if (isObserverExist(o)) return;
  m_observers.push_back(o);
}

bool Observable::isObserverExist(Observer* o) const {
  for (Observer* e : m_observers) {
    if (e && e == o) return true;
  }
  return false;
}

void Observable::removeObserver(Observer* o) {
  for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
    if (*it && *it == o) {
      m_observers.erase(it);
      return;
    }
  }
}

bool Observable::isScriptObserverExist(int handler) const {
  return std::find(m_scriptObservers.begin(), m_scriptObservers.end(), handler) != m_scriptObservers.end();
}

int Observable::addScriptObserver(int handler) {
  if (isScriptObserverExist(handler)) return 0;
  m_scriptObservers.push_back(handler);
  return handler;
}

void Observable::removeScriptObserver(int handler) {
  auto it = std::find(m_scriptObservers.begin(), m_scriptObservers.end(), handler);
  if (it == m_scriptObservers.end()) return;
  m_scriptObservers.erase(it);
  releaseHandler(handler);
}

void Observable::clearScriptObserver() {
  std::vector<int> ids;
  ids.swap(m_scriptObservers);
  for (int id : ids) {
    if (id != 0) releaseHandler(id);
  }
}

void Observable::notifyObservers(void* param) {
  // An observer may register or unregister itself or others while it is
  // told: walk a snapshot and skip whoever left meanwhile, so no one is
  // skipped by a shifted list and no one is called after it left.
  if (!m_observers.empty()) {
    const std::vector<Observer*> snapshot = m_observers;
    for (Observer* o : snapshot) {
      if (!o || std::find(m_observers.begin(), m_observers.end(), o) == m_observers.end()) continue;
      deliver(this, param, [o](ObserverParam* p) { o->updateSelf(p); });
    }
  }
  if (!m_scriptObservers.empty()) {
    const std::vector<int> snapshot = m_scriptObservers;
    for (int id : snapshot) {
      if (id == 0 || !isScriptObserverExist(id)) continue;
      deliver(this, param, [id](ObserverParam* p) { callHandler(id, p); });
    }
  }
}

void notifyWithId(Observable& source, int id, void* addData, void* updateData, void* deleteData) {
  ObserverParam p;
  p.id = id;
  p.addData = addData;
  p.updateData = updateData;
  p.deleteData = deleteData;
  source.notifyObservers(&p);
}

}  // namespace zelframe
