#include "ZEL_Framework/framework/item/widget/StudioDialog.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "base/util/TextUtil.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Platform/platform/zelKeyboard.h"

namespace zelframe {

int g_Dialog_Default_fontSize = 36;
unsigned int g_Dialog_Default_frontColor = 0xFFE9E0C0u;

StudioDialog::StudioDialog() : m_fontSize(g_Dialog_Default_fontSize) {}

StudioDialog::StudioDialog(CProject* project, int sceneId) : StudioDialog() {
  if (project) setProject(project);
  loadMapScene(sceneId);
}

StudioDialog::StudioDialog(std::string name, int sceneId) : StudioDialog() {
  m_closeOnBackKey = true;
  m_fontSize = 20;
  loadProject(name);
  loadMapScene(sceneId);
}

StudioDialog::~StudioDialog() {
  if (m_dialog) {
    remove(m_dialog);
    delete m_dialog;
    m_dialog = nullptr;
  }
}

void StudioDialog::show(Component* parent) {
  if (m_motherWindow) m_motherWindow->removePopComponent(this);
  m_motherWindow = parent;
  if (parent) {
    if (parent->getPopComponentsCount() > 0) parent->removePopComponent(this);
    parent->addPopComponent(this);
  }
}

void StudioDialog::dispose() {
  if (m_motherWindow) {
    m_motherWindow->removePopComponent(this);
    m_motherWindow->addToFreshRect(0, 0, m_motherWindow->getWidth(), m_motherWindow->getHeight());
    m_motherWindow = nullptr;
  }
  m_disposed = true;
  SystemManager::deleteGC(this);
}

void StudioDialog::setDelayTime(long long ms) { setDelayTime(ms, false); }

void StudioDialog::setDelayTime(long long ms, bool byFrame) {
  m_delayByFrame = byFrame;
  m_delayTime = ms;
  m_startTime = studiohost::now();
}

void StudioDialog::setDialog(Component* content) {
  if (m_dialog) {
    remove(m_dialog);
    delete m_dialog;
  }
  m_dialog = content;
  if (content) {
    append(content);
    resetFocus();
  }
}

void StudioDialog::setTextDialog(char const* text, orect rect, bool rich) {
  TextItem* view = new TextItem();
  view->getStringItem()->setFocusable(false);
  view->setPosition(rect.iax, rect.iay);
  view->setSize(rect.getw(), rect.geth());
  view->setFontHeight(m_fontSize);
  if (!rich) {
    view->setFrontColor(static_cast<int>(g_Dialog_Default_frontColor));
    view->setTxtColor(static_cast<int>(g_Dialog_Default_frontColor));
  }
  view->setString(text ? text : "", rich);
  view->setFocusChgAction(0, 0);

  // A short text sits in the middle of the rectangle.
  StringItem* label = view->getStringItem();
  const int textHeight = label->getHeight();
  if (textHeight < rect.geth()) {
    int textWidth = view->getWidth();
    if (label->getLineCount() == 1) {
      textWidth = TextUtil::getStringWidth(label->getLine(0).c_str(), view->getFontHeight());
    }
    view->setPosition(rect.iax + (rect.getw() - textWidth) / 2, rect.iay + (rect.geth() - textHeight) / 2);
    view->setSize(view->getWidth(), textHeight + 2 * view->getBorderV());
  }
  setDialog(view);
}

void StudioDialog::SetStartPoint(opoint p) {
  m_startPoint = p;
  m_zoomIn = true;
}

bool StudioDialog::touchEventDownOutDlgToDispose() {
  if (!m_motherWindow) return false;
  m_motherWindow->cancelSelectedComponentTouch(this);
  dispose();
  return true;
}

void StudioDialog::addZoomRect() {
  if (!m_motherWindow) return;
  int x = static_cast<int>(m_startPoint.ix + m_zoomScaleX * (getX() - m_startPoint.ix) - 1);
  int y = static_cast<int>(m_startPoint.iy + m_zoomScaleY * (getY() - m_startPoint.iy) - 1);
  int w = static_cast<int>(m_zoomScaleX * getWidth() + 1);
  int h = static_cast<int>(m_zoomScaleY * getHeight() + 1);
  m_motherWindow->addToFreshRect(x, y, w, h);
}

void StudioDialog::handle(float dt) {
  StudioWindow::handle(dt);
  if (m_disposed) return;
  if (m_delayTime >= 0) {
    if (!m_delayByFrame) {
      if (studiohost::now() - m_startTime > m_delayTime) {
        dispose();
        return;
      }
    } else {
      SystemManager* sys = SystemManager::getSystemInstance();
      int fps = sys ? sys->getFPS() : getFPS();
      m_delayTime -= kMsPerSecond / (fps > 0 ? fps : 1);
      if (m_delayTime < 0) {
        dispose();
        return;
      }
    }
  }
  if (m_zoomIn) {
    addZoomRect();
    m_zoomScaleX = m_zoomScaleX < 1 ? m_zoomScaleX + m_zoomInSpeed : 1.0f;
    m_zoomScaleY = m_zoomScaleY < 1 ? m_zoomScaleY + m_zoomInSpeed : 1.0f;
    setScaleX(m_zoomScaleX);
    setScaleY(m_zoomScaleY);
    setScaleCenter(m_startPoint.ix, m_startPoint.iy);
    addZoomRect();
  }
}

bool StudioDialog::keyPressed(int key) {
  if (Component::keyPressed(key)) return true;
  if (key == KEY_BACK) {
    if (getCloseAuto() || getCloseOnBackKey()) {
      dispose();
      return true;
    }
    Component* l = getActionListener();
    if (l && m_backActionSprite) {
      l->itemAction(m_backActionSprite, m_dialog);
      return true;
    }
    return false;
  }
  if (key == KEY_MENU && getCloseOnMenuKey()) {
    dispose();
    return true;
  }
  return false;
}

bool StudioDialog::itemAction(Component* source, Component* sub) {
  if (Component::itemAction(source, sub)) return true;
  if (getCloseAuto()) {
    dispose();
    return true;
  }
  Component* l = getActionListener();
  if (l && m_backActionSprite) {
    l->itemAction(m_backActionSprite, m_dialog);
    return true;
  }
  return false;
}

bool StudioDialog::touchEventDown(int x, int y) {
  if (StudioWindow::touchEventDown(x, y)) return true;
  if (!m_moduleDialog && m_motherWindow) {
    if (!collidesWithRect(x + getX(), y + getY(), 1, 1)) {
      if (studiohost::hideKeyboard()) return true;
      touchEventDownOutDlgToDispose();
      return true;
    }
  }
  return false;
}

}  // namespace zelframe
