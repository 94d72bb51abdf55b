#include "client/Scene/NewerGuide/GuideScene.h"

#include <map>

namespace zelframe {

namespace {

std::map<uint32_t, GuideScene*>& livePages() {
  static std::map<uint32_t, GuideScene*> pages;
  return pages;
}

uint32_t nextSerial() {
  static uint32_t serial = 0;
  return ++serial;
}

}  // namespace

GuideScene::GuideScene(Component* motherWindow, int page, const char* package)
    : m_motherWindow(motherWindow),
      m_packageName(package ? package : "NewerGuide.pakx"),
      m_serial(nextSerial()) {
  setShowPriority(kShowPriority);
  livePages()[m_serial] = this;
  initDisplay(page);
}

GuideScene::~GuideScene() { livePages().erase(m_serial); }

GuideScene* GuideScene::findLive(uint32_t serial) {
  auto it = livePages().find(serial);
  return it == livePages().end() ? nullptr : it->second;
}

void GuideScene::initDisplay(int page) { m_pageIndex = page; }

void GuideScene::setShouldShowNextGuideSceneCallback(ZelObject* target,
                                                     SEL_ShouldShowNextGuideScene callback) {
  m_shouldShowNextTarget = target;
  m_shouldShowNext = callback;
}

void GuideScene::setOnGuideSceneEndCallback(ZelObject* target, SEL_OnGuideSceneEnd callback) {
  m_endTarget = target;
  m_end = callback;
}

void GuideScene::setShouldShowNextGuideSceneScriptHandler(int handler) { m_shouldShowNextHandler = handler; }
void GuideScene::removeShouldShowNextGuideSceneScriptHandler() { m_shouldShowNextHandler = 0; }
void GuideScene::setOnGuideSceneEndScriptHandler(int handler) { m_endHandler = handler; }
void GuideScene::removeOnGuideSceneEndScriptHandler() { m_endHandler = 0; }

void GuideScene::setShadowColor(int color) { m_shadowColor = color; }

void GuideScene::destroySelf() {}

bool GuideScene::keyPressed(int key) {
  Component::keyPressed(key);
  return true;
}

bool GuideScene::touchEventUp(int, int) { return true; }

void GuideScene::showNotify() { Component::showNotify(); }

bool GuideScene::onMaskItemAction(Component*, int, int) { return true; }

bool GuideScene::isGuidedSceneShowed(Component*, const std::string&, int) { return false; }

void GuideScene::updateDisplay(float) {}

void GuideScene::onGuideSceneOpaque() { m_ready = true; }

void GuideScene::createMaskPanel(const std::vector<MaskRect>&, int) {}

void GuideScene::createTipsString() {}

void GuideScene::startShowing() {}

}  // namespace zelframe
