// The hero screens shared by every hero page over the demo login: the hero,
// soul and selection rows, the hero, skill and equipment details (opened by
// kind and id as any widget opens them), the atlas, the selections and
// training.
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Heros/DetailSceneCreator.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Heros/HeroTreeScene.h"
#include "client/Scene/Heros/RaiseScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

namespace gs = GameSvrClientProto;

// Heroes and pieces of the demo login (tools/demores/desc/replies/login.json).
const int kRank1Hero = 1002, kRank2Hero = 1003, kWeapon = 2001, kSkill = 3002;

// The rows on a window of the heroes package's list scene: three hero rows
// and three soul rows, as the heroes screen lists them.
class RowsPage : public StudioWindow {
 public:
  RowsPage() {
    setProject(ResManager::sharedInstance()->loadRes("Heros.pakx"));
    loadMapScene(0);
    CABase* list = getBaseInLayout(0, 10);
    CABase* area = getBaseInLayout(0, 11);
    std::vector<Component*> rows;
    std::vector<THeroParam*>& heroes = HeroModel::sharedModel()->getHeroParamList();
    for (size_t i = 0; i < heroes.size() && i < 3; ++i) {
      auto* row = new HeroListItem(heroes[i]);
      row->initBound(area->getX() - list->getX(), area->getY(), area->getWidth(), area->getHeight());
      row->init(this, nullptr, area);
      rows.push_back(row);
    }
    std::vector<TSoulParam*>& souls = SoulModel::sharedModel()->getSoulParamList();
    for (size_t i = 0; i < souls.size() && i < 3; ++i) {
      auto* row = new SoulListItem(souls[i]);
      row->initBound(area->getX() - list->getX(), area->getY(), area->getWidth(), area->getHeight());
      row->init(this, nullptr, area);
      rows.push_back(row);
    }
    m_rows = rows;
    m_list.initBound(list->getX(), list->getY(), list->getWidth(), list->getHeight());
    m_list.setList(List::IMPLICIT, rows);
    append(&m_list);
    // The rows alone: the scene's tabs are the heroes screen's to answer.
    disableAllSpriteClickInLayout();
  }
  ~RowsPage() override {
    remove(&m_list);
    for (Component* r : m_rows) delete r;
    ResManager::sharedInstance()->releaseRes("Heros.pakx");
  }

 private:
  List m_list;
  std::vector<Component*> m_rows;
};

// Every demo general, owned (1), met (0 or 2) or unknown (3) by turns.
std::vector<gs::TGeneralChartState> demoChart() {
  std::vector<gs::TGeneralChartState> states;
  for (int id = 101; id <= 116; ++id) {
    gs::TGeneralChartState s;
    s.iGeneralID = id;
    s.iState = id % 4 == 0 ? 3 : (id % 3 == 0 ? 2 : 1);
    states.push_back(s);
  }
  return states;
}

const bool registered[] = {
    screens::registerScreen("hero-rows", [](screens::Stage& s) { s.adopt(new RowsPage()); }),
    screens::registerScreen("hero-detail",
                            [](screens::Stage&) {
                              DetailSceneCreator::showDetailScene(nullptr, kRank1Hero,
                                                                  DetailSceneCreator::kOwnedHero);
                            }),
    screens::registerScreen("skill-detail",
                            [](screens::Stage&) {
                              DetailSceneCreator::showDetailScene(nullptr, kSkill,
                                                                  DetailSceneCreator::kOwnedSkill);
                            }),
    screens::registerScreen("equip-detail",
                            [](screens::Stage&) {
                              DetailSceneCreator::showDetailScene(nullptr, kWeapon,
                                                                  DetailSceneCreator::kOwnedWeapon);
                            }),
    screens::registerScreen("hero-atlas",
                            [](screens::Stage& s) {
                              auto* atlas = new HeroTreeScene();
                              atlas->setPosition(20, 100);
                              s.adopt(atlas);
                              std::vector<gs::TGeneralChartState> states = demoChart();
                              atlas->updateUI(states);
                            }),
    screens::registerScreen("hero-select",
                            [](screens::Stage& s) {
                              screens::showPushedPage(
                                  s, new HeroSelectScene(-1, {kRank2Hero}, {}, 5, E_HERO_COMPARATOR_1, false,
                                                         true, nullptr));
                            }),
    screens::registerScreen(
        "soul-select",
        [](screens::Stage& s) { screens::showPushedPage(s, new SoulSelectScene(-1, {}, {}, 5)); }),
    screens::registerScreen("hero-training",
                            [](screens::Stage& s) {
                              screens::showPushedPage(s, new RaiseScene(HeroModel::getHeroParam(kRank2Hero)));
                            }),
};

}  // namespace
