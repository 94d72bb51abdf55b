#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"

#include <jpeglib.h>
#include <jerror.h>
#include <setjmp.h>

#include <cstdlib>
#include <cstring>

#include "ZEL_Platform/ZAduzev/image/G_ImageLimits.h"

namespace ZAduzev {

namespace {

const size_t kChunk = 4096;

// Every decode and encode owns its library state, so loader threads and the
// main thread can decode at the same time.
struct ErrorJump {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void errorExit(j_common_ptr cinfo) {
  ErrorJump* err = reinterpret_cast<ErrorJump*>(cinfo->err);
  longjmp(err->jump, 1);
}
void silentMessage(j_common_ptr) {}

// Library errors jump back to the caller's setjmp; messages are dropped.
jpeg_error_mgr* jumpingErrors(ErrorJump& err) {
  jpeg_error_mgr* mgr = jpeg_std_error(&err.mgr);
  mgr->error_exit = errorExit;
  mgr->output_message = silentMessage;
  return mgr;
}

// Skips within the bytes already handed over; what is left to skip past them.
size_t skipBuffered(jpeg_source_mgr& pub, long count) {
  if (count <= 0) return 0;
  size_t n = static_cast<size_t>(count);
  if (n <= pub.bytes_in_buffer) {
    pub.next_input_byte += n;
    pub.bytes_in_buffer -= n;
    return 0;
  }
  n -= pub.bytes_in_buffer;
  pub.bytes_in_buffer = 0;
  return n;
}

struct MemorySource {
  jpeg_source_mgr pub;
  const JOCTET* data;
  size_t length;
  size_t pos;  // next byte not yet handed to the library
};

void memInit(j_decompress_ptr) {}
boolean memFill(j_decompress_ptr cinfo) {
  MemorySource* src = reinterpret_cast<MemorySource*>(cinfo->src);
  if (src->pos >= src->length) ERREXIT(cinfo, JERR_INPUT_EMPTY);
  size_t n = src->length - src->pos;
  if (n > kChunk) n = kChunk;
  src->pub.next_input_byte = src->data + src->pos;
  src->pub.bytes_in_buffer = n;
  src->pos += n;
  return TRUE;
}
void memSkip(j_decompress_ptr cinfo, long count) {
  MemorySource* src = reinterpret_cast<MemorySource*>(cinfo->src);
  size_t n = skipBuffered(src->pub, count);
  if (n == 0) return;
  src->pos = n > src->length - src->pos ? src->length : src->pos + n;
}
void memTerm(j_decompress_ptr) {}

struct FileSource {
  jpeg_source_mgr pub;
  FILE* file;
  JOCTET buffer[kChunk];
};

boolean fileFill(j_decompress_ptr cinfo) {
  FileSource* src = reinterpret_cast<FileSource*>(cinfo->src);
  size_t n = std::fread(src->buffer, 1, kChunk, src->file);
  if (n == 0) ERREXIT(cinfo, JERR_INPUT_EMPTY);
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = n;
  return TRUE;
}
void fileSkip(j_decompress_ptr cinfo, long count) {
  FileSource* src = reinterpret_cast<FileSource*>(cinfo->src);
  size_t n = skipBuffered(src->pub, count);
  if (n == 0) return;
  std::fseek(src->file, static_cast<long>(n), SEEK_CUR);
}

// A source that starts empty and refills through fill.
void initSource(jpeg_source_mgr& pub, boolean (*fill)(j_decompress_ptr),
                void (*skip)(j_decompress_ptr, long)) {
  pub.init_source = memInit;
  pub.fill_input_buffer = fill;
  pub.skip_input_data = skip;
  pub.resync_to_restart = jpeg_resync_to_restart;
  pub.term_source = memTerm;
  pub.next_input_byte = nullptr;
  pub.bytes_in_buffer = 0;
}

struct JpegJob {
  jpeg_decompress_struct cinfo;
  ErrorJump err;
  MemorySource mem;
  FileSource* fileSrc = nullptr;
  bool pad = true;
  unsigned char* pixels = nullptr;
  unsigned int width = 0, height = 0, texWidth = 0, texHeight = 0;
  unsigned long long byteSize = 0;
};

// The whole decode; plain data only, as library errors leave through longjmp.
bool runJpeg(JpegJob* job) {
  job->cinfo.err = jumpingErrors(job->err);
  if (setjmp(job->err.jump)) {
    jpeg_destroy_decompress(&job->cinfo);
    std::free(job->pixels);
    job->pixels = nullptr;
    return false;
  }
  jpeg_create_decompress(&job->cinfo);
  if (job->fileSrc) {
    job->cinfo.src = &job->fileSrc->pub;
  } else {
    job->cinfo.src = &job->mem.pub;
  }
  jpeg_read_header(&job->cinfo, TRUE);
  // Sizes from the frame header, before the library allocates anything big.
  if (!imageSizeAllowed(job->cinfo.image_width, job->cinfo.image_height))
    ERREXIT1(&job->cinfo, JERR_IMAGE_TOO_BIG, kMaxImageSide);
  switch (job->cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_RGB:
    case JCS_YCbCr: job->cinfo.out_color_space = JCS_RGB; break;
    case JCS_CMYK:
    case JCS_YCCK: job->cinfo.out_color_space = JCS_CMYK; break;
    default: ERREXIT(&job->cinfo, JERR_CONVERSION_NOTIMPL);
  }
  job->cinfo.dct_method = JDCT_IFAST;
  jpeg_start_decompress(&job->cinfo);
  const unsigned int w = job->cinfo.output_width, h = job->cinfo.output_height;
  const int comps = job->cinfo.output_components;
  if (w == 0 || h == 0 || (comps != 3 && comps != 4)) ERREXIT(&job->cinfo, JERR_EMPTY_IMAGE);
  job->width = w;
  job->height = h;
  job->texWidth = job->pad ? nextPowerOfTwo(w) : w;
  job->texHeight = job->pad ? nextPowerOfTwo(h) : h;
  const unsigned long long stride = static_cast<unsigned long long>(job->texWidth) * 3;
  job->byteSize = stride * job->texHeight;
  if (job->byteSize > 0xFFFFFFFFull) ERREXIT(&job->cinfo, JERR_WIDTH_OVERFLOW);
  job->pixels = static_cast<unsigned char*>(std::calloc(1, job->byteSize));
  if (!job->pixels) ERREXIT1(&job->cinfo, JERR_OUT_OF_MEMORY, 0);
  JSAMPARRAY row =
      (*job->cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&job->cinfo), JPOOL_IMAGE, w * comps, 1);
  const bool adobe = job->cinfo.saw_Adobe_marker != 0;
  while (job->cinfo.output_scanline < h) {
    unsigned int y = job->cinfo.output_scanline;
    if (jpeg_read_scanlines(&job->cinfo, row, 1) != 1) ERREXIT(&job->cinfo, JERR_INPUT_EMPTY);
    unsigned char* out = job->pixels + stride * y;
    const JSAMPLE* in = row[0];
    if (comps == 3) {
      std::memcpy(out, in, static_cast<size_t>(w) * 3);
    } else if (adobe) {
      // Adobe stores CMYK inverted, so the bytes multiply straight into RGB.
      for (unsigned int x = 0; x < w; ++x, in += 4, out += 3) {
        out[0] = static_cast<unsigned char>(in[3] * in[0] / 255);
        out[1] = static_cast<unsigned char>(in[3] * in[1] / 255);
        out[2] = static_cast<unsigned char>(in[3] * in[2] / 255);
      }
    } else {
      for (unsigned int x = 0; x < w; ++x, in += 4, out += 3) {
        out[0] = static_cast<unsigned char>((255 - in[0]) * (255 - in[3]) / 255);
        out[1] = static_cast<unsigned char>((255 - in[1]) * (255 - in[3]) / 255);
        out[2] = static_cast<unsigned char>((255 - in[2]) * (255 - in[3]) / 255);
      }
    }
  }
  jpeg_finish_decompress(&job->cinfo);
  jpeg_destroy_decompress(&job->cinfo);
  return true;
}

void storeResult(G_ABaseTexture* image, JpegJob& job) {
  adoptSingleLevel(image, job.pixels, static_cast<unsigned int>(job.byteSize), 3, ZEL_GL_RGB, job.texWidth,
                   job.texHeight, job.width, job.height);
  job.pixels = nullptr;
}

// Encoder destination: 4 KiB chunks appended to the caller's record.
struct BufferDest {
  jpeg_destination_mgr pub;
  G_JpegBuffer* out;
  JOCTET chunk[kChunk];
  bool failed;
};

void appendOut(BufferDest* d, size_t n) {
  if (n == 0 || d->failed) return;
  unsigned char* grown = static_cast<unsigned char*>(std::realloc(d->out->bytes, d->out->length + n));
  if (!grown) {
    d->failed = true;
    return;
  }
  std::memcpy(grown + d->out->length, d->chunk, n);
  d->out->bytes = grown;
  d->out->length += static_cast<unsigned int>(n);
}
void destInit(j_compress_ptr cinfo) {
  BufferDest* d = reinterpret_cast<BufferDest*>(cinfo->dest);
  d->pub.next_output_byte = d->chunk;
  d->pub.free_in_buffer = kChunk;
}
boolean destEmpty(j_compress_ptr cinfo) {
  BufferDest* d = reinterpret_cast<BufferDest*>(cinfo->dest);
  appendOut(d, kChunk);
  d->pub.next_output_byte = d->chunk;
  d->pub.free_in_buffer = kChunk;
  return TRUE;
}
void destTerm(j_compress_ptr cinfo) {
  BufferDest* d = reinterpret_cast<BufferDest*>(cinfo->dest);
  appendOut(d, kChunk - d->pub.free_in_buffer);
}

struct EncodeJob {
  jpeg_compress_struct cinfo;
  ErrorJump err;
  BufferDest dest;
  unsigned char* row = nullptr;
};

bool runEncode(EncodeJob* job, const unsigned char* pixels, int quality, int srcBpp, int width, int height) {
  job->cinfo.err = jumpingErrors(job->err);
  if (setjmp(job->err.jump)) {
    jpeg_destroy_compress(&job->cinfo);
    std::free(job->row);
    job->row = nullptr;
    return false;
  }
  jpeg_create_compress(&job->cinfo);
  job->dest.pub.init_destination = destInit;
  job->dest.pub.empty_output_buffer = destEmpty;
  job->dest.pub.term_destination = destTerm;
  job->cinfo.dest = &job->dest.pub;
  job->cinfo.image_width = width;
  job->cinfo.image_height = height;
  job->cinfo.input_components = 3;
  job->cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&job->cinfo);
  job->cinfo.optimize_coding = TRUE;
  job->cinfo.smoothing_factor = 0;
  jpeg_set_quality(&job->cinfo, quality, FALSE);
  job->cinfo.density_unit = 1;
  job->cinfo.X_density = 96;
  job->cinfo.Y_density = 96;
  jpeg_start_compress(&job->cinfo, TRUE);
  job->row = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * 3 + 8));
  if (!job->row) ERREXIT1(&job->cinfo, JERR_OUT_OF_MEMORY, 0);
  const size_t srcStride = static_cast<size_t>(width) * srcBpp;
  while (job->cinfo.next_scanline < job->cinfo.image_height) {
    // Screen read-backs are bottom-up: the last source row is the top.
    const unsigned char* src =
        pixels + srcStride * (static_cast<size_t>(height) - 1 - job->cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      job->row[x * 3] = src[x * srcBpp];
      job->row[x * 3 + 1] = src[x * srcBpp + 1];
      job->row[x * 3 + 2] = src[x * srcBpp + 2];
    }
    JSAMPROW r = job->row;
    jpeg_write_scanlines(&job->cinfo, &r, 1);
  }
  jpeg_finish_compress(&job->cinfo);
  jpeg_destroy_compress(&job->cinfo);
  std::free(job->row);
  job->row = nullptr;
  return !job->dest.failed;
}

}  // namespace

bool G_Jpeg_Decoder::decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length) {
  if (!image || !filterAccepted(image) || !data) return false;
  JpegJob* job = new JpegJob();
  initSource(job->mem.pub, memFill, memSkip);
  job->mem.data = reinterpret_cast<const JOCTET*>(data);
  job->mem.length = length;
  job->mem.pos = 0;
  bool ok = runJpeg(job);
  if (ok) storeResult(image, *job);
  delete job;
  return ok;
}

bool G_Jpeg_Decoder::decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) {
  if (!file || !filterAccepted(image)) return false;
  JpegJob* job = new JpegJob();
  FileSource* src = new FileSource();
  initSource(src->pub, fileFill, fileSkip);
  src->file = file;
  job->fileSrc = src;
  job->pad = false;
  bool ok = runJpeg(job);
  std::rewind(file);
  if (ok) storeResult(image, *job);
  delete src;
  delete job;
  return ok;
}

bool G_Jpeg_Decoder::decodeTextureInfo(G_ABaseTexture* image) {
  if (!image) return false;
  if (image->levelCount >= 0) return true;
  FILE* f = zelOpenImageFile(image->filePath.c_str());
  if (f) std::fclose(f);
  return false;
}

int G_Jpeg_Decoder::encodeJpgBufferFromData(const unsigned char* pixels, int quality, int bitsPerPixel,
                                            int width, int height, G_JpegBuffer* out) {
  if (!pixels || !out || width <= 0 || height <= 0) return 0;
  int bpp = bitsPerPixel < 5 ? bitsPerPixel : bitsPerPixel / 8;
  if (bpp < 3) return 0;
  EncodeJob* job = new EncodeJob();
  job->dest.out = out;
  job->dest.failed = false;
  bool ok = runEncode(job, pixels, quality, bpp, width, height);
  delete job;
  return ok ? 1 : 0;
}

}  // namespace ZAduzev
