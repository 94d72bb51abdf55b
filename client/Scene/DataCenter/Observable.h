// Observable holders of the player's data and their change records.
// Observers and script handlers are told of every change; an observable
// never owns its observers.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelObject.h"

namespace zelframe {

class Observable;

// The change record passed to observers.
class ObserverParam : public ZelObject {
 public:
  ObserverParam() = default;
  ~ObserverParam() override;

  Observable* self = nullptr;  // the sender, set by notifyObservers
  void* addData = nullptr;
  void* deleteData = nullptr;
  void* updateData = nullptr;
  bool bUpdateAll = true;
  int id = 0;  // the sender's notification code; 0 means none
};

class Observer {
 public:
  // `param` is an ObserverParam*, never null when notifyObservers calls.
  virtual void updateSelf(void* param) = 0;

 protected:
  ~Observer() = default;  // never deleted through this interface
};

// Where script handlers go: the game's script engine may fill this in.
// Without it they go to the installed Lua engine.
class ObserverScriptHost {
 public:
  virtual void removeScriptHandler(int handler) = 0;
  virtual void executeUpdateSelf(int handler, ObserverParam* param) = 0;

 protected:
  ~ObserverScriptHost() = default;
};

class Observable {
 public:
  Observable() = default;
  ~Observable();
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  bool equals(const Observable& other) const { return this == &other; }
  void addObserver(Observer* o);
  bool isObserverExist(Observer* o) const;
  void removeObserver(Observer* o);
  // `param` is an ObserverParam* kept by the caller, or null for a full refresh.
  void notifyObservers(void* param);
  int addScriptObserver(int handler);
  void removeScriptObserver(int handler);
  void clearScriptObserver();

  const std::vector<Observer*>& observers() const { return m_observers; }
  const std::vector<int>& scriptObservers() const { return m_scriptObservers; }

  static void setScriptHost(ObserverScriptHost* host);
  static ObserverScriptHost* scriptHost();

 private:
  // A notification in progress over one of the lists: the index of the
  // entry being told, moved back when an entry at or before it leaves, so
  // that the walk over the live list skips no one and tells no one twice.
  struct Walk {
    const void* list;
    long index;
    bool sourceGone;
  };
  bool isScriptObserverExist(int handler) const;
  void entryRemoved(const void* list, long index);
  void listCleared(const void* list);

  std::vector<Observer*> m_observers;
  std::vector<int> m_scriptObservers;
  std::vector<Walk*> m_walks;  // innermost last; a notification may notify again
};

// Sends a fresh parameter with `id` (and the given data) and destroys it after.
void notifyWithId(Observable& source, int id, void* addData = nullptr, void* updateData = nullptr,
                  void* deleteData = nullptr);

}  // namespace zelframe
