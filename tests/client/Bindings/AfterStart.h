// The client after its own start on the demo set, as the binding tests
// meet it: the stage, its script state, and the start's singletons ended
// after each test.
#pragma once
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "tools/screens/Stage.h"

namespace zeltest {

class AfterStartTest : public ::testing::Test {
 protected:
  void TearDown() override {
    zelframe::FormularHolder::destroyInstance();
    zelframe::ZCScriptEngineManager::sharedManager()->removeScriptEngine();
    zelframe::DBSearcher::destroyInstance();
  }
  // The started client's script state; null when the start made none.
  static lua_State* startedState() {
    auto* engine = dynamic_cast<zelframe::ZCLuaEngine*>(
        zelframe::ZCScriptEngineManager::sharedManager()->getScriptEngine());
    return engine ? engine->getLuaState() : nullptr;
  }
  screens::Stage stage;
};

}  // namespace zeltest
