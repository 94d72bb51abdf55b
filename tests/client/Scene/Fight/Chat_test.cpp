// The opening chat on the demo packages: which hero of each side speaks,
// what its panel says, the replay's repeat of the choice, and the portrait
// kept inside its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <typeinfo>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/Fight/Chat/ChatAnimation.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Utils/GameRandom.h"
#include "tests/client/Scene/Fight/FightFixture.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

gs::TFightPlayerBase player(int icon) {
  gs::TFightPlayerBase p;
  p.iIconID = icon;
  return p;
}

// The texts of a panel's text items, in child order.
std::vector<std::string> textsOf(Component* panel) {
  std::vector<std::string> out;
  for (Component* c : panel->getChildren())
    if (StringItem* s = dynamic_cast<StringItem*>(c)) out.push_back(s->getString() ? s->getString() : "");
  return out;
}

// The portrait's box: the child holding a picture.
Component* portraitBox(Component* panel) {
  for (Component* c : panel->getChildren()) {
    if (typeid(*c) != typeid(Component)) continue;
    for (Component* inner : c->getChildren())
      if (dynamic_cast<CAction*>(inner)) return c;
  }
  return nullptr;
}

std::string gbk(const char* utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

class ChatTest : public fighttest::FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    FightRegistry::clear();
    FightRegistry::setSequenceSource(PVE_FIGHT_TYPE, [this] { return &seq; });
  }
  void TearDown() override {
    FightRegistry::clear();
    FightTest::TearDown();
  }
  gs::TFightSequence seq;
};

// A side's speaker is one of its heroes with a line in the character
// package's chat table; a side without one, a territory fight, or a fight
// type with no record has none.
TEST_F(ChatTest, TheSpeakerIsAHeroWithALine) {
  struct Case {
    const char* what;
    _E_Fight_Type type;
    std::vector<int> mine, theirs;
    std::set<int> myIds, enemyIds;
  } cases[] = {
      {"one hero with a line each side", PVE_FIGHT_TYPE, {1, 2}, {102, 101}, {2}, {101}},
      {"no hero with a line", PVE_FIGHT_TYPE, {1, 4}, {102}, {-1}, {-1}},
      {"two with lines: either", PVE_FIGHT_TYPE, {2, 1, 3}, {201, 101}, {2, 3}, {101, 201}},
      {"a territory fight", TERRITORY_FIGHT_TYPE, {2}, {101}, {-1}, {-1}},
      {"no record of the fight", FRIEND_FIGHT_TYPE, {2}, {101}, {-1}, {-1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seq.vecMeFightPlayers.clear();
    seq.vecEnemyFightPlayers.clear();
    for (int icon : c.mine) seq.vecMeFightPlayers.push_back(player(icon));
    for (int icon : c.theirs) seq.vecEnemyFightPlayers.push_back(player(icon));
    ChatAnimation chat(c.type, false);
    std::set<int> mine, theirs;
    for (int seed = 1; seed <= 40; ++seed) {
      GameRandom::seed(seed);
      mine.insert(chat.searchChatId(true));
      theirs.insert(chat.searchChatId(false));
    }
    EXPECT_EQ(mine, c.myIds);
    EXPECT_EQ(theirs, c.enemyIds);
  }
}

// Each panel shows its hero's name and line from the chat table.
TEST_F(ChatTest, EachPanelSaysItsHerosLine) {
  ChatAnimation chat(TERRITORY_FIGHT_TYPE, false);  // speaks by itself never
  ASSERT_EQ(chat.getMyItem(), nullptr);
  chat.initChatAnimation(2, 101, true, true);
  ASSERT_NE(chat.getMyItem(), nullptr);
  ASSERT_NE(chat.getEnemyItem(), nullptr);
  EXPECT_EQ(chat.getMyItem()->getLine(), gbk("关某在此，谁敢一战！"));
  EXPECT_EQ(textsOf(chat.getMyItem()), (std::vector<std::string>{gbk("关羽"), gbk("关某在此，谁敢一战！")}));
  EXPECT_EQ(textsOf(chat.getEnemyItem()),
            (std::vector<std::string>{gbk("山贼"), gbk("此山是我开，留下买路财！")}));
  EXPECT_TRUE(chat.getMyItem()->isMe());
  EXPECT_FALSE(chat.getEnemyItem()->isMe());

  // A side that does not speak, or has no speaker, gets no panel.
  ChatAnimation quiet(TERRITORY_FIGHT_TYPE, false);
  quiet.initChatAnimation(2, -1, false, true);
  EXPECT_EQ(quiet.getMyItem(), nullptr);
  EXPECT_EQ(quiet.getEnemyItem(), nullptr);
}

// A replay shows the heroes and sides of the first showing, whatever the
// draw and the record say now.
TEST_F(ChatTest, AReplayRepeatsTheChoice) {
  seq.vecMeFightPlayers = {player(2), player(3)};
  seq.vecEnemyFightPlayers = {player(101), player(201)};
  int seed = 1;
  for (; seed < 200; ++seed) {  // a first showing where both sides speak
    GameRandom::seed(seed);
    ChatAnimation first(PVE_FIGHT_TYPE, false);
    if (first.getMyItem() && first.getEnemyItem()) break;
  }
  ASSERT_LT(seed, 200);
  int myId = ChatAnimation::storedId(true), enemyId = ChatAnimation::storedId(false);
  std::string myLine;
  {
    GameRandom::seed(seed);
    ChatAnimation first(PVE_FIGHT_TYPE, false);
    myLine = first.getMyItem()->getLine();
  }
  seq.vecMeFightPlayers = {player(1)};
  seq.vecEnemyFightPlayers = {player(102)};
  for (int s = 1; s <= 10; ++s) {
    GameRandom::seed(s);
    ChatAnimation replay(PVE_FIGHT_TYPE, true);
    ASSERT_NE(replay.getMyItem(), nullptr) << s;
    ASSERT_NE(replay.getEnemyItem(), nullptr) << s;
    EXPECT_EQ(replay.getMyItem()->getLine(), myLine);
    EXPECT_EQ(ChatAnimation::storedId(true), myId);
    EXPECT_EQ(ChatAnimation::storedId(false), enemyId);
  }
}

// The portrait is scaled to its box's width; what it would draw past the
// box's height is cut.
TEST_F(ChatTest, ThePortraitStaysInsideItsBox) {
  for (bool mine : {true, false}) {
    SCOPED_TRACE(mine ? "own side" : "opponent");
    ChatAnimation* chat = new ChatAnimation(TERRITORY_FIGHT_TYPE, false);
    chat->initChatAnimation(mine ? 2 : -1, mine ? -1 : 101, mine, !mine);
    ChatItem* panel = mine ? chat->getMyItem() : chat->getEnemyItem();
    ASSERT_NE(panel, nullptr);
    Component* box = portraitBox(panel);
    ASSERT_NE(box, nullptr);
    CAction* picture = dynamic_cast<CAction*>(box->getChildren().front());
    ASSERT_GT(picture->getHeight() * picture->getScaleY(), box->getHeight())
        << "the demo portrait is taller than its box";
    sys->append(chat);
    std::vector<uint8_t> with = paint();
    picture->setVisible(false);
    std::vector<uint8_t> without = paint();
    int left = chat->getX() + panel->getX() + box->getX(), top = chat->getY() + panel->getY() + box->getY();
    int changed = 0, outside = 0;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        size_t i = (size_t(y) * size_t(width()) + size_t(x)) * 4;
        if (std::equal(with.begin() + long(i), with.begin() + long(i) + 4, without.begin() + long(i)))
          continue;
        ++changed;
        bool inside = x >= left && x < left + box->getWidth() && y >= top && y < top + box->getHeight();
        outside += !inside;
      }
    EXPECT_GT(changed, 0) << "the portrait draws";
    EXPECT_EQ(outside, 0) << "pixels of the portrait outside its box";
    sys->remove(chat);
    delete chat;
  }
}

}  // namespace
