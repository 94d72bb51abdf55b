#include "ZEL_Framework/framework/Texture/ProxyTexture.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"

namespace zelframe {

TextureManager resfileTextureManager;

namespace {

// Runs GL work of a worker on the main thread.
class DestroyImageTask : public zel_task {
 public:
  explicit DestroyImageTask(ZAduzev::G_ABaseTexture* image) : m_image(image) {}
  void run() override {
    delete m_image;
    m_image = nullptr;
  }
  ~DestroyImageTask() override { delete m_image; }

 private:
  ZAduzev::G_ABaseTexture* m_image;
};

class DeleteTextureTask : public zel_task {
 public:
  explicit DeleteTextureTask(ProxyTexture* p) : m_proxy(p) { m_proxy->retain(); }
  void run() override {
    m_proxy->deleteTexture();
    m_proxy->release();
    m_proxy = nullptr;
  }
  ~DeleteTextureTask() override {
    if (m_proxy) m_proxy->release();
  }

 private:
  ProxyTexture* m_proxy;
};

// Every texel of rows [first, first + count) of level 0 of alpha 0 (RGBA or
// luminance-alpha bytes). The scan ends at the first texel that is not,
// which in a picture comes early.
bool rowsClear(const ZAduzev::G_ABaseTexture& image, size_t first, size_t count) {
  if (image.pixelType != ZAduzev::ZEL_GL_UNSIGNED_BYTE) return false;
  size_t step = 0;
  if (image.pixelFormat == ZAduzev::ZEL_GL_RGBA) step = 4;
  if (image.pixelFormat == ZAduzev::ZEL_GL_LUMINANCE_ALPHA) step = 2;
  const ZAduzev::G_TextureLevel& l = image.level(0);
  const size_t begin = first * l.width, end = (first + count) * l.width;
  if (step == 0 || !l.pixels || count == 0 || l.width == 0 || first + count > l.height ||
      l.byteSize < end * step)
    return false;
  for (size_t i = begin; i < end; ++i)
    if (l.pixels[i * step + step - 1] != 0) return false;
  return true;
}

bool whollyClear(const ZAduzev::G_ABaseTexture& image) { return rowsClear(image, 0, image.level(0).height); }

}  // namespace

// ---- ProxyTexture ----

ProxyTexture::ProxyTexture(ZAduzev::G_ABaseTexture* image) : m_image(image) { setManaged(true); }

ProxyTexture::~ProxyTexture() {
  resfileTextureManager.removeTextureFromCache(this);
  ZAduzev::G_ABaseTexture* image;
  {
    std::lock_guard<std::recursive_mutex> g(m_imageLock);
    image = m_image;
    m_image = nullptr;
  }
  destroyImage(image);
}

int ProxyTexture::retain() {
  std::lock_guard<CThreadSync> guard(resfileTextureManager.lock());
  return ZelObject::retain();
}

int ProxyTexture::release() {
  std::lock_guard<CThreadSync> guard(resfileTextureManager.lock());
  return ZelObject::release();
}

void ProxyTexture::destroyImage(ZAduzev::G_ABaseTexture* image) {
  if (!image) return;
  if (!image->holdsTexture() || resfileTextureManager.onMainThread())
    delete image;
  else
    zelAddTaskToMainThread(new DestroyImageTask(image));
}

void ProxyTexture::replaceImage(ZAduzev::G_ABaseTexture* image) {
  ZAduzev::G_ABaseTexture* old;
  {
    std::lock_guard<std::recursive_mutex> g(m_imageLock);
    old = m_image;
    if (old == image) return;
    m_image = image;
  }
  destroyImage(old);
}

ProxyTexture* ProxyTexture::decodeProxyTexture(char const* path) {
  if (!path) return nullptr;
  TextureManager& cache = resfileTextureManager;
  ProxyTexture* p = nullptr;
  {
    std::lock_guard<CThreadSync> guard(cache.lock());
    p = cache.getTextureFromCache(path);
    if (p) p->retain();
  }
  if (p) {
    bool needDecode;
    {
      std::lock_guard<std::recursive_mutex> g(p->m_imageLock);
      needDecode = !p->m_image || !p->m_image->hasPixels(0);
    }
    if (needDecode) p->replaceImage(zelDecodeTexture(path));
    return p;
  }
  // Decoding is the slow part: done outside the cache's lock.
  p = new ProxyTexture(zelDecodeTexture(path));
  p->retain();
  cache.addTextureToCache(path, p);
  return p;
}

ProxyTexture* ProxyTexture::decodeProxyTexture(char const* data, unsigned int length) {
  ProxyTexture* p = new ProxyTexture(zelDecodeTexture(data, length, ZAduzev::IMAGE_TYPE_AUTO));
  p->retain();
  return p;
}

void ProxyTexture::clearWhenBackRun() { resfileTextureManager.checkImageMemoryCountWhenBackRun(); }

int ProxyTexture::getWidth() {
  std::lock_guard<std::recursive_mutex> g(m_imageLock);
  return m_image ? static_cast<int>(m_image->levels[0].width) : 0;
}
int ProxyTexture::getHeight() {
  std::lock_guard<std::recursive_mutex> g(m_imageLock);
  return m_image ? static_cast<int>(m_image->levels[0].height) : 0;
}
int ProxyTexture::getOriginalWidth() {
  std::lock_guard<std::recursive_mutex> g(m_imageLock);
  return m_image ? static_cast<int>(m_image->levels[0].originalWidth) : 0;
}
int ProxyTexture::getOriginalHeight() {
  std::lock_guard<std::recursive_mutex> g(m_imageLock);
  return m_image ? static_cast<int>(m_image->levels[0].originalHeight) : 0;
}
unsigned int ProxyTexture::getTextureID() {
  std::lock_guard<std::recursive_mutex> g(m_imageLock);
  return m_image ? m_image->textureId : 0;
}
unsigned char* ProxyTexture::getImageData() {
  std::lock_guard<std::recursive_mutex> g(m_imageLock);
  return m_image ? m_image->getImageData(0) : nullptr;
}
bool ProxyTexture::hasImage() {
  std::lock_guard<std::recursive_mutex> g(m_imageLock);
  return m_image != nullptr;
}

void ProxyTexture::releaseImage() {
  std::lock_guard<std::recursive_mutex> g(m_imageLock);
  if (m_image) m_image->releaseImage();
}

void ProxyTexture::generateTexture() {
  {
    std::lock_guard<std::recursive_mutex> g(m_imageLock);
    if (!m_image || m_image->textureId != 0) return;
    // Without pixels the upload would make a texture of undefined content;
    // the owner decodes again first (through decodeProxyTexture).
    if (!m_image->hasPixels(0)) return;
    m_clear = whollyClear(*m_image);
    zelGenerateTexture(m_image);
  }
  resfileTextureManager.checkImageMemoryCountWhenFrontRun();
}

bool ProxyTexture::generateTextureRows(size_t maxBytes) {
  {
    std::lock_guard<std::recursive_mutex> g(m_imageLock);
    if (!m_image || m_image->textureId != 0 || !m_image->hasPixels(0)) return true;
    unsigned int first = 0, count = 0;
    const size_t bpp = m_image->bytesPerPixel ? m_image->bytesPerPixel : 4;
    const bool whole = zelUploadTextureRows(m_image, maxBytes / 4 * bpp, &first, &count);
    if (first == 0) m_stripsClear = true;
    m_stripsClear = m_stripsClear && rowsClear(*m_image, first, count);
    if (!whole) return false;
    m_clear = m_stripsClear;
  }
  resfileTextureManager.checkImageMemoryCountWhenFrontRun();
  return true;
}

size_t ProxyTexture::bytesToUpload() {
  std::lock_guard<std::recursive_mutex> g(m_imageLock);
  if (!m_image || m_image->textureId != 0) return 0;
  const ZAduzev::G_TextureLevel& l = m_image->level(0);
  const size_t rowsIn = std::min(m_image->stripRowsIn, l.height);
  return size_t(l.width) * (l.height - rowsIn) * 4;
}

bool ProxyTexture::holdsTexture() {
  std::lock_guard<std::recursive_mutex> g(m_imageLock);
  return m_image && m_image->holdsTexture();
}

void ProxyTexture::deleteTexture() {
  if (!resfileTextureManager.onMainThread()) {
    zelAddTaskToMainThread(new DeleteTextureTask(this));
    return;
  }
  std::lock_guard<std::recursive_mutex> g(m_imageLock);
  if (m_image && m_image->holdsTexture()) m_image->deleteTexture();
}

// ---- TextureManager ----

TextureManager::TextureManager() : m_mainThread(static_cast<unsigned long>(pthread_self())) {}

TextureManager::~TextureManager() {
  for (char* p : m_paths) std::free(p);
}

bool TextureManager::onMainThread() const {
  return static_cast<unsigned long>(pthread_self()) == m_mainThread;
}

int TextureManager::getIndexOf(char const* path) {
  if (!path) return -1;
  for (size_t i = m_paths.size(); i-- > 0;)
    if (std::strcmp(m_paths[i], path) == 0) return static_cast<int>(i);
  return -1;
}

int TextureManager::getIndexOf(ProxyTexture* texture) {
  for (size_t i = m_textures.size(); i-- > 0;)
    if (m_textures[i] == texture) return static_cast<int>(i);
  return -1;
}

ProxyTexture* TextureManager::getTextureFromCache(char const* path) {
  std::lock_guard<CThreadSync> guard(m_lock);
  int i = getIndexOf(path);
  return i >= 0 ? m_textures[i] : nullptr;
}

void TextureManager::addTextureToCache(char const* path, ProxyTexture* texture) {
  if (!path) return;
  char* copy = static_cast<char*>(std::malloc(std::strlen(path) + 1));
  if (!copy) return;
  std::strcpy(copy, path);
  std::lock_guard<CThreadSync> guard(m_lock);
  m_paths.push_back(copy);
  m_textures.push_back(texture);
}

void TextureManager::removeTextureFromCache(ProxyTexture* texture) {
  std::lock_guard<CThreadSync> guard(m_lock);
  int i = getIndexOf(texture);
  if (i >= 0) {
    std::free(m_paths[i]);
    m_paths.erase(m_paths.begin() + i);
    m_textures.erase(m_textures.begin() + i);
  }
}

namespace {
int64_t liveImageMemory() {
  return static_cast<int64_t>(ZAduzev::getImageCreateMemoryCount()) -
         static_cast<int64_t>(ZAduzev::getImageDeleteMemoryCount());
}
}  // namespace

bool TextureManager::checkImageMemoryCount(int64_t limit) {
  if (liveImageMemory() <= limit) return false;
  std::lock_guard<CThreadSync> guard(m_lock);
  const size_t n = m_textures.size();
  for (size_t i = 0; i < n && !m_textures.empty(); ++i) {
    if (liveImageMemory() <= limit) break;
    ProxyTexture* p = m_textures.front();
    char* path = m_paths.front();
    if (p && p->holdsTexture()) p->deleteTexture();
    m_textures.erase(m_textures.begin());
    m_paths.erase(m_paths.begin());
    m_textures.push_back(p);
    m_paths.push_back(path);
  }
  return true;
}

int TextureManager::size() {
  std::lock_guard<CThreadSync> guard(m_lock);
  return static_cast<int>(m_textures.size());
}

const char* TextureManager::pathAt(int i) {
  std::lock_guard<CThreadSync> guard(m_lock);
  return i >= 0 && i < static_cast<int>(m_paths.size()) ? m_paths[i] : nullptr;
}

ProxyTexture* TextureManager::textureAt(int i) {
  std::lock_guard<CThreadSync> guard(m_lock);
  return i >= 0 && i < static_cast<int>(m_textures.size()) ? m_textures[i] : nullptr;
}

}  // namespace zelframe
