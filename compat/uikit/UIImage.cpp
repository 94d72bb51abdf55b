#include "compat/uikit/UIImage.h"

#include <png.h>
// libjpeg's header needs FILE and size_t first.
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <setjmp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Decoded images above this many pixels a side are refused as bad input.
constexpr int kMaxSide = 16384;

uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Size from the PNG header (IHDR is always the first chunk).
bool pngSize(const std::vector<unsigned char>& d, CGSize& out) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (d.size() < 24) return false;
  for (int i = 0; i < 8; ++i)
    if (d[i] != sig[i]) return false;
  if (d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') return false;
  out.width = be32(&d[16]);
  out.height = be32(&d[20]);
  return true;
}

// Size from the first start-of-frame segment of a JPEG.
bool jpegSize(const std::vector<unsigned char>& d, CGSize& out) {
  if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= d.size()) {
    if (d[i] != 0xFF) return false;
    unsigned char m = d[i + 1];
    if (m == 0xFF) {
      ++i;
      continue;
    }
    size_t len = (size_t(d[i + 2]) << 8) | d[i + 3];
    if (len < 2) return false;
    bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      if (i + 9 > d.size()) return false;
      out.height = (size_t(d[i + 5]) << 8) | d[i + 6];
      out.width = (size_t(d[i + 7]) << 8) | d[i + 8];
      return true;
    }
    i += 2 + len;
  }
  return false;
}

bool decodePNG(const std::vector<uint8_t>& d, int& w, int& h, std::vector<uint8_t>& px) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, d.data(), d.size())) return false;
  if (img.width == 0 || img.height == 0 || img.width > kMaxSide || img.height > kMaxSide) {
    png_image_free(&img);
    return false;
  }
  img.format = PNG_FORMAT_RGBA;
  px.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
    px.clear();
    return false;
  }
  w = int(img.width);
  h = int(img.height);
  return true;
}

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void jpegFail(j_common_ptr c) { longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }
void jpegQuiet(j_common_ptr, int) {}

bool decodeJPEG(const std::vector<uint8_t>& d, int& w, int& h, std::vector<uint8_t>& px) {
  jpeg_decompress_struct c;
  JpegError err;
  c.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegQuiet;
  std::vector<uint8_t> row;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&c);
    px.clear();
    return false;
  }
  jpeg_create_decompress(&c);
  jpeg_mem_src(&c, d.data(), static_cast<unsigned long>(d.size()));
  if (jpeg_read_header(&c, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&c);
    return false;
  }
  c.out_color_space = JCS_RGB;
  jpeg_start_decompress(&c);
  if (c.output_width == 0 || c.output_height == 0 || c.output_width > kMaxSide ||
      c.output_height > kMaxSide || c.output_components != 3) {
    jpeg_destroy_decompress(&c);
    return false;
  }
  w = int(c.output_width);
  h = int(c.output_height);
  px.assign(size_t(w) * size_t(h) * 4u, 255);
  row.resize(size_t(w) * 3u);
  while (c.output_scanline < c.output_height) {
    JSAMPROW r = row.data();
    size_t y = c.output_scanline;
    jpeg_read_scanlines(&c, &r, 1);
    uint8_t* out = &px[y * size_t(w) * 4u];
    for (int x = 0; x < w; ++x) std::memcpy(out + x * 4, &row[size_t(x) * 3u], 3);
  }
  jpeg_finish_decompress(&c);
  jpeg_destroy_decompress(&c);
  return true;
}

bool decodeAny(const std::vector<uint8_t>& d, int& w, int& h, std::vector<uint8_t>& px) {
  return decodePNG(d, w, h, px) || decodeJPEG(d, w, h, px);
}

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<unsigned char> head(64 * 1024);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  CGSize size;
  if (!pngSize(head, size) && !jpegSize(head, size)) return nullptr;
  return std::make_shared<UIImage>(path, size);
}

std::shared_ptr<UIImage> UIImage::imageWithData(const std::vector<uint8_t>& bytes, double scale) {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  if (!decodeAny(bytes, w, h, px)) return nullptr;
  return imageWithPixels(w, h, std::move(px), scale);
}

std::shared_ptr<UIImage> UIImage::imageWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                                  double scale) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4u) return nullptr;
  if (!(scale > 0)) scale = 1.0;
  CGSize pts;
  pts.width = width / scale;
  pts.height = height / scale;
  auto img = std::make_shared<UIImage>(std::string(), pts);
  img->scale_ = scale;
  img->tried_ = true;
  img->w_ = width;
  img->h_ = height;
  img->px_ = std::move(rgba);
  return img;
}

bool UIImage::decode() const {
  if (!tried_) {
    tried_ = true;
    if (!decodeAny(readAll(path_), w_, h_, px_)) px_.clear();
  }
  return !px_.empty();
}

const std::vector<uint8_t>* UIImage::rgba() const { return decode() ? &px_ : nullptr; }
int UIImage::pixelWidth() const { return decode() ? w_ : 0; }
int UIImage::pixelHeight() const { return decode() ? h_ : 0; }

std::shared_ptr<UIImage> UIImage::drawnInCanvas(int width, int height, const CGRect& rect) const {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !decode()) return nullptr;
  if (!(rect.size.width > 0) || !(rect.size.height > 0)) return nullptr;
  std::vector<uint8_t> out(size_t(width) * size_t(height) * 4u, 0);
  const double sx = w_ / rect.size.width, sy = h_ / rect.size.height;
  for (int y = 0; y < height; ++y) {
    // Bilinear sampling at the source point under the pixel's centre.
    double fy = (y + 0.5 - rect.origin.y) * sy - 0.5;
    if (fy < -0.5 || fy > h_ - 0.5) continue;
    int y0 = std::clamp(int(std::floor(fy)), 0, h_ - 1), y1 = std::min(y0 + 1, h_ - 1);
    double ty = std::clamp(fy - y0, 0.0, 1.0);
    for (int x = 0; x < width; ++x) {
      double fx = (x + 0.5 - rect.origin.x) * sx - 0.5;
      if (fx < -0.5 || fx > w_ - 0.5) continue;
      int x0 = std::clamp(int(std::floor(fx)), 0, w_ - 1), x1 = std::min(x0 + 1, w_ - 1);
      double tx = std::clamp(fx - x0, 0.0, 1.0);
      const uint8_t* a = &px_[(size_t(y0) * size_t(w_) + size_t(x0)) * 4u];
      const uint8_t* b = &px_[(size_t(y0) * size_t(w_) + size_t(x1)) * 4u];
      const uint8_t* c = &px_[(size_t(y1) * size_t(w_) + size_t(x0)) * 4u];
      const uint8_t* d = &px_[(size_t(y1) * size_t(w_) + size_t(x1)) * 4u];
      uint8_t* o = &out[(size_t(y) * size_t(width) + size_t(x)) * 4u];
      for (int k = 0; k < 4; ++k) {
        double top = a[k] + (b[k] - a[k]) * tx, bottom = c[k] + (d[k] - c[k]) * tx;
        o[k] = uint8_t(std::lround(top + (bottom - top) * ty));
      }
    }
  }
  return imageWithPixels(width, height, std::move(out), 1.0);
}

std::vector<uint8_t> UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image) {
  const std::vector<uint8_t>* px = image ? image->rgba() : nullptr;
  if (!px) return {};
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(image->pixelWidth());
  img.height = png_uint_32(image->pixelHeight());
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, px->data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, px->data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::vector<uint8_t> UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, double quality) {
  const std::vector<uint8_t>* px = image ? image->rgba() : nullptr;
  if (!px) return {};
  const int w = image->pixelWidth(), h = image->pixelHeight();
  jpeg_compress_struct c;
  JpegError err;
  c.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegQuiet;
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  std::vector<uint8_t> row(size_t(w) * 3u);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    free(mem);
    return {};
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &mem, &memSize);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, std::clamp(int(std::lround(quality * 100.0)), 1, 100), TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    const uint8_t* in = &(*px)[size_t(c.next_scanline) * size_t(w) * 4u];
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k)
        row[size_t(x) * 3u + size_t(k)] = uint8_t(in[x * 4 + k] * in[x * 4 + 3] / 255);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(mem, mem + memSize);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

std::shared_ptr<UIImage> UIImage::stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const {
  auto copy = std::make_shared<UIImage>(*this);
  copy->leftCap_ = leftCapWidth < 0 ? 0 : leftCapWidth;
  copy->topCap_ = topCapHeight < 0 ? 0 : topCapHeight;
  return copy;
}
