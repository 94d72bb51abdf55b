// The Lua script host's engine. No interpreter is linked yet: every
// operation answers as a host with no scripts loaded would.
#pragma once
#include <string>

#include "ZEL_Framework/framework/script/ZCScriptSupport.h"

namespace zelframe {

class ZCLuaEngine : public ZCScriptEngineProtocol {
public:
    static ZCLuaEngine* defaultEngine();
    ~ZCLuaEngine() override;

    ZCScriptType getScriptType() override { return kZCScriptTypeLua; }
    void removeScriptObjectByZCObject(ZelObject* object) override;
    void removeScriptHandler(int handler) override;
    int executeBuffer(const char* buffer, int length, const char* chunkName) override;
    int executeString(const char* codes) override;
    int executeScriptFile(const char* filename) override;
    int executeGlobalFunction(const char* functionName) override;
    int executeComponentEvent(Component* component, int event, int a, int b) override;
    int executeComponentItemAction(int handler, Component* source, Component* sub) override;
    int executeComponentHandle(Component* component) override;
    int executeItemActionCallback(Component* item, Component* other) override;
    int executeComponentExecute(Component* component, int msgId, void* msg) override;
    int executeComponentPaint(Component* component) override;
    int executeSliderChanged(int event, Slider* slider, float value) override;
    int executeTextChanged(TextEditor* editor, std::string& newText, std::string& oldText) override;
    int executeTextChanged(InputField_sys* field, std::string& newText, std::string& oldText) override;
    int executeTextChanged(InputField_user* field, std::string& newText, std::string& oldText) override;
    int executeCallFuncActionEvent(ZCCallFunc* action, ZelObject* target) override;
    int executeSchedule(int handler, float dt, ZelObject* target) override;
    void addSearchPath(const char* path) override;
    void addSearchPathRecursively(const char* path) override;
    int executeStudioWindowMethod(StudioWindow* window, const char* table, const char* method) override;

    // Runs the class's script the first time the class is seen; returns the
    // name of its global table, empty when no script ran.
    std::string loadAssociatedScript(StudioWindow* window);
    // Hands an engine object to scripts under its type name.
    void pushZCObject(ZelObject* object, const char* typeName);

private:
    ZCLuaEngine() {}
};

}  // namespace zelframe
