// Shared, reference-counted texture of one image path, and the process-wide
// cache that keeps GL texture memory under its budget.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "ZEL_Platform/platform/zelTask.h"

namespace ZAduzev {
class G_ABaseTexture;
}

namespace zelframe {

class ProxyTexture : public ZelObject {
 public:
  // Cached by path: the same proxy for the same path, decoded again when
  // its pixels are gone. Retained once for the caller.
  static ProxyTexture* decodeProxyTexture(char const* path);
  // From memory, not cached. Retained once for the caller.
  static ProxyTexture* decodeProxyTexture(char const* data, unsigned int length);
  // Brings texture memory down to the background budget (root's onPause).
  static void clearWhenBackRun();

  // Takes the image (may be null); created managed.
  explicit ProxyTexture(ZAduzev::G_ABaseTexture* image);
  ~ProxyTexture() override;

  // Counted under the cache's lock, so that a look-up on a loader thread and
  // the last release on the main thread cannot cross.
  int retain() override;
  int release() override;

  int getWidth();
  int getHeight();
  int getOriginalWidth();
  int getOriginalHeight();
  unsigned int getTextureID();
  unsigned char* getImageData();
  bool hasImage();
  void releaseImage();
  // Main thread: upload when there is an image without a GL texture; one
  // begun in strips is finished.
  void generateTexture();
  // Main thread: the next strip of rows, at most maxBytes of texture (at
  // least a row), so that a big picture goes up over several frames; its
  // texture id shows once the last row is in. True when nothing is left to
  // upload (no pixels: the owner decodes again first). Bytes here are the
  // texture memory's, four a texel, as the cache's budget counts them.
  bool generateTextureRows(size_t maxBytes);
  // Bytes of texture still to upload (0 once uploaded or without an image).
  size_t bytesToUpload();
  // A GL texture is held, whole or begun in strips.
  bool holdsTexture();
  // Whether the uploaded image is wholly clear (every texel of alpha 0):
  // drawing it changes no pixel.
  bool isClear() const { return m_clear; }
  // Main thread; from another thread the deletion is posted to it.
  void deleteTexture();

 private:
  // Swaps the image under the lock; the old one dies on the main thread.
  void replaceImage(ZAduzev::G_ABaseTexture* image);
  static void destroyImage(ZAduzev::G_ABaseTexture* image);

  ZAduzev::G_ABaseTexture* m_image;
  std::recursive_mutex m_imageLock;
  bool m_clear = false;
  bool m_stripsClear = false;  // the rows sent in strips so far
};

class TextureManager {
 public:
  TextureManager();
  virtual ~TextureManager();
  TextureManager(const TextureManager&) = delete;
  TextureManager& operator=(const TextureManager&) = delete;

  // Callers hold the lock.
  int getIndexOf(char const* path);
  int getIndexOf(ProxyTexture* texture);
  ProxyTexture* getTextureFromCache(char const* path);
  void addTextureToCache(char const* path, ProxyTexture* texture);
  void removeTextureFromCache(ProxyTexture* texture);
  // Deletes GL textures, oldest entries first, while live image memory is
  // above limit; true when it had to look.
  bool checkImageMemoryCount(int64_t limit);
  bool checkImageMemoryCountWhenFrontRun() { return checkImageMemoryCount(frontRunLimit); }
  bool checkImageMemoryCountWhenBackRun() { return checkImageMemoryCount(backRunLimit); }

  int size();
  // Path of entry i (a copy of the cache's string), for inspection.
  const char* pathAt(int i);
  ProxyTexture* textureAt(int i);
  CThreadSync& lock() { return m_lock; }
  // Whether the caller runs on the thread that owns the GL context (the one
  // that constructed the cache at program start).
  bool onMainThread() const;

  int frontRunLimit = 62914560;
  int backRunLimit = 20971520;

 private:
  std::vector<char*> m_paths;
  std::vector<ProxyTexture*> m_textures;
  CThreadSync m_lock;
  unsigned long m_mainThread;
};

extern TextureManager resfileTextureManager;

}  // namespace zelframe
