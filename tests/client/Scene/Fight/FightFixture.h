// The battle's pieces on the demo battle packages: the game's system object
// headless at 640 x 1024 with a fight window, a set clock and studio
// animations stepping at the frame rate; every package reference taken is
// checked to be given back.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelSettings.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Fight/Grid/GridManager.h"
#include "client/Utils/GameRandom.h"
#include "support/gl/GLFixture.h"
#include "tools/demores/DemoRes.h"

namespace fighttest {

const int kViewW = 640, kViewH = 1024;
const uint64_t kStartMs = 1767607200000ull;
const int kFrameMs = 33;
const char* const kPackages[] = {"FightRes.pakx", "FightEffect.pakx", "Character.pakx", "Actions.pakx"};

class FightTest : public zeltest::GLTest {
 protected:
  void SetUp() override {
    ZEL_START_GL(kViewW, kViewH);
    ASSERT_TRUE(std::filesystem::is_directory(demores::bundleRoot()))
        << "no demo set at " << demores::builtRoot();
    zelframe::Settings::set("zel.res_root", demores::bundleRoot());
    zelframe::reloadStorageRoots();
    zelframe::CProject::resetPathFix();
    zelframe::TestClock::setFake(kStartMs);
    zelframe::studiohost::setTimePerFrameForTest(kFrameMs);
    zelframe::GameRandom::seed(1);
    setViewWidth(kViewW);
    setViewHeight(kViewH);
    sys.reset(new zelframe::LumoGameSystem());
    sys->setFirstSceneFactory(nullptr);
    sys->setPhysicalWidth(kViewW);
    sys->setPhysicalHeight(kViewH);
    sys->setSize(kViewW, kViewH);
    sys->setResPath(zelframe::kGameResPath);
    window = new zelframe::StudioWindow();
    window->setSize(kViewW, kViewH);
    sys->append(window);
    sys->handle(0);
  }
  void TearDown() override {
    for (const std::string& name : held) zelframe::ResManager::sharedInstance()->releaseRes(name.c_str());
    held.clear();
    zelframe::CallFuncManager::destroyInstance();
    zelframe::GridManager::destroyInstance();
    if (sys) {
      sys->removeAll();
      delete window;
      window = nullptr;
      zelframe::SystemManager::gc();
      for (const char* p : kPackages) EXPECT_EQ(zelframe::ResManager::sharedInstance()->countOf(p), 0) << p;
      sys.reset();
      zelframe::SystemManager::gc();
    }
    zelframe::GameRandom::reset();
    zelframe::studiohost::setTimePerFrameForTest(-1);
    zelframe::TestClock::useReal();
    zelframe::Settings::unset("zel.res_root");
    zelframe::reloadStorageRoots();
    zelframe::CProject::resetPathFix();
    GLTest::TearDown();
  }
  // A package of the demo set, held until the test ends.
  zelframe::CProject* package(const char* name) {
    held.push_back(name);
    return zelframe::ResManager::sharedInstance()->loadRes(name);
  }
  // n frames of the engine: the clock moves, actions and animations step.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      zelframe::TestClock::advance(kFrameMs);
      sys->handle(kFrameMs / 1000.0f);
    }
  }
  std::vector<uint8_t> paint() {
    clear();
    sys->draw();
    return readPixels();
  }

  std::unique_ptr<zelframe::LumoGameSystem> sys;
  zelframe::StudioWindow* window = nullptr;
  std::vector<std::string> held;
};

}  // namespace fighttest
