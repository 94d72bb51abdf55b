#include "client/Script/VarnokLuaEngine.h"

#include "ZEL_Framework/framework/item/core/Component.h"
#include "tolua++.h"

namespace zelframe {

namespace {
VarnokLuaEngine* g_engine = nullptr;
}

VarnokLuaEngine* VarnokLuaEngine::defaultEngine() {
  if (!g_engine) {
    VarnokLuaEngine* e = new VarnokLuaEngine();
    e->init();
  }
  return g_engine;
}

VarnokLuaEngine::VarnokLuaEngine() { g_engine = this; }

VarnokLuaEngine::~VarnokLuaEngine() {
  if (g_engine == this) g_engine = nullptr;
}

void VarnokLuaEngine::pushObjectOrNil(ZelObject* object, const char* typeName) {
  if (object)
    pushZCObject(object, typeName);
  else
    pushNil();
}

int VarnokLuaEngine::executeScrollBarMoveEnd(int handler, Component* scrollBar) {
  if (!handler) return 0;
  cleanStack();
  pushObjectOrNil(scrollBar, "ScrollBar");
  return executeFunctionByHandler(handler, 1);
}

int VarnokLuaEngine::executePageMoveEnd(int handler, Component* page) {
  if (!handler) return 0;
  cleanStack();
  pushObjectOrNil(page, "Page");
  return executeFunctionByHandler(handler, 1);
}

int VarnokLuaEngine::executeAdventureExecute(Component* controller, int subCommand,
                                             const std::string& payload) {
  int handler = controller ? controller->getScriptHandlerExecute() : 0;
  if (!handler) return 0;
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

int VarnokLuaEngine::executeUpdateSelf(int handler, ZelObject* param) {
  if (!handler) return 0;
  cleanStack();
  pushObjectOrNil(param, "ObserverParam");
  return executeFunctionByHandler(handler, 1);
}

int VarnokLuaEngine::executeShouldShowNextGuideScene(int handler, Component* current, int a, Component* next,
                                                     int b) {
  if (!handler) return 0;
  cleanStack();
  pushObjectOrNil(current, "GuideScene");
  pushInt(a);
  pushObjectOrNil(next, "GuideScene");
  pushInt(b);
  return executeFunctionByHandler(handler, 4);
}

int VarnokLuaEngine::executeOnGuideSceneEnd(int handler, Component* scene, int a) {
  if (!handler) return 0;
  cleanStack();
  pushObjectOrNil(scene, "GuideScene");
  pushInt(a);
  return executeFunctionByHandler(handler, 2);
}

}  // namespace zelframe
