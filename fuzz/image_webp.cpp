// WebP images from downloaded resources, decoded from memory.
#include "ZEL_Platform/ZAduzev/image/G_WebP.h"
#include "fuzz/ImageTarget.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  return zelfuzz::fuzzImage<ZAduzev::G_WebP_Decoder, ZAduzev::G_WebP>(data, size);
}
