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
  // A notification still running up the stack stops after its current call.
  for (Walk* w : m_walks) w->sourceGone = true;
  m_walks.clear();
  m_observers.clear();
  clearScriptObserver();
}

void Observable::entryRemoved(const void* list, long index) {
  for (Walk* w : m_walks) {
    if (w->list == list && index <= w->index) --w->index;
  }
}

void Observable::listCleared(const void* list) {
  for (Walk* w : m_walks) {
    if (w->list == list) w->index = -1;
  }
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
  for (size_t i = 0; i < m_observers.size(); ++i) {
    if (m_observers[i] && m_observers[i] == o) {
      m_observers.erase(m_observers.begin() + static_cast<long>(i));
      entryRemoved(&m_observers, static_cast<long>(i));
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
  long index = it - m_scriptObservers.begin();
  m_scriptObservers.erase(it);
  entryRemoved(&m_scriptObservers, index);
  releaseHandler(handler);
}

void Observable::clearScriptObserver() {
  std::vector<int> ids;
  ids.swap(m_scriptObservers);
  listCleared(&m_scriptObservers);
  for (int id : ids) {
    if (id != 0) releaseHandler(id);
  }
}

void Observable::notifyObservers(void* param) {
  // The walks run over the live lists and read their ends at every step: an
  // observer registered while the others are told is told in this round
  // too, and one that leaves (itself or another) moves the walk's place
  // with it (entryRemoved).
  if (!m_observers.empty()) {
    Walk walk{&m_observers, 0, false};
    m_walks.push_back(&walk);
    for (; walk.index < static_cast<long>(m_observers.size()); ++walk.index) {
      Observer* o = m_observers[static_cast<size_t>(walk.index)];
      if (!o) continue;
      deliver(this, param, [o](ObserverParam* p) { o->updateSelf(p); });
      if (walk.sourceGone) return;
    }
    m_walks.pop_back();
  }
  if (!m_scriptObservers.empty()) {
    Walk walk{&m_scriptObservers, 0, false};
    m_walks.push_back(&walk);
    for (; walk.index < static_cast<long>(m_scriptObservers.size()); ++walk.index) {
      int id = m_scriptObservers[static_cast<size_t>(walk.index)];
      if (id == 0) continue;
      deliver(this, param, [id](ObserverParam* p) { callHandler(id, p); });
      if (walk.sourceGone) return;
    }
    m_walks.pop_back();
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
