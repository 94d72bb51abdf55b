// Small components built from package sprites: a three-piece progress bar,
// a slider with a draggable thumb, a nine-patch image and a period timer.
#pragma once
#include <cstdint>

#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

class CABase;
class CSprite;

// Draws `part` with its top-left corner at (x, y), scaled about that corner.
void drawSpritePart(CABase* part, int x, int y, float sx, float sy);

class Progress : public Component {
 public:
  explicit Progress(CSprite* sprite);
  void paint() override;
  int getProgress() const { return m_progress; }
  void setProgress(int w) { m_progress = w; }
  void setSidesShowedCompletly(bool on) { m_sidesShowedCompletly = on; }
  CSprite* getSprite() const { return m_sprite; }

 private:
  float m_unused = 0;
  int m_progress = 0;
  CSprite* m_sprite;
  bool m_sidesShowedCompletly = false;
};

enum { SLIDE_ProgressChanged = 0, SLIDE_StartTrackingTouch = 1, SLIDE_StopTrackingTouch = 2 };

class Slider : public Component {
 public:
  Slider(CABase* track, CABase* thumb, Progress* progress);
  ~Slider() override;

  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;

  void doSlide(int x);
  void doSlideProgress(float value);
  float getMaxValue() const { return m_maxValue; }
  void setMaxValue(float v) { m_maxValue = v; }
  float getMinValue() const { return m_minValue; }
  void setMinValue(float v) { m_minValue = v; }
  float getValue() const { return m_value; }
  void setValue(float v);
  void setScriptHandlerOnSliderChange(int handler);
  void removeScriptHandlerOnSliderChange();
  int getScriptHandlerOnSliderChange() const { return m_scriptHandler; }
  Progress* getProgressBar() const { return m_progress; }
  CABase* getThumb() const { return m_thumb; }

 private:
  void notify(int event);

  float m_maxValue = 1.0f;
  float m_minValue = 0.0f;
  float m_value = 0.0f;
  void* m_listener = nullptr;
  Progress* m_progress;
  CABase* m_thumb;
  int m_scriptHandler = 0;
};

class Grid9 : public Component {
 public:
  explicit Grid9(CSprite* sprite);
  ~Grid9() override;

  void paint() override;
  void setWidth(int w) override;
  void setHeight(int h) override;
  void setSize(int w, int h) override;
  void setSprite9(CSprite* sprite);
  void setBorderOffset(int o);
  int getBorderOffset() const { return m_borderOffset; }

  // Placement of part i (0 top-left ... 8 bottom-right) after layout.
  struct Place {
    int x = 0, y = 0;
    float sx = 1.0f, sy = 1.0f;
    bool hidden = true;
  };
  const Place& getPlace(int i) const { return m_places[i]; }

 private:
  void updateGrid();

  CSprite* m_sprite = nullptr;
  int m_borderOffset = 0;
  CABase* m_parts[9] = {};
  // Kept here, not on the parts, which the package shares with others.
  Place m_places[9];
};

class Timer : public Component {
 public:
  Timer();
  ~Timer() override;

  void handle(float dt) override;
  void setActionListener(Component* l) override;
  using Component::start;  // the engine root's start() stays visible
  virtual void start(int frequencyMs, int times);
  virtual void start(int frequencyMs, int times, int preWarnMs);
  virtual void show(Component* parent);
  virtual void close();
  virtual bool isClosed() { return m_motherWindow == nullptr; }
  virtual int getTimes() { return m_times; }
  virtual int getRemainTime();
  virtual int getFrequencyTime() { return m_frequency; }
  virtual void setPreWarnVibarte(bool on) { m_preWarnVibarte = on; }
  virtual bool isPreWarnVibarte() { return m_preWarnVibarte; }
  virtual void setPreWarnSound(bool on) { m_preWarnSound = on; }
  virtual bool isPreWarnSound() { return m_preWarnSound; }
  int getPreWarnTime() const { return m_preWarnTime; }
  Component* getMotherWindow() const { return m_motherWindow; }

 private:
  int64_t m_lastTick = 0;
  int64_t m_startTime = 0;
  int m_frequency = 0;
  int m_times = 0;
  Component* m_motherWindow = nullptr;
  int m_preWarnTime = -1;
  bool m_preWarnVibarte = false;
  bool m_preWarnSound = false;
};

}  // namespace zelframe
