#include "client/AppEntry/PlaceholderScene.h"

#include "client/AppEntry/LumoGameSystem.h"

namespace zelframe {

namespace {
std::function<EventFace*()>& maker() {
  static std::function<EventFace*()> m;
  return m;
}
}  // namespace

void registerPlaceholderScene(std::function<EventFace*()> make) { maker() = std::move(make); }

Component* makePlaceholderScene() {
  if (maker()) {
    if (EventFace* face = maker()()) return new EventFaceScene(face);
  }
  Component* empty = new Component();
  empty->setSize(kDesignWidth, kDesignHeight);
  return empty;
}

EventFaceScene::EventFaceScene(EventFace* face) : m_face(face) {
  setSize(m_face->getWidth(), m_face->getHeight());
  // Keys reach the focused child, touches only focusable ones.
  setFocusable(true);
}

EventFaceScene::~EventFaceScene() = default;

void EventFaceScene::showNotify() {
  Component::showNotify();
  if (!m_initialised) {
    m_initialised = true;
    m_face->onInit();
  }
}

void EventFaceScene::handle(float dt) {
  Component::handle(dt);
  m_face->handle(dt);
  // The root paints itself whole every frame.
  addToFreshRect(0, 0, getWidth(), getHeight());
}

void EventFaceScene::paint() { m_face->draw(); }
bool EventFaceScene::keyPressed(int key) { return m_face->keyPressed(key); }
bool EventFaceScene::keyReleased(int key) { return m_face->keyReleased(key); }
bool EventFaceScene::touchEventDown(int x, int y) { return m_face->touchEventDown(x, y); }
bool EventFaceScene::touchEventMoved(int x, int y) { return m_face->touchEventMoved(x, y); }
bool EventFaceScene::touchEventUp(int x, int y) { return m_face->touchEventUp(x, y); }
void EventFaceScene::onPause() { m_face->onPause(); }
void EventFaceScene::onResume() { m_face->onResume(); }
int EventFaceScene::getFPS() { return m_face->getFPS(); }

}  // namespace zelframe
