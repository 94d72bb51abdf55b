#include "ZEL_Framework/framework/script/ZCLuaEngine.h"

namespace zelframe {

ZCLuaEngine* ZCLuaEngine::defaultEngine() {
    static ZCLuaEngine* engine = new ZCLuaEngine();
    return engine;
}

ZCLuaEngine::~ZCLuaEngine() {}

void ZCLuaEngine::removeScriptObjectByZCObject(ZelObject*) {}
void ZCLuaEngine::removeScriptHandler(int) {}
int ZCLuaEngine::executeBuffer(const char*, int, const char*) { return 0; }
int ZCLuaEngine::executeString(const char*) { return 0; }
int ZCLuaEngine::executeScriptFile(const char*) { return 0; }
int ZCLuaEngine::executeGlobalFunction(const char*) { return 0; }
int ZCLuaEngine::executeComponentEvent(Component*, int, int, int) { return 0; }
int ZCLuaEngine::executeComponentItemAction(int, Component*, Component*) { return 0; }
int ZCLuaEngine::executeComponentHandle(Component*) { return 0; }
int ZCLuaEngine::executeItemActionCallback(Component*, Component*) { return 0; }
int ZCLuaEngine::executeComponentExecute(Component*, int, void*) { return 0; }
int ZCLuaEngine::executeComponentPaint(Component*) { return 0; }
int ZCLuaEngine::executeSliderChanged(int, Slider*, float) { return 0; }
int ZCLuaEngine::executeTextChanged(TextEditor*, std::string&, std::string&) { return 0; }
int ZCLuaEngine::executeTextChanged(InputField_sys*, std::string&, std::string&) { return 0; }
int ZCLuaEngine::executeTextChanged(InputField_user*, std::string&, std::string&) { return 0; }
int ZCLuaEngine::executeCallFuncActionEvent(ZCCallFunc*, ZelObject*) { return 0; }
int ZCLuaEngine::executeSchedule(int, float, ZelObject*) { return 0; }
void ZCLuaEngine::addSearchPath(const char*) {}
void ZCLuaEngine::addSearchPathRecursively(const char*) {}
int ZCLuaEngine::executeStudioWindowMethod(StudioWindow*, const char*, const char*) { return 0; }

std::string ZCLuaEngine::loadAssociatedScript(StudioWindow*) {
    // Without an interpreter no class script can run.
    return std::string();
}

void ZCLuaEngine::pushZCObject(ZelObject*, const char*) {}

}  // namespace zelframe
