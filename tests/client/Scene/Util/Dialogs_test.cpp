// The shared dialogs shown over a system object, answered by taps on their
// buttons and closed; the quit dialog's lines; a dialog's pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Util/DialogUtil.h"
#include "support/gl/GLFixture.h"
#include "support/package/CommonScenePackage.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

using namespace zelframe;
using namespace dialogtest;

namespace {

// The caller's side: records each callback with the pressed sprite's id and
// whether the dialog was still up then.
struct Caller : ZelNode {
  std::vector<int> ids;
  std::vector<bool> dialogUp;
  Component* parent = nullptr;
  bool onPress(ZelNode* sender, ZelNode* dialog) {
    ids.push_back(static_cast<CABase*>(static_cast<Component*>(sender))->GetID());
    dialogUp.push_back(parent && parent->hasPopComponent(static_cast<Component*>(dialog)));
    return true;
  }
};
const SEL_DialogCallback kOnPress = static_cast<SEL_DialogCallback>(&Caller::onPress);

struct Recorder : Component {
  std::vector<int> ids;
  std::vector<int> scenes;
  bool itemAction(Component* sender, Component* dialog) override {
    ids.push_back(static_cast<CABase*>(sender)->GetID());
    StudioWindow* w = dynamic_cast<StudioWindow*>(dialog);
    scenes.push_back(w && w->getScene() ? static_cast<int>(w->getScene()->GetID()) : -1);
    return true;
  }
};

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() {
    sys.setPhysicalWidth(640);
    sys.setPhysicalHeight(1024);
    sys.setSize(640, 1024);
    sys.setResPath(kResPath);
    writeCommonScene(dir, options());
    studiohost::setTouchIndexForTest(0);
    DialogUtil::setExitRequest([this] { ++exits; });
    caller.parent = &sys;
  }
  ~DialogTest() override {
    DialogUtil::setExitRequest(nullptr);
    studiohost::setTouchIndexForTest(-1);
    closeAll(sys);
    SystemManager::gc();
  }
  virtual Options options() { return Options(); }
  // A tap on button `id` of the dialog, through the system object.
  void tap(StudioDialog* d, int id) {
    int x = d->getX() + buttonX(id) + kButtonSize / 2, y = d->getY() + kButtonY + kButtonSize / 2;
    sys.touchEventDown(x, y);
    sys.touchEventUp(x, y);
  }
  bool up(StudioDialog* d) { return sys.hasPopComponent(d); }

  zeltest::PackageDir dir;
  SystemManager sys;
  Caller caller;
  int exits = 0;
};

TEST_F(DialogTest, ConfirmCallsBackBeforeClosingAndIsCentred) {
  for (int id : {0, 1}) {
    caller.ids.clear();
    caller.dialogUp.clear();
    StudioDialog* d = DialogUtil::showComfirmDialog("text", &caller, kOnPress);
    ASSERT_TRUE(up(d));
    EXPECT_EQ(d->getX(), (640 - kSceneW) / 2);
    EXPECT_EQ(d->getY(), (1024 - kSceneH) / 2);
    EXPECT_TRUE(d->getModuleDialog());
    EXPECT_FALSE(d->getCloseOnBackKey());
    tap(d, id);
    EXPECT_FALSE(up(d));
    EXPECT_EQ(caller.ids, std::vector<int>{id});
    EXPECT_EQ(caller.dialogUp, std::vector<bool>{true});
    SystemManager::gc();
  }
  // Sprite 2 is no button of the confirm layout.
  StudioDialog* d = DialogUtil::showComfirmDialog("text", &caller, kOnPress);
  tap(d, 2);
  EXPECT_TRUE(up(d));
}

TEST_F(DialogTest, ConfirmWithoutATargetOnlyCloses) {
  StudioDialog* d = DialogUtil::showComfirmDialog("text", &sys, nullptr, kOnPress);
  tap(d, 0);
  EXPECT_FALSE(up(d));
  StudioDialog* e = DialogUtil::showComfirmDialog("text", &sys, &caller, nullptr);
  tap(e, 1);
  EXPECT_FALSE(up(e));
  EXPECT_TRUE(caller.ids.empty());
}

struct YesNoCase {
  const char* name;
  bool notify;
  int sprite;
  bool called;
};

TEST_F(DialogTest, YesNoClosesFirstAndCallsOnCancelOnlyWhenAsked) {
  const YesNoCase cases[] = {
      {"yes", false, 0, true},     {"no", false, 1, false},        {"close", false, 2, false},
      {"no, told", true, 1, true}, {"close, told", true, 2, true}, {"yes, told", true, 0, true},
  };
  for (const YesNoCase& c : cases) {
    SCOPED_TRACE(c.name);
    caller.ids.clear();
    caller.dialogUp.clear();
    StudioDialog* d =
        DialogUtil::showYesAndNoDialog("yes or no", &caller, &sys, kOnPress, c.notify, false, 3);
    EXPECT_EQ(d->getShowPriority(), 3);
    EXPECT_TRUE(d->getCloseOnBackKey());
    tap(d, c.sprite);
    EXPECT_FALSE(up(d));
    EXPECT_EQ(caller.ids, c.called ? std::vector<int>{c.sprite} : std::vector<int>{});
    if (c.called) {
      EXPECT_EQ(caller.dialogUp, std::vector<bool>{false});
    }
    SystemManager::gc();
  }
  // The back key closes it without a callback.
  StudioDialog* d = DialogUtil::showYesAndNoDialog("yes or no", &caller, &sys, kOnPress, true, false, 0);
  caller.ids.clear();
  EXPECT_TRUE(d->keyPressed(KEY_BACK));
  EXPECT_FALSE(up(d));
  EXPECT_TRUE(caller.ids.empty());
}

TEST_F(DialogTest, ReconnectionRetriesOrExits) {
  StudioDialog* d = DialogUtil::showReconnectionDialog("retry?", &caller, kOnPress, true);
  EXPECT_EQ(d->getMotherWindow(), &sys);
  tap(d, 0);
  EXPECT_FALSE(up(d));
  EXPECT_EQ(caller.ids, std::vector<int>{0});
  EXPECT_EQ(caller.dialogUp, std::vector<bool>{false});
  EXPECT_EQ(exits, 0);
  SystemManager::gc();
  StudioDialog* e = DialogUtil::showReconnectionDialog("retry?", &caller, kOnPress, false);
  tap(e, 1);
  EXPECT_FALSE(up(e));
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(caller.ids.size(), 1u);
}

TEST_F(DialogTest, AutoClosingConfirmClosesOnButtonsBackKeyAndOutside) {
  Component root;
  root.setSize(640, 1024);
  SystemManager::show(&root);
  StudioDialog* d = DialogUtil::showComfirmDialogCloseAuto("note");
  EXPECT_EQ(d->getMotherWindow(), &root);
  EXPECT_FALSE(d->getModuleDialog());
  d->dispose();
  StudioDialog* e = DialogUtil::showComfirmDialogCloseAuto("note", &sys);
  tap(e, 1);
  EXPECT_FALSE(up(e));
  StudioDialog* f = DialogUtil::showComfirmDialogCloseAuto("note", &sys);
  EXPECT_TRUE(f->keyPressed(KEY_BACK));
  EXPECT_FALSE(up(f));
  StudioDialog* g = DialogUtil::showComfirmDialogCloseAuto("note", &sys);
  sys.touchEventDown(5, 5);  // outside
  EXPECT_FALSE(up(g));
  sys.remove(&root);
  SystemManager::gc();
}

TEST_F(DialogTest, SpendingTipsLayoutsAndTheirPresses) {
  const int scenes[][2] = {{0, 8}, {1, 7}, {2, 6}, {3, 0}, {4, 8}};
  CProject* common = ResManager::sharedInstance()->loadRes("CommonScene.pakx");
  for (const auto& s : scenes) {
    SCOPED_TRACE(s[0]);
    EXPECT_EQ(DialogUtil::payTipsScene(s[0]), s[1]);
    Recorder listener;
    StudioDialog* d = DialogUtil::showPayTipsDialog("pay?", common, &sys, &listener, s[0]);
    EXPECT_NE(dynamic_cast<PayStudioDialog*>(d), nullptr);
    EXPECT_FALSE(d->getModuleDialog());
    EXPECT_TRUE(d->getCloseAuto());
    EXPECT_EQ(d->getProject(), common);
    tap(d, 2);
    EXPECT_EQ(listener.ids, std::vector<int>{2});
    EXPECT_EQ(listener.scenes, std::vector<int>{s[1]});
    d->dispose();
    SystemManager::gc();
  }
  ResManager::sharedInstance()->releaseRes("CommonScene.pakx");
}

TEST_F(DialogTest, TheTextGoesIntoItsItem) {
  StudioDialog* d = DialogUtil::showComfirmDialog("text", &sys, nullptr, nullptr);
  TextItem* t = dynamic_cast<TextItem*>(d->getDialog());
  ASSERT_NE(t, nullptr);
  // Centred in the item's rectangle: a short text starts inside it.
  EXPECT_GT(t->getX(), kTextX);
  EXPECT_LT(t->getX(), kTextX + kTextW / 2);
  EXPECT_GE(t->getY(), kTextY);
  EXPECT_LE(t->getY(), kTextY + kTextH);
  EXPECT_EQ(t->getFontHeight(), kDialogFontSize);
}

TEST_F(DialogTest, QuitDialogTipAndQuestionThenLogoutAndExit) {
  int logouts = 0;
  QuitDialog::setLogoutSender([&] { ++logouts; });
  QuitDialog::setLordLevelSource([] { return 2; });
  QuitDialog* q = new QuitDialog();
  q->show(&sys);
  ASSERT_NE(q->getTipItem(), nullptr);
  EXPECT_STREQ(q->getTipItem()->getString(), "tip of level 2");
  EXPECT_EQ(q->getTipItem()->getFontHeight(), 20);
  EXPECT_EQ(q->getTipItem()->getFrontColor(), static_cast<int>(0xFF659F92));
  EXPECT_EQ(q->getTipItem()->getX(), kTextX);
  EXPECT_EQ(std::string(q->getQuestionItem()->getString()),
            ZAduzev::G_CodeConverter::toGbk("霸业尚未完成，主公确认退出？"));
  EXPECT_EQ(q->getQuestionItem()->getFrontColor(), static_cast<int>(0xFFF39939));
  EXPECT_TRUE(q->getCloseOnBackKey());
  EXPECT_FALSE(q->getModuleDialog());
  tap(q, 1);  // stay
  EXPECT_FALSE(up(q));
  EXPECT_EQ(logouts, 0);
  EXPECT_EQ(exits, 0);
  SystemManager::gc();

  QuitDialog::setLordLevelSource([] { return 9; });  // no tip row
  QuitDialog* r = new QuitDialog();
  r->show(&sys);
  EXPECT_EQ(r->getTipItem(), nullptr);
  tap(r, 0);
  EXPECT_FALSE(up(r));
  EXPECT_EQ(logouts, 1);
  EXPECT_EQ(exits, 1);
  SystemManager::gc();
  EXPECT_FALSE(ResManager::sharedInstance()->isExist("CommonScene.pakx"));
  QuitDialog::setLogoutSender(nullptr);
  QuitDialog::setLordLevelSource(nullptr);
}

// A package without the text items: the dialogs still show their text and
// close.
class DialogWithoutTextItemTest : public DialogTest {
 protected:
  Options options() override {
    Options o;
    o.textItems = false;
    return o;
  }
};

TEST_F(DialogWithoutTextItemTest, StillShowsAndCloses) {
  StudioDialog* d = DialogUtil::showComfirmDialog("text", &caller, kOnPress);
  EXPECT_NE(d->getDialog(), nullptr);
  tap(d, 0);
  EXPECT_FALSE(up(d));
  StudioDialog* e = DialogUtil::showYesAndNoDialog("text", &caller, &sys, kOnPress, false, false, 0);
  tap(e, 0);
  EXPECT_FALSE(up(e));
  StudioDialog* f = DialogUtil::showReconnectionDialog("text", &caller, kOnPress, false);
  tap(f, 0);
  EXPECT_FALSE(up(f));
  EXPECT_EQ(caller.ids, (std::vector<int>{0, 0, 0}));
}

class DialogPixels : public zeltest::GLTest {
 protected:
  void SetUp() override {
    sys.setPhysicalWidth(640);
    sys.setPhysicalHeight(1024);
    sys.setSize(640, 1024);
    sys.setResPath(kResPath);
    writeCommonScene(dir);
  }
  void TearDown() override {
    closeAll(sys);
    SystemManager::gc();
    zeltest::GLTest::TearDown();
  }
  std::vector<uint8_t> drawn() {
    sys.handle(0);
    clear();
    sys.draw();
    return readPixels();
  }

  zeltest::PackageDir dir;
  SystemManager sys;
  const int x0 = (640 - kSceneW) / 2, y0 = (1024 - kSceneH) / 2;
  const Rect dialogArea{x0, y0, kSceneW, kSceneH};
  const Rect textArea{x0 + kTextX, y0 + kTextY, kTextW, kTextH};
};

// The confirm dialog drawn by the system object: its red background centred
// on the screen and nothing around it; gone once closed.
TEST_F(DialogPixels, ConfirmDialogIsDrawnCentred) {
  ZEL_START_GL(640, 1024);
  StudioDialog* d = DialogUtil::showComfirmDialog("WWWW", &sys, nullptr, nullptr);
  d->showNotify();
  std::vector<uint8_t> px = drawn();
  auto isRed = [](zeltest::Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  EXPECT_TRUE(isRed(atIn(px, x0 + 2, y0 + 2)));
  EXPECT_TRUE(isRed(atIn(px, x0 + kSceneW - 3, y0 + kSceneH - 3)));
  EXPECT_FALSE(isRed(atIn(px, x0 - 2, y0 - 2)));
  d->dispose();
  clear();
  sys.draw();
  EXPECT_FALSE(isRed(at(x0 + 2, y0 + 2)));
}

// Each dialog's text, Latin or GBK, is drawn in the dialog's text colour
// inside its text item and nowhere else on the dialog.
TEST_F(DialogPixels, TheTextIsDrawnInsideItsItemOnly) {
  ZEL_START_GL(640, 1024);
  const std::string gbk = ZAduzev::G_CodeConverter::toGbk("主公确认");
  struct Case {
    const char* name;
    std::string text;
    std::function<StudioDialog*(const char*)> show;
  };
  const Case cases[] = {
      {"confirm", "WWWW",
       [&](const char* t) { return DialogUtil::showComfirmDialog(t, &sys, nullptr, nullptr); }},
      {"confirm, GBK", gbk,
       [&](const char* t) { return DialogUtil::showComfirmDialog(t, &sys, nullptr, nullptr); }},
      {"yes/no", gbk,
       [&](const char* t) { return DialogUtil::showYesAndNoDialog(t, &sys, nullptr, false, 0); }},
      {"reconnection", gbk,
       [&](const char* t) { return DialogUtil::showReconnectionDialog(t, nullptr, nullptr, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StudioDialog* d = c.show(c.text.c_str());
    TextSpread s = textSpread(drawn(), 640, dialogArea, textArea, g_Dialog_Default_frontColor);
    EXPECT_GT(s.inside, 40);
    EXPECT_GT(s.inColour, 10);
    EXPECT_EQ(s.outside, 0);
    d->dispose();
    SystemManager::gc();
  }
}

}  // namespace
