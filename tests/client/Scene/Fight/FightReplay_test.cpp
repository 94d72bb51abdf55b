// The replay of the fixture fights on a set clock: each fight's trace of
// events (engine time, round, turn, phase, event) against its golden trace
// in traces/, the timing rules, the skip rules, the stall guard and the
// mends of the replay engine.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/CardManager.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Fight/FightScene.h"
#include "client/Scene/Fight/Grid/GridManager.h"
#include "client/Scene/Fight/Melee/Melee.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "server/FightFixtures.h"
#include "tests/client/Scene/Fight/FightFixture.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

// Engine frames a fixture may take before it counts as stuck.
const int kFrameBound = 6000;

class ReplayTest : public fighttest::FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    FightRegistry::clear();
    Setting::sharedInstance()->setFightSpeed(0);
    CardManager::setTraceSink([this](const FightTraceEvent& e) { events.push_back(e); });
  }
  void TearDown() override {
    CardManager::setTraceSink(nullptr);
    for (FightScene* s : scenes) {
      sys->remove(s);
      delete s;
    }
    scenes.clear();
    FightRegistry::clear();
    FightTest::TearDown();
  }

  static gs::TFightSequence fixture(const std::string& name) {
    gs::TPVERsp r;
    std::string why;
    EXPECT_TRUE(zeltest::fightFixtureReply(name, r, &why)) << why;
    return r.stFightSequence;
  }

  // A fight scene as the loading dialog hands it over (with the dialog's
  // two package references).
  FightScene* play(gs::TFightSequence seq, _E_Fight_Type type = PVE_FIGHT_TYPE, bool replay = false) {
    ResManager::sharedInstance()->loadRes("FightEffect.pakx");
    ResManager::sharedInstance()->loadRes("FightRes.pakx");
    FightScene* s = new FightScene(nullptr, &seq, true, type, replay);
    s->setBackUI(window);
    sys->append(s);
    scenes.push_back(s);
    return s;
  }

  bool saw(const std::string& event) const {
    for (const FightTraceEvent& e : events)
      if (e.event == event) return true;
    return false;
  }
  const FightTraceEvent* first(const std::string& prefix) const {
    for (const FightTraceEvent& e : events)
      if (e.event.compare(0, prefix.size(), prefix) == 0) return &e;
    return nullptr;
  }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const FightTraceEvent& e : events) n += e.event.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  // Frames until the fight is over; false past the bound.
  bool runToEnd(int bound = kFrameBound) {
    for (int i = 0; i < bound; ++i) {
      frames(1);
      if (saw("fight over")) return true;
    }
    return false;
  }
  std::string traceText() const {
    std::ostringstream out;
    for (const FightTraceEvent& e : events)
      out << e.ms << ' ' << e.round << ' ' << e.turn << ' ' << e.phase << ' ' << e.event << '\n';
    return out.str();
  }
  // Fight seconds between two events (the replay runs at 1.5 times the clock).
  static double fightSeconds(const FightTraceEvent* from, const FightTraceEvent* to) {
    return (to->ms - from->ms) * CardManager::kNormalSpeed / 1000.0;
  }

  std::vector<FightTraceEvent> events;
  std::vector<FightScene*> scenes;
};

std::string goldenPath(const std::string& name) {
  const char* root = std::getenv("ZEL_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/client/Scene/Fight/traces/" + name + ".trace";
}

// Each fixture's whole trace; ZEL_UPDATE_TRACES=1 writes them anew (to be
// read through before they are taken as golden).
TEST_F(ReplayTest, EachFixtureReplaysToItsGoldenTrace) {
  for (const std::string& name : zeltest::fightFixtureNames()) {
    if (name == "error") continue;
    SCOPED_TRACE(name);
    events.clear();
    FightScene* s = play(fixture(name));
    ASSERT_TRUE(runToEnd()) << "stuck after:\n" << traceText();
    std::string path = goldenPath(name);
    if (std::getenv("ZEL_UPDATE_TRACES")) {
      std::ofstream(path) << traceText();
    } else {
      std::ifstream in(path);
      ASSERT_TRUE(in.good()) << "no golden trace " << path;
      std::stringstream golden;
      golden << in.rdbuf();
      EXPECT_EQ(traceText(), golden.str());
    }
    sys->remove(s);
    delete s;
    scenes.clear();
  }
}

TEST_F(ReplayTest, FirstTurnStartsAfterPointThreeSecondsAndLaterOnesAtOnce) {
  play(fixture("basic"));
  ASSERT_TRUE(runToEnd());
  const FightTraceEvent* round = first("attack");
  const FightTraceEvent* turn = first("turn 0 attacker");
  ASSERT_TRUE(round && turn);
  EXPECT_NEAR(fightSeconds(round, turn), CardManager::kFirstTurnDelay,
              0.05 + 1.5 * fighttest::kFrameMs / 1000.0);
  // The second turn is prepared on the frame after the first ended.
  const FightTraceEvent* firstEnd = first("turn end");
  const FightTraceEvent* second = first("turn 1 attacker");
  ASSERT_TRUE(firstEnd && second);
  EXPECT_LE(second->ms - firstEnd->ms, 3 * fighttest::kFrameMs);
}

// A die delay counts whole seconds: 1999 ms waits 1 s, 999 ms none (the
// death comes sooner only when its turn ends first).
TEST_F(ReplayTest, DieDelaysCountWholeSeconds) {
  struct Case {
    int effect;
    const char* queued;
  } cases[] = {{3, "death 1,2 in 1000 ms"}, {4, "death 1,2 in 0 ms"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    events.clear();
    gs::TFightSequence seq = fixture("basic");
    gs::TRound r;
    r.bRoundID = 1;
    gs::TFightTurn t = seq.vecRounds[0].vecFightTurns[0];
    t.iSkillClass = 2;
    t.iEffectID = c.effect;
    t.vecFightHurt[0].bFlag = CardManager::kDyingFlag;
    r.vecFightTurns = {t};
    seq.vecRounds = {r};
    FightScene* s = play(seq);
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(saw(c.queued)) << traceText();
    const FightTraceEvent* hurt = first("hurt 1,2");
    const FightTraceEvent* die = first("die 1,2");
    ASSERT_TRUE(hurt && die) << traceText();
    EXPECT_LE(die->ms, first("fight over")->ms);
    sys->remove(s);
    delete s;
    scenes.clear();
  }
}

// The mend: a death whose delay outlasts its turn is still shown, once,
// before the next turn; a second dying blow is not lost either.
TEST_F(ReplayTest, EveryFlaggedCardDiesOnceBeforeTheNextTurnAndTheEnd) {
  gs::TFightSequence seq = fixture("basic");
  gs::TFightTurn kill = seq.vecRounds[0].vecFightTurns[0];
  kill.iSkillClass = 2;
  kill.iEffectID = 3;  // a die delay of 1999 ms
  kill.vecFightHurt = {kill.vecFightHurt[0], kill.vecFightHurt[0]};
  kill.vecFightHurt[0].iDamage = 1000;
  kill.vecFightHurt[0].bFlag = CardManager::kDyingFlag;
  kill.vecFightHurt[0].stPos.nCol = 2;
  kill.vecFightHurt[1].stPos.nCol = 1;
  kill.vecFightHurt[1].iDamage = 600;
  kill.vecFightHurt[1].bFlag = CardManager::kDyingFlag;
  gs::TFightTurn quick = seq.vecRounds[0].vecFightTurns[2];  // starts at once
  quick.vecFightHurt[0].stPos = {};
  quick.vecFightHurt[0].stPos.nRow = 0;
  quick.vecFightHurt[0].stPos.nCol = 3;
  quick.vecFightHurt[0].iDamage = 700;  // the last enemy, the fight's end
  quick.vecFightHurt[0].bFlag = CardManager::kDyingFlag;
  seq.vecRounds.resize(1);
  seq.vecRounds[0].vecFightTurns = {kill, quick};
  play(seq);
  ASSERT_TRUE(runToEnd()) << traceText();
  EXPECT_EQ(count("die 1,2"), 1) << traceText();
  EXPECT_EQ(count("die 1,1"), 1);
  EXPECT_EQ(count("die 0,3"), 1);
  const FightTraceEvent* secondTurn = first("turn 1 attacker");
  const FightTraceEvent* die = first("die 1,2");
  ASSERT_TRUE(secondTurn && die);
  EXPECT_LE(die->ms, secondTurn->ms);
  EXPECT_LE(first("die 0,3")->ms, first("fight over")->ms);
}

// The record alone says who dies: a card left without soldiers but not
// flagged stands on (hit again, it still shows its hurts), and one flagged
// with soldiers left dies.
TEST_F(ReplayTest, OnlyTheRecordsFlagKills) {
  gs::TFightSequence seq = fixture("basic");
  gs::TFightTurn t = seq.vecRounds[0].vecFightTurns[0];
  t.vecFightHurt = {t.vecFightHurt[0], t.vecFightHurt[0]};
  t.vecFightHurt[0].stPos.nCol = 2;
  t.vecFightHurt[0].iDamage = 5000;  // all of its 1000 soldiers, no flag
  t.vecFightHurt[0].bFlag = 0;
  t.vecFightHurt[1].stPos.nCol = 1;
  t.vecFightHurt[1].iDamage = 10;  // 590 of 600 left, flagged
  t.vecFightHurt[1].bFlag = CardManager::kDyingFlag;
  gs::TFightTurn again = t;
  again.vecFightHurt = {t.vecFightHurt[0]};
  again.vecFightHurt[0].iDamage = 1;
  seq.vecRounds.resize(1);
  seq.vecRounds[0].vecFightTurns = {t, again};
  FightScene* s = play(seq);
  for (int i = 0; i < kFrameBound && !first("turn 1 attacker"); ++i) frames(1);
  HeroCard* standing = s->getCardManager()->getGrid()->getLiveCardAtRowCol(1, 2);
  ASSERT_NE(standing, nullptr) << traceText();
  EXPECT_EQ(standing->soldiers, 0);
  ASSERT_TRUE(runToEnd()) << traceText();
  EXPECT_EQ(count("die 1,2"), 0) << traceText();
  EXPECT_EQ(count("hurt 1,2"), 2);
  EXPECT_EQ(count("die 1,1"), 1);
}

// A general's turn without targets ends after the mask's 0.25 s fade-out
// when an earlier turn made the mask, and at once when none was made yet.
TEST_F(ReplayTest, AGeneralsTurnWithoutTargetsWaitsForTheFadeOfAMaskMadeBefore) {
  struct Case {
    const char* what;
    bool maskBefore;
  } cases[] = {{"a mask made in the turn before", true}, {"no mask made yet", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    gs::TFightSequence seq = fixture("basic");
    gs::TFightTurn general = seq.vecRounds[0].vecFightTurns[0];
    general.iSkillClass = 2;
    general.iEffectID = 4;
    gs::TFightTurn empty = general;
    empty.vecFightHurt[0].stPos.nRow = 2;  // no card there: no target
    empty.vecFightHurt[0].stPos.nCol = 4;
    seq.vecRounds.resize(1);
    seq.vecRounds[0].vecFightTurns = c.maskBefore ? std::vector<gs::TFightTurn>{general, empty}
                                                  : std::vector<gs::TFightTurn>{empty, general};
    FightScene* s = play(seq);
    ASSERT_TRUE(runToEnd()) << traceText();
    const std::string turn = c.maskBefore ? "1" : "0";
    const FightTraceEvent* start = first("turn " + turn + " attacker");
    ASSERT_TRUE(start);
    const FightTraceEvent* end = nullptr;
    bool faded = false;
    for (const FightTraceEvent& e : events) {
      if (e.ms < start->ms || std::to_string(e.turn) != turn) continue;
      faded = faded || e.event == "mask out";
      if (e.event == "turn end") {
        end = &e;
        break;
      }
    }
    ASSERT_TRUE(end) << traceText();
    EXPECT_EQ(faded, c.maskBefore) << traceText();
    double took = fightSeconds(start, end);
    double frame = 1.5 * fighttest::kFrameMs / 1000.0;
    // The turn-end phase is polled on the next frame, the fade's end seen
    // on the frame after it.
    if (c.maskBefore) {
      EXPECT_GE(took, CardManager::kMaskFadeSeconds) << traceText();
      EXPECT_LE(took, CardManager::kMaskFadeSeconds + 3 * frame) << traceText();
    } else {
      EXPECT_LE(took, 2 * frame) << traceText();
    }
    sys->remove(s);
    delete s;
    scenes.clear();
  }
}

// The end of the fight shows the deaths still waiting and clears the
// board only after their animation: the last death is seen.
TEST_F(ReplayTest, TheLastDeathPlaysBeforeTheBoardIsCleared) {
  gs::TFightSequence seq = fixture("basic");
  gs::TFightTurn t = seq.vecRounds[0].vecFightTurns[0];
  t.iSkillClass = 2;
  t.iEffectID = 3;  // a die delay of 1999 ms: the turn ends first
  t.vecFightHurt[0].bFlag = CardManager::kDyingFlag;
  seq.vecRounds.resize(1);
  seq.vecRounds[0].vecFightTurns = {t};
  FightScene* s = play(seq);
  HeroCard* dying = s->getCardManager()->getGrid()->getLiveCardAtRowCol(1, 2);
  ASSERT_NE(dying, nullptr);
  CardItem* picture = dying->cardItem;
  ASSERT_NE(picture->getDeathAnim(), nullptr);
  double length = picture->getDeathAnim()->GetActionTotalTimeOfSecond();
  ASSERT_GT(length, 0.1);
  for (int i = 0; i < kFrameBound && !saw("die 1,2"); ++i) frames(1);
  ASSERT_TRUE(saw("die 1,2")) << traceText();
  // The picture stays on the board, its death playing, until the end.
  int shown = 0;
  while (!saw("fight over") && shown < kFrameBound) {
    EXPECT_GE(s->getComponentIndexOf(picture), 0) << "frame " << shown;
    frames(1);
    ++shown;
  }
  ASSERT_TRUE(saw("fight over"));
  EXPECT_TRUE(saw("end after the deaths")) << traceText();
  double frame = 1.5 * fighttest::kFrameMs / 1000.0;
  EXPECT_GE(fightSeconds(first("die 1,2"), first("fight over")), length - frame) << traceText();
  EXPECT_LE(fightSeconds(first("die 1,2"), first("fight over")), length + 3 * frame) << traceText();
}

// A death that never ends (its animation taken away) holds the end no
// longer than the stall time-out.
TEST_F(ReplayTest, AStuckDeathHoldsTheEndOnlyUntilTheTimeOut) {
  Settings::set("fight.stall_timeout_s", "1");
  gs::TFightSequence seq = fixture("basic");
  gs::TFightTurn t = seq.vecRounds[0].vecFightTurns[0];
  t.iSkillClass = 2;
  t.iEffectID = 3;
  t.vecFightHurt[0].bFlag = CardManager::kDyingFlag;
  seq.vecRounds.resize(1);
  seq.vecRounds[0].vecFightTurns = {t};
  FightScene* s = play(seq);
  CardItem* picture = s->getCardManager()->getGrid()->getLiveCardAtRowCol(1, 2)->cardItem;
  for (int i = 0; i < kFrameBound && !saw("die 1,2"); ++i) frames(1);
  ASSERT_TRUE(saw("die 1,2")) << traceText();
  frames(1);
  ASSERT_FALSE(saw("fight over")) << "the board is still there";
  ZelNode::sharedActionManager()->removeAllActionsFromTarget(picture);
  bool ended = runToEnd(3 * 30);
  Settings::unset("fight.stall_timeout_s");
  ASSERT_TRUE(ended) << traceText();
  EXPECT_TRUE(saw("deaths stalled"));
  double waited = fightSeconds(first("end after the deaths"), first("fight over"));
  EXPECT_GE(waited, 1.0);
  EXPECT_LE(waited, 1.0 + 3 * 1.5 * fighttest::kFrameMs / 1000.0);
}

// The mend: a card hit twice in one turn shows each hurt's own number and
// outcome, not the last one twice.
TEST_F(ReplayTest, EachHurtOfOneCardShowsItsOwnOutcome) {
  play(fixture("outcomes"));
  ASSERT_TRUE(runToEnd());
  EXPECT_TRUE(saw("hurt 1,2 100 critical left 380")) << traceText();
  EXPECT_TRUE(saw("hurt 1,2 40 left 340"));
}

TEST_F(ReplayTest, SkipRules) {
  struct Case {
    const char* fixture;
    int skipTime, skipType, skippable;
    _E_Fight_Type type;
    int framesBefore;
    bool atStart, later;
  } cases[] = {
      {"basic", 0, 0, 0, PVE_FIGHT_TYPE, 0, false, false},        // never
      {"skip-rounds", 0, 0, 1, PVE_FIGHT_TYPE, 0, true, true},    // no limit
      {"skip-rounds", 2, 0, 1, PVE_FIGHT_TYPE, 0, false, true},   // from round id 3
      {"skip-seconds", 5, 1, 1, PVP_FIGHT_TYPE, 0, true, true},   // no chat: start time 0
      {"skip-rounds", 7, 0, 1, PVE_FIGHT_TYPE, 0, false, false},  // an unknown round limit
      {"skip-rounds", 0, 4, 1, PVE_FIGHT_TYPE, 0, false, false},  // an unknown type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.skipTime) + "/" +
                 std::to_string(c.skipType));
    events.clear();
    gs::TFightSequence seq = fixture(c.fixture);
    seq.iSkipTime = c.skipTime;
    seq.iSkipTimeType = c.skipType;
    seq.iIsSkippable = c.skippable;
    FightScene* s = play(seq, c.type);
    frames(3);
    EXPECT_EQ(s->getCardManager()->isCanSkip(), c.atStart);
    bool later = false;
    for (int i = 0; i < kFrameBound && !saw("fight over"); ++i) {
      frames(1);
      later = later || s->getCardManager()->isCanSkip();
    }
    EXPECT_EQ(later, c.later);
    sys->remove(s);
    delete s;
    scenes.clear();
  }
}

// Seconds count on the engine clock from the end of the opening chat.
TEST_F(ReplayTest, SkipBySecondsCountsFromTheChatsEndOnTheEngineClock) {
  gs::TFightSequence seq = fixture("skip-seconds");
  FightScene* s = play(seq, PVP_FIGHT_TYPE);
  s->onChatAnimationEndCallBack();
  EXPECT_FALSE(s->getCardManager()->isCanSkip());
  TestClock::advance(4000);
  EXPECT_FALSE(s->getCardManager()->isCanSkip());
  TestClock::advance(1000);
  EXPECT_TRUE(s->getCardManager()->isCanSkip());
}

// After a skip the fight ends on the next round poll with no further hurt.
TEST_F(ReplayTest, SkipEndsTheFightOnTheNextPoll) {
  FightScene* s = play(fixture("skip-rounds"));
  for (int i = 0; i < kFrameBound && !first("hurt"); ++i) frames(1);
  ASSERT_TRUE(first("hurt"));
  int hurts = count("hurt");
  s->getCardManager()->skip();
  frames(2);
  EXPECT_TRUE(saw("fight over"));
  EXPECT_EQ(count("hurt"), hurts);
}

// The mend: a skip stops the battle's actions only; the rest of the
// program keeps its own.
TEST_F(ReplayTest, SkipLeavesTheActionsOfOtherScreensRunning) {
  FightScene* s = play(fixture("basic"));
  Component other;
  sys->append(&other);
  other.runAction(ZCMoveBy::create(10.0f, opoint(100, 0)));
  frames(30);
  s->getCardManager()->skip();
  EXPECT_EQ(ZelNode::sharedActionManager()->numberOfRunningActionsInTarget(&other), 1u);
  frames(10);
  EXPECT_GT(other.getX(), 0);
  sys->remove(&other);
}

// The mend: a phase whose animation never calls back is moved on after
// the time-out, with a log line; the fight still ends.
TEST_F(ReplayTest, AStalledPhaseMovesOnAfterTheTimeOut) {
  Settings::set("fight.stall_timeout_s", "1");
  gs::TFightSequence seq = fixture("basic");
  seq.vecRounds.resize(1);
  seq.vecRounds[0].vecFightTurns.resize(1);
  FightScene* s = play(seq);
  // The named call the shake should fire is taken away: the turn stalls.
  for (int i = 0; i < kFrameBound && !first("turn 0 attacker"); ++i) frames(1);
  CallFuncManager::sharedInstance()->removeAllScudCallFunc(nullptr);
  s->getCardManager()->setBossPrepareListener(nullptr);
  bool ended = runToEnd(20 * 30);
  Settings::unset("fight.stall_timeout_s");
  ASSERT_TRUE(ended) << traceText();
}

TEST_F(ReplayTest, TheHostileFixtureEndsInBoundedFrames) {
  FightScene* s = play(fixture("hostile"));
  ASSERT_TRUE(runToEnd()) << traceText();
  EXPECT_TRUE(saw("no attacker"));
  EXPECT_TRUE(saw("hurt on empty cell 77,3"));
  // Damage at the integer limits neither wraps nor leaves the card's range.
  EXPECT_TRUE(saw("hurt 1,2 -2147483648 left 1000")) << traceText();
  (void)s;
}

TEST_F(ReplayTest, AFightWithoutRoundsEndsAfterTheOpeningWithoutAMelee) {
  play(fixture("empty"));
  ASSERT_TRUE(runToEnd(200));
  EXPECT_FALSE(saw("melee"));
}

// The mend: two fights at once (a replay and a re-challenge) each keep
// their own board; the first one's end leaves the second's intact.
TEST_F(ReplayTest, TwoFightsKeepTheirOwnBoards) {
  FightScene* a = play(fixture("basic"));
  FightScene* b = play(fixture("basic"));
  EXPECT_NE(a->getCardManager()->getGrid(), b->getCardManager()->getGrid());
  sys->remove(a);
  delete a;
  scenes.erase(scenes.begin());
  ASSERT_NE(b->getCardManager()->getGrid()->getLiveCardAtRowCol(1, 2), nullptr);
  events.clear();
  ASSERT_TRUE(runToEnd());
  EXPECT_TRUE(saw("die 1,1"));
}

TEST_F(ReplayTest, MeleeWonAndLost) {
  struct Case {
    const char* name;
    bool won;
    float myScale, enemyScale;
  } cases[] = {{"melee-won", true, 0.5f, 0.0f}, {"melee-lost", false, 0.0f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    FightScene* s = play(fixture(c.name));
    for (int i = 0; i < kFrameBound && !saw("face-off"); ++i) frames(1);
    ASSERT_TRUE(saw("face-off")) << traceText();
    Melee* m = s->getCardManager()->getMelee();
    ASSERT_NE(m, nullptr);
    // A second poll in the melee state makes no second melee.
    s->getCardManager()->excuteMeleeLogic();
    EXPECT_EQ(s->getCardManager()->getMelee(), m);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(m->playerWon(), c.won);
    EXPECT_TRUE(saw(c.won ? "melee won" : "melee lost"));
    EXPECT_NEAR(m->getBar(2)->getScaleX(), c.myScale, 0.01);
    EXPECT_NEAR(m->getBar(5)->getScaleX(), c.enemyScale, 0.01);
    EXPECT_EQ(count("melee"), 1 + 1);  // "melee" and the outcome
    sys->remove(s);
    delete s;
    scenes.clear();
  }
}

TEST(FightProfession, OnlyTheNumbersWithArtNameAProfession) {
  struct Case {
    int number;
    E_PROFESSION profession;
  } cases[] = {{0, E_PROFESSION_0},    {3, E_PROFESSION_3},          {-1, E_PROFESSION_NONE},
               {4, E_PROFESSION_NONE}, {INT_MAX, E_PROFESSION_NONE}, {INT_MIN, E_PROFESSION_NONE}};
  for (const Case& c : cases) EXPECT_EQ(professionOf(c.number), c.profession) << c.number;
}

// The mend: a profession the art does not know (or a melee without a
// master, whose lord has none) made a card of no valid profession.
TEST_F(ReplayTest, ProfessionsOutsideTheArtPlayToTheMelee) {
  for (int number : {-1, 4, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(number);
    events.clear();
    gs::TFightSequence seq = fixture("melee-won");
    for (auto* side : {&seq.vecMeFightPlayers, &seq.vecEnemyFightPlayers})
      for (gs::TFightPlayerBase& p : *side) p.iProfession = number;
    FightScene* s = play(seq);
    ASSERT_TRUE(runToEnd()) << traceText();
    EXPECT_TRUE(saw("melee won"));
    Melee* m = s->getCardManager()->getMelee();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getMyLord()->profession, E_PROFESSION_NONE);
    EXPECT_EQ(m->getEnemyLord()->profession, E_PROFESSION_NONE);
    sys->remove(s);
    delete s;
    scenes.clear();
  }
}

TEST(MeleeScale, ZeroDivisorsGiveNoBar) {
  EXPECT_FLOAT_EQ(Melee::barScale(300, 600), 0.5f);
  EXPECT_FLOAT_EQ(Melee::barScale(300, 100), 1.0f);
  EXPECT_FLOAT_EQ(Melee::barScale(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(Melee::barScale(-5, 0), 0.0f);
}

// The end call-back follows the fight type: the registered dialog opens;
// a type without one goes back to the screen the fight came from.
TEST_F(ReplayTest, TheEndOpensTheResultDialogOfTheFightType) {
  StudioDialog* made = nullptr;
  _E_Fight_Type asked = PVE_FIGHT_TYPE;
  FightRegistry::setResultDialog(FRIEND_FIGHT_TYPE, [&](StageModel*) {
    asked = FRIEND_FIGHT_TYPE;
    made = new StudioDialog();
    return made;
  });
  FightScene* s = play(fixture("empty"), FRIEND_FIGHT_TYPE);
  ASSERT_TRUE(runToEnd(200));
  frames(1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(asked, FRIEND_FIGHT_TYPE);
  EXPECT_EQ(made->getBackUI(), window);
  made->dispose();
  frames(2);
  (void)s;

  // No dialog for the campaign yet: back to where the fight came from.
  events.clear();
  StudioWindow* elsewhere = new StudioWindow();
  elsewhere->setSize(fighttest::kViewW, fighttest::kViewH);
  FightScene* c = play(fixture("empty"));
  scenes.pop_back();
  sys->remove(c);
  SystemManager::show(c);
  c->setBackUI(elsewhere);
  ASSERT_TRUE(runToEnd(200));
  EXPECT_EQ(sys->getComponent(0), elsewhere);
  frames(2);  // the scene goes by deferred deletion
  SystemManager::show(window);
  delete elsewhere;
}

// The speed button's touch area is its picture and 20 pixels around it
// (the hit test adds its own tolerance of up to 10): a tap beside the
// picture reaches it, one farther away does not.
TEST_F(ReplayTest, TheSpeedButtonAnswersTapsBesideItsPicture) {
  FightScene* s = play(fixture("basic"));
  CSprite* speed = s->getSpeedButton();
  ASSERT_NE(speed, nullptr);
  Settings::set("zel.flash_root", demores::flashRoot());
  reloadStorageRoots();
  DBSearcher::destroyInstance();
  struct Case {
    const char* what;
    int x, y;
    bool reaches;
  } cases[] = {
      {"on the picture", speed->getX() + speed->getWidth() / 2, speed->getY() + speed->getHeight() / 2, true},
      {"25 pixels left of it", speed->getX() - 25, speed->getY() + speed->getHeight() / 2, true},
      {"25 pixels below it", speed->getX() + speed->getWidth() / 2, speed->getY() + speed->getHeight() + 24,
       true},
      {"35 pixels left of it", speed->getX() - 35, speed->getY() + speed->getHeight() / 2, false},
      {"35 pixels below it", speed->getX() + speed->getWidth() / 2, speed->getY() + speed->getHeight() + 34,
       false},
  };
  for (const Case& c : cases) {
    Toast::destroyInstance();
    sys->touchEventDown(c.x, c.y);
    sys->touchEventUp(c.x, c.y);
    Toast* t = Toast::getInstance();
    const char* shown = t->getTextItem() ? t->getTextItem()->getString() : nullptr;
    EXPECT_EQ(shown && *shown, c.reaches) << c.what;
  }
  DBSearcher::destroyInstance();
  Settings::unset("zel.flash_root");
  reloadStorageRoots();
  Toast::destroyInstance();
}

TEST_F(ReplayTest, TheSpeedButtonIsLockedBelowTheUnlockLevel) {
  // Without the unlock level's row the button is locked and says nothing.
  FightScene* s = play(fixture("basic"));
  ASSERT_NE(s->getSpeedButton(), nullptr);
  EXPECT_EQ(s->getSpeedButton()->GetSubIndex(), 0);
  EXPECT_FALSE(FightScene::checkSpeedUpIsOpen(false));
  s->speedActionForBtn(nullptr, nullptr);
  EXPECT_EQ(Setting::sharedInstance()->getFightSpeed(), 0);
  EXPECT_EQ(s->getSpeedButton()->GetSubIndex(), 0);
  Toast* t = Toast::getInstance();
  EXPECT_TRUE(!t->getTextItem() || !t->getTextItem()->getString() || !*t->getTextItem()->getString());

  // With the demo tables (level 15 unlocks) a lord below it is told so.
  Settings::set("zel.flash_root", demores::flashRoot());
  reloadStorageRoots();
  DBSearcher::destroyInstance();
  s->speedActionForBtn(nullptr, nullptr);
  EXPECT_EQ(Setting::sharedInstance()->getFightSpeed(), 0);
  ASSERT_NE(Toast::getInstance()->getTextItem(), nullptr);
  const char* shown = Toast::getInstance()->getTextItem()->getString();
  EXPECT_EQ(std::string(shown ? shown : ""), ZAduzev::G_CodeConverter::toGbk("15级开启速度X2"));
  DBSearcher::destroyInstance();
  Settings::unset("zel.flash_root");
  reloadStorageRoots();
  Toast::destroyInstance();
}

}  // namespace
