// Toasts and the network-wait dialog on a set clock: a toast's fade and
// stay, one toast replacing another, the 30-second watch starting the
// reconnection, and the counted shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "support/clock/FakeClock.h"
#include "support/gl/GLFixture.h"
#include "support/package/CommonScenePackage.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

using namespace zelframe;
using namespace dialogtest;

namespace {

class NoticeTest : public ::testing::Test {
 protected:
  NoticeTest() {
    sys.setPhysicalWidth(640);
    sys.setPhysicalHeight(1024);
    sys.setSize(640, 1024);
    sys.setResPath(kResPath);
    writeCommonScene(dir);
    sys.handle(0);  // the frame clock starts here
    WaitingAnimation::setReconnectionStarter([this](const std::string& text, bool silent) {
      starts.push_back(text);
      silents.push_back(silent);
    });
  }
  ~NoticeTest() override {
    WaitingAnimation::setReconnectionStarter(nullptr);
    WaitingAnimation::notifyDispose();
    WaitingAnimation::destroyInstance();
    Toast::destroyInstance();
    SystemManager::gc();
  }
  // Frames of `stepMs` until `ms` have gone by.
  void run(int ms, int stepMs = 50) {
    for (int t = 0; t < ms; t += stepMs) {
      clock.advance(stepMs);
      sys.handle(0);
    }
  }
  int toastsShown() {
    int n = 0;
    for (Component* c : sys.getChildren()) n += c == Toast::getInstance();
    return n;
  }

  zeltest::FakeClock clock;
  zeltest::PackageDir dir;
  SystemManager sys;
  std::vector<std::string> starts;
  std::vector<bool> silents;
};

TEST_F(NoticeTest, AToastFadesInStaysAndFadesOut) {
  Toast::show("hello", TOAST_DEFAULT_DURATION, TOAST_DEFAULT_DELAY);
  Toast* t = Toast::getInstance();
  EXPECT_EQ(toastsShown(), 1);
  EXPECT_TRUE(t->isVisible());
  EXPECT_FALSE(t->isFocusable());
  EXPECT_EQ(t->getShowPriority(), 9);
  EXPECT_EQ(t->getX(), (640 - kSceneW) / 2);
  EXPECT_EQ(t->getY(), (1024 - kSceneH) / 2);
  StringItem* text = t->getTextItem();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->getString(), "hello");
  EXPECT_EQ(text->getFontHeight(), kFontItemH);
  EXPECT_EQ(text->getFrontColor(), static_cast<int>(0xFFFFF799));
  EXPECT_FLOAT_EQ(t->getAlpha(), 0.0f);

  run(200);
  EXPECT_NEAR(t->getAlpha(), 0.5f, 0.15f);
  run(300);  // 0.5 s: fully in
  EXPECT_FLOAT_EQ(t->getAlpha(), 1.0f);
  run(800);  // 1.3 s: still held
  EXPECT_FLOAT_EQ(t->getAlpha(), 1.0f);
  run(300);  // 1.6 s: fading out
  EXPECT_LT(t->getAlpha(), 1.0f);
  EXPECT_GT(t->getAlpha(), 0.0f);
  run(300);  // 1.9 s: gone, still attached
  EXPECT_FLOAT_EQ(t->getAlpha(), 0.0f);
  EXPECT_EQ(toastsShown(), 1);
}

TEST_F(NoticeTest, TheDelayComesFirst) {
  Toast::show("later", 3.0f, 0.5f);
  Toast* t = Toast::getInstance();
  run(450);
  EXPECT_FLOAT_EQ(t->getAlpha(), 0.0f);
  run(500);
  EXPECT_FLOAT_EQ(t->getAlpha(), 1.0f);
  run(3000);  // 3.95 s: held for the three seconds
  EXPECT_FLOAT_EQ(t->getAlpha(), 1.0f);
  run(500);
  EXPECT_FLOAT_EQ(t->getAlpha(), 0.0f);
}

TEST_F(NoticeTest, ASecondToastReplacesTheFirst) {
  Toast::show("first");
  run(1000);
  Toast::show("second");
  Toast::show("third");
  Toast* t = Toast::getInstance();
  EXPECT_EQ(toastsShown(), 1);
  EXPECT_EQ(t->getComponentsCount(), 1);  // one text item, the last one's
  EXPECT_STREQ(t->getTextItem()->getString(), "third");
  // The first one's sequence was stopped: the new one starts from 0.
  EXPECT_FLOAT_EQ(t->getAlpha(), 0.0f);
  run(1400);
  EXPECT_FLOAT_EQ(t->getAlpha(), 1.0f);
  Toast::clearToast();
  EXPECT_FALSE(t->isVisible());
}

// A long text stays whole long enough to be read (0.15 s a character), a
// short one as long as asked.
TEST_F(NoticeTest, ALongTextStaysLongEnoughToBeRead) {
  const std::string text = ZAduzev::G_CodeConverter::toGbk("青铜钥匙不能直接使用，用来打开青铜宝箱");
  EXPECT_NEAR(Toast::readingSeconds(text), 19 * kToastSecondsPerChar, 0.001f);
  EXPECT_NEAR(Toast::readingSeconds("Saved"), 2.5f * kToastSecondsPerChar, 0.001f);
  Toast::show(text);
  Toast* t = Toast::getInstance();
  EXPECT_FLOAT_EQ(t->getDuration(), TOAST_DEFAULT_DURATION);  // as asked
  EXPECT_NEAR(t->getHoldSeconds(), 2.85f, 0.001f);
  run(400 + 2800);  // faded in, then held
  EXPECT_FLOAT_EQ(t->getAlpha(), 1.0f);
  run(100 + 450);
  EXPECT_FLOAT_EQ(t->getAlpha(), 0.0f);
}

// Drawn above everything, the toast still takes no tap: the button under it
// gets the whole tap.
TEST_F(NoticeTest, AToastTakesNoTap) {
  struct Button : Component {
    int downs = 0, ups = 0;
    bool touchEventDown(int, int) override { return ++downs; }
    bool touchEventUp(int, int) override { return ++ups; }
  } button;
  button.setSize(640, 1024);
  sys.append(&button);
  Toast::show("hello");
  run(500);
  EXPECT_TRUE(Toast::getInstance()->isDrawnAbovePops());
  sys.touchEventDown(320, 512);
  sys.touchEventUp(320, 512);
  EXPECT_EQ(button.downs, 1);
  EXPECT_EQ(button.ups, 1);
  sys.remove(&button);
}

TEST_F(NoticeTest, TheWaitDialogStartsTheReconnectionAfterThirtySeconds) {
  WaitingAnimation::notifyShow();
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_EQ(WaitingAnimation::shareInstance()->getMotherWindow(), &sys);
  EXPECT_TRUE(WaitingAnimation::shareInstance()->getModuleDialog());
  run(29900, 100);
  EXPECT_TRUE(starts.empty());
  // The timer and then the startup each take their first frame to arm.
  run(500, 100);
  // As engine text: GBK.
  ASSERT_EQ(starts, std::vector<std::string>{ZAduzev::G_CodeConverter::toGbk("主公，网络超时，请重试!")});
  EXPECT_EQ(silents, std::vector<bool>{false});
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());  // stays up meanwhile
  run(60000, 1000);
  EXPECT_EQ(starts.size(), 1u);  // it fires once
}

// Raised again while up, the wait is taken down and shown at once: its
// image stays decoded in between, so a re-raise reads no file (the image's
// file is gone before it); taken down for good, the image goes with it.
TEST_F(NoticeTest, TheWaitRaisedAgainWhileUpKeepsItsImage) {
  WaitingAnimation::notifyShow();
  WaitingAnimation* w = WaitingAnimation::shareInstance();
  auto* image = dynamic_cast<CResFile*>(w->getProject()->GetObject(0, ATYPE_FILE));
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->getProxyTexture(), nullptr);
  ASSERT_EQ(std::remove(image->getImagePath().c_str()), 0);
  WaitingAnimation::notifyShow();
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
  ASSERT_NE(image->getProxyTexture(), nullptr);
  EXPECT_TRUE(image->getProxyTexture()->hasImage());
  WaitingAnimation::notifyDispose();
  EXPECT_EQ(image->getProxyTexture(), nullptr);
}

TEST_F(NoticeTest, AReplyBeforeThirtySecondsCancelsTheWatch) {
  WaitingAnimation::notifyShow();
  run(29900, 100);
  WaitingAnimation::notifyDispose();
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  run(5000, 100);
  EXPECT_TRUE(starts.empty());
}

TEST_F(NoticeTest, AReplyBetweenTheTimerAndTheStartupFindsTheDialogGone) {
  WaitingAnimation::notifyShow();
  run(100);  // the timer arms
  clock.advance(30000);
  sys.handle(0);  // the 30 s timer fires and schedules the startup
  EXPECT_TRUE(starts.empty());
  WaitingAnimation::notifyDispose();
  run(1000);
  EXPECT_TRUE(starts.empty());
}

TEST_F(NoticeTest, ASecondShowRestartsTheWatch) {
  WaitingAnimation::notifyShow();
  run(20000, 100);
  WaitingAnimation::notifyShow();
  EXPECT_EQ(sys.getPopComponentsCount(), 1);
  run(20000, 100);
  EXPECT_TRUE(starts.empty());
  run(10500, 100);
  EXPECT_EQ(starts.size(), 1u);
}

TEST_F(NoticeTest, CountedShowsTakeItDownWithTheLast) {
  WaitingAnimation::notifyDispose();  // before any show: clears the counter only
  EXPECT_EQ(CountWaitingAnimation::count(), 0);
  for (int i = 0; i < 3; ++i) CountWaitingAnimation::notifyShow();
  EXPECT_EQ(CountWaitingAnimation::count(), 3);
  CountWaitingAnimation::notifyDispose();
  CountWaitingAnimation::notifyDispose();
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
  CountWaitingAnimation::notifyDispose();
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  CountWaitingAnimation::notifyDispose();
  EXPECT_EQ(CountWaitingAnimation::count(), 0);

  // Two plain shows: up once, and the counter cleared by the first's take-down.
  CountWaitingAnimation::notifyShow();
  WaitingAnimation::notifyShow();
  WaitingAnimation::notifyShow();
  EXPECT_EQ(sys.getPopComponentsCount(), 1);
  EXPECT_EQ(CountWaitingAnimation::count(), 0);
}

class ToastPixels : public zeltest::GLTest {
 protected:
  // After the GL context: a system of 640 x 1024 with the common scene.
  void startSystem() {
    sys.reset(new SystemManager());
    sys->setPhysicalWidth(640);
    sys->setPhysicalHeight(1024);
    sys->setSize(640, 1024);
    sys->setResPath(kResPath);
    writeCommonScene(dir);
    sys->handle(0);
  }
  void TearDown() override {
    if (sys) {
      WaitingAnimation::notifyDispose();
      WaitingAnimation::destroyInstance();
      closeAll(*sys);
      Toast::destroyInstance();
      SystemManager::gc();
      sys.reset();
    }
    zeltest::GLTest::TearDown();
  }
  void run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      clock.advance(50);
      sys->handle(0);
    }
  }
  std::vector<uint8_t> frame() {
    clear();
    sys->draw();
    return readPixels();
  }
  // Pixels of the toast's text colour in `r` (inside) and elsewhere on the screen.
  std::pair<int, int> textColourSpread(const std::vector<uint8_t>& px, Rect r) {
    const int kTolerance = 24;
    std::pair<int, int> n{0, 0};
    for (int y = 0; y < 1024; ++y) {
      for (int x = 0; x < 640; ++x) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * 640 + x) * 4];
        if (std::abs(p[0] - 0xFF) > kTolerance || std::abs(p[1] - 0xF7) > kTolerance ||
            std::abs(p[2] - 0x99) > kTolerance)
          continue;
        (r.contains(x, y) ? n.first : n.second)++;
      }
    }
    return n;
  }
  bool redAt(const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * 640 + x) * 4];
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
  }

  zeltest::FakeClock clock;
  zeltest::PackageDir dir;
  std::unique_ptr<SystemManager> sys;
};

// Faded in, the toast's text is drawn in its colour inside its text item,
// which sits in the middle of the toast, and nowhere else on the toast.
TEST_F(ToastPixels, TheTextIsDrawnInsideItsItemOnly) {
  ZEL_START_GL(640, 1024);
  startSystem();
  const std::pair<const char*, std::string> texts[] = {{"Latin", "WWWW"},
                                                       {"GBK", ZAduzev::G_CodeConverter::toGbk("主公确认")}};
  for (const auto& [name, text] : texts) {
    SCOPED_TRACE(name);
    Toast::show(text);
    run(600);  // past the fade-in
    Toast* t = Toast::getInstance();
    ASSERT_FLOAT_EQ(t->getAlpha(), 1.0f);
    StringItem* item = t->getTextItem();
    EXPECT_NEAR(item->getX() + item->getWidth() / 2, kSceneW / 2, 1);
    EXPECT_NEAR(item->getY() + item->getHeight() / 2, kSceneH / 2, 1);
    const Rect area{t->getX(), t->getY(), kSceneW, kSceneH};
    const Rect textRect{t->getX() + item->getX(), t->getY() + item->getY(), item->getWidth(),
                        item->getHeight()};
    TextSpread s = textSpread(frame(), 640, area, textRect, kToastTextColour);
    EXPECT_GT(s.inside, 40);
    EXPECT_GT(s.inColour, 10);
    EXPECT_EQ(s.outside, 0);
  }
}

// Whatever stands over the middle of the screen, a dialog, the wait box or
// a guide page's mask, the toast's text is seen above it, whole.
TEST_F(ToastPixels, TheTextIsSeenAboveEveryDialogWaitBoxAndGuide) {
  ZEL_START_GL(640, 1024);
  startSystem();
  struct Case {
    const char* name;
    std::function<Component*(SystemManager&)> cover;  // up over the toast's place
  };
  const Case cases[] = {
      {"a dialog", [](SystemManager& s) { return DialogUtil::showComfirmDialog("", &s, nullptr); }},
      {"the wait box",
       [](SystemManager&) {
         WaitingAnimation::notifyShow();
         WaitingAnimation* w = WaitingAnimation::shareInstance();
         w->setPosition((640 - kSceneW) / 2, (1024 - kSceneH) / 2);
         return w;
       }},
      {"a guide page's mask",
       [](SystemManager& s) {
         auto* mask = new Component();
         mask->setSize(640, 1024);
         mask->setBackColor(static_cast<int>(0xFFFF0000u));
         mask->setShowPriority(GuideScene::kShowPriority);
         s.append(mask);
         return mask;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Component* cover = c.cover(*sys);
    ASSERT_NE(cover, nullptr);
    Toast::show(ZAduzev::G_CodeConverter::toGbk("主公确认"));
    run(600);
    Toast* t = Toast::getInstance();
    StringItem* item = t->getTextItem();
    const Rect area{t->getX(), t->getY(), t->getWidth(), t->getHeight()};
    const Rect textRect{t->getX() + item->getX(), t->getY() + item->getY(), item->getWidth(),
                        item->getHeight()};
    TextSpread s = textSpread(frame(), 640, area, textRect, kToastTextColour);
    EXPECT_GT(s.inside, 40);
    EXPECT_GT(s.inColour, 10);
    EXPECT_EQ(s.outside, 0);
    if (sys->hasPopComponent(cover)) {
      if (cover == WaitingAnimation::shareInstance())
        WaitingAnimation::notifyDispose();
      else
        closeAll(*sys);
    } else {
      sys->remove(cover);
      delete cover;
    }
    SystemManager::gc();
  }
}

// A text wider than the background stretches the box around it; one wider
// than the screen wraps inside the screen's width, the box growing down.
// Either way every letter lies inside the box, and the box is background to
// its corners.
TEST_F(ToastPixels, ALongTextLiesWholeInsideItsBox) {
  ZEL_START_GL(640, 1024);
  startSystem();
  struct Case {
    const char* name;
    std::string text;
    int lines;
  };
  std::string screenWide;
  for (int i = 0; i < 2; ++i) screenWide += "主公，该城池不在敌方疆域内";
  const Case cases[] = {
      {"wider than the background", "主公，只能攻打已攻下城池的相邻城池", 1},
      {"wider than the screen", screenWide, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toast::show(ZAduzev::G_CodeConverter::toGbk(c.text));
    run(600);
    Toast* t = Toast::getInstance();
    StringItem* item = t->getTextItem();
    EXPECT_EQ(item->getLineCount(), c.lines);
    EXPECT_GT(t->getWidth(), kSceneW);
    EXPECT_GE(t->getX(), kToastScreenMargin);
    EXPECT_LE(t->getX() + t->getWidth(), 640 - kToastScreenMargin);
    EXPECT_GE(item->getX(), 0);
    EXPECT_LE(item->getX() + item->getWidth(), t->getWidth());
    EXPECT_GE(item->getY(), 0);
    EXPECT_LE(item->getY() + item->getHeight(), t->getHeight());
    const std::vector<uint8_t> px = frame();
    const Rect box{t->getX(), t->getY(), t->getWidth(), t->getHeight()};
    const std::pair<int, int> spread = textColourSpread(px, box);
    EXPECT_GT(spread.first, 20 * c.lines);
    EXPECT_EQ(spread.second, 0);  // no letter outside the box
    for (const auto& [x, y] : {std::pair<int, int>{box.x + 2, box.y + 2},
                               {box.x + box.w - 3, box.y + 2},
                               {box.x + 2, box.y + box.h - 3},
                               {box.x + box.w - 3, box.y + box.h - 3}})
      EXPECT_TRUE(redAt(px, x, y)) << x << "," << y;
  }
}

}  // namespace

// A dialog that keeps the wait up while it shows, as the fight's loading
// dialog does, and a request sent meanwhile: the wait went up twice and one
// stayed over the fight's result.
TEST_F(NoticeTest, TheWaitRaisedByTheDialogItCoversGoesUpOnceAndComesDown) {
  struct WaitingDialog : StudioDialog {
    bool raising = false, leaving = false;
    void showNotify() override {
      StudioDialog::showNotify();
      if (leaving) return;
      raising = true;
      WaitingAnimation::notifyShow();
      raising = false;
    }
    void hideNotify() override {
      if (!raising) WaitingAnimation::notifyDispose();
      StudioDialog::hideNotify();
    }
    void dispose() override {
      leaving = true;
      StudioDialog::dispose();
      WaitingAnimation::notifyDispose();
    }
  };
  auto waits = [this] {
    int n = 0;
    for (int i = 0; i < sys.getPopComponentsCount(); ++i)
      n += sys.getPopComponent(i) == WaitingAnimation::shareInstance();
    return n;
  };
  auto* dialog = new WaitingDialog;
  dialog->show(&sys);
  EXPECT_EQ(waits(), 1);
  WaitingAnimation::notifyShow();  // the request
  EXPECT_EQ(waits(), 1);
  EXPECT_EQ(WaitingAnimation::shareInstance()->getMotherWindow(), &sys);
  WaitingAnimation::notifyDispose();  // its reply: the dialog raises it again
  EXPECT_EQ(waits(), 1);
  dialog->dispose();
  EXPECT_EQ(waits(), 0);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());  // the dialog goes with the next collection
}
