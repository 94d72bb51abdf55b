// Sharing's world: the ladder's result dialog over a fight window (the
// battle's test system on the demo set, a GL drawable to capture), the
// platform SDK with its stores in the test's folder and its real Lumo
// adapter, the platform listener the client registers, and the system
// object's screenshot capture as the client installs it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/LumoInterface.h"
#include "support/belvo/BelvoTestKit.h"
#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/FightResult/PVPFightResultScene.h"
#include "tests/client/Scene/FightResult/ResultWorld.h"

namespace sharetest {

// The platform SDK in the test's folder with the real Lumo adapter, the
// permissions a login grants and the client's platform listener; launch
// URLs go to the adapter. `dataDir`: the stores' data folder moves too
// (a world that keeps its own leaves it).
struct LumoPlatform {
  void start(zelframe::LumoGameSystem* sys, bool dataDir);
  void stop(zelframe::LumoGameSystem* sys);

  std::shared_ptr<belvotest::RecordingVny> vny = std::make_shared<belvotest::RecordingVny>();
  std::shared_ptr<belvotest::RecordingQiv> qiv = std::make_shared<belvotest::RecordingQiv>();
  belvo::LumoInterface* lumo = nullptr;
  bool ownsDataDir = false;
};

class ShareWorld : public resulttest::FightWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The ladder dialog of the fixture battle, as the fight scene opens it.
  zelframe::PVPFightResultScene* openLadder(const std::string& fixture = "basic");
  void tapSprite(zelframe::StudioWindow* on, int layer, int id);
  // Steps the frames until the system object holds a screenshot request
  // (at most `max` frames); false when none came.
  bool runToCapture(int max = 60);
  // One painted frame and its end, where the system object captures.
  void paintAndCapture();
  // One pass of the platform listener's pump (its results and toasts).
  static void pumpPlatform();
  static std::string utf8Toast();

  LumoPlatform platform;
};

}  // namespace sharetest
