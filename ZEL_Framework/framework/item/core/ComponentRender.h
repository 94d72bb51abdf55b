// What component code needs from the layers around it: the render state,
// the current touch index and the installed script engine.
#pragma once
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelframe {

// The installed script engine, or null while none is installed.
inline ZCScriptEngineProtocol* componentScriptEngine() { return zcScriptEngine(); }

}  // namespace zelframe
