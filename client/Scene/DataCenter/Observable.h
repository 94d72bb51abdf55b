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
  // The types of the data when a typed notice carries them (post,
  // postChange), else null.
  const void* addType = nullptr;
  const void* deleteType = nullptr;
  const void* updateType = nullptr;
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

// Typed notices: a notice of an observable names its id and the type it
// carries once,
//   struct Claimed { static constexpr int kId = 1; using Data = TReply; };
// post<Claimed>(source, data) tells the observers, and a receiver reads
// noticeData<Claimed>(param): the datum of a Claimed notice, null for any
// other id and for a datum of another type posted under the same id.
namespace notice {
template <typename T>
struct TypeTag {
  static constexpr char kTag = 0;
};
template <typename T>
constexpr const void* typeOf() {
  return &TypeTag<T>::kTag;
}

template <typename Data>
void send(Observable& source, int id, const Data& data) {
  ObserverParam p;
  p.id = id;
  // Observers only read what a notice carries.
  p.updateData = const_cast<Data*>(&data);
  p.updateType = typeOf<Data>();
  source.notifyObservers(&p);
}
// One datum slot of a notice as `Data`: null when empty or of another type.
template <typename Data>
const Data* slot(const void* data, const void* type) {
  if (!data || (type && type != typeOf<Data>())) return nullptr;
  return static_cast<const Data*>(data);
}
template <typename Data>
const Data* datum(const ObserverParam* p) {
  return p ? slot<Data>(p->updateData, p->updateType) : nullptr;
}
}  // namespace notice

template <typename N>
void post(Observable& source, const typename N::Data& data) {
  notice::send(source, N::kId, data);
}

// `param` as an observer's updateSelf receives it (an ObserverParam*, or null).
// A datum posted without a type (notifyWithId, a script) is taken as the notice's.
template <typename N>
const typename N::Data* noticeData(const void* param) {
  const auto* p = static_cast<const ObserverParam*>(param);
  return p && p->id == N::kId ? notice::datum<typename N::Data>(p) : nullptr;
}

// A keyed notice has no id of its own: its id is the key of the record it
// carries (a hiring kind's mall id),
//   struct KindChanged { using Data = TKind; };
// postKeyed<KindChanged>(source, key, data) sends it, and
// keyedNoticeData<KindChanged>(param) reads its datum under whatever id.
template <typename N>
void postKeyed(Observable& source, int key, const typename N::Data& data) {
  notice::send(source, key, data);
}

template <typename N>
const typename N::Data* keyedNoticeData(const void* param) {
  return notice::datum<typename N::Data>(static_cast<const ObserverParam*>(param));
}

// A change notice names the records a change added, removed and updated,
// each given or not, under an id that tells the change's kind:
//   struct ItemsChanged { using Data = std::vector<TItem>; };
// postChange<ItemsChanged>(source, kind, {&added, nullptr, &updated}) sends
// them in the add, delete and update data, and noticeChange<ItemsChanged>(param)
// reads each back, null where absent or of another type.
template <typename N>
struct Change {
  const typename N::Data* added = nullptr;
  const typename N::Data* removed = nullptr;
  const typename N::Data* updated = nullptr;
};

template <typename N>
void postChange(Observable& source, int id, const Change<N>& change) {
  using Data = typename N::Data;
  ObserverParam p;
  p.id = id;
  // Observers only read what a notice carries.
  p.addData = const_cast<Data*>(change.added);
  p.deleteData = const_cast<Data*>(change.removed);
  p.updateData = const_cast<Data*>(change.updated);
  p.addType = p.deleteType = p.updateType = notice::typeOf<Data>();
  source.notifyObservers(&p);
}

template <typename N>
Change<N> noticeChange(const void* param) {
  using Data = typename N::Data;
  const auto* p = static_cast<const ObserverParam*>(param);
  if (!p) return {};
  return {notice::slot<Data>(p->addData, p->addType), notice::slot<Data>(p->deleteData, p->deleteType),
          notice::slot<Data>(p->updateData, p->updateType)};
}

}  // namespace zelframe
