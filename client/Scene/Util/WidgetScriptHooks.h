// Where the game's script engine learns that a list widget stopped moving.
// The widgets sit below the script engine, so the engine fills these hooks
// when it is installed; empty hooks do nothing.
#pragma once
#include <functional>

namespace zelframe {
class Page;
class ScrollBar;

struct WidgetScriptHooks {
  std::function<void(Page*)> pageMoveEnd;
  std::function<void(ScrollBar*)> scrollBarMoveEnd;
};

WidgetScriptHooks& widgetScriptHooks();

}  // namespace zelframe
