#include "sources/common/utils/AnaErrorPopulator.h"

namespace vny {

const char* const kAnalyticsErrorDomain = "AnalyticsErrorDomain";

bool AnaErrorPopulator::populateError(fnd::NSError* error, int errnoVal, const char* description) {
  if (!error) return false;
  fnd::Dictionary info;
  if (description) info.setObject(fnd::Value(description), fnd::Value(fnd::NSLocalizedDescriptionKey));
  *error = fnd::NSError(kAnalyticsErrorDomain, errnoVal, info);
  return true;
}

}  // namespace vny
