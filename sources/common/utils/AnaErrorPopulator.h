// The reporting client's error values: domain "AnalyticsErrorDomain", a
// code and the description under the localised-description key.
#pragma once
#include "compat/foundation/NSError.h"

namespace vny {

extern const char* const kAnalyticsErrorDomain;

class AnaErrorPopulator {
 public:
  // False when there is no place for the error; a null description gives
  // an empty dictionary.
  static bool populateError(fnd::NSError* error, int errnoVal, const char* description);
  static bool populateError(fnd::NSError* error, int errnoVal, const std::string& description) {
    return populateError(error, errnoVal, description.c_str());
  }
};

}  // namespace vny
