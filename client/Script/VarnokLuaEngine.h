// The game's Lua engine: the engine's Lua host with the bridges through
// which game classes call the handlers scripts registered with them.
#pragma once
#include <string>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"

namespace zelframe {

class Component;
class LuaController;
class ObserverParam;
class Page;
class ScrollBar;
class GuideScene;

class VarnokLuaEngine : public ZCLuaEngine {
 public:
  // The process-wide engine, made and initialised on first use.
  static VarnokLuaEngine* defaultEngine();

  // Made, it is where the paged list, the scroll bar and the observable
  // data sources send their script handlers, until it is destroyed.
  VarnokLuaEngine();
  ~VarnokLuaEngine() override;

  // Each bridge returns 0 at once for handler 0; otherwise it empties the
  // stack, pushes its arguments in order and returns the handler's result.
  // The move-end handlers are the scroll bar's and the page's own.
  int executeScrollBarMoveEnd(ScrollBar* scrollBar);
  int executePageMoveEnd(Page* page);
  // The controller's reply handler (its execute handler).
  int executeAdventureExecute(LuaController* controller, int subCommand, const std::string& payload);
  // The event as its number (0 start, 1 success).
  int executeReconnectionEvent(int handler, int event);
  int executeInteralHourRefresh(int handler);
  // The change record as an "ObserverParam" object, or nil.
  int executeUpdateSelf(int handler, ObserverParam* param);
  int executeShouldShowNextGuideScene(int handler, GuideScene* current, int a, GuideScene* next, int b);
  int executeOnGuideSceneEnd(int handler, GuideScene* scene, int a);

 private:
  void pushObjectOrNil(ZelObject* object, const char* typeName);
};

}  // namespace zelframe
