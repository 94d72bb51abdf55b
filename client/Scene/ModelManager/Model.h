// The common base of the display models: observes sources (and other
// models), turns their records into what screens draw, and notifies.
#pragma once
#include "client/Scene/DataCenter/Observable.h"

namespace zelframe {

class Model : public Observer, public Observable {
 public:
  void updateSelf(void* param) override = 0;
  // Turns received protocol data into the model's screen records.
  virtual void* convertWyz2UiData(void* data) = 0;

 protected:
  ~Model() = default;  // deleted through the concrete class
};

}  // namespace zelframe
