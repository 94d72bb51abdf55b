#include "client/Script/VarnokLuaEngine.h"

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "client/Scene/Util/Page.h"
#include "client/Scene/Util/ScrollBar.h"
#include "client/Scene/Util/WidgetScriptHooks.h"
#include "client/Script/LuaController.h"
#include "tolua++.h"

namespace zelframe {

namespace {
VarnokLuaEngine* g_engine = nullptr;

// The data sources' script handlers, through the engine while there is one.
class ObserverBridge : public ObserverScriptHost {
 public:
  void removeScriptHandler(int handler) override {
    if (g_engine) g_engine->removeScriptHandler(handler);
  }
  void executeUpdateSelf(int handler, ObserverParam* param) override {
    if (g_engine) g_engine->executeUpdateSelf(handler, param);
  }
};
ObserverBridge g_observerBridge;

void installHooks() {
  WidgetScriptHooks& w = widgetScriptHooks();
  w.pageMoveEnd = [](Page* page) {
    if (g_engine) g_engine->executePageMoveEnd(page);
  };
  w.scrollBarMoveEnd = [](ScrollBar* bar) {
    if (g_engine) g_engine->executeScrollBarMoveEnd(bar);
  };
  Observable::setScriptHost(&g_observerBridge);
  RefreshTimer::hooks().executeHourRefresh = [](int handler) {
    if (g_engine) g_engine->executeInteralHourRefresh(handler);
  };
}

void removeHooks() {
  widgetScriptHooks() = WidgetScriptHooks();
  if (Observable::scriptHost() == &g_observerBridge) Observable::setScriptHost(nullptr);
  RefreshTimer::hooks().executeHourRefresh = nullptr;
}
}  // namespace

VarnokLuaEngine* VarnokLuaEngine::defaultEngine() {
  if (!g_engine) {
    VarnokLuaEngine* e = new VarnokLuaEngine();
    e->init();
  }
  return g_engine;
}

VarnokLuaEngine::VarnokLuaEngine() {
  g_engine = this;
  installHooks();
}

VarnokLuaEngine::~VarnokLuaEngine() {
  if (g_engine != this) return;
  g_engine = nullptr;
  removeHooks();
}

void VarnokLuaEngine::pushObjectOrNil(ZelObject* object, const char* typeName) {
  if (object)
    pushZCObject(object, typeName);
  else
    pushNil();
}

// As the engine's bridges, each runs its handler as a call of the objects
// that called it (ZelObject::InCall): a delete of them waits for the frame,
// and an object so ended tells no handler of its own.
int VarnokLuaEngine::executeScrollBarMoveEnd(ScrollBar* scrollBar) {
  int handler = scrollBar && !scrollBar->isEnding() ? scrollBar->getScriptHandlerMoveEnd() : 0;
  if (!handler) return 0;
  const ZelObject::InCall inCall(scrollBar);
  cleanStack();
  pushZCObject(scrollBar, "ScrollBar");
  return executeFunctionByHandler(handler, 1);
}

int VarnokLuaEngine::executePageMoveEnd(Page* page) {
  int handler = page && !page->isEnding() ? page->getScriptHandlerMoveEnd() : 0;
  if (!handler) return 0;
  const ZelObject::InCall inCall(page);
  cleanStack();
  pushZCObject(page, "Page");
  return executeFunctionByHandler(handler, 1);
}

int VarnokLuaEngine::executeAdventureExecute(LuaController* controller, int subCommand,
                                             const std::string& payload) {
  int handler = controller && !controller->isEnding() ? controller->getScriptHandlerExecute() : 0;
  if (!handler) return 0;
  const ZelObject::InCall inCall(controller);
  cleanStack();
  pushInt(subCommand);
  // The payload whole, zero bytes included.
  lua_pushlstring(getLuaState(), payload.data(), payload.size());
  return executeFunctionByHandler(handler, 2);
}

int VarnokLuaEngine::executeReconnectionEvent(int handler, int event) {
  if (!handler) return 0;
  cleanStack();
  pushInt(event);
  return executeFunctionByHandler(handler, 1);
}

int VarnokLuaEngine::executeInteralHourRefresh(int handler) {
  if (!handler) return 0;
  cleanStack();
  return executeFunctionByHandler(handler, 0);
}

int VarnokLuaEngine::executeUpdateSelf(int handler, ObserverParam* param) {
  if (!handler) return 0;
  cleanStack();
  pushObjectOrNil(param, "ObserverParam");
  return executeFunctionByHandler(handler, 1);
}

int VarnokLuaEngine::executeShouldShowNextGuideScene(int handler, GuideScene* current, int a,
                                                     GuideScene* next, int b) {
  if (!handler) return 0;
  const ZelObject::InCall currentCall(current), nextCall(next);
  cleanStack();
  pushObjectOrNil(current, "GuideScene");
  pushInt(a);
  pushObjectOrNil(next, "GuideScene");
  pushInt(b);
  return executeFunctionByHandler(handler, 4);
}

int VarnokLuaEngine::executeOnGuideSceneEnd(int handler, GuideScene* scene, int a) {
  if (!handler) return 0;
  const ZelObject::InCall inCall(scene);
  cleanStack();
  pushObjectOrNil(scene, "GuideScene");
  pushInt(a);
  return executeFunctionByHandler(handler, 2);
}

}  // namespace zelframe
