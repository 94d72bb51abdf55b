// The game login reply's body, the largest structure the server sends.
// Reading may only fail with the serialiser's exceptions; what reads is
// written and read back unchanged.
#include <cstdint>
#include <cstdlib>

#include "client/Protocol/GameSvrClientProto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameSvrClientProto::TUserLoginRsp rsp;
  try {
    oyb::WyzReader is(data, size);
    rsp.readFrom(is);
  } catch (const oyb::WyzException&) {
    return 0;
  }
  oyb::WyzWriter os;
  rsp.writeTo(os);
  GameSvrClientProto::TUserLoginRsp back;
  oyb::WyzReader again(os.getBuffer(), os.getLength());
  back.readFrom(again);
  if (!(back == rsp)) std::abort();
  return 0;
}
