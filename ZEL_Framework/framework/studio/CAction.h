// Key-frame animations: a layer is a sequence of frames, each shown for a
// number of editor frames and optionally tweened toward the next; an
// animation is one layer or several played together.
#pragma once
#include <cstdint>
#include <vector>

#include "ZEL_Framework/framework/studio/CABase.h"
#include "base/util/Geometry.h"

namespace zelframe {

class CProject;
class CClip;
class CFrame;
class CActionLayer;
struct Tween;

// The per-frame step of every animation: the frame period scaled by the
// system speed.
int64_t studioAnimationStep();

class CActionLayer : public CABase {
 public:
  explicit CActionLayer(CProject* project);
  ~CActionLayer() override;

  void CopyFrom(ZelObject* source) override;
  void handle(float dt) override;
  void paint() override;
  bool InputStream(zel_ifstream& stream, int format) override;
  void SetSubIndex(int i) override;
  virtual void NextFrame();
  virtual void StartAnim(bool circlePlay);
  virtual void StopAnim();
  virtual void freshActionRect();
  virtual void setHideWhenFinish(bool hide);

  void Update();
  void Reset();
  void setCirclePlay(bool b) { m_circlePlay = b; }
  bool isCirclePlay() const { return m_circlePlay; }
  bool isPlaying() const { return m_playing; }
  void SetPauseIndex(int i);
  bool isPaused() const { return m_paused; }
  void SetPositive(bool forward) { m_forward = forward; }
  bool IsFinish() const { return m_finished; }
  void SetFinish(bool f) { m_finished = f; }
  bool IsPlayOnce() const { return m_playedOnce; }
  bool IsLoop() const { return m_loop; }
  bool isEnded() const { return m_ended; }
  bool isSecondFramePassed() const { return m_secondPassed; }
  int64_t GetElapsedTime() const { return m_elapsed; }
  void setElapsedTime(int64_t e) { m_elapsed = e; }
  std::vector<int64_t>& GetKeyFrameTimeArray() { return m_times; }
  int64_t GetKeyFrameTotalTime() const;
  int GetFirstNonemptyFrameIndex();
  orect GetBound() const { return m_bound; }
  bool isTweened(int i) const;
  Tween* getTween(int i) const;
  void InitTweenList();
  void freshTween();
  CProject* getProject() const { return m_project; }

  // The layer record alone (no common record).
  bool readLayer(PackIn& in);

 protected:
  void deleteTweens();
  // Counts the show delay down a frame; true while it still runs. The layer
  // is shown on the frame the count reaches zero.
  bool waitShowDelay();

  bool m_circlePlay = true;
  bool m_playing = true;
  CProject* m_project;
  std::vector<uint8_t> m_tweenFlags;
  std::vector<Tween*> m_tweens;
  orect m_bound;
  int m_pauseIndex = -1;
  bool m_paused = false;
  bool m_forward = true;
  bool m_secondPassed = false;
  bool m_ended = false;
  std::vector<int64_t> m_times;
  int64_t m_elapsed = -1;
  bool m_finished = false;
  bool m_playedOnce = false;
  bool m_loop = false;
  bool m_hideWhenFinish = true;
};

class CAction : public CActionLayer {
 public:
  explicit CAction(CProject* project);
  ~CAction() override;

  void CopyFrom(ZelObject* source) override;
  void handle(float dt) override;
  void paint() override;
  bool InputStream(zel_ifstream& stream, int format) override;
  void StartAnim(bool circlePlay) override;
  void StopAnim() override;
  void freshActionRect() override;
  void setHideWhenFinish(bool hide) override;

  bool IsMutiLayer() const { return m_layerCount > 1; }
  int GetLayerSize() const { return m_layerCount; }
  CActionLayer* GetLayer(int i);
  void ResetLayers();
  void resetAction();
  int64_t GetActionTotalTime();
  float GetActionTotalTimeOfSecond();
  bool IsAllLayersFinish();
  void UpdateLayers();

 private:
  void deleteLayers();

  int m_layerCount = 1;
  std::vector<CActionLayer*> m_layers;
};

struct SubTween {
  SubTween(CFrame* start, CFrame* next, int k, int m, int duration, CActionLayer* layer);

  int GetXOffset();
  int GetYOffset();
  int GetXScaleOffset();
  int GetYScaleOffset();
  int GetAlphaOffset();
  int GetAngleOffset();
  void Paint(int dx, int dy);
  orect GetFreshRect();

  int x0 = 0, x1 = 0, y0 = 0, y1 = 0, w0 = 0, w1 = 0, h0 = 0, h1 = 0;
  int alpha0 = 0, alpha1 = 0, type0 = 0, type1 = 0;
  int angle = 0;
  int duration = 0;
  CActionLayer* layer = nullptr;
  CClip* clip = nullptr;
  CClip* startClip = nullptr;
  CClip* endClip = nullptr;
  orect fresh;

 private:
  double progress() const;
  int offset(int delta) const;
};

struct Tween {
  Tween(int i, CActionLayer* layer);
  void InitSubTweens(CFrame* start, CFrame* next, int duration, CActionLayer* layer);
  static int FindClipFromFrame(CClip* clip, CFrame* frame);
  void Paint(int dx, int dy);
  void AddFreshRectTo(CABase* target);

  std::vector<SubTween> subs;
};

}  // namespace zelframe
