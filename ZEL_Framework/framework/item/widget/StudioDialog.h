// A studio window shown as a pop component of another component: closes on
// keys, on clicks, on a tap outside, after a delay, and zooms in on opening.
#pragma once
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"

namespace zelframe {

extern int g_Dialog_Default_fontSize;
extern unsigned int g_Dialog_Default_frontColor;

class StudioDialog : public StudioWindow {
 public:
  StudioDialog();
  StudioDialog(CProject* project, int sceneId);
  StudioDialog(std::string name, int sceneId);
  ~StudioDialog() override;

  void handle(float dt) override;
  bool keyPressed(int key) override;
  bool touchEventDown(int x, int y) override;
  bool itemAction(Component* source, Component* sub) override;

  virtual void setTextDialog(char const* text, orect rect, bool rich);
  virtual void setDialog(Component* content);
  virtual void show(Component* parent);
  virtual void dispose();
  virtual void setDelayTime(long long ms);
  virtual void setDelayTime(long long ms, bool byFrame);
  virtual void setCloseAuto(bool on) { m_closeAuto = on; }
  virtual bool getCloseAuto() { return m_closeAuto; }
  virtual void setModuleDialog(bool on) { m_moduleDialog = on; }
  virtual bool getModuleDialog() { return m_moduleDialog; }
  virtual void setCloseOnBackKey(bool on) { m_closeOnBackKey = on; }
  virtual bool getCloseOnBackKey() { return m_closeOnBackKey; }
  virtual void setCloseOnMenuKey(bool on) { m_closeOnMenuKey = on; }
  virtual bool getCloseOnMenuKey() { return m_closeOnMenuKey; }
  virtual void setBackActionSprite(CABase* sprite) { m_backActionSprite = sprite; }
  // The getter, under the name the scripts know.
  virtual CABase* setBackActionSprite() { return m_backActionSprite; }
  virtual void setFontSize(int size) { m_fontSize = size; }
  virtual int getFontSize() { return m_fontSize; }
  virtual bool touchEventDownOutDlgToDispose();
  virtual void SetStartPoint(opoint p);
  virtual void SetZoomInSpeed(float speed) { m_zoomInSpeed = speed; }

  Component* getMotherWindow() const { return m_motherWindow; }
  void setMotherWindow(Component* c) { m_motherWindow = c; }
  Component* getDialog() const { return m_dialog; }
  long long getDelayTime() const { return m_delayTime; }
  float getZoomScaleX() const { return m_zoomScaleX; }
  float getZoomScaleY() const { return m_zoomScaleY; }

 private:
  void addZoomRect();

  Component* m_motherWindow = nullptr;
  long long m_delayTime = -1;
  long long m_startTime = 0;
  bool m_delayByFrame = false;
  Component* m_dialog = nullptr;
  bool m_closeAuto = false;
  bool m_moduleDialog = true;
  bool m_closeOnBackKey = false;
  bool m_closeOnMenuKey = false;
  CABase* m_backActionSprite = nullptr;
  int m_fontSize;
  bool m_zoomIn = false;
  float m_zoomScaleX = 0.1f;
  float m_zoomScaleY = 0.1f;
  float m_zoomInSpeed = 0.2f;
  opoint m_startPoint;
  bool m_disposed = false;
};

}  // namespace zelframe
