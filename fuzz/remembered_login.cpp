// The remembered login's record as it lies inside its seal: a decoding
// failure leaves a record that still encodes and decodes to itself.
#include <cstdint>
#include <cstdlib>

#include "client/Protocol/WyzStream.h"
#include "client/Scene/AccessSdks/Belvo/TL/CRememberLoginInfoManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zelframe::RememberLoginInfo info;
  try {
    oyb::WyzReader is(data, size);
    info.readFrom(is);
  } catch (const std::exception&) {
  }
  oyb::WyzWriter os;
  info.writeTo(os);
  zelframe::RememberLoginInfo back;
  oyb::WyzReader again(os.getBuffer(), os.getLength());
  back.readFrom(again);
  if (!(back == info)) std::abort();
  return 0;
}
