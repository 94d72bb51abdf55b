// An observable holding one record of the player's data.
#pragma once
#include "client/Scene/DataCenter/Observable.h"

namespace zelframe {

template <typename T>
class DataSource : public Observable {
 public:
  // Copies the whole record over the held one and asks for a full refresh.
  void setData(T& data) {
    m_data = data;
    notifyObservers(nullptr);
  }
  // The held record itself, for the current state.
  T& getData() { return m_data; }
  const T& getData() const { return m_data; }

 protected:
  T m_data;
};

}  // namespace zelframe
