#include "ZEL_Framework/framework/item/core/Window.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelframe {

Window::Window() {
  // Borders are still 0 here, so the work area is the whole view.
  setSize(getViewWidth(), getViewHeight());
}

Window::~Window() {}

void Window::setSize(int w, int h) {
  Component::setSize(w, h);
  m_workX = m_borderH;
  m_workY = m_borderV;
  m_workWidth = w - 2 * m_borderH;
  m_workHeight = h - 2 * m_borderV;
}

void Window::showBackUI() {
  Component* back = m_backUI;
  m_backUI = nullptr;
  if (back) SystemManager::show(back);
}

bool Window::execute(int msgId, void* msg) {
  if (m_msgListener && m_msgListener != this && m_msgListener->execute(msgId, msg)) return true;
  if (m_backUIHandlesMsg && m_backUI && m_backUI != this && m_backUI->execute(msgId, msg)) return true;
  return Component::execute(msgId, msg);
}

bool Window::executeMSF(int msgId, void* msg) {
  if (m_msgListener && m_msgListener != this && m_msgListener->executeMSF(msgId, msg)) return true;
  if (m_backUIHandlesMsg && m_backUI && m_backUI != this && m_backUI->executeMSF(msgId, msg)) return true;
  return Component::executeMSF(msgId, msg);
}

void Window::setBorder(int h, int v) {
  m_borderH = h;
  m_borderV = v;
  setSize(getWidth(), getHeight());
}

}  // namespace zelframe
