#include "ZEL_Framework/framework/studio/CResFile.h"

#include <climits>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/PackIn.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "base/util/zel_ifstream.h"

#include "ZEL_Framework/framework/Texture/ProxyTexture.h"

namespace zelframe {

CResFile::CResFile(CProject* project, int fileId) : m_project(project), m_fileId(fileId) {}

CResFile::~CResFile() { releaseTexture(); }

void CResFile::releaseTexture() {
  if (m_texture) {
    m_texture->release();
    m_texture = nullptr;
  }
}

bool CResFile::InputStream(zel_ifstream& stream, int format) {
  PackIn in(stream);
  if (m_project && m_project->checkVersion(3, 1) && !readCommon(in)) return false;
  if (format == FORMAT_PAK) {
    ByteBuffer b;
    if (!in.array3(b, "resource file bytes")) return false;
    m_data.swap(b);
    if (m_texture) m_texture->releaseImage();
    return true;
  }
  if (!in.str(m_fileName, "resource file name")) return false;
  // Names come from downloaded packages: they must not reach outside the
  // package's resource folder.
  if (!PackIn::safeName(m_fileName)) return in.fail("resource file name outside its folder");
  return true;
}

std::string CResFile::getImagePath() {
  std::string rel = (m_project ? m_project->GetResDir() : std::string("res")) + "/" + m_fileName;
  std::string flash = studiohost::flashResRoot() + rel;
  if (studiohost::fileExists(flash)) return flash;
  return studiohost::resRoot() + rel;
}

ByteBuffer& CResFile::GetFileData() {
  if (m_data.empty()) {
    std::string path = getImagePath();
    zel_ifstream s(path.c_str());
    if (!s.fail()) {
      s.seek(0, 2);
      long n = s.tell();
      s.seek(0, 0);
      // A name that is a folder "opens" with a length of LONG_MAX; one read
      // takes no more than an int anyway.
      if (n > 0 && n <= INT_MAX) {
        m_data.resize(static_cast<size_t>(n));
        long got = s.read(reinterpret_cast<char*>(m_data.data()), static_cast<int>(n));
        if (got != n) m_data.clear();
      }
    }
  }
  return m_data;
}

void CResFile::SetFileData(unsigned char const* data, int length) {
  if (data && length > 0)
    m_data.assign(data, data + length);
  else
    m_data.clear();
  if (m_texture) m_texture->releaseImage();
}

void CResFile::SetFileData(std::vector<char>& data) {
  SetFileData(reinterpret_cast<unsigned char const*>(data.data()), static_cast<int>(data.size()));
}

void CResFile::sizeFromTexture() {
  if (m_texture) setSize(m_texture->getWidth(), m_texture->getHeight());
}

void CResFile::decodeImage() {
  if (!m_fileName.empty()) {
    releaseTexture();
    m_texture = ProxyTexture::decodeProxyTexture(getImagePath().c_str());
  } else if (!m_data.empty()) {
    releaseTexture();
    m_texture = ProxyTexture::decodeProxyTexture(reinterpret_cast<char const*>(m_data.data()),
                                                 static_cast<unsigned int>(m_data.size()));
  }
  sizeFromTexture();
}

int CResFile::AddUsedTime() {
  if (m_useCount == 0 && !m_texture) decodeImage();
  return ++m_useCount;
}

int CResFile::DecUsedTime() {
  if (m_useCount <= 0) return m_useCount;
  if (--m_useCount == 0) releaseTexture();
  return m_useCount;
}

void CResFile::decodeForUpload() {
  bool ready = m_texture && (m_texture->getTextureID() != 0 || m_texture->getImageData() != nullptr);
  if (!ready) {
    if (!m_fileName.empty() && m_data.empty()) {
      releaseTexture();
      m_texture = ProxyTexture::decodeProxyTexture(getImagePath().c_str());
      sizeFromTexture();
    } else if (!(m_texture && m_texture->getImageData()) && !m_data.empty()) {
      releaseTexture();
      m_texture = ProxyTexture::decodeProxyTexture(reinterpret_cast<char const*>(m_data.data()),
                                                   static_cast<unsigned int>(m_data.size()));
      sizeFromTexture();
    }
  }
}

void CResFile::CreatImage() {
  decodeForUpload();
  if (m_texture && m_texture->getTextureID() == 0) {
    m_texture->generateTexture();
    if (m_releaseOnDecode) m_texture->releaseImage();
  }
}

bool CResFile::CreatImageRows(size_t maxBytes) {
  decodeForUpload();
  if (!m_texture || m_texture->getTextureID() != 0) return true;
  if (!m_texture->generateTextureRows(maxBytes)) return false;
  if (m_releaseOnDecode) m_texture->releaseImage();
  return true;
}

int CResFile::getTextureId() {
  if (!m_texture || m_texture->getTextureID() == 0) CreatImage();
  return m_texture ? static_cast<int>(m_texture->getTextureID()) : 0;
}

bool CResFile::isClear() const { return m_texture && m_texture->isClear(); }

void CResFile::DeleteTexture() {
  if (m_texture) m_texture->deleteTexture();
}

void CResFile::FreeFileRes() { DeleteTexture(); }

void CResFile::releaseImage() {
  if (m_texture) m_texture->releaseImage();
}

// ---------------------------------------------------------------------------

int scaledLength(int length, float scale) {
  const float limit = static_cast<float>(1 << 20);
  const float v = length * scale + 0.5f;
  if (!(v > -limit)) return v != v ? 0 : -(1 << 20);  // NaN counts as nothing
  if (v > limit) return 1 << 20;
  return static_cast<int>(v);
}

CImageItem::CImageItem(CResFile*) {}

CImageItem::~CImageItem() = default;

void CImageItem::InitImage(CResFile* file, int x, int y, int w, int h, float scaleX, float scaleY) {
  m_file = file;
  m_imgX = x;
  m_imgY = y;
  m_imgW = w;
  m_imgH = h;
  m_itemW = scaledLength(w, scaleX);
  m_itemH = scaledLength(h, scaleY);
}

void CImageItem::SetSize(int w, int h) {
  if (m_transform == 5 || m_transform == 6) {
    m_itemW = h;
    m_itemH = w;
  } else {
    m_itemW = w;
    m_itemH = h;
  }
}

int CImageItem::GetWidth() const { return (m_transform == 5 || m_transform == 6) ? m_itemH : m_itemW; }

int CImageItem::GetHeight() const { return (m_transform == 5 || m_transform == 6) ? m_itemW : m_itemH; }

orect CImageItem::GetSrcRect() const {
  orect r;
  r.iax = m_imgX;
  r.iay = m_imgY;
  r.ibx = m_imgX + m_imgW;
  r.iby = m_imgY + m_imgH;
  return r;
}

void CImageItem::Draw() {
  Paint(m_itemX, m_itemY, m_itemW, m_itemH, m_alpha / 255.0f, static_cast<int>(m_degree));
}

void CImageItem::Paint(int x, int y, int w, int h, float alpha, int angle) {
  if (!m_file) return;
  int tex = m_file->getTextureId();
  // Nothing to see: a wholly clear image, or one faded out.
  if (tex == 0 || m_file->isClear() || alpha <= 0) return;
  if (m_transform < 0 || m_transform > 7) return;
  if (angle != 0) studiohost::beginRotate(static_cast<float>(-angle), x + w / 2, y + h / 2);
  bool faded = alpha < 0.999999f;
  if (faded) studiohost::beginAlpha(alpha < 0 ? 0.0f : alpha);
  int X0 = m_imgX, Y0 = m_imgY, X1 = X0 + m_imgW, Y1 = Y0 + m_imgH;
  int tw = m_file->getWidth(), th = m_file->getHeight();
  switch (m_transform) {
    case 0: studiohost::drawBitmap(tex, tw, th, x, y, w, h, X0, Y0, X1, Y0, X0, Y1, X1, Y1); break;
    case 1: studiohost::drawBitmap(tex, tw, th, x, y, w, h, X0, Y1, X1, Y1, X0, Y0, X1, Y0); break;
    case 2: studiohost::drawBitmap(tex, tw, th, x, y, w, h, X1, Y0, X0, Y0, X1, Y1, X0, Y1); break;
    case 3: studiohost::drawBitmap(tex, tw, th, x, y, w, h, X1, Y1, X0, Y1, X1, Y0, X0, Y0); break;
    case 4: studiohost::drawBitmap(tex, tw, th, x, y, h, w, X1, Y1, X1, Y0, X0, Y1, X0, Y0); break;
    case 5: studiohost::drawBitmap(tex, tw, th, x, y, h, w, X0, Y1, X0, Y0, X1, Y1, X1, Y0); break;
    case 6: studiohost::drawBitmap(tex, tw, th, x, y, h, w, X1, Y0, X1, Y1, X0, Y0, X0, Y1); break;
    case 7: studiohost::drawBitmap(tex, tw, th, x, y, h, w, X0, Y0, X0, Y1, X1, Y0, X1, Y1); break;
    default: break;
  }
  if (faded) studiohost::endAlpha();
  if (angle != 0) studiohost::endRotate();
}

}  // namespace zelframe
