// The skill pages over the demo login: the skills page from the main
// screen, the selection with two skills checked, the upgrade screen with
// that pick previewed, and the evolution effect; and the hire animation of
// a demo hero under a fixed seed, amid its fires and at its description.
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Heros/HireAnimation.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Skill/SkillScene.h"
#include "client/Scene/Skill/SkillSelItem.h"
#include "client/Scene/Skill/SkillSelScene.h"
#include "client/Scene/Skill/SkillUpgradeScene.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"
#include "client/Utils/GameRandom.h"

using namespace zelframe;

namespace {

// Past the list entry animation.
const int kSettledFrames = 45;
// The evolution effect about as long after its start as a play's last
// frame (ten frames after the answer): its after-slot has faded in (150 ms,
// after its 150 ms move).
const int kEffectLitFrames = 12;
// Skills of the demo login (tools/demores/desc/replies/login.json): 3004
// and 3005 lie loose, 3006 too; 3001 is carried.
const int kTarget = 3004, kMaterialA = 3006, kMaterialB = 3005;

_TSkillPara* skill(int id) {
  SkillModel* m = SkillModel::sharedModel();
  if (!m) return nullptr;
  m->getSkillParaInfoList();
  return m->searchSkillParaById(id);
}

SkillUpgradeScene* showUpgrade(screens::Stage& s) {
  RootScene* root = screens::showRootScene(s);
  _TSkillPara* p = skill(kTarget);
  if (!p) return nullptr;
  auto* page = new SkillUpgradeScene(p);
  root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
  return page;
}

void tick(SkillSelScene* page, int iId) {
  for (SkillSelItem* row : page->rows())
    if (row->getInstanceId() == iId && row->getUncheckedBox())
      row->itemActionForCheckBox(row->getUncheckedBox(), nullptr);
}

// The hired hero: 1003 (general 103, category 0, rank 2) under a fixed seed.
const int kHiredHero = 1003;
const unsigned kHireSeed = 7;

void showHire(screens::Stage& s) {
  RootScene* root = screens::showRootScene(s);
  THeroParam* hero = HeroModel::getHeroParam(kHiredHero);
  if (!hero) return;
  GameRandom::seed(kHireSeed);
  HireAnimation* page = HireAnimation::create(true);
  page->showAnimation(hero);
  root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
}

const bool registered[] = {
    screens::registerScreen(
        "skills",
        [](screens::Stage& s) {
          RootScene* root = screens::showRootScene(s);
          root->gotoSkill();
        },
        kSettledFrames),
    screens::registerScreen(
        "skills-select",
        [](screens::Stage& s) {
          SkillUpgradeScene* page = showUpgrade(s);
          if (!page) return;
          page->showSelectPage();
          auto* select = dynamic_cast<SkillSelScene*>(RootScene::shareRootScene()->getMainUI());
          if (!select) return;
          tick(select, kMaterialA);
          tick(select, kMaterialB);
        },
        kSettledFrames),
    screens::registerScreen("skills-upgrade",
                            [](screens::Stage& s) {
                              SkillUpgradeScene* page = showUpgrade(s);
                              if (!page) return;
                              _TSelectSkillInfo pick;
                              for (int id : {kMaterialA, kMaterialB}) {
                                _TSkillPara* p = skill(id);
                                if (!p) continue;
                                pick.vecGID.push_back(id);
                                pick.vecBaseInfo.push_back({p->skillId, p->skillLevel});
                              }
                              page->okSelNotify(nullptr, &pick);
                            }),
    screens::registerScreen(
        "skills-evolved",
        [](screens::Stage& s) {
          if (SkillUpgradeScene* page = showUpgrade(s)) page->showEvolveAnimation();
        },
        kEffectLitFrames),
    screens::registerScreen("hire", &showHire, 40),
    screens::registerScreen("hire-brief", &showHire, 150),
};

}  // namespace
