// Replies through the generated writer and reader, and an observer that counts.
#pragma once
#include <vector>

#include "client/Protocol/WyzStream.h"
#include "client/Scene/DataCenter/Observable.h"

namespace zeltest {

// Writes `from` and reads the bytes back as `To`, as the decoder would.
template <typename To, typename From>
To throughWire(const From& from) {
  oyb::WyzWriter w;
  from.writeTo(w);
  oyb::WyzReader r(w.getBuffer(), w.getLength());
  To to;
  to.readFrom(r);
  return to;
}

struct CountingObserver : zelframe::Observer {
  struct Seen {
    int id;
    bool updateAll;
    void* addData;
    void* updateData;
    void* deleteData;
  };
  std::vector<Seen> seen;
  void updateSelf(void* param) override {
    auto* p = static_cast<zelframe::ObserverParam*>(param);
    seen.push_back({p->id, p->bUpdateAll, p->addData, p->updateData, p->deleteData});
  }
};

}  // namespace zeltest
