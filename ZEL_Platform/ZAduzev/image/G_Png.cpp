#include "ZEL_Platform/ZAduzev/image/G_Png.h"

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ZEL_Platform/ZAduzev/image/G_ImageLimits.h"
#include "ZEL_Platform/ZAduzev/image/G_BigEndian.h"

namespace ZAduzev {

namespace {

// One decode; plain data only, since libpng errors leave through longjmp.
struct PngJob {
  const unsigned char* data = nullptr;  // memory source
  size_t length = 0;
  size_t pos = 0;
  FILE* file = nullptr;  // or stdio source
  bool pad = true;
  bool headerOnly = false;
  unsigned char* pixels = nullptr;
  png_bytep* rows = nullptr;
  unsigned int width = 0, height = 0, texWidth = 0, texHeight = 0;
  unsigned int bpp = 0, format = 0;
  unsigned long long byteSize = 0;
};

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Chunk length, type and CRC around each chunk's data.
const unsigned long long kChunkOverhead = 12;
// libpng allocates a chunk's buffer from its declared length before reading
// it, so a few bytes could ask for gigabytes: every chunk up to IEND must fit
// in what is left of the source. Source: the bytes from the signature on,
// read through next(header, 8) and skip(n).
template <class Next, class Skip>
bool chunksFit(unsigned long long left, Next next, Skip skip) {
  unsigned char head[8];
  if (left < sizeof kPngSignature || !next(head) || std::memcmp(head, kPngSignature, 8) != 0) return false;
  left -= sizeof kPngSignature;
  while (left >= 8) {
    if (!next(head)) return false;
    const unsigned long long length = readBE32(head);
    if (length > 0x7FFFFFFFull || length + kChunkOverhead > left) return false;
    if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
    if (!skip(length + 4)) return false;
    left -= length + kChunkOverhead;
  }
  return true;  // cut short: libpng reports the missing bytes itself
}

bool bufferChunksFit(const unsigned char* data, size_t length) {
  size_t pos = 0;
  return chunksFit(
      length,
      [&](unsigned char* out) {
        std::memcpy(out, data + pos, 8);
        pos += 8;
        return true;
      },
      [&](unsigned long long n) {
        pos += static_cast<size_t>(n);
        return true;
      });
}

// From the file's current position, which is left where it was.
bool fileChunksFit(FILE* f) {
  const long start = std::ftell(f);
  if (start < 0 || std::fseek(f, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(f);
  if (end < start || std::fseek(f, start, SEEK_SET) != 0) return false;
  const bool fit = chunksFit(
      static_cast<unsigned long long>(end - start),
      [&](unsigned char* out) { return std::fread(out, 1, 8, f) == 8; },
      [&](unsigned long long n) { return std::fseek(f, static_cast<long>(n), SEEK_CUR) == 0; });
  return std::fseek(f, start, SEEK_SET) == 0 && fit;
}

void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

void pngReadMemory(png_structp png, png_bytep out, png_size_t n) {
  PngJob* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (n > job->length - job->pos) png_error(png, "read past the end of the buffer");
  std::memcpy(out, job->data + job->pos, n);
  job->pos += n;
}

bool runPng(PngJob* job) {
  if (job->file ? !fileChunksFit(job->file) : !bufferChunksFit(job->data, job->length)) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    givePixelBlock(job->pixels);
    job->pixels = nullptr;
    std::free(job->rows);
    job->rows = nullptr;
    return false;
  }
  if (job->file)
    png_init_io(png, job->file);
  else
    png_set_read_fn(png, job, pngReadMemory);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, ctype = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &ctype, &interlace, nullptr, nullptr);
  if (!imageSizeAllowed(w, h)) png_error(png, "image too large");
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (depth == 16) png_set_strip_16(png);
  if (depth < 8) png_set_packing(png);
  switch (ctype) {
    case PNG_COLOR_TYPE_GRAY:
      if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
      if (trns) {
        png_set_tRNS_to_alpha(png);
        job->bpp = 2;
        job->format = ZEL_GL_LUMINANCE_ALPHA;
      } else {
        job->bpp = 1;
        job->format = ZEL_GL_LUMINANCE;
      }
      break;
    case PNG_COLOR_TYPE_PALETTE:
      png_set_palette_to_rgb(png);
      if (trns) png_set_tRNS_to_alpha(png);
      job->bpp = trns ? 4 : 3;
      job->format = trns ? ZEL_GL_RGBA : ZEL_GL_RGB;
      break;
    case PNG_COLOR_TYPE_RGB:
      if (trns) png_set_tRNS_to_alpha(png);
      job->bpp = trns ? 4 : 3;
      job->format = trns ? ZEL_GL_RGBA : ZEL_GL_RGB;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      job->bpp = 4;
      job->format = ZEL_GL_RGBA;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      job->bpp = 2;
      job->format = ZEL_GL_LUMINANCE_ALPHA;
      break;
    default: png_error(png, "unknown colour type");
  }
  job->width = w;
  job->height = h;
  job->texWidth = job->pad ? nextPowerOfTwo(w) : w;
  job->texHeight = job->pad ? nextPowerOfTwo(h) : h;
  if (job->headerOnly) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * job->bpp)
    png_error(png, "unexpected row size");
  const unsigned long long stride = static_cast<unsigned long long>(job->texWidth) * job->bpp;
  job->byteSize = stride * job->texHeight;
  if (job->byteSize == 0 || job->byteSize > 0xFFFFFFFFull) png_error(png, "image too large");
  // The rows are written whole; only the padding to the texture's size is
  // cleared.
  job->pixels = takePixelBlock(static_cast<size_t>(job->byteSize));
  job->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
  if (!job->pixels || !job->rows) png_error(png, "out of memory");
  const size_t rowBytes = static_cast<size_t>(w) * job->bpp;
  for (png_uint_32 y = 0; y < h; ++y) {
    job->rows[y] = job->pixels + stride * y;
    if (stride > rowBytes) std::memset(job->rows[y] + rowBytes, 0, static_cast<size_t>(stride - rowBytes));
  }
  std::memset(job->pixels + stride * h, 0, static_cast<size_t>(job->byteSize - stride * h));
  png_read_image(png, job->rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::free(job->rows);
  job->rows = nullptr;
  return true;
}

void storeResult(G_ABaseTexture* image, PngJob& job) {
  adoptSingleLevel(image, job.pixels, static_cast<unsigned int>(job.byteSize), job.bpp, job.format,
                   job.texWidth, job.texHeight, job.width, job.height);
  job.pixels = nullptr;
}

}  // namespace

bool G_Png_Decoder::decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length) {
  if (!image) return false;
  if (image->levelCount >= 0) return true;
  if (!filterAccepted(image) || !data) return false;
  PngJob job;
  job.data = reinterpret_cast<const unsigned char*>(data);
  job.length = length;
  if (!runPng(&job)) return false;
  storeResult(image, job);
  return true;
}

bool G_Png_Decoder::decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) {
  if (!file || !filterAccepted(image)) return false;
  PngJob job;
  job.file = file;
  job.pad = false;
  bool ok = runPng(&job);
  std::rewind(file);
  if (!ok) return false;
  storeResult(image, job);
  return true;
}

bool G_Png_Decoder::decodeTextureInfo(G_ABaseTexture* image) {
  if (!image) return false;
  if (image->levelCount >= 0) return true;
  FILE* f = zelOpenImageFile(image->filePath.c_str());
  if (!f) return false;
  PngJob job;
  job.file = f;
  job.pad = false;
  job.headerOnly = true;
  bool ok = runPng(&job);
  std::fclose(f);
  if (!ok) return false;
  image->bytesPerPixel = job.bpp;
  image->levels[0].width = job.width;
  image->levels[0].height = job.height;
  image->levels[0].originalWidth = job.width;
  image->levels[0].originalHeight = job.height;
  image->levelCount = 1;
  return true;
}

}  // namespace ZAduzev
