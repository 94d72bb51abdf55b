// A stored record of the tests whose payload is its name.
#pragma once
#include <string>

#include "sources/analytics/persist/AnalyticsPersistObject.h"

namespace vnytest {

struct NamedRecord : vny::AnalyticsPersistObject {
  std::string name;
  std::optional<vny::Bytes> encodeData() const override { return vny::Bytes(name.begin(), name.end()); }
  bool setEncodeData(const vny::Bytes& data) override {
    name.assign(data.begin(), data.end());
    return true;
  }
};

}  // namespace vnytest
