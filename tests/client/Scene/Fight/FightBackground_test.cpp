// The battlefield a fight is drawn on: the campaign stage's row of table 7,
// the dragon defence stage's row of table 8, scene 0 for anything else or a
// number past the package's scenes.
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Fight/FightScene.h"
#include "support/package/PackageDir.h"
#include "support/package/PackageWriter.h"

namespace {

using namespace zelframe;
using namespace zeltest;

const int kScenes = 5;

// Rows of (scene, stage): value column 0, key column 1.
TableRec backgrounds(const char* name, std::initializer_list<std::pair<int, int>> rows) {
  TableRec t;
  t.name = name;
  t.rows = static_cast<int>(rows.size());
  Column scene{"scene", "int", {}}, stage{"stage", "int", {}};
  for (const auto& r : rows) {
    scene.cells.push_back(Cell{"", r.first});
    stage.cells.push_back(Cell{"", r.second});
  }
  t.columns = {scene, stage};
  return t;
}

class FightBackground : public ::testing::Test {
 protected:
  void SetUp() override {
    PackageWriter w(4, 2);
    for (int i = 0; i < kScenes; ++i) w.addScene(SceneRec());
    for (int i = 0; i < FightScene::kStageBackgroundTable; ++i) {
      TableRec empty;
      empty.name = "other";
      w.addTable(empty);
    }
    // Stage 11 on scene 2, stage 12 past the scenes.
    w.addTable(backgrounds("stages", {{2, 11}, {kScenes, 12}}));
    // Dragon stage 31 on scene 3, 32 on scene 4, 33 past the scenes.
    w.addTable(backgrounds("dragon", {{3, 31}, {4, 32}, {kScenes + 2, 33}}));
    ASSERT_TRUE(dir.put(w, "/res/fightbg.pakx"));
    project.reset(new CProject("/res/fightbg.pakx", 0));
    ASSERT_TRUE(project->isLoaded());
  }
  void TearDown() override { FightRegistry::setDragonStageSource(nullptr); }
  void dragonStage(int id) {
    FightRegistry::setDragonStageSource([id](int& stageId) {
      stageId = id;
      return true;
    });
  }

  PackageDir dir;
  std::unique_ptr<CProject> project;
};

TEST_F(FightBackground, TheStageOrTheDragonStageNamesTheScene) {
  StageModel stage11, stage12, stage99;
  stage11.id = 11;
  stage12.id = 12;
  stage99.id = 99;
  struct Case {
    StageModel* stage;
    _E_Fight_Type type;
    int dragonStage;  // -1: the dragon defence has none
    int scene;
  };
  const Case cases[] = {
      {&stage11, PVE_FIGHT_TYPE, -1, 2},   {&stage12, PVE_FIGHT_TYPE, -1, 0},  // past the scenes
      {&stage99, PVE_FIGHT_TYPE, -1, 0},                                       // no row
      {nullptr, DRAGON_FIGHT_TYPE, 31, 3}, {nullptr, DRAGON_FIGHT_TYPE, 32, 4},
      {nullptr, DRAGON_FIGHT_TYPE, 33, 0},                                        // past the scenes
      {nullptr, DRAGON_FIGHT_TYPE, 34, 0},                                        // no row
      {nullptr, DRAGON_FIGHT_TYPE, -1, 0}, {&stage11, DRAGON_FIGHT_TYPE, 32, 2},  // a stage goes first
      {nullptr, PVP_FIGHT_TYPE, 31, 0},  // the dragon's table is the dragon fight's only
      {nullptr, FRIEND_FIGHT_TYPE, 31, 0},
  };
  for (const Case& c : cases) {
    if (c.dragonStage >= 0)
      dragonStage(c.dragonStage);
    else
      FightRegistry::setDragonStageSource([](int&) { return false; });
    EXPECT_EQ(FightScene::backgroundScene(project.get(), c.stage, c.type), c.scene)
        << "stage " << (c.stage ? c.stage->id : 0) << " type " << c.type << " dragon " << c.dragonStage;
  }
  FightRegistry::setDragonStageSource(nullptr);
  EXPECT_EQ(FightScene::backgroundScene(project.get(), nullptr, DRAGON_FIGHT_TYPE), 0);
  EXPECT_EQ(FightScene::backgroundScene(nullptr, nullptr, DRAGON_FIGHT_TYPE), 0);
}

}  // namespace
