#include "client/Scene/Util/WidgetScriptHooks.h"

namespace zelframe {

WidgetScriptHooks& widgetScriptHooks() {
  static WidgetScriptHooks hooks;
  return hooks;
}

}  // namespace zelframe
