// A full battle board on the demo battle packages and the software
// renderer (the screens harness's stage): ten cards with their blood bars,
// ten damage numbers popping up and two projectiles in flight, each
// started again as it ends. The median painted frame against the same
// frames' pictures drawn minimally (gles_minimal.h).
#include <GLES/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "bench_report.h"
#include "engine_frame.h"
#include "gles_replay.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/Actions/NumberAction.h"
#include "client/Scene/Fight/Actions/ShootAction.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/Grid/GridManager.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

constexpr int kWarmFrames = 30;
constexpr int kFrames = 240;
constexpr float kFrameSecs = 1.0f / 60;
constexpr int kSideCards = 5, kNumbers = 10, kShots = 2;
constexpr float kNumberSecs = 0.8f, kShotSecs = 0.5f;

void frame(LumoGameSystem& sys) { zelbench::engineFrame(sys, kFrameSecs); }

// An action kept to see when it ends.
struct Kept {
  ZCAction* action = nullptr;
  bool done() const { return !action || action->getTarget() == nullptr; }
  void set(ZCAction* a) {
    if (action) action->release();
    action = a;
    if (a) a->retain();
  }
  ~Kept() { set(nullptr); }
};

}  // namespace

int main() {
  if (!zelbench::wanted("fight-board")) return 0;
  screens::Stage stage;
  if (!stage.ok()) {
    return zelbench::missing("fight-board", stage.error());
  }
  LumoGameSystem& sys = stage.system();
  CProject* character = ResManager::sharedInstance()->loadRes("Character.pakx");
  CProject* effects = ResManager::sharedInstance()->loadRes("FightEffect.pakx");
  CSprite* arrowSprite = effects ? dynamic_cast<CSprite*>(effects->GetObject(41, ATYPE_SPRITE)) : nullptr;
  CAction* arrow = arrowSprite ? dynamic_cast<CAction*>(arrowSprite->GetAction(0)) : nullptr;
  if (!character || !arrow) {
    return zelbench::missing("fight-board", "the demo battle packages are missing");
  }
  StudioWindow* window = new StudioWindow();
  window->setSize(getViewWidth(), getViewHeight());
  window->setBackColor(static_cast<int>(0xFF203040));
  SystemManager::show(window);
  GridManager* grid = GridManager::shareInstance();
  grid->setAppendWin(window);
  grid->initCreateGrids(5, 5, 0, 100, 59);

  std::vector<std::unique_ptr<HeroCard>> cards;
  for (int i = 0; i < 2 * kSideCards; ++i) {
    bool me = i < kSideCards;
    int row = me ? 3 + (i % 2) : i % 2, col = i % kSideCards;
    cards.emplace_back(new HeroCard(window, character, row, col, me ? 2 + i % 5 : 101 + i % 2, i % 4, i % 2,
                                    static_cast<E_PROFESSION>(i % 4), me, PVE_FIGHT_TYPE, me,
                                    i % 3 == 0 ? E_ADDITIONAL_BUFF_1 : E_ADDITIONAL_BUFF_NONE));
    HeroCard* c = cards.back().get();
    c->maxSoldiers = 1000;
    c->soldiers = 300 + 60 * i;
    grid->bindCardToGrid(c, row, col);
    c->cardItem->getBloodFront()->setScaleX(c->soldiers / 1000.0f);
    c->cardItem->showCardBorderLight();
  }

  std::vector<Kept> numbers(kNumbers), shots(kShots);
  int serial = 0;
  auto keepGoing = [&] {
    for (int i = 0; i < kNumbers; ++i) {
      if (!numbers[i].done()) continue;
      HeroCard* c = cards[static_cast<size_t>(i)].get();
      int n = ++serial % 3 == 0 ? 120 : -(100 + serial % 900);
      ZCAction* a = NumberAction::create(
          kNumberSecs, window, n, opoint(c->cardItem->getX(), c->cardItem->getY()),
          osize(c->cardItem->getWidth(), c->cardItem->getHeight()), serial % 4 == 0, false);
      numbers[i].set(a);
      window->runAction(a);
    }
    for (int i = 0; i < kShots; ++i) {
      if (!shots[i].done()) continue;
      HeroCard* from = cards[static_cast<size_t>(i)].get();
      HeroCard* to = cards[static_cast<size_t>(kSideCards + 2 + i)].get();
      ZCAction* a = ShootAction::create(kShotSecs, window, from, arrow, to, nullptr);
      shots[i].set(a);
      window->runAction(a);
    }
  };

  for (int i = 0; i < kWarmFrames; ++i) {
    keepGoing();
    frame(sys);
  }
  zelbench::FramePair frames("fight-board");
  for (int i = 0; i < kFrames; ++i) {
    keepGoing();
    frames.run([&] { frame(sys); });
  }
  frames.report();

  window->remvoveAllActions();
  for (Kept& k : numbers) k.set(nullptr);
  for (Kept& k : shots) k.set(nullptr);
  cards.clear();
  GridManager::destroyInstance();
  sys.remove(window);
  delete window;
  SystemManager::gc();
  ResManager::sharedInstance()->releaseRes("FightEffect.pakx");
  ResManager::sharedInstance()->releaseRes("Character.pakx");
  return 0;
}
