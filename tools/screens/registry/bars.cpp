// The main screen's bars over a placeholder page, and the player detail.
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/MainScene/FuncSelScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/PlaceholderPage.h"
#include "client/Scene/MainScene/PlayInfoDetailScene.h"
#include "client/Scene/MainScene/PlayerInfo.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

const int kScreenW = 640, kScreenH = 1024;
const int kNewMarkIndex = kFuncPvpLadder;
// The dialog's zoom-in is over by then.
const int kDialogFrames = 20;

// The demo login as the main model shows it, on a page standing in for a feature.
void page(screens::Stage& s) {
  if (MainModel* model = MainModel::sharedModel()) model->getMainParam()->updateData();
  PlaceholderPage* p = new PlaceholderPage(MainPages::entryName(ENTRY_SELF), kScreenW, kScreenH);
  p->setHasPlayerInfo(false);
  p->sethasFuncBar(false);
  s.adopt(p);
  p->showNotify();
}

const bool registered[] = {
    screens::registerScreen("player-bar",
                            [](screens::Stage& s) {
                              page(s);
                              PlayerInfo* bar = new PlayerInfo();
                              s.adopt(bar);
                              bar->showNotify();
                            }),
    screens::registerScreen("function-bar",
                            [](screens::Stage& s) {
                              page(s);
                              FuncSelScene* bar = new FuncSelScene();
                              bar->setPosition(0, kScreenH - bar->getHeight());
                              bar->updateScrollBar(kFuncMainCity);
                              bar->setFunctionItemNewFlag(kNewMarkIndex, true);
                              s.adopt(bar);
                              bar->showNotify();
                            }),
    screens::registerScreen(
        "player-detail",
        [](screens::Stage& s) {
          page(s);
          MainModel* model = MainModel::sharedModel();
          if (!model) return;
          PlayInfoDetailScene* d = new PlayInfoDetailScene(model->getMainParam());
          d->setPosition(kScreenW / 2 - d->getWidth() / 2, kScreenH / 2 - d->getHeight() / 2);
          d->show(&s.system());
          d->showNotify();
        },
        kDialogFrames),
};

}  // namespace
