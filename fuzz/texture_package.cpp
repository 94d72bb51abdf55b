// Texture packages ("ndt1" index, then entries) as updates ship them: the
// first byte picks the decoder and the entry name, the rest is the package.
// The entry is decoded straight from the open file.
#include <cstdint>
#include <string>

#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"
#include "ZEL_Platform/ZAduzev/image/G_Png.h"
#include "ZEL_Platform/ZAduzev/image/G_WebP.h"
#include "fuzz/FuzzTemp.h"
#include "fuzz/ImageTarget.h"

using namespace ZAduzev;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  static std::string const package = zelfuzz::scratchDir() + "textures.ndt";
  if (!zelfuzz::writeFile(package, data + 1, size - 1)) return 0;
  G_ABaseTextureDecoder* decoder;
  char const* name;
  switch (data[0] % 3) {
    case 0:
      decoder = G_Png_Decoder::getInstance();
      name = "a.png";
      break;
    case 1:
      decoder = G_Jpeg_Decoder::getInstance();
      name = "a.jpg";
      break;
    default:
      decoder = G_WebP_Decoder::getInstance();
      name = "a.webp";
      break;
  }
  G_ABaseTexture* image = nullptr;
  if (decoder->decodeTexture(&image, 0, package.c_str(), name, ZEL_GL_LINEAR, ZEL_GL_CLAMP_TO_EDGE)) {
    if (!image) __builtin_trap();
    zelfuzz::checkDecoded(*image);
    // Decoding again from the same package, as after a lost context.
    (void)decoder->decodeTexture(image);
    zelfuzz::readPixels(*image);
    delete image;
  } else if (image) {
    __builtin_trap();  // a failure destroys the image and clears the pointer
  }
  return 0;
}
