#include "ZEL_Framework/framework/studio/CClip.h"

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/PackIn.h"

namespace zelframe {

// --- CClip -----------------------------------------------------------------

CClip::CClip(CProject* project) : m_project(project) {}

CClip::~CClip() { delete m_item; }

bool CClip::InputStream(zel_ifstream& stream, int format) {
  (void)format;
  PackIn in(stream);
  if (m_project && m_project->checkVersion(3, 1) && !readCommon(in)) return false;
  int w0 = 0, w1 = 0;
  if (!in.i32(w0, "clip words") || !in.i32(w1, "clip words")) return false;
  uint32_t u0 = static_cast<uint32_t>(w0), u1 = static_cast<uint32_t>(w1);
  bool v42 = m_project && m_project->checkVersion(4, 2);
  int index = static_cast<int>(u0 >> 24);
  // A clip without an image still carries the 16-bit index from 4.2 on: its
  // top byte is 0xFF like any other wide index, and the bytes after it
  // belong to this record.
  if (v42 && index == 0xFF) {
    int wide = 0;
    if (!in.u16(wide, "clip resource index")) return false;
    index = wide;
  }
  if (u0 == 0xFFFFFFFFu && u1 == 0xFFFFFFFFu) return true;
  int sx = static_cast<int>((u0 >> 12) & 0xFFF);
  int sy = static_cast<int>(u0 & 0xFFF);
  int transparency = static_cast<int>(u1 >> 25);
  int transform = static_cast<int>((u1 >> 22) & 7);
  int sw = static_cast<int>((u1 >> 11) & 0x7FF);
  int sh = static_cast<int>(u1 & 0x7FF);
  int alpha = 255 - (transparency * 255) / 100;
  if (alpha < 0) alpha = 0;
  CResFile* file = nullptr;
  if (v42) {
    m_type = index;
    if (index <= 65519 && m_project) file = dynamic_cast<CResFile*>(m_project->GetObject(index, ATYPE_FILE));
  } else if (index >= 251 && index <= 255) {
    m_type = index + 65280;
  } else {
    m_type = index;
    if (m_project) file = dynamic_cast<CResFile*>(m_project->GetObject(index, ATYPE_FILE));
  }
  SetClipRect(file, alpha, transform, sx, sy, sw, sh);
  return true;
}

void CClip::SetClipRect(CResFile* file, int alpha, int transform, int x, int y, int w, int h) {
  int p1 = propValue(1), p2 = propValue(2);
  float sx = p1 < 1 ? 1.0f : p1 / 1000.0f;
  float sy = p2 < 1 ? 1.0f : p2 / 1000.0f;
  int W = scaledLength(w, sx);
  int H = scaledLength(h, sy);
  if (file) {
    delete m_item;
    m_item = new CImageItem(file);
    m_item->SetTransform(transform);
    m_item->InitImage(file, x, y, w, h, sx, sy);
    m_item->setAlphaInt(alpha);
    setSize(m_item->GetWidth(), m_item->GetHeight());
    m_item->SetDegree(propValue(11) / 10.0);
  } else {
    setSize(W, H);
  }
}

void CClip::SetClipRect(int, int, int w, int h) {
  setSize(w, h);
  if (m_item) m_item->SetSize(w, h);
}

void CClip::paint() {
  if (isVisible() && m_item) m_item->Draw();
}

void CClip::Paint(int x, int y, int w, int h, float alpha, int angle) {
  if (isVisible() && m_item) m_item->Paint(x, y, w, h, alpha, angle);
}

void CClip::HandleRes(bool free) {
  CResFile* f = m_item ? m_item->GetImageFile() : nullptr;
  if (!f) return;
  if (free)
    f->DecUsedTime();
  else
    f->AddUsedTime();
}

void CClip::HandleTextureRes(bool free) {
  CResFile* f = m_item ? m_item->GetImageFile() : nullptr;
  if (!f) return;
  if (free)
    f->DeleteTexture();
  else
    f->CreatImage();
}

void CClip::CollectImageFiles(std::vector<CResFile*>& out) {
  if (CResFile* f = m_item ? m_item->GetImageFile() : nullptr) out.push_back(f);
}

void CClip::FreeFileRes() {
  CResFile* f = m_item ? m_item->GetImageFile() : nullptr;
  if (f) f->DeleteTexture();
}

void CClip::InitRes() {
  CResFile* f = m_item ? m_item->GetImageFile() : nullptr;
  if (f) f->CreatImage();
}

void CClip::CopyFrom(ZelObject* source) {
  CABase::CopyFrom(source);
  CClip* src = dynamic_cast<CClip*>(source);
  if (!src || src == this) return;
  m_type = src->m_type;
  if (!m_project) m_project = src->m_project;
  if (src->m_item) {
    CImageItem* it = src->m_item;
    SetClipRect(it->GetImageFile(), it->getAlphaInt(), it->GetTransform(), it->GetImgX(), it->GetImgY(),
                it->GetImgW(), it->GetImgH());
  }
}

// --- CFrame ----------------------------------------------------------------

CFrame::CFrame(CProject* project) : m_project(project) {}

CFrame::~CFrame() { releaseClipPos(); }

void CFrame::releaseClipPos() { m_pos.clear(); }

void CFrame::widen(int i) {
  CABase* c = GetAction(i);
  int x = m_pos[i].ix, y = m_pos[i].iy;
  int w = c ? c->getWidth() : 0, h = c ? c->getHeight() : 0;
  if (x < m_left) m_left = x;
  if (y < m_top) m_top = y;
  if (x + w > m_right) m_right = x + w;
  if (y + h > m_bottom) m_bottom = y + h;
}

bool CFrame::InputStream(zel_ifstream& stream, int format) {
  (void)format;
  setSize(0, 0);
  PackIn in(stream);
  if (m_project && m_project->checkVersion(3, 1) && !readCommon(in)) return false;
  short n = 0;
  if (!in.i16(n, "frame clip count")) return false;
  if (n < 0) return in.fail("negative frame clip count");
  if (!in.need(4L * n, "frame clip count past the end")) return false;
  releaseClipPos();
  InitBaseActionSize(n);
  m_pos.assign(static_cast<size_t>(n), opoint());
  m_left = m_top = m_right = m_bottom = 0;
  for (int i = 0; i < n; ++i) {
    int e = 0;
    if (!in.i32(e, "frame entry")) return false;
    int x, y, clip;
    if (e == -1) {
      short sx = 0, sy = 0, sc = 0;
      if (!in.i16(sx, "frame entry") || !in.i16(sy, "frame entry") || !in.i16(sc, "frame entry"))
        return false;
      x = sx;
      y = sy;
      clip = sc;
    } else {
      uint32_t u = static_cast<uint32_t>(e);
      clip = static_cast<int>(u & 0x3FF);
      y = static_cast<int>((u >> 10) & 0x7FF) - 1024;
      x = static_cast<int>(u >> 21) - 1024;
    }
    m_actions[i] = m_project ? m_project->GetObject(clip, ATYPE_CLIP) : nullptr;
    m_pos[i] = opoint(x, y);
    // A missing clip has no size; it widens the bounds only by its offset.
    widen(i);
  }
  m_origin = opoint(m_left, m_top);
  setSize(m_right, m_bottom);
  return true;
}

int CFrame::GetClipPositionX(int i) const {
  return (i < 0 || i >= static_cast<int>(m_pos.size())) ? 0 : m_pos[i].ix;
}

int CFrame::GetClipPositionY(int i) const {
  return (i < 0 || i >= static_cast<int>(m_pos.size())) ? 0 : m_pos[i].iy;
}

void CFrame::SetClipPositionImp(int i, int x, int y) {
  if (i < 0 || i >= static_cast<int>(m_pos.size())) return;
  m_pos[i] = opoint(x, y);
  widen(i);
}

orect CFrame::GetClipRect() {
  orect r;
  r.iax = m_origin.ix;
  r.iay = m_origin.iy;
  r.ibx = m_origin.ix + getWidth();
  r.iby = m_origin.iy + getHeight();
  return r;
}

void CFrame::paint() {
  if (!isVisible()) return;
  for (int i = 0; i < m_actionCount; ++i) {
    CABase* c = GetAction(i);
    if (!c || i >= static_cast<int>(m_pos.size())) continue;
    c->setPosition(m_pos[i].ix, m_pos[i].iy);
    c->draw();
  }
}

void CFrame::freshFrameRect() { addToFreshRect(m_left, m_top, m_right - m_left, m_bottom - m_top); }

void CFrame::CopyFrom(ZelObject* source) {
  CABase::CopyFrom(source);
  CFrame* src = dynamic_cast<CFrame*>(source);
  if (!src || src == this) return;
  if (!m_project) m_project = src->m_project;
  releaseClipPos();
  m_pos = src->m_pos;
  m_left = src->m_left;
  m_top = src->m_top;
  m_right = src->m_right;
  m_bottom = src->m_bottom;
  m_origin = src->m_origin;
}

// --- CSprite ---------------------------------------------------------------

CSprite::CSprite(CProject* project) : m_project(project) {}

CSprite::~CSprite() = default;

bool CSprite::InputStream(zel_ifstream& stream, int format) {
  (void)format;
  PackIn in(stream);
  if (m_project && m_project->checkVersion(3, 1) && !readCommon(in)) return false;
  short n = 0;
  if (!in.i16(n, "sprite animation count")) return false;
  if (n < 0) return in.fail("negative sprite animation count");
  if (!in.need(2L * n, "sprite animation count past the end")) return false;
  InitBaseActionSize(n);
  for (int i = 0; i < n; ++i) {
    short idx = 0;
    if (!in.i16(idx, "sprite animation index")) return false;
    m_actions[i] = m_project ? m_project->GetObject(idx, ATYPE_ACTION) : nullptr;
  }
  CABase* a0 = GetAction(0);
  if (n >= 1 && a0)
    setSize(a0->getWidth(), a0->getHeight());
  else
    setSize(0, 0);
  if (getUserDefinedInt(0) == 1) setFocusable(false);
  return true;
}

void CSprite::SetFocus(bool focus) {
  if (!m_autoFocus) return;
  if (focus) {
    if (m_actionCount >= 2) SetSubIndex(1);
  } else {
    SetSubIndex(0);
  }
}

void CSprite::setHavaTouchFocus(bool b) {
  Component::setHavaTouchFocus(b);
  if (m_clickAni && m_actionCount >= 2) SetSubIndex(b ? 1 : 0);
}

bool CSprite::haveTouchFocus() { return Component::haveTouchFocus(); }

void CSprite::SetSubIndex(int i) {
  if (i == m_subIndex || i >= m_actionCount || i < 0) return;
  freshSpriteRect();
  CABase::SetSubIndex(i);
  freshSpriteRect();
}

void CSprite::freshSpriteRect() {
  CABase* cur = GetCurAction();
  if (!cur) return;
  CFrame* f = dynamic_cast<CFrame*>(cur->GetCurAction());
  if (!f) return;
  f->freshFrameRect();
  mergerSubFreshRect(f);
}

void CSprite::handle(float dt) {
  if (!isVisible()) return;
  Component::handle(dt);
  CABase* cur = GetCurAction();
  if (cur) {
    cur->handle(dt);
    mergerSubFreshRect(cur);
  }
}

void CSprite::paint() {
  if (isVisible()) CABase::paint();
}

void CSprite::CopyFrom(ZelObject* source) {
  CABase::CopyFrom(source);
  CSprite* src = dynamic_cast<CSprite*>(source);
  if (!src || src == this) return;
  if (!m_project) m_project = src->m_project;
  m_copied = true;
  for (int i = 0; i < m_actionCount; ++i) {
    CAction* a = dynamic_cast<CAction*>(src->GetAction(i));
    if (a) {
      CAction* copy = new CAction(m_project);
      copy->CopyFrom(a);
      m_actions[i] = copy;
    } else {
      m_actions[i] = nullptr;
    }
  }
}

}  // namespace zelframe
