// An observer that deletes its victim when told: a screen deleted from
// inside a model's notice, as a player leaving mid-update does.
#pragma once

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Scene/DataCenter/Observable.h"

namespace zeltest {

struct DeletingObserver : zelframe::Observer {
  zelframe::Component* victim = nullptr;
  int told = 0;
  void updateSelf(void*) override {
    ++told;
    // Taken first: the victim's going may send notices of its own.
    zelframe::Component* going = victim;
    victim = nullptr;
    delete going;
  }
};

}  // namespace zeltest
