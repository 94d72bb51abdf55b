#include "client/Scene/Util/Toast.h"

#include <algorithm>
#include <memory>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/util/zelEnds.h"
#include "base/util/zelLog.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

const char* const kCommonScenePackage = "CommonScene.pakx";

namespace {

const char* const kToastLogTag = "toast";

// Ended by zelRunEnds, never by the exit handlers.
std::unique_ptr<Toast>& instanceSlot() {
  static auto* instance = new std::unique_ptr<Toast>;
  return *instance;
}
}  // namespace

Toast::Toast() : m_held(kCommonScenePackage) {
  setProject(m_held.project());
  loadMapScene(kToastScene);
  m_sceneWidth = getWidth();
  m_sceneHeight = getHeight();
  setFocusable(false);
  setShowPriority(kToastShowPriority);
  setDrawnAbovePops(true);
}

Toast::~Toast() {
  remvoveAllActions();
  removeAndDelete(this, m_textItem);
}

Toast* Toast::getInstance() {
  std::unique_ptr<Toast>& slot = instanceSlot();
  if (!slot) {
    slot.reset(new Toast());
    zelAddEnd(&Toast::destroyInstance);
  }
  return slot.get();
}

void Toast::destroyInstance() {
  std::unique_ptr<Toast>& slot = instanceSlot();
  if (!slot) return;
  if (SystemManager* sys = SystemManager::getSystemInstance()) sys->remove(slot.get());
  slot.reset();
}

void Toast::show(std::string text, float duration, float delay) {
  SystemManager* sys = SystemManager::getSystemInstance();
  orect area(0, 0, sys ? sys->getWidth() : 0, sys ? sys->getHeight() : 0);
  Toast* t = getInstance();
  t->remvoveAllActions();
  if (sys) sys->remove(t);
  t->init(duration, delay, text, area);
  if (sys) sys->append(t);
  t->setVisible(true);
  t->setFocusable(false);
  t->show();
}

void Toast::clearToast() {
  if (instanceSlot()) instanceSlot()->setVisible(false);
}

void Toast::init(float duration, float delay, std::string& text, orect area) {
  m_duration = duration;
  m_delay = delay;
  removeAndDelete(this, m_textItem);
  m_textItem = new StringItem(false);
  m_textItem->setSize(0, 0);
  m_textItem->setFrontColor(static_cast<int>(kToastTextColour));
  m_textItem->setAlign(1);  // the drawn line centred in its measured width
  if (CABase* item = getBaseInLayout(0, kToastFontItem)) m_textItem->setFontHeight(item->getHeight());
  m_textItem->setString(text.c_str());
  m_textItem->setShowPriority(kToastShowPriority);
  fitBox(area);
  setPosition((area.getw() - getWidth()) / 2, (area.geth() - getHeight()) / 2);
  m_textItem->setPosition((getWidth() - m_textItem->getWidth()) / 2,
                          (getHeight() - m_textItem->getHeight()) / 2);
  append(m_textItem);
}

// The background's size, or wider and taller for a text it cannot hold:
// half a character of room at each side, the background's own room above
// and below, and lines wrapped inside the screen's width.
void Toast::fitBox(orect area) {
  const int font = m_textItem->getFontHeight();
  const int side = font / 2;
  const int room = std::max(m_sceneHeight - m_textItem->getHeight(), 0);  // around one line
  const int widest = std::max(m_sceneWidth, area.getw() - 2 * kToastScreenMargin);
  if (m_textItem->getWidth() + 2 * side > widest) {
    const std::string text = m_textItem->getString() ? m_textItem->getString() : "";
    m_textItem->setMultiLine(true);
    m_textItem->setSize(widest - 2 * side, 0);
    m_textItem->setString(text.c_str(), widest - 2 * side, false);
  }
  const int w = std::max(m_sceneWidth, m_textItem->getWidth() + 2 * side);
  const int h = std::max(m_sceneHeight, m_textItem->getHeight() + room);
  setSize(w, h);
}

void Toast::paint() {
  const bool stretched =
      m_sceneWidth > 0 && m_sceneHeight > 0 && (getWidth() != m_sceneWidth || getHeight() != m_sceneHeight);
  if (stretched)
    zelBeginScale(static_cast<float>(getWidth()) / m_sceneWidth,
                  static_cast<float>(getHeight()) / m_sceneHeight, 1.0f, 0, 0);
  StudioWindow::paint();
  if (stretched) zelEndScale();
}

float Toast::readingSeconds(const std::string& gbk) {
  float chars = 0;
  for (size_t i = 0; i < gbk.size(); ++i) {
    if (static_cast<unsigned char>(gbk[i]) >= 0x80) {
      chars += 1;
      ++i;  // the second byte of the character
    } else {
      chars += 0.5f;
    }
  }
  return chars * kToastSecondsPerChar;
}

float Toast::getHoldSeconds() const {
  const char* text = m_textItem ? m_textItem->getString() : nullptr;
  return std::max(m_duration, text ? readingSeconds(text) : 0.0f);
}

void Toast::show() {
  setAlpha(0);
  if (const char* text = m_textItem ? m_textItem->getString() : nullptr)
    log(kToastLogTag, "%s", ZAduzev::G_CodeConverter::toUtf8(text).c_str());
  runAction(ZCSequence::create(ZCDelayTime::create(m_delay), ZCFadeIn::create(kToastFadeSeconds),
                               ZCDelayTime::create(getHoldSeconds()), ZCFadeOut::create(kToastFadeSeconds),
                               nullptr));
}

}  // namespace zelframe
