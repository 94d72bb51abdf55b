// Test actions that write what happens to them into a shared log.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInstant.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"

namespace actiontest {

using Log = std::vector<std::string>;

// Holds one reference to an action for the length of a test.
struct Hold {
  explicit Hold(zelframe::ZelObject* held) : o(held) {
    if (o) o->retain();
  }
  ~Hold() {
    if (o) o->release();
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  zelframe::ZelObject* o;
};

inline std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// An interval action logging "name.start", "name(t)" and "name.stop".
class Probe : public zelframe::ZCActionInterval {
 public:
  static Probe* create(float duration, Log* log, const std::string& name, int* deaths = nullptr) {
    Probe* p = new Probe();
    p->initWithDuration(duration);
    p->log = log;
    p->name = name;
    p->deaths = deaths;
    return p;
  }
  ~Probe() override {
    if (deaths) ++*deaths;
    if (log) log->push_back(name + ".dead");
  }
  void startWithTarget(zelframe::Component* target) override {
    ZCActionInterval::startWithTarget(target);
    log->push_back(name + ".start");
  }
  void update(float t) override {
    last = t;
    log->push_back(name + "(" + num(t) + ")");
    if (onUpdate) onUpdate(t);
  }
  void stop() override {
    log->push_back(name + ".stop");
    ZCActionInterval::stop();
  }
  zelframe::ZelObject* copyWithZone(zelframe::ZCZone* zone) override {
    zelframe::ZCZone* newZone = nullptr;
    Probe* copy;
    if (zone && zone->m_pCopyObject) {
      copy = static_cast<Probe*>(zone->m_pCopyObject);
    } else {
      copy = new Probe();
      zone = newZone = new zelframe::ZCZone(copy);
    }
    ZCActionInterval::copyWithZone(zone);
    copy->log = log;
    copy->name = name + "#";
    delete newZone;
    return copy;
  }
  zelframe::ZCFiniteTimeAction* reverse() override { return create(m_fDuration, log, name + "'"); }

  Log* log = nullptr;
  std::string name;
  int* deaths = nullptr;
  float last = -1;
  std::function<void(float)> onUpdate;
};

// An instant action logging "name!" each time it runs, with an optional hook.
class Call : public zelframe::ZCActionInstant {
 public:
  static Call* create(Log* log, const std::string& name, std::function<void()> hook = nullptr,
                      int* deaths = nullptr) {
    Call* c = new Call();
    c->log = log;
    c->name = name;
    c->hook = hook;
    c->deaths = deaths;
    return c;
  }
  ~Call() override {
    if (deaths) ++*deaths;
  }
  void startWithTarget(zelframe::Component* target) override {
    ZCActionInstant::startWithTarget(target);
    log->push_back(name + ".start");
  }
  void update(float) override {
    log->push_back(name + "!");
    if (hook) hook();
  }
  void stop() override {
    log->push_back(name + ".stop");
    ZCActionInstant::stop();
  }
  Log* log = nullptr;
  std::string name;
  std::function<void()> hook;
  int* deaths = nullptr;
};

// Log entries that are updates (drop starts and stops).
inline Log updatesOnly(const Log& log) {
  Log out;
  for (const std::string& s : log)
    if (s.find('(') != std::string::npos || s.back() == '!') out.push_back(s);
  return out;
}

}  // namespace actiontest
