// The fight's end over a darkened fight window: the won campaign fight with
// its rewards, the lost one, the lord's level-up panel over the win, and
// the won ladder fight with its rewards and ranks.
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/FightResult/PVPFightResultScene.h"
#include "server/FightFixtures.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

const int kFightBackColour = static_cast<int>(0xff202830);

StudioWindow* fightWindow(screens::Stage& s) {
  StudioWindow* fight = new StudioWindow();
  fight->setSize(screens::kScreenW, screens::kScreenH);
  fight->setBackColor(kFightBackColour);
  s.adopt(fight);
  return fight;
}

void showResult(screens::Stage& s, const char* fixture) {
  GameSvrClientProto::TPVERsp r;
  zeltest::fightFixtureReply(fixture, r);
  DataCenter* dc = DataCenter::sharedDataCenter();
  // Hero 2 of the demo lineup one level below what the fixture raises it to.
  for (const GameSvrClientProto::TGameHeroInfo& h : r.vecGameHerosInfo) {
    GameSvrClientProto::TGameHeroInfo held = h;
    held.iLevel = h.iLevel - 1;
    if (!dc->heroDataSource.findHero(h.iID)) dc->heroDataSource.getData().vecGameHerosInfo.push_back(held);
  }
  dc->updatePVEFightInfo(r);
  StudioWindow* fight = fightWindow(s);
  static StageModel stage;
  stage.id = 1;
  FightResultScene* d = new FightResultScene(new FightResultModel(), &stage);
  d->show(fight);
  d->setBackUI(fight);
}

// The ladder's battle as the ladder stores it, and its dialog.
void showLadderResult(screens::Stage& s, const char* fixture) {
  zeltest::LadderFight l;
  zeltest::ladderFixtureReply(fixture, l);
  PVPFightResultModel::storeBattle(l.reply, l.lastRank, l.currentRank);
  StudioWindow* fight = fightWindow(s);
  PVPFightResultScene* d = new PVPFightResultScene();
  d->show(fight);
  d->setBackUI(fight);
}

// Frames at the stage's period: the win's animation has settled; the lord's
// panel has come up half a second after the level-up lines, and its values
// have changed.
const int kWinFrames = 40, kLossFrames = 10, kLevelUpFrames = 110;

const bool registered[] = {
    screens::registerScreen(
        "fight-result-win", [](screens::Stage& s) { showResult(s, "basic"); }, kWinFrames),
    screens::registerScreen(
        "fight-result-loss", [](screens::Stage& s) { showResult(s, "melee-lost"); }, kLossFrames),
    screens::registerScreen(
        "fight-result-levelup", [](screens::Stage& s) { showResult(s, "melee-won"); }, kLevelUpFrames),
    screens::registerScreen(
        "fight-result-ladder", [](screens::Stage& s) { showLadderResult(s, "basic"); }, kWinFrames),
};

}  // namespace
