#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"

#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "support/script/RecordingScriptEngine.h"

using namespace zelframe;

namespace {

TEST(ScriptSupportTest, EntriesAreUnownedWithFreshIdsAndARetainedScriptTimer) {
  ZCSchedulerScriptHandlerEntry* a = ZCSchedulerScriptHandlerEntry::create(11, 0.5f, true);
  ZCSchedulerScriptHandlerEntry* b = ZCSchedulerScriptHandlerEntry::create(12, 0, false);
  EXPECT_TRUE(a->isManaged());
  EXPECT_EQ(0, a->retainCount());
  EXPECT_EQ(a->getEntryId() + 1, b->getEntryId());
  EXPECT_EQ(11, a->getHandler());
  EXPECT_TRUE(a->isPaused());
  EXPECT_FALSE(a->isMarkedForDeletion());
  ASSERT_NE(nullptr, a->getTimer());
  EXPECT_EQ(1, a->getTimer()->retainCount());
  EXPECT_EQ(11, a->getTimer()->getScriptHandler());
  EXPECT_FLOAT_EQ(0.5f, a->getTimer()->getInterval());
  a->retain();
  a->release();
  b->retain();
  b->release();
}

TEST(ScriptSupportTest, ScriptTimerCallsItsHandlerWithoutATarget) {
  zeltest::RecordingScriptEngine engine;
  ZCTimer* timer = ZCTimer::timerWithScriptHandler(9, 0.25f, nullptr);
  timer->retain();
  timer->update(1.0f);  // the first update never calls
  timer->update(0.25f);
  timer->update(0.25f);
  ASSERT_EQ(2, engine.count("executeSchedule"));
  EXPECT_EQ(9, engine.calls[0].handler);
  EXPECT_FLOAT_EQ(0.25f, engine.calls[0].value);
  EXPECT_EQ(nullptr, engine.calls[0].first);
  timer->release();
}

TEST(ScriptSupportTest, NoEngineInstalledMeansNoCall) {
  ZCScriptEngineManager::sharedManager()->removeScriptEngine();
  EXPECT_EQ(nullptr, zcScriptEngine());
  ZCTimer* timer = ZCTimer::timerWithScriptHandler(9, 0, nullptr);
  timer->retain();
  timer->update(0.1f);
  timer->update(0.1f);  // would dereference the missing engine
  timer->release();
}

TEST(ScriptSupportTest, DoubleInstallsItselfAndRestoresThePreviousEngine) {
  ZCScriptEngineManager* manager = ZCScriptEngineManager::sharedManager();
  EXPECT_EQ(manager, ZCScriptEngineManager::sharedManager());
  {
    zeltest::RecordingScriptEngine outer;
    {
      zeltest::RecordingScriptEngine inner(kZCScriptTypeJavascript);
      EXPECT_EQ(&inner, manager->getScriptEngine());
      EXPECT_EQ(kZCScriptTypeJavascript, manager->getScriptEngine()->getScriptType());
    }
    EXPECT_EQ(&outer, manager->getScriptEngine());
    outer.result = 3;
    std::string a = "new", b = "old";
    EXPECT_EQ(3, manager->m_pScriptEngine->executeTextChanged(static_cast<TextEditor*>(nullptr), a, b));
    EXPECT_EQ("new", outer.last("executeTextChanged:TextEditor")->text1);
  }
  EXPECT_EQ(nullptr, manager->getScriptEngine());
}

TEST(ScriptSupportTest, TheDefaultLuaEngineIsARealHost) {
  ZCLuaEngine* lua = ZCLuaEngine::defaultEngine();
  EXPECT_EQ(lua, ZCLuaEngine::defaultEngine());
  EXPECT_EQ(kZCScriptTypeLua, lua->getScriptType());
  EXPECT_EQ("", lua->loadAssociatedScript(nullptr));
  EXPECT_EQ(0, lua->executeComponentEvent(nullptr, kZCComponentEventTouchDown, 1, 2));
  EXPECT_EQ(0, lua->executeStudioWindowMethod(nullptr, "T", "m"));
  EXPECT_EQ(0, lua->executeString("answer = 6 * 7"));
  EXPECT_EQ(0, lua->executeString("function answerOf() return answer end"));
  EXPECT_EQ(42, lua->executeGlobalFunction("answerOf"));
  ZelObject obj;
  lua->pushZCObject(&obj, "ZelObject");
  EXPECT_EQ(static_cast<int>(obj.getObjectID()), obj.getScriptRef());
  lua->cleanStack();
  delete lua;
}

TEST(ScriptSupportTest, AnEntryReleasesItsHandlerWithIt) {
  zeltest::RecordingScriptEngine engine;
  ZCSchedulerScriptHandlerEntry* entry = ZCSchedulerScriptHandlerEntry::create(21, 0, false);
  entry->retain();
  EXPECT_TRUE(engine.removedHandlers.empty());
  entry->release();
  ASSERT_EQ(1u, engine.removedHandlers.size());
  EXPECT_EQ(21, engine.removedHandlers[0]);
}

}  // namespace
