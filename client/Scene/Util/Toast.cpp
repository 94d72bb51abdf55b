#include "client/Scene/Util/Toast.h"

#include <memory>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "base/util/zelEnds.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

const char* const kCommonScenePackage = "CommonScene.pakx";

namespace {
// Ended by zelRunEnds, never by the exit handlers.
std::unique_ptr<Toast>& instanceSlot() {
  static auto* instance = new std::unique_ptr<Toast>;
  return *instance;
}
}  // namespace

Toast::Toast() : m_held(kCommonScenePackage) {
  setProject(m_held.project());
  loadMapScene(kToastScene);
  setFocusable(false);
  setShowPriority(kToastShowPriority);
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
  if (CABase* item = getBaseInLayout(0, kToastFontItem)) m_textItem->setFontHeight(item->getHeight());
  m_textItem->setString(text.c_str());
  m_textItem->setShowPriority(kToastShowPriority);
  setPosition((area.getw() - getWidth()) / 2, (area.geth() - getHeight()) / 2);
  m_textItem->setPosition((getWidth() - m_textItem->getWidth()) / 2,
                          (getHeight() - m_textItem->getHeight()) / 2);
  append(m_textItem);
}

void Toast::show() {
  setAlpha(0);
  runAction(ZCSequence::create(ZCDelayTime::create(m_delay), ZCFadeIn::create(kToastFadeSeconds),
                               ZCDelayTime::create(m_duration), ZCFadeOut::create(kToastFadeSeconds),
                               nullptr));
}

}  // namespace zelframe
