#include "ZEL_Framework/framework/studio/CAction.h"

#include <algorithm>
#include <cmath>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/PackIn.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"

namespace zelframe {

int64_t studioAnimationStep() {
  return static_cast<int64_t>(static_cast<float>(studiohost::timePerFrame()) * studiohost::systemSpeed());
}

// --- CActionLayer ------------------------------------------------------------

CActionLayer::CActionLayer(CProject* project) : m_project(project) {}

CActionLayer::~CActionLayer() { deleteTweens(); }

void CActionLayer::deleteTweens() {
  for (Tween* t : m_tweens) delete t;
  m_tweens.clear();
}

bool CActionLayer::InputStream(zel_ifstream& stream, int format) {
  (void)format;
  PackIn in(stream);
  return readLayer(in);
}

bool CActionLayer::readLayer(PackIn& in) {
  bool v7 = m_project && m_project->checkVersion(7, 0);
  bool v4 = m_project && m_project->checkVersion(4, 0);
  if (v7) {
    unsigned char loop = 0;
    if (!in.u8(loop, "layer loop flag")) return false;
    m_loop = loop != 0;
  }
  short n = 0;
  if (!in.i16(n, "key-frame count")) return false;
  if (n < 0) return in.fail("negative key-frame count");
  if (!in.need(static_cast<long>(n) * (v4 ? 3 : 2), "key-frame count past the end")) return false;
  int fps = m_project ? m_project->getFPS() : 0;
  if (fps <= 0) return in.fail("no frame rate for key frames");
  int64_t unit = kMsPerSecond / fps;
  InitBaseActionSize(n);
  m_tweenFlags.assign(static_cast<size_t>(n), 0);
  m_times.assign(static_cast<size_t>(n), 0);
  bool haveBound = false;
  orect bound;
  for (int i = 0; i < n; ++i) {
    int v = 0;
    if (!in.u16(v, "key frame")) return false;
    int d, frame;
    if (v == 0xFFFF) {
      unsigned char db = 0;
      short f = 0;
      if (!in.u8(db, "key frame") || !in.i16(f, "key frame")) return false;
      d = db;
      frame = f;
    } else {
      d = v >> 10;
      frame = v & 0x3FF;
    }
    m_times[i] = d * unit;
    CFrame* f = m_project ? dynamic_cast<CFrame*>(m_project->GetObject(frame, ATYPE_FRAME)) : nullptr;
    m_actions[i] = f;
    if (v4) {
      unsigned char t = 0;
      if (!in.u8(t, "key-frame tween flag")) return false;
      m_tweenFlags[i] = t != 0;
    }
    if (f) {
      orect r = f->GetClipRect();
      if (!haveBound) {
        bound = r;
        haveBound = true;
      } else {
        bound.iax = std::min(bound.iax, r.iax);
        bound.iay = std::min(bound.iay, r.iay);
        bound.ibx = std::max(bound.ibx, r.ibx);
        bound.iby = std::max(bound.iby, r.iby);
      }
    }
  }
  m_bound = bound;
  if (n >= 1) {
    CABase* f0 = GetAction(0);
    setSize(f0 ? f0->getWidth() : 0, f0 ? f0->getHeight() : 0);
  }
  deleteTweens();
  InitTweenList();
  return true;
}

void CActionLayer::InitTweenList() {
  for (int i = 0; i < m_actionCount; ++i) {
    bool flagged = i < static_cast<int>(m_tweenFlags.size()) && m_tweenFlags[i];
    m_tweens.push_back(flagged && i != m_actionCount - 1 ? new Tween(i, this) : nullptr);
  }
}

bool CActionLayer::isTweened(int i) const {
  return i >= 0 && i < static_cast<int>(m_tweenFlags.size()) && m_tweenFlags[i];
}

Tween* CActionLayer::getTween(int i) const {
  return (i >= 0 && i < static_cast<int>(m_tweens.size())) ? m_tweens[i] : nullptr;
}

void CActionLayer::StartAnim(bool circlePlay) {
  m_playing = true;
  m_secondPassed = m_ended = false;
  m_circlePlay = circlePlay;
  if (m_actionCount >= 1) SetSubIndex(0);
}

void CActionLayer::StopAnim() { m_playing = false; }

void CActionLayer::SetSubIndex(int i) {
  if (i == m_subIndex) return;
  freshActionRect();
  freshTween();
  CABase::SetSubIndex(i);
  freshTween();
  freshActionRect();
  m_finished = false;
}

void CActionLayer::SetPauseIndex(int i) {
  m_pauseIndex = i;
  if (i == -1) m_paused = false;
}

void CActionLayer::setHideWhenFinish(bool hide) { m_hideWhenFinish = hide; }

int64_t CActionLayer::GetKeyFrameTotalTime() const {
  int64_t sum = 0;
  for (int64_t t : m_times) sum += t;
  return sum;
}

int CActionLayer::GetFirstNonemptyFrameIndex() {
  for (int i = 0; i < m_actionCount; ++i) {
    CFrame* f = dynamic_cast<CFrame*>(GetAction(i));
    if (f && !f->IsEmptyFrame()) return i;
  }
  return 0;
}

void CActionLayer::freshActionRect() {
  CFrame* f = dynamic_cast<CFrame*>(GetCurAction());
  if (!f) return;
  f->freshFrameRect();
  mergerSubFreshRect(f);
}

void CActionLayer::freshTween() {
  Tween* t = getTween(m_subIndex);
  if (t) t->AddFreshRectTo(this);
}

void CActionLayer::NextFrame() {
  if (m_actionCount <= 0 || m_paused || !m_playing) return;
  int64_t T = studioAnimationStep();
  if (m_elapsed == -1) m_elapsed = T;
  int i = m_subIndex;
  if (i == m_pauseIndex) {
    m_paused = true;
    return;
  }
  bool haveTimes = static_cast<int>(m_times.size()) >= m_actionCount;
  if (haveTimes && m_elapsed < m_times[i]) {
    freshTween();
    m_elapsed += T;
    freshTween();
  } else if (m_forward) {
    if (i + 1 < m_actionCount) {
      m_elapsed = T;
      SetSubIndex(i + 1);
    } else if (m_circlePlay) {
      m_elapsed = T;
      SetSubIndex(0);
    }
  } else {
    if (i >= 1) {
      m_elapsed = T;
      SetSubIndex(i - 1);
    } else if (m_circlePlay) {
      m_elapsed = T;
      SetSubIndex(m_actionCount - 1);
    }
  }
  if (m_secondPassed && m_ended) return;
  int j = m_subIndex;
  if (haveTimes && m_elapsed < m_times[j]) return;
  int last = m_forward ? m_actionCount - 1 : 0;
  if (j == last) {
    m_ended = true;
    m_elapsed = T;
    if (!m_circlePlay) StopAnim();
  }
  if (m_forward && j == 1) m_secondPassed = true;
}

void CActionLayer::Update() {
  if (m_actionCount <= 0 || m_paused || !m_playing || m_finished) return;
  int64_t T = studioAnimationStep();
  if (m_elapsed == -1) m_elapsed = T;
  int i = m_subIndex;
  bool haveTimes = static_cast<int>(m_times.size()) >= m_actionCount;
  if (haveTimes && m_elapsed < m_times[i]) {
    freshTween();
    m_elapsed += T;
    freshTween();
  } else if (i + 1 < m_actionCount) {
    m_elapsed = T;
    SetSubIndex(i + 1);
  } else {
    m_finished = m_playedOnce = true;
  }
}

void CActionLayer::Reset() {
  m_elapsed = studioAnimationStep();
  SetSubIndex(0);
  m_finished = m_playedOnce = false;
}

bool CActionLayer::waitShowDelay() {
  int delay = getShowDelay();
  if (delay <= 0) return false;
  setShowDelay(delay - 1);
  if (delay - 1 == 0 && !isVisible()) {
    setVisible(true);
    addToFreshRect(0, 0, getWidth(), getHeight());
  }
  return true;
}

void CActionLayer::handle(float dt) {
  (void)dt;
  if (waitShowDelay()) return;
  if (isVisible()) NextFrame();
}

void CActionLayer::paint() {
  if (!isVisible()) return;
  if (m_hideWhenFinish && m_finished && !m_loop) return;
  Tween* t = getTween(m_subIndex);
  if (t)
    t->Paint(0, 0);
  else
    CABase::paint();
}

void CActionLayer::CopyFrom(ZelObject* source) {
  CABase::CopyFrom(source);
  CActionLayer* src = dynamic_cast<CActionLayer*>(source);
  if (!src || src == this) return;
  if (!m_project) m_project = src->m_project;
  m_tweenFlags.clear();
  m_times.clear();
  if (src->m_actionCount > 0 && !src->m_times.empty()) {
    m_tweenFlags = src->m_tweenFlags;
    m_times = src->m_times;
  }
  m_copied = true;
  m_loop = src->m_loop;
  for (int i = 0; i < m_actionCount; ++i) {
    CFrame* f = dynamic_cast<CFrame*>(src->GetAction(i));
    if (f) {
      CFrame* copy = new CFrame(m_project);
      copy->CopyFrom(f);
      m_actions[i] = copy;
    } else {
      m_actions[i] = nullptr;
    }
  }
  m_bound = src->m_bound;
  deleteTweens();
  InitTweenList();
}

// --- CAction -------------------------------------------------------------------

CAction::CAction(CProject* project) : CActionLayer(project) {}

CAction::~CAction() { deleteLayers(); }

void CAction::deleteLayers() {
  for (size_t i = 1; i < m_layers.size(); ++i) delete m_layers[i];
  m_layers.clear();
}

bool CAction::InputStream(zel_ifstream& stream, int format) {
  PackIn in(stream);
  if (m_project && m_project->checkVersion(3, 1) && !readCommon(in)) return false;
  bool v7 = m_project && m_project->checkVersion(7, 0);
  deleteLayers();
  m_layerCount = 1;
  if (v7) {
    short n = 0;
    if (!in.i16(n, "layer count")) return false;
    if (n < 0) return in.fail("negative layer count");
    m_layerCount = n;
  }
  if (!readLayer(in)) return false;
  if (m_layerCount > 1 && v7) {
    if (!in.need(3L * (m_layerCount - 1), "layer count past the end")) return false;
    m_layers.push_back(this);
    for (int i = 1; i < m_layerCount; ++i) {
      CActionLayer* l = new CActionLayer(m_project);
      m_layers.push_back(l);
      if (!l->InputStream(stream, format)) {
        m_layerCount = static_cast<int>(m_layers.size());
        return false;
      }
    }
  }
  return true;
}

CActionLayer* CAction::GetLayer(int i) {
  if (!IsMutiLayer()) return i == 0 ? this : nullptr;
  if (i < 0 || i >= static_cast<int>(m_layers.size())) return nullptr;
  return m_layers[i];
}

void CAction::StartAnim(bool circlePlay) {
  if (!IsMutiLayer()) {
    CActionLayer::StartAnim(circlePlay);
    return;
  }
  m_playing = true;
  m_circlePlay = circlePlay;
  ResetLayers();
}

void CAction::StopAnim() { CActionLayer::StopAnim(); }

void CAction::ResetLayers() {
  for (CActionLayer* l : m_layers) l->Reset();
  m_secondPassed = m_ended = false;
}

void CAction::resetAction() {
  if (IsMutiLayer())
    ResetLayers();
  else
    Reset();
}

int64_t CAction::GetActionTotalTime() {
  if (!IsMutiLayer()) return GetKeyFrameTotalTime();
  int64_t best = 0;
  for (CActionLayer* l : m_layers) best = std::max(best, l->GetKeyFrameTotalTime());
  return best;
}

float CAction::GetActionTotalTimeOfSecond() {
  return static_cast<float>(GetActionTotalTime()) / kMsPerSecond;
}

bool CAction::IsAllLayersFinish() {
  for (CActionLayer* l : m_layers) {
    if (!l) continue;
    bool done = l->IsLoop() ? l->IsPlayOnce() : l->IsFinish();
    if (!done) return false;
  }
  return true;
}

void CAction::setHideWhenFinish(bool hide) {
  CActionLayer::setHideWhenFinish(hide);
  for (size_t i = 1; i < m_layers.size(); ++i) m_layers[i]->setHideWhenFinish(hide);
}

void CAction::freshActionRect() {
  CActionLayer::freshActionRect();
  for (size_t i = 1; i < m_layers.size(); ++i) {
    m_layers[i]->freshActionRect();
    mergerSubComponentFreshRect(m_layers[i]);
  }
}

void CAction::UpdateLayers() {
  if (m_paused || !m_playing) return;
  bool allDone = false;
  for (CActionLayer* l : m_layers) {
    l->Update();
    if (!l->IsFinish()) continue;
    if (IsAllLayersFinish()) {
      allDone = true;
      break;
    }
    if (l->IsLoop()) {
      l->SetSubIndex(l->GetFirstNonemptyFrameIndex());
      l->SetFinish(false);
    }
  }
  if (allDone) {
    if (m_circlePlay)
      ResetLayers();
    else
      for (CActionLayer* l : m_layers) l->SetFinish(true);
  }
  freshActionRect();
}

void CAction::handle(float dt) {
  if (!IsMutiLayer()) {
    CActionLayer::handle(dt);
    return;
  }
  if (waitShowDelay()) return;
  if (isVisible()) UpdateLayers();
}

void CAction::paint() {
  if (!isVisible()) return;
  CActionLayer::paint();
  for (size_t i = 1; i < m_layers.size(); ++i) m_layers[i]->draw();
}

void CAction::CopyFrom(ZelObject* source) {
  CActionLayer::CopyFrom(source);
  CAction* src = dynamic_cast<CAction*>(source);
  if (!src || src == this) return;
  deleteLayers();
  m_layerCount = src->m_layerCount;
  if (src->IsMutiLayer()) {
    m_layers.push_back(this);
    for (size_t i = 1; i < src->m_layers.size(); ++i) {
      CActionLayer* l = new CActionLayer(m_project);
      l->CopyFrom(src->m_layers[i]);
      m_layers.push_back(l);
    }
    m_layerCount = static_cast<int>(m_layers.size());
  }
}

// --- Tweens ----------------------------------------------------------------------

Tween::Tween(int i, CActionLayer* layer) {
  CFrame* start = dynamic_cast<CFrame*>(layer->GetAction(i));
  CFrame* next = dynamic_cast<CFrame*>(layer->GetAction(i + 1));
  int duration = 0;
  std::vector<int64_t>& times = layer->GetKeyFrameTimeArray();
  if (i >= 0 && i < static_cast<int>(times.size()))
    duration = static_cast<int>(static_cast<uint32_t>(times[i]));
  InitSubTweens(start, next, duration, layer);
}

void Tween::InitSubTweens(CFrame* start, CFrame* next, int duration, CActionLayer* layer) {
  if (!start || !next || start->IsEmptyFrame()) return;
  for (int k = 0; k < start->GetActionCount(); ++k) {
    CClip* c = dynamic_cast<CClip*>(start->GetAction(k));
    subs.emplace_back(start, next, k, FindClipFromFrame(c, next), duration, layer);
  }
}

int Tween::FindClipFromFrame(CClip* clip, CFrame* frame) {
  if (!clip || !frame || !clip->GetImgItem()) return -1;
  CImageItem* a = clip->GetImgItem();
  for (int i = 0; i < frame->GetActionCount(); ++i) {
    CClip* c = dynamic_cast<CClip*>(frame->GetAction(i));
    if (!c || !c->GetImgItem()) continue;
    CImageItem* b = c->GetImgItem();
    if (a->GetImgX() == b->GetImgX() && a->GetImgY() == b->GetImgY() && a->GetImgW() == b->GetImgW() &&
        a->GetImgH() == b->GetImgH() && a->GetImageFile() && b->GetImageFile() &&
        a->GetImageFile()->GetFileID() == b->GetImageFile()->GetFileID())
      return i;
  }
  return -1;
}

void Tween::Paint(int dx, int dy) {
  for (SubTween& s : subs) s.Paint(dx, dy);
}

void Tween::AddFreshRectTo(CABase* target) {
  if (subs.empty() || !target) return;
  orect r = subs[0].GetFreshRect();
  int L = r.iax, T = r.iay, R = r.ibx, B = r.iby;
  for (size_t i = 1; i < subs.size(); ++i) {
    orect q = subs[i].GetFreshRect();
    L = std::min(L, q.iax);
    T = std::min(T, q.iay);
    R = std::max(R, q.ibx);
    B = std::max(B, q.iby);
  }
  target->addToFreshRect(L - 1, T - 1, R - L + 1, B - T + 1);
}

SubTween::SubTween(CFrame* start, CFrame* next, int k, int m, int dur, CActionLayer* l)
    : duration(dur), layer(l) {
  CClip* a = (k != -1 && start) ? dynamic_cast<CClip*>(start->GetAction(k)) : nullptr;
  CClip* b = (m != -1 && next) ? dynamic_cast<CClip*>(next->GetAction(m)) : nullptr;
  if (a) {
    x0 = start->GetClipPositionX(k);
    y0 = start->GetClipPositionY(k);
    w0 = a->getWidth();
    h0 = a->getHeight();
    if (a->GetImgItem()) {
      alpha0 = a->GetImgItem()->getAlphaInt();
      type0 = a->GetImgItem()->GetTransform();
    }
  }
  if (b) {
    x1 = next->GetClipPositionX(m);
    y1 = next->GetClipPositionY(m);
    w1 = b->getWidth();
    h1 = b->getHeight();
    if (b->GetImgItem()) {
      alpha1 = b->GetImgItem()->getAlphaInt();
      type1 = b->GetImgItem()->GetTransform();
    }
  }
  if (type0 != type1) {
    int lo = std::min(type0, type1), hi = std::max(type0, type1);
    angle = ((lo == 1 && hi == 2) || (lo == 0 && hi == 3)) ? 180 : 0;
  }
  clip = a;
  startClip = a;
  endClip = b;
  fresh.iax = x0;
  fresh.iay = y0;
  fresh.ibx = x0 + w0;
  fresh.iby = y0 + h0;
}

double SubTween::progress() const {
  int32_t e = layer ? static_cast<int32_t>(static_cast<uint32_t>(layer->GetElapsedTime())) : 0;
  double t;
  if (duration == 0)
    t = e > 0 ? 1.0 : 0.0;
  else
    t = static_cast<double>(e) / duration;
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  return t;
}

int SubTween::offset(int delta) const {
  if (!startClip || !endClip) return 0;
  return static_cast<int>(std::floor(static_cast<double>(static_cast<float>(delta * progress())) + 0.5));
}

int SubTween::GetXOffset() { return offset(x1 - x0); }
int SubTween::GetYOffset() { return offset(y1 - y0); }
int SubTween::GetXScaleOffset() { return offset(w1 - w0); }
int SubTween::GetYScaleOffset() { return offset(h1 - h0); }
int SubTween::GetAlphaOffset() { return offset(alpha1 - alpha0); }
int SubTween::GetAngleOffset() { return offset(angle); }

void SubTween::Paint(int dx, int dy) {
  if (!startClip) return;
  startClip->Paint(dx + x0 + GetXOffset(), dy + y0 + GetYOffset(), w0 + GetXScaleOffset(),
                   h0 + GetYScaleOffset(), (alpha0 + GetAlphaOffset()) / 255.0f, GetAngleOffset());
}

orect SubTween::GetFreshRect() {
  if (!startClip || !endClip) return fresh;
  int left = x0 + GetXOffset(), top = y0 + GetYOffset();
  int w = w0 + GetXScaleOffset(), h = h0 + GetYScaleOffset();
  if (angle == 0) {
    fresh.iax = left;
    fresh.iay = top;
    fresh.ibx = left + w;
    fresh.iby = top + h;
  } else {
    float D = std::ceil(std::sqrt(static_cast<float>(w) * w + static_cast<float>(h) * h));
    float half = D * 0.5f;
    int l2 = static_cast<int>(std::floor(left + w * 0.5f - half));
    int t2 = static_cast<int>(std::floor(top + h * 0.5f - half));
    int S = static_cast<int>(std::ceil(D));
    fresh.iax = l2;
    fresh.iay = t2;
    fresh.ibx = l2 + S;
    fresh.iby = t2 + S;
  }
  return fresh;
}

}  // namespace zelframe
