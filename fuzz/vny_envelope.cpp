// The reporting client's envelope and the strategies its replies carry:
// any bytes as a Hix packet whose attributes are read as the common and
// the debug strategy, and as those strategies themselves. A failure is a
// decode error or a logged line, never a crash.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/utils/HixPacket.h"

namespace {

void readStrategies(const void* data, size_t size) {
  analyticsoyb::VnyReader common(data, size);
  vny::AnaLocalStrategy strategy;
  strategy.initLocalObjWithHixBuffer(&common);
  analyticsoyb::VnyReader debug(data, size);
  vny::AnaVnyDebugStrategy logs;
  logs.initLocalObjWithHixBuffer(&debug);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  readStrategies(data, size);
  analyticshix::HixPacket packet;
  try {
    packet.decode(data, size);
  } catch (const std::exception&) {
    return 0;
  }
  for (const auto& attribute : packet.attributes())
    for (const auto& typed : attribute.second) readStrategies(typed.second.data(), typed.second.size());
  return 0;
}
