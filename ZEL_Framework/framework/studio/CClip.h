// Clips (a rectangle of an image), frames (clips at offsets) and sprites
// (touchable objects showing one of their animations).
#pragma once
#include <vector>

#include "ZEL_Framework/framework/studio/CABase.h"
#include "base/util/Geometry.h"

namespace zelframe {

class CProject;
class CResFile;
class CImageItem;

class CClip : public CABase {
 public:
  explicit CClip(CProject* project);
  ~CClip() override;

  void CopyFrom(ZelObject* source) override;
  void paint() override;
  bool InputStream(zel_ifstream& stream, int format) override;
  void HandleRes(bool free) override;
  void HandleTextureRes(bool free) override;
  void CollectImageFiles(std::vector<CResFile*>& out) override;
  void FreeFileRes() override;

  void SetClipRect(CResFile* file, int alpha, int transform, int x, int y, int w, int h);
  void SetClipRect(int, int, int w, int h);
  void Paint(int x, int y, int w, int h, float alpha, int angle);
  void InitRes();
  CImageItem* GetImgItem() { return m_item; }
  int getType() const { return m_type; }
  CProject* getProject() const { return m_project; }

 private:
  CProject* m_project;
  CImageItem* m_item = nullptr;
  int m_type = -1;
};

class CFrame : public CABase {
 public:
  explicit CFrame(CProject* project);
  ~CFrame() override;

  void CopyFrom(ZelObject* source) override;
  void paint() override;
  bool InputStream(zel_ifstream& stream, int format) override;
  int GetActWidth() override { return 0; }
  int GetActHeight() override { return 0; }
  virtual void freshFrameRect();

  int GetClipPositionX(int i) const;
  int GetClipPositionY(int i) const;
  void SetClipPositionImp(int i, int x, int y);
  orect GetClipRect();
  bool IsEmptyFrame() const { return m_actionCount <= 0; }
  void releaseClipPos();
  int getLeft() const { return m_left; }
  int getTop() const { return m_top; }
  int getRight() const { return m_right; }
  int getBottom() const { return m_bottom; }

 private:
  void widen(int i);

  CProject* m_project;
  std::vector<opoint> m_pos;
  opoint m_origin;
  int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

class CSprite : public CABase {
 public:
  explicit CSprite(CProject* project);
  ~CSprite() override;

  void CopyFrom(ZelObject* source) override;
  void handle(float dt) override;
  void paint() override;
  void setHavaTouchFocus(bool b) override;
  bool haveTouchFocus() override;
  bool InputStream(zel_ifstream& stream, int format) override;
  void SetSubIndex(int i) override;
  virtual void SetFocus(bool focus);
  virtual void freshSpriteRect();

  bool havaTouchSound() const { return m_touchSound; }
  void setTouchSound(bool b) { m_touchSound = b; }
  bool haveClickAction() const { return m_clickAction; }
  void setClickAction(bool b) { m_clickAction = b; }
  bool haveClickAni() const { return m_clickAni; }
  void setClickAni(bool b) { m_clickAni = b; }
  CProject* getProject() const { return m_project; }

 private:
  CProject* m_project;
  bool m_touchSound = true;
  bool m_clickAction = true;
  bool m_clickAni = true;
};

}  // namespace zelframe
