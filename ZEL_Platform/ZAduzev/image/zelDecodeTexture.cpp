#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"
#include "ZEL_Platform/ZAduzev/image/G_Bmp.h"
#include "ZEL_Platform/ZAduzev/image/G_Gif.h"
#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"
#include "ZEL_Platform/ZAduzev/image/G_Png.h"
#include "ZEL_Platform/ZAduzev/image/G_TextureUpload.h"
#include "ZEL_Platform/ZAduzev/image/G_WebP.h"
#include "base/util/zel_ifstream.h"
#include "ZEL_Platform/ZAduzev/image/G_BigEndian.h"

namespace ZAduzev {

namespace {

eImageType detectFormat(const unsigned char* p, unsigned int n) {
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return IMAGE_TYPE_JPEG;
  if (n >= 8 && std::memcmp(p, png, 8) == 0) return IMAGE_TYPE_PNG;
  if (n >= 2 && p[0] == 'B' && p[1] == 'M') return IMAGE_TYPE_BMP;
  if (n >= 4 && std::memcmp(p, "RIFF", 4) == 0) return IMAGE_TYPE_WEBP;
  if (n >= 6 && std::memcmp(p, "GIF8", 4) == 0 && (p[4] == '7' || p[4] == '9') && p[5] == 'a')
    return IMAGE_TYPE_GIF;
  return IMAGE_TYPE_NONE;
}

// A new image of the decoder's format filled from the buffer; null when the
// buffer does not decode.
template <class Decoder, class Image>
G_ABaseTexture* decodeAs(char* data, unsigned int length) {
  Image* image = new Image();
  if (Decoder::getInstance()->decodeTextureFromBuffer(image, data, length)) return image;
  delete image;
  return nullptr;
}

}  // namespace

bool unwrapImageContainer(const char* data, unsigned int length, std::string& out, bool& broken) {
  broken = false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  if (!data || length < 6 || std::memcmp(p, "ZEL-", 4) != 0 || p[4] != 0 || p[5] != 1) return false;
  broken = true;
  if (length < 10) return false;
  uint64_t n = readBE32(p + 6);
  if (10 + n + 4 > length) return false;
  uint64_t L = readBE32(p + 10 + n);
  if (14 + n + L > length || n > L) return false;
  out.assign(data + 14 + n, static_cast<size_t>(L));
  const unsigned char* key = p + 10;
  for (uint64_t i = 0; i < n; ++i) out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) - key[i]);
  broken = false;
  return true;
}

}  // namespace ZAduzev

using namespace ZAduzev;

ZAduzev::G_ABaseTexture* zelDecodeTexture(char const* data, unsigned int length, ZAduzev::eImageType type) {
  if (!data || length < 9) return nullptr;
  std::string payload;
  const char* buf = data;
  unsigned int len = length;
  if (type == IMAGE_TYPE_AUTO) {
    bool broken = false;
    if (unwrapImageContainer(data, length, payload, broken)) {
      buf = payload.data();
      len = static_cast<unsigned int>(payload.size());
    } else if (broken) {
      return nullptr;
    }
    type = detectFormat(reinterpret_cast<const unsigned char*>(buf), len);
  }
  // Decoders never write to the buffer; the cast only meets their signature.
  char* in = const_cast<char*>(buf);
  switch (type) {
    case IMAGE_TYPE_PNG: return decodeAs<G_Png_Decoder, G_Png>(in, len);
    case IMAGE_TYPE_BMP: return decodeAs<G_Bmp_Decoder, G_Bmp>(in, len);
    case IMAGE_TYPE_JPEG: return decodeAs<G_Jpeg_Decoder, G_Jpeg>(in, len);
    case IMAGE_TYPE_WEBP: return decodeAs<G_WebP_Decoder, G_WebP>(in, len);
    case IMAGE_TYPE_GIF: return decodeAs<G_Gif_Decoder, G_Gif>(in, len);
    default: return nullptr;
  }
}

ZAduzev::G_ABaseTexture* zelDecodeTexture(char const* path) {
  if (!path || !*path) return nullptr;
  std::vector<char> bytes;
  {
    zelframe::zel_ifstream in(path);
    if (in.fail()) return nullptr;
    in.seek(0, 2);
    long size = in.tell();
    if (size <= 0 || size > 0x7FFFFFFFL) return nullptr;
    in.seek(0, 0);
    bytes.resize(static_cast<size_t>(size));
    int got = in.read(bytes.data(), static_cast<int>(size));
    if (got <= 0) return nullptr;
    bytes.resize(static_cast<size_t>(got));
  }
  G_ABaseTexture* image =
      zelDecodeTexture(bytes.data(), static_cast<unsigned int>(bytes.size()), IMAGE_TYPE_AUTO);
  if (image) image->filePath = path;
  return image;
}

void zelGenerateTexture(ZAduzev::G_ABaseTexture* image) {
  if (!image) return;
  image->normalize(INTERPOLATION_BILINEAR, -1, -1);
  unsigned int id = G_OGLDriver::generateTexture(image);
  if (id != 0) image->textureId = id;
}

bool zelUploadTextureRows(ZAduzev::G_ABaseTexture* image, size_t maxBytes, unsigned int* first,
                          unsigned int* count) {
  unsigned int sentFirst = 0, sentCount = 0;
  if (image && image->textureId == 0 && image->hasPixels(0)) {
    // Normalised before the first strip: a strip's rows are the texture's.
    if (image->stripRowsIn == 0) image->normalize(INTERPOLATION_BILINEAR, -1, -1);
    const G_TextureLevel& l = image->levels[0];
    const size_t rowBytes = size_t(l.width) * (image->bytesPerPixel ? image->bytesPerPixel : 1);
    const size_t rows = rowBytes ? maxBytes / rowBytes : 1;
    const unsigned int maxRows =
        static_cast<unsigned int>(std::min<size_t>(std::max<size_t>(rows, 1), UINT_MAX));
    if (!G_OGLDriver::uploadRows(image, maxRows, sentFirst, sentCount)) {
      zelGenerateTexture(image);
      sentFirst = 0;
      sentCount = image->levels[0].height;
    }
  }
  if (first) *first = sentFirst;
  if (count) *count = sentCount;
  return image && image->textureId != 0;
}
