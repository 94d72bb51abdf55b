// Decoded image: pixel levels, GL format and texture id, plus the upload
// entry points and the process-wide texture registry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace ZAduzev {

// Third argument of zelDecodeTexture.
enum eImageType {
  IMAGE_TYPE_AUTO = 0,
  IMAGE_TYPE_PNG = 1,
  IMAGE_TYPE_NONE = 2,
  IMAGE_TYPE_BMP = 3,
  IMAGE_TYPE_JPEG = 4,
  IMAGE_TYPE_WEBP = 5,
  IMAGE_TYPE_GIF = 6,
};

// Value of G_ABaseTexture::imageKind (PNG is 2 here, unlike eImageType).
enum eImageKind {
  IMAGE_KIND_PNG = 2,
  IMAGE_KIND_BMP = 3,
  IMAGE_KIND_JPEG = 4,
  IMAGE_KIND_WEBP = 5,
  IMAGE_KIND_GIF = 6,
};

enum ByteOrder { BYTE_ORDER_MEMORY = 0, BYTE_ORDER_SWAPPED = 1 };
enum InterpolationType { INTERPOLATION_NONE = 0, INTERPOLATION_BILINEAR = 1 };

// A GL enum value (filter, wrap, format).
typedef unsigned int G_TEX_GEN_TYPE;

enum : unsigned int {
  ZEL_GL_NEAREST = 0x2600,
  ZEL_GL_LINEAR = 0x2601,
  ZEL_GL_UNSIGNED_BYTE = 0x1401,
  ZEL_GL_RGB = 0x1907,
  ZEL_GL_RGBA = 0x1908,
  ZEL_GL_LUMINANCE = 0x1909,
  ZEL_GL_LUMINANCE_ALPHA = 0x190A,
  ZEL_GL_CLAMP_TO_EDGE = 0x812F,
};

struct G_TextureLevel {
  unsigned char* pixels = nullptr;  // owned; rows top to bottom
  unsigned int byteSize = 0;
  unsigned int width = 0;  // texture size
  unsigned int height = 0;
  unsigned int originalWidth = 0;  // picture inside the texture
  unsigned int originalHeight = 0;
};

class G_ABaseTexture {
 public:
  static const int kMaxLevels = 11;

  G_ABaseTexture();
  virtual ~G_ABaseTexture();
  G_ABaseTexture(const G_ABaseTexture&) = delete;
  G_ABaseTexture& operator=(const G_ABaseTexture&) = delete;

  virtual void initImage(char const* data, unsigned int length, unsigned int width, unsigned int height,
                         unsigned int bytesPerPixel, int level);
  virtual void initBufferSize(int length, unsigned int bytesPerPixel, int level);
  virtual void setPixel_rgb(int x, int y, char r, char g, char b, int level);
  virtual void setPixel_rgba(int x, int y, char r, char g, char b, char a, int level);
  virtual void setPixel(int x, int y, unsigned int value, ByteOrder order, int level);
  virtual void setPixel(int x, int y, char const* bytes, int level);
  virtual unsigned int getPixel(int x, int y, ByteOrder order, int level);
  virtual float getPixelFloat(int x, int y, int level);
  // Padding normalisation: picture copied unscaled into a power-of-two canvas.
  virtual void normalize(int anchor, unsigned int fill, int minWidth, int minHeight);
  // Scaling normalisation (bilinear is the only type).
  virtual void normalize(InterpolationType type, int minWidth, int minHeight);
  virtual void releaseImage();
  virtual void deleteTexture();
  virtual void resetImageData(unsigned int fill);
  virtual void resetImageData(unsigned int fill, int level);
  virtual unsigned char* getImageData(int level);
  // Upload (decoding again first when the pixels are gone); the GL id or 0.
  virtual unsigned int generateTexture() = 0;
  virtual unsigned int getWidth(int level) = 0;
  virtual unsigned int getHeight(int level) = 0;

  // Plain accessors.
  G_TextureLevel& level(int i) { return levels[i]; }
  const G_TextureLevel& level(int i) const { return levels[i]; }
  int getLevelCount() const { return levelCount; }
  unsigned int getOriginalWidth(int lvl) const;
  unsigned int getOriginalHeight(int lvl) const;
  bool hasPixels(int lvl = 0) const;
  // A GL texture is held, whole or begun in strips.
  bool holdsTexture() const { return textureId != 0 || stripTextureId != 0; }
  // Takes a malloc'd block as the level's pixels (decoders fill levels so).
  void adoptLevel(int lvl, unsigned char* pixels, unsigned int byteSize, unsigned int width,
                  unsigned int height, unsigned int originalWidth, unsigned int originalHeight);

  // Fields, public as the decoders and the GL driver fill and read them.
  G_TextureLevel levels[kMaxLevels];
  int levelCount = -1;
  std::string packagePath;
  std::string filePath;
  unsigned int bytesPerPixel = 0;
  unsigned int imageKind = 0;
  unsigned int textureId = 0;
  // A level-0 upload in row strips (see zelUploadTextureRows): the texture
  // being filled and its rows in; textureId stays 0 until the last row is in.
  // New level-0 pixels start the strips again.
  unsigned int stripTextureId = 0;
  unsigned int stripRowsIn = 0;
  G_TEX_GEN_TYPE pixelType = ZEL_GL_RGB;
  G_TEX_GEN_TYPE pixelFormat = ZEL_GL_RGB;
  G_TEX_GEN_TYPE filter = ZEL_GL_LINEAR;
  G_TEX_GEN_TYPE wrap = ZEL_GL_CLAMP_TO_EDGE;

 protected:
  // Replaces the level's pixels by a new owned block (may be null).
  void setLevelPixels(int lvl, unsigned char* pixels, unsigned int byteSize);
};

// Level pixel blocks (malloc'd). A big block freed is kept, one at a time,
// for the next picture of its size: decoding one big picture after another
// then writes into pages already mapped instead of faulting in fresh ones.
// takePixelBlock's contents are undefined; givePixelBlock takes null too.
unsigned char* takePixelBlock(size_t size);
void givePixelBlock(unsigned char* block);
// Frees the kept block.
void dropKeptPixelBlock();

// Texture registry and image-memory counters.
void createTextureId(int n, unsigned int* ids, int width, int height);
bool deleteTextureId(unsigned int id);
uint64_t getImageCreateMemoryCount();
uint64_t getImageDeleteMemoryCount();

// Smallest power of two at least v (v >= 1).
unsigned int nextPowerOfTwo(unsigned int v);
// Scrambled image container: true when data starts with it. On success the
// unscrambled payload is in out. Returns false for a plain image or a broken
// container; broken is set for the latter.
bool unwrapImageContainer(const char* data, unsigned int length, std::string& out, bool& broken);

}  // namespace ZAduzev

// Decode a file (automatic detection); null when missing, empty or undecodable.
ZAduzev::G_ABaseTexture* zelDecodeTexture(char const* path);
// Decode a memory buffer; the buffer is never modified.
ZAduzev::G_ABaseTexture* zelDecodeTexture(char const* data, unsigned int length, ZAduzev::eImageType type);
// Normalise to powers of two and upload through the GL driver; null ignored.
// A texture begun in strips is finished.
void zelGenerateTexture(ZAduzev::G_ABaseTexture* image);
// The next strip of whole rows of level 0, at most maxBytes of pixels (at
// least one row), so that a big picture goes up over several frames; the
// texture is the image's (textureId) once its last row is in. The rows sent
// are [*first, *first + *count) of the normalised level. Pictures that do
// not go in strips (mipmapped ones) go whole; nothing is sent without pixels.
// True once the texture is whole.
bool zelUploadTextureRows(ZAduzev::G_ABaseTexture* image, size_t maxBytes, unsigned int* first = nullptr,
                          unsigned int* count = nullptr);
