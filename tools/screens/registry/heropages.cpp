// The heroes screen and its pages over the demo login: the heroes screen
// from the main screen (its hero and soul tabs), the evolution screen with a
// hero of the same general picked, the transfer screen with a teacher and an
// heir chosen, in both kinds, and the recruit animation with its card shown.
#include <vector>

#include "client/Scene/Heros/HeroEvolveScene.h"
#include "client/Scene/Heros/HerosScene.h"
#include "client/Scene/Heros/TransitionScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/MainScene/RootScene.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

// Past the list entry animation.
const int kSettledFrames = 45;
// Past the recruit card's fade and swell, within its pause.
const int kRecruitShownFrames = 30;
// Heroes of the demo login (tools/demores/desc/replies/login.json): 1001 and
// 1017 are of general 101; 1003 stands outside the formation.
const int kEvolving = 1001, kMaterial = 1017, kTeacher = 1003, kHeir = 1005;

HerosScene* showHeroesScreen(screens::Stage& s) {
  RootScene* root = screens::showRootScene(s);
  root->gotoHero();
  return dynamic_cast<HerosScene*>(root->getMainUI());
}

TransitionScene* showTransfer(screens::Stage& s) {
  RootScene* root = screens::showRootScene(s);
  auto* page = new TransitionScene();
  root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
  page->actionWithTeacherSelection({kTeacher});
  page->actionWithStudentSelection({kHeir});
  return page;
}

const bool registered[] = {
    screens::registerScreen(
        "heroes", [](screens::Stage& s) { showHeroesScreen(s); }, kSettledFrames),
    screens::registerScreen(
        "heroes-souls",
        [](screens::Stage& s) {
          if (HerosScene* page = showHeroesScreen(s)) page->changeTab(ETabHero_Soul);
        },
        kSettledFrames),
    screens::registerScreen("hero-evolve",
                            [](screens::Stage& s) {
                              RootScene* root = screens::showRootScene(s);
                              THeroParam* hero = HeroModel::getHeroParam(kEvolving);
                              if (!hero) return;
                              auto* page = new HeroEvolveScene(hero);
                              root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
                              std::vector<int> picked{kMaterial};
                              page->okSelNotify(picked);
                            }),
    screens::registerScreen(
        "hero-recruit",
        [](screens::Stage& s) {
          if (HerosScene* page = showHeroesScreen(s))
            page->showRecruitAnimation(HeroModel::getHeroParam(kEvolving));
        },
        kRecruitShownFrames),
    screens::registerScreen("hero-transfer", [](screens::Stage& s) { showTransfer(s); }),
    screens::registerScreen("hero-transfer-common",
                            [](screens::Stage& s) {
                              TransitionScene* page = showTransfer(s);
                              int left = 0;
                              page->tabSwitchItemAction(nullptr, &left);
                            }),
};

}  // namespace
