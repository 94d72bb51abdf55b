// Decode and upload of a 2048 x 2048 RGBA PNG, against libpng's own decode
// of the same bytes and the same upload through plain GLES calls, in the
// same run.
#include <GLES/gl.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "bench_report.h"

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void appendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// The picture as an RGBA PNG, the form of the game's textures with alpha.
// Written here: the frame writer drops alpha, and an RGB picture takes
// another decode and upload path.
bool encodeRgba(int n, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, appendBytes, nullptr);
  png_set_IHDR(png, info, png_uint_32(n), png_uint_32(n), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < n; ++y) png_write_row(png, &rgba[size_t(y) * size_t(n) * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int main() {
  if (!zelbench::wanted("png-decode-upload")) return 0;
  zelframe::HeadlessGL gl;
  if (!gl.create(64, 64)) {
    std::fprintf(stderr, "png_decode_upload: %s\n", gl.error().c_str());
    return 1;
  }
  const int n = 2048;
  std::vector<uint8_t> rgba(size_t(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* p = &rgba[(size_t(y) * n + x) * 4];
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = uint8_t((x ^ y) * 3);
      p[3] = uint8_t(255 - ((x + y) >> 4));
    }
  std::vector<uint8_t> bytes;
  if (!encodeRgba(n, rgba, bytes)) return 1;

  std::vector<double> ref, ours;
  std::vector<uint8_t> out(size_t(n) * n * 4);
  for (int i = 0; i < 5; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&img, bytes.data(), bytes.size());
    img.format = PNG_FORMAT_RGBA;
    png_image_finish_read(&img, nullptr, out.data(), 0, nullptr);
    png_image_free(&img);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFinish();
    ref.push_back(zelbench::msSince(t0));
    glDeleteTextures(1, &id);

    t0 = std::chrono::steady_clock::now();
    std::unique_ptr<ZAduzev::G_ABaseTexture> tex(zelDecodeTexture(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<unsigned>(bytes.size()),
                                                                  ZAduzev::IMAGE_TYPE_AUTO));
    if (!tex) return 1;
    zelGenerateTexture(tex.get());
    glFinish();
    ours.push_back(zelbench::msSince(t0));
    if (tex->textureId == 0) return 1;
  }
  const double m = median(ours);
  zelbench::report("png-decode-upload", m, "ms", m / median(ref), "libpng-decode-gles-upload");
  return 0;
}
