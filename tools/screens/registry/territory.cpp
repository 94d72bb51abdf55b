// The own territory over a held state: the page's map with its buttons, the
// panels of an owned and of a neighbouring city opened on it, the side panel
// of buttons, the upgrade dialog, and the
// won territory fight's result with the victory picture.
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/TerritoryScene/CastleUpgradePanel.h"
#include "client/Scene/TerritoryScene/TerritoryFightResult.h"
#include "client/Scene/TerritoryScene/TerritoryScene.h"
#include "client/Scene/TerritoryScene/TerritoryScreens.h"
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"
#include "client/Scene/Util/GuideCenter.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

const int kPanelBack = static_cast<int>(0xff1e2a1a);

// The player holds four cities of the first rows, as the local server
// starts them; 1002 is upgrading.
void holdCities() {
  TerritoryClient::TGetTerritoryProgressRsp rsp;
  const std::pair<int, int> held[] = {{1001, 3}, {1002, 5}, {1007, 1}, {1008, 8}};
  for (const auto& h : held) {
    TerritoryComm::TCity c;
    c.iGroupID = (h.first - 1001) / 6 + 1;
    c.iCityID = h.first;
    c.iParam2 = h.second;
    c.iCanPayTaxes = 120;
    TerritoryComm::TCityGroup& g = rsp.mapCityGroup[c.iGroupID];
    g.iGroupID = c.iGroupID;
    g.mapCity[c.iCityID] = c;
  }
  rsp.stPayTaxesInfo.iLeftFreePayTaxesCount = 2;
  rsp.iParam7 = 1000;
  DataCenter::sharedDataCenter()->territoryDataSource.updateData(&rsp);
}

StudioWindow* backdrop(screens::Stage& s) {
  auto* w = new StudioWindow();
  w->setSize(screens::kScreenW, screens::kScreenH);
  w->setBackColor(kPanelBack);
  s.adopt(w);
  return w;
}

// The page as the game shows it after the login, whose guide centre its
// help button asks (the tutorial's own pages done).
TerritoryScene* showPage(screens::Stage& s) {
  GuideCenter::sharedInstance()->setGuideEnabled(false);
  s.onTeardown([] { GuideCenter::sharedInstance()->setGuideEnabled(true); });
  holdCities();
  auto* page = new TerritoryScene();
  page->setSize(screens::kScreenW, screens::kScreenH);
  s.adopt(page);
  page->initUI();
  page->asyncLoadedNotify(nullptr);
  return page;
}

template <typename Panel>
void showPanel(screens::Stage& s, Panel* panel) {
  StudioWindow* back = backdrop(s);
  // A panel that is a dialog stands on the backdrop as the game shows it,
  // so that its own taps close it as they do there; without its slide.
  if (auto* dialog = dynamic_cast<StudioDialog*>(panel)) {
    dialog->StudioDialog::show(back);
    dialog->setPosition(20, 300);
    return;
  }
  panel->setPosition(20, 300);
  back->append(panel);
  back->addToRecycleList(panel);
}

void showUpgrade(screens::Stage& s) {
  holdCities();
  StudioWindow* back = backdrop(s);
  auto* d = new CastleUpgradePanel(TerritoryModel::sharedModel()->searchCityInfoById(1008));
  d->setPosition((screens::kScreenW - d->getWidth()) / 2, (screens::kScreenH - d->getHeight()) / 2);
  d->show(back);
}

void showResult(screens::Stage& s) {
  auto& rsp = DataCenter::sharedDataCenter()->territoryDataSource.getData().tLastFightRsp;
  rsp.stFightSequence.iWin = 0;
  rsp.stRewardBag.mapCurrency[FightResultModel::kCurrencyExp] = 40;
  rsp.stRewardBag.mapCurrency[FightResultModel::kCurrencyCoin] = 300;
  StudioWindow* back = backdrop(s);
  StudioDialog* d = FightRegistry::makeResultDialog(TERRITORY_FIGHT_TYPE, nullptr);
  if (d) d->show(back);
}

void showWinPicture(screens::Stage& s) {
  StudioWindow* back = backdrop(s);
  auto* win = new FightWinAnimation();
  win->setPosition((screens::kScreenW - win->getWidth()) / 2, (screens::kScreenH - win->getHeight()) / 2);
  win->show(back);
}

const int kPageFrames = 10, kDialogFrames = 15, kResultFrames = 40;

const bool registered[] = {
    screens::registerScreen(
        "territory-map", [](screens::Stage& s) { showPage(s); }, kPageFrames),
    // A city's panel on the page, as a tap on the city opens it: its close
    // and upgrade answer through the page.
    screens::registerScreen(
        "territory-control-panel", [](screens::Stage& s) { showPage(s)->showCurrentClickCityPanel(1008); },
        kPageFrames),
    screens::registerScreen(
        "territory-fight-panel", [](screens::Stage& s) { showPage(s)->showCurrentClickCityPanel(1003); },
        kPageFrames),
    // The side panel 更多 opens, two free taxes left.
    screens::registerScreen(
        "territory-buttons",
        [](screens::Stage& s) {
          holdCities();
          showPanel(s, new ButtonPanel(nullptr));
        },
        kDialogFrames),
    screens::registerScreen("territory-upgrade", showUpgrade, kDialogFrames),
    screens::registerScreen("territory-result-win", showResult, kResultFrames),
    screens::registerScreen("territory-win-picture", showWinPicture, kDialogFrames),
};

}  // namespace
