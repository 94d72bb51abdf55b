// The game's script engine fresh for one test and installed as the script
// engine: the process-wide one an earlier test left (the system object's
// start installs one) is deleted first, so no test sees another's globals or
// restores an engine that is gone.
#pragma once
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "client/Script/VarnokLuaEngine.h"

namespace zeltest {

class GameEngineFixture {
 public:
  GameEngineFixture() {
    zelframe::ZCScriptEngineManager* m = zelframe::ZCScriptEngineManager::sharedManager();
    previous_ = m->getScriptEngine();
    zelframe::VarnokLuaEngine* stale = zelframe::VarnokLuaEngine::defaultEngine();  // made now if none
    if (previous_ == stale) previous_ = nullptr;
    m->removeScriptEngine();
    delete stale;
    engine_ = zelframe::VarnokLuaEngine::defaultEngine();
    m->setScriptEngine(engine_);
  }
  ~GameEngineFixture() {
    zelframe::ZCScriptEngineManager::sharedManager()->setScriptEngine(previous_);
    delete engine_;
  }
  GameEngineFixture(const GameEngineFixture&) = delete;
  GameEngineFixture& operator=(const GameEngineFixture&) = delete;

  zelframe::VarnokLuaEngine* engine() const { return engine_; }

 private:
  zelframe::ZCScriptEngineProtocol* previous_ = nullptr;
  zelframe::VarnokLuaEngine* engine_ = nullptr;
};

}  // namespace zeltest
