// The platform SDK's reader: any bytes as a Hix packet (the agent's reply
// body) and as the profile service's reply structures. Nothing may be read
// past the bytes; a failure is an answer of null, never a crash.
#include <cstdint>
#include <cstdlib>

#include "BVPlatform/BVGameProfile_wyz/BVGameProfile.h"
#include "BVPlatform/Hix/RMIModel/HixPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyz::Bytes bytes(data, data + size);
  if (auto packet = hix::HixPacket::packetFromData(bytes)) {
    try {
      (void)hix::intValueWithName("x", packet->attributes());
      (void)hix::objectWithName<hix::LoadVipRsp>("v", packet->attributes());
    } catch (const wyz::AssertionFailure&) {
    }
  }
  (void)hix::LoadVipRsp::objectFromData(bytes);
  (void)hix::QueryChannelRsp::objectFromData(bytes);
  return 0;
}
