#include "sources/common/utils/AnaWyzStream.h"

namespace analyticsoyb {

void VnyWyzPolicy::fail(oyb::WyzError, const std::string& text) { throw WyzDecodeException(text); }

}  // namespace analyticsoyb
