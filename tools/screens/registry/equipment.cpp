// The equipment screens over the demo login: the equipment page from the
// main screen (its attack and fragment tabs), the sell page with two pieces
// ticked, the upgrade screen and its critical level-up effect, the evolution screen with two materials and
// its picker, and the compose effect.
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Equipment/EquipDebrisItem.h"
#include "client/Scene/Equipment/EquipEvolveScene.h"
#include "client/Scene/Equipment/EquipItem.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Equipment/EquipScene.h"
#include "client/Scene/Equipment/EquipSelectScene.h"
#include "client/Scene/Equipment/EquipUpgradeScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

// Past the list entry animation.
const int kSettledFrames = 45;
// The evolution effect about as long after its start as a play's last
// frame (ten frames after the answer): its after-slot has faded in (150 ms,
// after its 150 ms move).
const int kEffectLitFrames = 12;

EquipScene* showEquipPage(screens::Stage& s) {
  RootScene* root = screens::showRootScene(s);
  root->gotoEquip();
  return dynamic_cast<EquipScene*>(root->getMainUI());
}

_TEquipmentPara* piece(int id) {
  EquipModel* m = EquipModel::sharedModel();
  return m ? m->searchEquipParaById(id) : nullptr;
}

void tick(EquipSelectScene* page, int iID) {
  for (EquipItem* row : page->rows())
    if (row->getInstanceId() == iID && row->getUncheckedBox())
      row->onCheckClick(row->getUncheckedBox(), nullptr);
}

const bool registered[] = {
    screens::registerScreen(
        "equipment", [](screens::Stage& s) { showEquipPage(s); }, kSettledFrames),
    screens::registerScreen(
        "equipment-debris",
        [](screens::Stage& s) {
          if (EquipScene* page = showEquipPage(s)) page->selectTab(EquipScene::TAB_DEBRIS);
        },
        kSettledFrames),
    screens::registerScreen(
        "equipment-sell",
        [](screens::Stage& s) {
          EquipScene* page = showEquipPage(s);
          if (!page) return;
          page->showSellPage();
          auto* sell = dynamic_cast<EquipSellScene*>(RootScene::shareRootScene()->getMainUI());
          if (!sell) return;
          tick(sell, 2002);
          tick(sell, 2013);
        },
        kSettledFrames),
    screens::registerScreen("equipment-upgrade",
                            [](screens::Stage& s) {
                              RootScene* root = screens::showRootScene(s);
                              if (_TEquipmentPara* p = piece(2002))
                                root->replaceMainUI(new EquipUpgradeScene(p), POS_FROM_HEAD, opoint(0, 0),
                                                    false, false);
                            }),
    screens::registerScreen(
        "equipment-levelup",
        [](screens::Stage& s) {
          RootScene* root = screens::showRootScene(s);
          if (_TEquipmentPara* p = piece(2002))
            root->replaceMainUI(new EquipUpgradeScene(p), POS_FROM_HEAD, opoint(0, 0), false, false);
          if (auto* page = dynamic_cast<EquipUpgradeScene*>(root->getMainUI()))
            page->showUpgradeAnimation(1, 2);
        },
        20),
    screens::registerScreen("equipment-evolve",
                            [](screens::Stage& s) {
                              RootScene* root = screens::showRootScene(s);
                              _TEquipmentPara* p = piece(2001);
                              if (!p) return;
                              auto* page = new EquipEvolveScene(p);
                              root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
                              std::vector<int> picked{2013, 2014};
                              page->okSelNotify(nullptr, &picked);
                            }),
    screens::registerScreen(
        "equipment-picker",
        [](screens::Stage& s) {
          RootScene* root = screens::showRootScene(s);
          _TEquipmentPara* p = piece(2001);
          if (!p) return;
          auto* page = new EquipEvolveScene(p);
          root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
          page->showSelectPage();
          if (auto* picker = dynamic_cast<EquipSelectScene*>(root->getMainUI())) tick(picker, 2013);
        },
        kSettledFrames),
    screens::registerScreen(
        "equipment-compose",
        [](screens::Stage& s) {
          EquipScene* page = showEquipPage(s);
          if (page && !page->debrisRows().empty()) page->debrisRows().front()->showComposeAnimation();
        },
        kEffectLitFrames),
};

}  // namespace
