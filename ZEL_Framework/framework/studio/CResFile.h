// One image resource of a package, and the drawable piece of a clip.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CABase.h"
#include "base/util/ByteBuffer.h"
#include "base/util/Geometry.h"

namespace zelframe {

class CProject;
class ProxyTexture;

class CResFile : public CABase {
 public:
  CResFile(CProject* project, int fileId);
  ~CResFile() override;

  bool InputStream(zel_ifstream& stream, int format) override;
  void FreeFileRes() override;
  virtual int getTextureId();

  std::string getImagePath();
  ByteBuffer& GetFileData();
  int GetResFileSize() const { return static_cast<int>(m_data.size()); }
  void SetFileData(unsigned char const* data, int length);
  void SetFileData(std::vector<char>& data);
  int GetFileID() const { return m_fileId; }
  std::string const& getFileName() const { return m_fileName; }
  void setFileName(std::string const& name) { m_fileName = name; }

  void decodeImage();
  int AddUsedTime();
  int DecUsedTime();
  int getUsedTime() const { return m_useCount; }
  void CreatImage();
  // CreatImage a strip of rows at a time (about maxBytes of pixels), for a
  // big picture to go up over several frames; true once it is uploaded.
  // Until then the texture is not drawn: a draw's getTextureId finishes it.
  bool CreatImageRows(size_t maxBytes);
  void DeleteTexture();
  void releaseImage();
  ProxyTexture* getProxyTexture() { return m_texture; }
  // The uploaded image is wholly clear: drawing it shows nothing.
  bool isClear() const;

  bool isNormalized() const { return m_normalized; }
  void setNormalized(bool n) { m_normalized = n; }
  void setReleaseImageDataOnDecode(bool r) { m_releaseOnDecode = r; }
  bool isReleaseImageDataOnDecode() const { return m_releaseOnDecode; }

 private:
  void releaseTexture();
  // Decodes when there are neither pixels nor a texture.
  void decodeForUpload();
  void sizeFromTexture();

  CProject* m_project;
  ByteBuffer m_data;
  int m_fileId;
  int m_useCount = 0;
  ProxyTexture* m_texture = nullptr;
  bool m_normalized = false;
  std::string m_fileName;
  bool m_releaseOnDecode = true;
};

// A length scaled by an editor factor and rounded. A damaged scale property
// must not overflow: results stay within +-2^20 pixels, far past any screen,
// so that sums of positions and sizes stay in range as well.
int scaledLength(int length, float scale);

class CImageItem {
 public:
  explicit CImageItem(CResFile* file = nullptr);
  virtual ~CImageItem();

  void InitImage(CResFile*) {}
  void InitImage(CResFile* file, int x, int y, int w, int h, float scaleX, float scaleY);
  void SetSize(int w, int h);
  int GetWidth() const;
  int GetHeight() const;
  void Draw();
  void Paint(int x, int y, int w, int h, float alpha, int angle);

  int getItemX() const { return m_itemX; }
  int getItemY() const { return m_itemY; }
  void setItemPos(int x, int y) {
    m_itemX = x;
    m_itemY = y;
  }
  int getItemW() const { return m_itemW; }
  int getItemH() const { return m_itemH; }
  void setAlphaInt(int a) { m_alpha = a; }
  int getAlphaInt() const { return m_alpha; }
  int GetImgX() const { return m_imgX; }
  int GetImgY() const { return m_imgY; }
  int GetImgW() const { return m_imgW; }
  int GetImgH() const { return m_imgH; }
  orect GetSrcRect() const;
  void SetTransform(int t) { m_transform = t; }
  int GetTransform() const { return m_transform; }
  void SetDegree(double d) { m_degree = d; }
  double GetDegree() const { return m_degree; }
  CResFile* GetImageFile() const { return m_file; }

 private:
  int m_itemX = 0, m_itemY = 0, m_itemW = 0, m_itemH = 0;
  int m_alpha = 255;
  int m_imgX = 0, m_imgY = 0, m_imgW = 0, m_imgH = 0;
  int m_transform = 0;
  double m_degree = 0;
  CResFile* m_file = nullptr;
};

}  // namespace zelframe
