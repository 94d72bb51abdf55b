// Named delayed calls: an editor animation names a moment ("fashenjineng",
// "close", ...) through a call action, and game code registers ahead of it
// what should happen then. The registry runs the registered action on its
// owner's node for the number of seconds the animation gives.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"

namespace zelframe {

class ZelNode;

// An interval that passes its progress to an inner action (a call runs on
// every update) and, when it stops, updates its final action once and
// drops its own registration.
class ScudCallFuncAction : public ZCActionInterval {
 public:
  ~ScudCallFuncAction() override;

  // Both actions become the new action's (the inner one takes the
  // duration); a null or empty name gives an unnamed action.
  static ScudCallFuncAction* create(float duration, const char* name, ZCFiniteTimeAction* inner,
                                    ZCFiniteTimeAction* final);

  void update(float t) override;
  void startWithTarget(Component* target) override;
  void stop() override;

  const std::string& getName() const { return m_name; }
  bool isRunning() const { return m_running; }
  // The duration of the interval and of the inner action.
  void setRunDuration(float seconds);

 private:
  ScudCallFuncAction() = default;

  ZCFiniteTimeAction* m_inner = nullptr;  // retained
  ZCFiniteTimeAction* m_final = nullptr;  // retained, may be null
  std::string m_name;
  bool m_running = false;
};

class CallFuncManager {
 public:
  // Names longer than this are refused.
  static constexpr size_t kMaxNameLength = 255;

  static CallFuncManager* sharedInstance();
  static void destroyInstance();

  // Adds an entry; a name already registered (or too long) changes nothing
  // and the caller keeps its action. Answers whether it was added.
  bool registerScudCallFunc(const char* name, ZelNode* target, ScudCallFuncAction* action);
  // Runs the named action for `seconds` on its target; false (with a log
  // line) for a name nobody registered.
  bool excuteScudCallFunc(const char* name, float seconds);
  bool isExist(const char* name) const;
  // Removes the entry when `owner` registered it (any owner for null):
  // only that entry's action is stopped, the other actions of the node run
  // on.
  void removeScudCallFunc(const char* name, ZelNode* owner);
  // Removes, in registration order, every entry of `owner` (of every owner
  // for null).
  void removeAllScudCallFunc(ZelNode* owner);
  size_t count() const { return m_entries.size(); }

  // The registration of an action that stops: dropped only while it still
  // names that action.
  void forgetStopped(ScudCallFuncAction* action);

 private:
  CallFuncManager() = default;
  ~CallFuncManager();
  struct Entry {
    std::string name;
    ZelNode* target;
    ScudCallFuncAction* action;  // one reference held
  };
  int find(const std::string& name) const;
  void removeAt(size_t index);

  std::vector<Entry> m_entries;  // registration order
};

}  // namespace zelframe
