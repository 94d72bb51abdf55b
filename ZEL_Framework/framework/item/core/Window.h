// Base of full-screen screens: a component sized to the logical view with a
// screen to return to and a message listener.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

class Window : public Component {
 public:
  Window();
  ~Window() override;

  void setSize(int w, int h) override;
  bool execute(int msgId, void* msg) override;
  bool executeMSF(int msgId, void* msg) override;

  void setBackUI(Component* back) { m_backUI = back; }
  Component* getBackUI() const { return m_backUI; }
  // Shows the back screen, when one is set; the back screen is cleared.
  void showBackUI();
  void setMsgListener(Component* l) { m_msgListener = l; }
  Component* getMsgListener() const { return m_msgListener; }
  void setBackUIHandleMsg(bool on) { m_backUIHandlesMsg = on; }
  bool getBackUIHandleMsg() const { return m_backUIHandlesMsg; }

  void setBorder(int h, int v);
  int getWorkX() const { return m_workX; }
  void setWorkX(int v) { m_workX = v; }
  int getWorkY() const { return m_workY; }
  void setWorkY(int v) { m_workY = v; }
  int getWorkWidth() const { return m_workWidth; }
  void setWorkWidth(int v) { m_workWidth = v; }
  int getWorkHeight() const { return m_workHeight; }
  void setWorkHeight(int v) { m_workHeight = v; }
  int getBorderH() const { return m_borderH; }
  void setBorderH(int v) { m_borderH = v; }
  int getBorderV() const { return m_borderV; }
  void setBorderV(int v) { m_borderV = v; }

 protected:
  Component* m_backUI = nullptr;
  Component* m_msgListener = nullptr;
  bool m_backUIHandlesMsg = true;
  int m_workX = 0, m_workY = 0, m_workWidth = 0, m_workHeight = 0;
  int m_borderH = 0, m_borderV = 0;
};

}  // namespace zelframe
