// Png images from downloaded resources, decoded from memory.
#include "ZEL_Platform/ZAduzev/image/G_Png.h"
#include "fuzz/ImageTarget.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  return zelfuzz::fuzzImage<ZAduzev::G_Png_Decoder, ZAduzev::G_Png>(data, size);
}
