// The formation screens over the demo login: the player's own formation
// opened from the main screen's line-up entry (the lord's place current),
// its icon list with the weapons, and another player's formation.
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/GroupScene/GroupScene.h"
#include "client/Scene/GroupScene/IconListPanel.h"
#include "client/Scene/GroupScene/PVPGroupScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

namespace gs = GameSvrClientProto;

// Past the drawer's 0.3 s slide.
const int kDrawerFrames = 40;

// The models of this stage's demo login (a registry left by an earlier
// stage observes a data centre that is gone), gone with the stage's.
void makeModels(screens::Stage& s) {
  ModelManager::destroyInstance();
  ModelManager::sharedInstance();
  s.onTeardown([] { ModelManager::destroyInstance(); });
}

GroupScene* openFormation(screens::Stage& s) {
  makeModels(s);
  RootScene* root = screens::showRootScene(s);
  root->gotoLineUp();
  GroupScene* scene = dynamic_cast<GroupScene*>(s.system().getComponent(0));
  // The shown screen is the stage's to delete; the root scene stays adopted.
  if (scene) s.ownShown(&s.system(), scene);
  return scene;
}

gs::TBattlePos cellAt(int row, int col) {
  gs::TBattlePos p;
  p.nRow = int16_t(row);
  p.nCol = int16_t(col);
  return p;
}

// Another player's lord at (0, 2) with two heroes, a weapon and a skill.
gs::TGetPlayerBattlesRsp demoOpponent() {
  gs::TGetPlayerBattlesRsp r;
  gs::TPVPCustomHeroInfo& lord = r.stCustomHeroInfo;
  lord.iIconID = 1;
  lord.sName = ZAduzev::G_CodeConverter::toGbk("演武对手");
  lord.iLevel = 9;
  lord.iCategory = 2;
  lord.iAttackValue = 150;
  lord.iDefenseValue = 120;
  lord.iLeadTroopsValue = 900;
  lord.stBattlePos = cellAt(0, 2);
  gs::TPVPGameHeroInfo a, b;
  a.iHeroID = 101;
  a.iLevel = 7;
  a.stBattlePos = cellAt(0, 0);
  b.iHeroID = 103;
  b.iLevel = 11;
  b.iEvolutionLevel = 1;
  b.stBattlePos = cellAt(1, 1);
  r.vecGameHeroInfo = {a, b};
  gs::TPVPEquipmentInfo weapon;
  weapon.iEquipId = 500;
  weapon.iEquipLevel = 3;
  weapon.stBattlePos = cellAt(0, 2);
  r.vecEquipmentInfo = {weapon};
  gs::TPVPGameSkillInfo skill;
  skill.iSkillID = 40001;
  skill.iLevel = 1;
  skill.stBattlePos = cellAt(0, 2);
  r.vecGameSkillInfo = {skill};
  r.iParam5 = 3456;
  r.iParam6 = 12;
  r.iParam8 = 20002;
  return r;
}

const bool registered[] = {
    screens::registerScreen("formation", [](screens::Stage& s) { openFormation(s); }),
    screens::registerScreen(
        "formation-weapons",
        [](screens::Stage& s) {
          if (GroupScene* scene = openFormation(s)) scene->showListPanel(1);
        },
        kDrawerFrames),
    screens::registerScreen(
        "formation-heroes",
        [](screens::Stage& s) {
          GroupScene* scene = openFormation(s);
          GroupModel* model = GroupModel::sharedModel();
          if (!scene || !model) return;
          model->setCurGroupItemPos(opoint(0, 3));
          scene->showListPanel(0);
        },
        kDrawerFrames),
    // A long press on a head: the hero's detail through the detail hook.
    screens::registerScreen("formation-detail",
                            [](screens::Stage& s) {
                              if (GroupScene* scene = openFormation(s))
                                showGroupDetail(scene, 1001, GROUP_ICON_HERO);
                            }),
    screens::registerScreen("formation-opponent",
                            [](screens::Stage& s) {
                              makeModels(s);
                              gs::TGetPlayerBattlesRsp reply = demoOpponent();
                              RootScene* root = screens::showRootScene(s);
                              PVPGroupScene* scene = new PVPGroupScene(&reply, false, false);
                              // Shown over the main screen as the friends page shows it:
                              // its close goes back there and deletes it.
                              scene->setBackUI(root);
                              SystemManager* sys = &s.system();
                              sys->show(scene);
                              s.onTeardown([sys, root, scene] {
                                if (sys->getComponentIndexOf(scene) < 0) return;
                                sys->show(root);
                                delete scene;
                              });
                              scene->getPVPModel()->setCurGroupItemPos(opoint(0, 2));
                            }),
};

}  // namespace
