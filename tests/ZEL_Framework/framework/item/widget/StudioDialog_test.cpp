// Studio dialogs: stacking on a mother window, closing by key, by click, by a
// tap outside and after a delay, deferred deletion and the zoom-in.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "base/util/Geometry.h"
#include "base/util/TextUtil.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "compat/uikit/UIView.h"
#include "support/clock/FakeClock.h"
#include "support/package/PackageDir.h"

using namespace zelframe;
using namespace zeltest;

namespace {

// Tells the test when the deferred deletion ran.
struct ProbeDialog : StudioDialog {
  explicit ProbeDialog(bool* deleted) : deleted_(deleted) {}
  ~ProbeDialog() override { *deleted_ = true; }
  bool* deleted_;
};

struct BackListener : Component {
  Component* item = nullptr;
  Component* source = nullptr;
  int calls = 0;
  bool answer = true;
  bool itemAction(Component* i, Component* s) override {
    item = i;
    source = s;
    ++calls;
    return answer;
  }
};

class StudioDialogTest : public ::testing::Test {
 protected:
  StudioDialogTest() {
    sys.setPhysicalWidth(640);
    sys.setPhysicalHeight(1024);
    mother.setSize(640, 1024);
    dlg = new ProbeDialog(&deleted);
    dlg->setPosition(100, 100);
    dlg->setSize(200, 100);
  }
  ~StudioDialogTest() override {
    if (!deleted) {
      if (dlg->getMotherWindow()) mother.removePopComponent(dlg);
      SystemManager::gc();
      if (!deleted) delete dlg;
    }
  }
  // True when the dialog was closed and then deleted at the end of the frame.
  bool closedAndDeleted() {
    bool gone = dlg->getMotherWindow() == nullptr && mother.getPopComponentsCount() == 0;
    SystemManager::gc();
    return gone && deleted;
  }

  FakeClock clock;
  SystemManager sys;
  Component mother;
  bool deleted = false;
  ProbeDialog* dlg;
};

TEST_F(StudioDialogTest, ShowStacksOnceOnTop) {
  Component other;
  mother.addPopComponent(&other);
  dlg->show(&mother);
  dlg->show(&mother);
  EXPECT_EQ(mother.getPopComponentsCount(), 2);
  EXPECT_EQ(mother.getPopComponent(), dlg);
  EXPECT_EQ(dlg->getMotherWindow(), &mother);

  Component second;
  dlg->show(&second);
  EXPECT_EQ(mother.getPopComponentsCount(), 1);
  EXPECT_EQ(second.getPopComponent(), dlg);
  dlg->show(nullptr);
  EXPECT_EQ(second.getPopComponentsCount(), 0);
  EXPECT_EQ(dlg->getMotherWindow(), nullptr);
  mother.removePopComponent(&other);
}

TEST_F(StudioDialogTest, DisposeRemovesAndDeletesAtTheEndOfTheFrame) {
  dlg->show(&mother);
  mother.clearFreshRect();
  dlg->dispose();
  EXPECT_FALSE(deleted);  // callbacks may still run
  EXPECT_EQ(mother.getFreshEX() - mother.getFreshSX(), 640);
  EXPECT_TRUE(closedAndDeleted());
}

TEST_F(StudioDialogTest, ClosesAfterAWallClockDelay) {
  dlg->show(&mother);
  dlg->setDelayTime(3000);
  clock.advance(3000);
  dlg->handle(0);
  EXPECT_EQ(dlg->getMotherWindow(), &mother);
  clock.advance(1);
  dlg->handle(0);
  EXPECT_TRUE(closedAndDeleted());
}

TEST_F(StudioDialogTest, ClosesAfterAFrameCountedDelay) {
  sys.setFPS(30);  // 33 ms a frame
  dlg->show(&mother);
  dlg->setDelayTime(100, true);
  for (int frame = 1; frame <= 3; ++frame) {
    dlg->handle(0);
    ASSERT_EQ(dlg->getMotherWindow(), &mother) << frame;
  }
  dlg->handle(0);
  EXPECT_TRUE(closedAndDeleted());
}

TEST_F(StudioDialogTest, NegativeDelayNeverCloses) {
  dlg->show(&mother);
  dlg->setDelayTime(-1);
  clock.advance(1000000);
  dlg->handle(0);
  EXPECT_EQ(dlg->getMotherWindow(), &mother);
}

struct KeyCase {
  const char* name;
  bool closeAuto, onBack, onMenu, listener, backSprite;
  int key;
  bool used, closes, forwarded;
};

TEST_F(StudioDialogTest, KeysCloseOrForwardTheBackSprite) {
  const KeyCase cases[] = {
      {"back closes when told", false, true, false, false, false, KEY_BACK, true, true, false},
      {"back closes automatically", true, false, false, true, true, KEY_BACK, true, true, false},
      {"back forwards the back sprite", false, false, false, true, true, KEY_BACK, true, false, true},
      {"back without a listener", false, false, false, false, true, KEY_BACK, false, false, false},
      {"back without a sprite", false, false, false, true, false, KEY_BACK, false, false, false},
      {"menu closes when told", false, false, true, false, false, KEY_MENU, true, true, false},
      {"menu otherwise", true, true, false, false, false, KEY_MENU, false, false, false},
      {"other keys", true, true, true, true, true, KEY_DPAD_UP, false, false, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool gone = false;
    ProbeDialog* d = new ProbeDialog(&gone);
    BackListener l;
    CSprite back(nullptr);
    d->setCloseAuto(c.closeAuto);
    d->setCloseOnBackKey(c.onBack);
    d->setCloseOnMenuKey(c.onMenu);
    if (c.listener) d->setActionListener(&l);
    if (c.backSprite) d->setBackActionSprite(&back);
    d->show(&mother);
    EXPECT_EQ(d->keyPressed(c.key), c.used);
    EXPECT_EQ(d->getMotherWindow() == nullptr, c.closes);
    EXPECT_EQ(l.calls == 1, c.forwarded);
    if (c.forwarded) {
      EXPECT_EQ(l.item, &back);
    }
    if (!c.closes) {
      mother.removePopComponent(d);
      delete d;
    } else {
      SystemManager::gc();
      EXPECT_TRUE(gone);
    }
  }
}

TEST_F(StudioDialogTest, UnhandledClicksCloseOnlyWhenAutomatic) {
  Component item;
  dlg->show(&mother);
  EXPECT_FALSE(dlg->itemAction(&item, dlg));  // nobody takes it
  EXPECT_EQ(dlg->getMotherWindow(), &mother);
  // A listener takes every click first, so nothing closes.
  BackListener l;
  dlg->setActionListener(&l);
  dlg->setCloseAuto(true);
  EXPECT_TRUE(dlg->itemAction(&item, dlg));
  EXPECT_EQ(l.item, &item);
  EXPECT_EQ(dlg->getMotherWindow(), &mother);
  dlg->setActionListener(nullptr);
  EXPECT_TRUE(dlg->itemAction(&item, dlg));
  EXPECT_TRUE(closedAndDeleted());
}

TEST_F(StudioDialogTest, TapOutsideClosesOnlyANonModalDialog) {
  dlg->show(&mother);
  EXPECT_FALSE(dlg->touchEventDown(-50, -50));  // modal by default
  EXPECT_EQ(dlg->getMotherWindow(), &mother);
  dlg->setModuleDialog(false);
  EXPECT_FALSE(dlg->touchEventDown(20, 20));  // inside
  EXPECT_EQ(dlg->getMotherWindow(), &mother);
  EXPECT_TRUE(dlg->touchEventDown(-50, -50));
  EXPECT_TRUE(closedAndDeleted());
}

TEST_F(StudioDialogTest, TapOutsideThatHidesTheKeyboardOnlyHidesIt) {
  std::string box =
      createEditText(0, 0, 100, 40, 20, 0, true, true, "", false, KEYBOARD_DEFAULT, ALIGN_LEFT, "");
  UIView* view = zelFindNativeView(box);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->becomeFirstResponder());
  dlg->setModuleDialog(false);
  dlg->show(&mother);
  EXPECT_TRUE(dlg->touchEventDown(-50, -50));
  EXPECT_EQ(dlg->getMotherWindow(), &mother);  // only the keyboard went
  EXPECT_TRUE(dlg->touchEventDown(-50, -50));
  EXPECT_TRUE(closedAndDeleted());
  removeView(box);
}

TEST_F(StudioDialogTest, ZoomInGrowsFromTheStartPoint) {
  dlg->SetStartPoint(opoint(200, 150));
  dlg->show(&mother);
  const float expected[] = {0.3f, 0.5f, 0.7f, 0.9f, 1.1f, 1.0f, 1.0f};
  for (float e : expected) {
    dlg->handle(0);
    EXPECT_NEAR(dlg->getZoomScaleX(), e, 1e-5);
    EXPECT_NEAR(dlg->getScaleY(), e, 1e-5);
  }
  EXPECT_EQ(dlg->getScaleCX(), 200);
  EXPECT_EQ(dlg->getScaleCY(), 150);
}

TEST_F(StudioDialogTest, ContentIsOwnedAndReplaced) {
  bool firstGone = false;
  struct Probe : Component {
    explicit Probe(bool* g) : g_(g) {}
    ~Probe() override { *g_ = true; }
    bool* g_;
  };
  Component* first = new Probe(&firstGone);
  dlg->setDialog(first);
  EXPECT_EQ(dlg->getComponentsCount(), 1);
  Component* second = new Component();
  dlg->setDialog(second);
  EXPECT_TRUE(firstGone);
  EXPECT_EQ(dlg->getDialog(), second);
  EXPECT_EQ(dlg->getComponentsCount(), 1);
}

TEST_F(StudioDialogTest, TextDialogCentresAShortLineAndKeepsALongText) {
  const orect rect(20, 40, 20 + 400, 40 + 300);
  dlg->setTextDialog("OK", rect, false);
  auto* view = dynamic_cast<TextItem*>(dlg->getDialog());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(dlg->getComponentsCount(), 1);
  EXPECT_FALSE(view->getStringItem()->isFocusable());
  EXPECT_EQ(view->getFontHeight(), dlg->getFontSize());
  EXPECT_EQ(static_cast<unsigned>(view->getFrontColor()), g_Dialog_Default_frontColor);
  const int textH = view->getStringItem()->getHeight();
  const int lineW = TextUtil::getStringWidth("OK", dlg->getFontSize());
  ASSERT_GT(textH, 0);
  ASSERT_LT(textH, rect.geth());
  EXPECT_EQ(view->getX(), rect.iax + (rect.getw() - lineW) / 2);
  EXPECT_EQ(view->getY(), rect.iay + (rect.geth() - textH) / 2);
  EXPECT_EQ(view->getHeight(), textH + 2 * view->getBorderV());

  // Taller than the rectangle: the view keeps the rectangle.
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "word ";
  const orect small(10, 10, 10 + 120, 10 + 40);
  dlg->setTextDialog(longText.c_str(), small, true);
  auto* tall = dynamic_cast<TextItem*>(dlg->getDialog());
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(dlg->getComponentsCount(), 1);
  EXPECT_EQ(tall->getX(), 10);
  EXPECT_EQ(tall->getY(), 10);
  EXPECT_EQ(tall->getWidth(), 120);
  EXPECT_EQ(tall->getHeight(), 40);
}

TEST(StudioDialogMade, FromAPackageNameClosesOnBack) {
  PackageDir dir;
  SystemManager sys;
  sys.setResPath("/res/Dlg/");
  PackageWriter w(3, 3);
  w.addScene(SceneRec{});
  ASSERT_TRUE(dir.put(w, "/res/Dlg/d.pakx"));
  StudioDialog byName(std::string("d.pakx"), 0);
  EXPECT_TRUE(byName.getCloseOnBackKey());
  EXPECT_EQ(byName.getFontSize(), 20);
  ASSERT_NE(byName.getScene(), nullptr);
  StudioDialog byProject(byName.getProject(), 0);
  EXPECT_FALSE(byProject.getCloseOnBackKey());
  EXPECT_EQ(byProject.getFontSize(), 36);
  EXPECT_NE(byProject.getScene(), nullptr);
}

}  // namespace
