// The fight scene on fixture fights of the local server: the opening, a
// turn with its numbers, a general's skill, the melee's face-off, and the
// ladder's own fight against another player's side.
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/FightScene.h"
#include "server/FightFixtures.h"
#include "server/PVPService.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

void showFight(screens::Stage& s, const char* fixture, _E_Fight_Type type = PVE_FIGHT_TYPE) {
  GameSvrClientProto::TPVERsp r;
  zeltest::fightFixtureReply(fixture, r);
  // The references the loading dialog would hand on.
  ResManager::sharedInstance()->loadRes("FightEffect.pakx");
  ResManager::sharedInstance()->loadRes("FightRes.pakx");
  // No result dialog at the end: it has screens of its own (fightresult.cpp).
  FightScene* scene = new FightScene(nullptr, &r.stFightSequence, false, type, false);
  s.adopt(scene);
  scene->showNotify();
}

// Frames at the stage's period: the cards have entered; the first blow's
// number is up; the skill's hit lands under the mask; the face-off bars
// have emptied.
const int kOpeningFrames = 20, kMidTurnFrames = 48, kSkillFrames = 44, kMeleeFrames = 150;

const bool registered[] = {
    screens::registerScreen(
        "fight-opening", [](screens::Stage& s) { showFight(s, "basic"); }, kOpeningFrames),
    screens::registerScreen(
        "fight-midturn", [](screens::Stage& s) { showFight(s, "basic"); }, kMidTurnFrames),
    screens::registerScreen(
        "fight-ladder",
        [](screens::Stage& s) { showFight(s, zeltest::PVPService::kOwnFight, PVP_FIGHT_TYPE); },
        kOpeningFrames),
    screens::registerScreen(
        "fight-skill", [](screens::Stage& s) { showFight(s, "skills"); }, kSkillFrames),
    screens::registerScreen(
        "fight-melee", [](screens::Stage& s) { showFight(s, "melee-won"); }, kMeleeFrames),
};

}  // namespace
