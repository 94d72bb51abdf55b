// One button of the function bar: its copy of the package sprite and the
// states it shows for selection, enabling and the "new" mark.
#include "client/Scene/MainScene/FunctionItem.h"

#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/MainScene/RootScene.h"
#include "tests/client/Scene/MainScene/BarsFixture.h"

using namespace zelframe;
using namespace barstest;

namespace {

struct Target : Component {
  std::vector<Component*> calls;
  void onItem(Component* item, void* data) {
    calls.push_back(item);
    EXPECT_EQ(data, nullptr);
  }
};

class FunctionItemTest : public BarsTest {
 protected:
  void SetUp() override {
    BarsTest::SetUp();
    project = ResManager::sharedInstance()->loadRes(kMainScenePackage);
    ASSERT_NE(project, nullptr);
  }
  void TearDown() override {
    item.reset();
    ResManager::sharedInstance()->releaseRes(kMainScenePackage);
    BarsTest::TearDown();
  }
  CSprite* sprite(int id) { return dynamic_cast<CSprite*>(project->GetObject(id, ATYPE_SPRITE)); }
  int state() { return item->getSprite()->GetSubIndex(); }

  CProject* project = nullptr;
  std::unique_ptr<FunctionItem> item{new FunctionItem()};
};

TEST_F(FunctionItemTest, TheSpriteIsAnOwnedCopyThatTouchesDoNotRestyle) {
  CSprite* source = sprite(25);
  item->setSprite(source);
  CSprite* copy = item->getSprite();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  EXPECT_EQ(copy->GetActionCount(), 4);
  EXPECT_EQ(item->getComponentIndexOf(copy), 0);
  EXPECT_EQ(copy->getActionListener(), item.get());
  EXPECT_TRUE(copy->getMapFireToAction());
  EXPECT_FALSE(copy->haveClickAni());
  EXPECT_EQ(state(), kFunctionItemNormal);
  // A new sprite replaces the copy; none leaves the item empty.
  item->setSprite(sprite(26));
  EXPECT_EQ(item->getComponentsCount(), 1);
  item->setSprite(nullptr);
  EXPECT_EQ(item->getSprite(), nullptr);
  EXPECT_EQ(item->getComponentsCount(), 0);
  // Nothing to change without a sprite.
  item->setNewFlag(true);
  EXPECT_FALSE(item->getNewFlag());
  item->setEnabled(false);
  item->upateItemState(true);
}

TEST_F(FunctionItemTest, StatesFollowSelectionEnablingAndTheNewMark) {
  struct Step {
    const char* what;
    int op;  // 0 select, 1 deselect, 2 enable, 3 disable, 4 new on, 5 new off
    int state;
    bool focusable;
  } steps[] = {
      {"selected", 0, kFunctionItemSelected, false},
      {"deselected", 1, kFunctionItemNormal, true},
      {"disabled", 3, kFunctionItemDisabled, true},
      {"a disabled item ignores selection", 0, kFunctionItemDisabled, true},
      {"enabled", 2, kFunctionItemNormal, true},
      {"marked new", 4, kFunctionItemNew, true},
      {"selected while new", 0, kFunctionItemSelected, false},
      {"deselected, new again", 1, kFunctionItemNew, true},
      {"mark removed", 5, kFunctionItemNormal, true},
  };
  item->setSprite(sprite(30));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    switch (s.op) {
      case 0: item->upateItemState(true); break;
      case 1: item->upateItemState(false); break;
      case 2: item->setEnabled(true); break;
      case 3: item->setEnabled(false); break;
      case 4: item->setNewFlag(true); break;
      case 5: item->setNewFlag(false); break;
    }
    EXPECT_EQ(state(), s.state);
    EXPECT_EQ(item->isFocusable(), s.focusable);
  }
  // A copy made while new starts in the new state.
  item->setNewFlag(true);
  item->setSprite(sprite(25));
  EXPECT_EQ(state(), kFunctionItemNew);
}

TEST_F(FunctionItemTest, WithoutANewStateTheMarkIsOnlyStored) {
  item->setSprite(sprite(29));  // three states
  item->setEnabled(false);
  item->setNewFlag(true);
  EXPECT_TRUE(item->getNewFlag());
  EXPECT_EQ(state(), kFunctionItemDisabled);  // nothing else changed
  item->setEnabled(true);
  item->upateItemState(false);
  EXPECT_EQ(state(), kFunctionItemNormal);  // the sprite has no state 3 to show
}

TEST_F(FunctionItemTest, OnlyItsOwnSpriteCallsBack) {
  Target target;
  item->setSprite(sprite(25));
  EXPECT_TRUE(item->itemAction(item->getSprite(), nullptr));  // no callback yet: still handled
  item->setCallBack(&target, static_cast<FunctionItem::CallBack>(&Target::onItem));
  EXPECT_FALSE(item->itemAction(sprite(25), nullptr));
  EXPECT_FALSE(item->itemAction(item.get(), nullptr));
  EXPECT_TRUE(item->itemAction(item->getSprite(), nullptr));
  EXPECT_EQ(target.calls, std::vector<Component*>{item.get()});
}

}  // namespace
