#include "client/Scene/MainScene/MainPages.h"

#include <gtest/gtest.h>

#include "client/Scene/MainScene/RootScene.h"

namespace zelframe {
namespace {

class MainPagesTest : public ::testing::Test {
 protected:
  void TearDown() override { MainPages::clear(); }
};

TEST_F(MainPagesTest, PoolKeysAreTheEntryNames) {
  EXPECT_STREQ(Component_Cache[ENTRY_MAINSCENE], "ENTRY_MAINSCENE");
  EXPECT_STREQ(Component_Cache[ENTRY_ALLIENCE], "ENTRY_ALLIENCE");
  EXPECT_STREQ(Component_Cache[ENTRY_TERRITORY], "ENTRY_TERRITORY");
  EXPECT_EQ(Component_Cache[SUB_PAGE], nullptr);
}

TEST_F(MainPagesTest, UnfilledEntriesMakeNothingAndControllersDoNothing) {
  EXPECT_FALSE(MainPages::hasPage(ENTRY_HERO));
  EXPECT_EQ(MainPages::makePage(ENTRY_HERO), nullptr);
  EXPECT_EQ(MainPages::makePage(static_cast<EntryFromMainScene>(-1)), nullptr);
  EXPECT_EQ(MainPages::makePage(ENTRY_MAX_UI), nullptr);
  EXPECT_EQ(MainPages::makeScreen(MainPages::SCREEN_LINEUP), nullptr);
  EXPECT_EQ(MainPages::makeStory(nullptr, "Story.pakx"), nullptr);
  EXPECT_NE(MainPages::makeDailyTask(), nullptr);
  EXPECT_NE(MainPages::makeGiftBag(), nullptr);
}

TEST_F(MainPagesTest, FilledGiftBagFactoryIsUsed) {
  struct Counting : GiftBagControl {
    int* calls;
    explicit Counting(int* c) : calls(c) {}
    void checkIfReSendGiftBagReq() override { ++*calls; }
  };
  int calls = 0;
  MainPages::registerGiftBag([&] { return std::unique_ptr<GiftBagControl>(new Counting(&calls)); });
  MainPages::makeGiftBag()->checkIfReSendGiftBagReq();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zelframe
