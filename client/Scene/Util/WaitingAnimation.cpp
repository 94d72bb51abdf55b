#include "client/Scene/Util/WaitingAnimation.h"

#include <memory>

#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "base/util/zelEnds.h"
#include "client/Scene/Util/Toast.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

namespace zelframe {

const char* const kNetworkTimeoutText = "主公，网络超时，请重试!";

namespace {
// Ended by zelRunEnds, never by the exit handlers.
std::unique_ptr<WaitingAnimation>& waitingSlot() {
  static auto* instance = new std::unique_ptr<WaitingAnimation>;
  return *instance;
}
// The shown instance: null until the first show.
WaitingAnimation* g_shown = nullptr;
// While the wait goes up: the dialogs it covers or uncovers meanwhile ask
// for it or dispose it again, which would show it twice or leave it up
// with no parent to take it down from.
bool g_raising = false;
int g_count = 0;
WaitingAnimation::ReconnectionStarter& starter() {
  static WaitingAnimation::ReconnectionStarter s;
  return s;
}
}  // namespace

void WaitingAnimation::setReconnectionStarter(ReconnectionStarter s) { starter() = std::move(s); }

WaitingAnimation::WaitingAnimation() {
  setProject(m_kit.loadPackage(kCommonScenePackage));
  loadMapScene(kWaitingScene);
}

WaitingAnimation::~WaitingAnimation() {
  if (g_shown == this) g_shown = nullptr;
  if (getMotherWindow()) getMotherWindow()->removePopComponent(this);
}

WaitingAnimation* WaitingAnimation::shareInstance() {
  std::unique_ptr<WaitingAnimation>& slot = waitingSlot();
  if (!slot) {
    slot.reset(new WaitingAnimation());
    zelAddEnd(&WaitingAnimation::destroyInstance);
  }
  return slot.get();
}

WaitingAnimation* WaitingAnimation::existingInstance() { return waitingSlot().get(); }

void WaitingAnimation::destroyInstance() {
  waitingSlot().reset();
  g_count = 0;
}

void WaitingAnimation::notifyShow() {
  if (g_raising) return;
  g_raising = true;
  WaitingAnimation* w = shareInstance();
  g_shown = w;
  // Taken down and shown again at once: its full-screen images stay
  // decoded in between rather than freed and decoded again.
  CScene* held = w->isResLoaded() ? w->getScene() : nullptr;
  if (held) CProject::InitFileRes(held);
  takeDown();
  w->show(SystemManager::getSystemInstance());
  if (held) CProject::FreeFileRes(held);
  w->runAction(ZCFadeIn::create(kWaitFadeInSeconds));
  w->m_kit.schedule(w, &WaitingAnimation::reconnectionCallback, kWaitReconnectSeconds, 0);
  g_raising = false;
}

void WaitingAnimation::notifyDispose() {
  if (g_raising) return;
  takeDown();
}

void WaitingAnimation::takeDown() {
  if (g_shown) {
    g_shown->m_kit.unschedule(g_shown, &WaitingAnimation::reconnectionCallback);
    // Taken down, not deleted: the instance is shown again next time.
    Component* parent = g_shown->getMotherWindow();
    if (!parent) parent = SystemManager::getSystemInstance();
    g_shown->setMotherWindow(nullptr);
    // Once: a dialog it uncovers may raise it again at once.
    if (parent) parent->removePopComponent(g_shown);
  }
  CountWaitingAnimation::clearCount();
}

bool WaitingAnimation::hasWaitingAnimation() {
  if (!g_shown || !g_shown->getMotherWindow()) return false;
  return g_shown->getMotherWindow()->hasPopComponent(g_shown);
}

void WaitingAnimation::reconnectionCallback(float) {
  m_kit.schedule(this, &WaitingAnimation::reconnectionStartupCallback, 0.0f, 0);
}

void WaitingAnimation::reconnectionStartupCallback(float) {
  if (starter() && hasWaitingAnimation() && g_shown == this) {
    // Engine text is GBK; the literal is UTF-8 source.
    starter()(ZAduzev::G_CodeConverter::toGbk(kNetworkTimeoutText), false);
  }
}

void CountWaitingAnimation::notifyShow() {
  if (g_count == 0) {
    WaitingAnimation::notifyShow();
    g_count = 1;
  } else {
    ++g_count;
  }
}

void CountWaitingAnimation::notifyDispose() {
  g_count = g_count > 1 ? g_count - 1 : 0;
  if (g_count == 0) WaitingAnimation::notifyDispose();
}

void CountWaitingAnimation::clearCount() { g_count = 0; }

int CountWaitingAnimation::count() { return g_count; }

}  // namespace zelframe
