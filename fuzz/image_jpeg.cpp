// Jpeg images from downloaded resources, decoded from memory.
#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"
#include "fuzz/ImageTarget.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  return zelfuzz::fuzzImage<ZAduzev::G_Jpeg_Decoder, ZAduzev::G_Jpeg>(data, size);
}
