// The on-screen keyboard from a "CommKeyboard.pakx" made with the package
// writer: sliding in and out, lifting the screen, typing into the focused
// field (new text first), layouts, limits, backspace and leaving by touch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/InputField_user.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextEditor.h"
#include "ZEL_Framework/framework/item/widget/VirtualKeyboard.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/clock/FakeClock.h"
#include "support/gl/GLFixture.h"
#include "support/package/PackageDir.h"
#include "support/package/PackageWriter.h"
#include "support/script/RecordingScriptEngine.h"

using namespace zelframe;
using namespace zeltest;

namespace {

const int kKey = 64;  // keys are 64 x 64, ten to a row; the keyboard is 640 x 256

// Six scenes (two orientations x letters, symbols, numbers); layout 1 holds
// the keys as sprites with a normal and a pressed action, in layout order.
void writeKeyboardPackage(const PackageDir& dir, const std::string& path) {
  PackageWriter w(4, 2);
  FileRec f;
  f.name = "keys.png";
  w.addFile(f);
  ClipRec key;
  key.w = kKey, key.h = kKey;
  w.addClip(key);
  ClipRec tile;
  tile.w = kKey, tile.h = kKey;
  w.addClip(tile);
  FrameRec fr;
  fr.entries = {{0, 0, 0, false}};
  w.addFrame(fr);
  ActionRec normal, pressed;
  normal.layers[0].keys = {{1, 0, false, false}};
  pressed.layers[0].keys = {{1, 0, false, false}};
  w.addAction(normal);
  w.addAction(pressed);
  SpriteRec s;
  s.actions = {0, 1};
  w.addSprite(s);
  const int keysPerScene[6] = {38, 38, 12, 38, 38, 12};
  for (int n : keysPerScene) {
    SceneRec sc;
    MapRec grid;
    grid.chips = {PackageWriter::mapChip(1)};
    grid.tileW = kKey, grid.tileH = kKey, grid.rows = 4, grid.cols = 10;
    grid.tiles.assign(40, 0);
    MapRec keys;
    keys.layout = true;
    // Layout objects are found by their chip: key i is chip i.
    for (int i = 0; i < n; i++) {
      keys.chips.push_back(PackageWriter::spriteChip(0));
      keys.entries.push_back({i, (i % 10) * kKey, (i / 10) * kKey});
    }
    MapRec events;
    events.layout = true;
    sc.layers = {grid, keys, events};
    w.addScene(sc);
  }
  ASSERT_TRUE(dir.put(w, path));
}

struct KeyChange {
  std::string newText, oldText;
};
class KeyWatcher : public TextWatcher {
 public:
  std::vector<KeyChange> changes;
  void onTextChanged(Component&, std::string& newText, std::string& oldText) override {
    changes.push_back({newText, oldText});
  }
};

class States : public VirtualKeyboard::OnStateListener {
 public:
  int opened = 0, closed = 0;
  void onVirtualKeyboardOpen(TextItem&) override { opened++; }
  void onVirtualKeyboardClose(TextItem&) override { closed++; }
};

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() {
    setViewWidth(640);
    setViewHeight(1024);
    initGUIEnv(640, 1024, 0, 0);
    sys.reset(new SystemManager());
    sys->setResPath("/res/Kb/");
    writeKeyboardPackage(dir, "/res/Kb/CommKeyboard.pakx");
    screen.setSize(640, 1024);
    sys->append(&screen);
  }
  ~KeyboardTest() override {
    screen.removeAll();
    sys->removeAll();
  }
  void frames(int n) {
    for (int i = 0; i < n; i++) sys->handle(0.016f);
  }
  // Taps key i of the current layout through the system object.
  void tapKey(VirtualKeyboard* kb, int i) {
    const int x = kb->getX() + (i % 10) * kKey + kKey / 2, y = kb->getY() + (i / 10) * kKey + kKey / 2;
    sys->touchEventDown(x, y);
    sys->touchEventUp(x, y);
  }
  VirtualKeyboard* open(InputField_user& f) {
    f.edit();
    frames(4);
    return f.getVirtualKeyboard();
  }

  FakeClock clock;
  PackageDir dir;
  std::unique_ptr<SystemManager> sys;
  Component screen;
};

}  // namespace

TEST_F(KeyboardTest, SlidesInAndTypesIntoTheField) {
  RecordingScriptEngine engine;
  InputField_user f("", TextItem::ANY, 10);
  f.setPosition(10, 100);
  screen.append(&f);
  KeyWatcher w;
  f.setInputListener(&w);
  f.setScriptHandlerTextWatcher(9);
  States st;
  f.setKeyboardStateListener(&st);
  f.edit();
  VirtualKeyboard* kb = f.getVirtualKeyboard();
  ASSERT_NE(kb, nullptr);
  ASSERT_NE(kb->getKey(0), nullptr) << "keyboard package not loaded";
  EXPECT_EQ(kb->getWidth(), 640);
  EXPECT_EQ(kb->getHeight(), 256);
  EXPECT_EQ(kb->getState(), VirtualKeyboard::STATE_OPENNING);
  EXPECT_EQ(st.opened, 1);
  EXPECT_EQ(kb->getY(), 1024);
  frames(3);  // a third of its height per frame
  EXPECT_EQ(kb->getY(), 1024 - 256);
  EXPECT_EQ(kb->getState(), VirtualKeyboard::STATE_NORMAL);
  EXPECT_EQ(screen.getY(), 0);  // the field is high enough: the screen stays

  tapKey(kb, 0);  // q
  tapKey(kb, 1);  // w
  EXPECT_EQ(f.getString(), "qw");
  ASSERT_GE(w.changes.size(), 2u);
  EXPECT_EQ(w.changes[w.changes.size() - 2].newText, "q");
  EXPECT_EQ(w.changes[w.changes.size() - 2].oldText, "");
  EXPECT_EQ(w.changes.back().newText, "qw");
  EXPECT_EQ(w.changes.back().oldText, "q");
  const ScriptCall* c = engine.last("executeTextChanged:InputField_user");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->first, &f);
  EXPECT_EQ(c->text1, "qw");
  EXPECT_EQ(c->text2, "q");

  tapKey(kb, 28);  // CLOSE
  EXPECT_EQ(kb->getState(), VirtualKeyboard::STATE_CLOSING);
  EXPECT_EQ(st.closed, 1);
  frames(5);
  EXPECT_EQ(kb->getState(), VirtualKeyboard::STATE_HIDE);
  EXPECT_EQ(sys->getPopComponentsCount(), 0);
  screen.removeAll();
}

TEST_F(KeyboardTest, LiftsTheScreenToTheMoveBoundAndBringsItBack) {
  InputField_user f("", TextItem::ANY, 10);
  f.setPosition(10, 900);
  screen.append(&f);
  VirtualKeyboard* kb = open(f);
  ASSERT_EQ(kb->getState(), VirtualKeyboard::STATE_NORMAL);
  // Own bound: the field's box, 8 higher; its bottom meets the keyboard's top.
  EXPECT_EQ(screen.getY() + 900 + f.getHeight() + 8, kb->getY());
  kb->close();
  frames(6);
  EXPECT_EQ(screen.getY(), 0);
  screen.removeAll();
}

TEST_F(KeyboardTest, LimitsBackspaceAndLayouts) {
  InputField_user f("abcd", TextItem::ANY, 5);
  screen.append(&f);
  VirtualKeyboard* kb = open(f);
  tapKey(kb, 2);  // e: reaches the limit
  EXPECT_EQ(f.getString(), "abcde");
  tapKey(kb, 3);  // r: over the limit, nothing changes
  EXPECT_EQ(f.getString(), "abcde");
  tapKey(kb, 27);  // BACKSPACE
  EXPECT_EQ(f.getString(), "abcd");

  tapKey(kb, 19);  // SC_SWITCH: capitals
  EXPECT_EQ(kb->getInputMethod(), VirtualKeyboard::INPUT_METHOD_CAPITAL_LETTER);
  tapKey(kb, 0);
  EXPECT_EQ(f.getString(), "abcdQ");
  tapKey(kb, 27);
  tapKey(kb, 36);  // NL_SWITCH: symbols
  EXPECT_EQ(kb->getInputMethod(), VirtualKeyboard::INPUT_METHOD_SYMBOL);
  tapKey(kb, 21);                    // the GBK middle dot, two bytes
  EXPECT_EQ(f.getString(), "abcd");  // 4 + 2 bytes would pass the limit of 5
  tapKey(kb, 28);                    // the symbols' backspace
  EXPECT_EQ(f.getString(), "abc");
  tapKey(kb, 21);
  EXPECT_EQ(f.getString(), "abc\xA1\xA4");
  tapKey(kb, 28);  // the whole pair goes
  EXPECT_EQ(f.getString(), "abc");
  tapKey(kb, 37);  // NL_SWITCH back to small letters
  EXPECT_EQ(kb->getInputMethod(), VirtualKeyboard::INPUT_METHOD_SMALL_LETTER);
  screen.removeAll();
}

TEST_F(KeyboardTest, NumericFieldOpensTheNumberLayout) {
  InputField_user f("", TextItem::NUMERIC, 6);
  screen.append(&f);
  VirtualKeyboard* kb = open(f);
  EXPECT_EQ(kb->getInputMethod(), VirtualKeyboard::INPUT_METHOD_NUMBER);
  tapKey(kb, 10);  // 0
  tapKey(kb, 0);   // 1
  EXPECT_EQ(f.getString(), "01");
  EXPECT_EQ(kb->getKey(12), nullptr);  // twelve keys only
  screen.removeAll();
}

TEST_F(KeyboardTest, LongPressOnBackspaceClearsTheField) {
  InputField_user f("hello", TextItem::ANY, 10);
  screen.append(&f);
  VirtualKeyboard* kb = open(f);
  const int x = kb->getX() + 7 * kKey + 10, y = kb->getY() + 2 * kKey + 10;
  sys->touchEventDown(x, y);
  clock.advance(500);
  frames(1);
  EXPECT_EQ(f.getString(), "hello");
  clock.advance(600);
  frames(1);
  EXPECT_EQ(f.getString(), "");
  screen.removeAll();
}

TEST_F(KeyboardTest, TouchAboveClosesAndEditsTheTouchedField) {
  InputField_user a("", TextItem::ANY, 10), b("", TextItem::ANY, 10);
  a.setPosition(10, 100);
  b.setPosition(10, 300);
  screen.append(&a);
  screen.append(&b);
  VirtualKeyboard* ka = open(a);
  sys->touchEventDown(20, 305);
  EXPECT_EQ(ka->getState(), VirtualKeyboard::STATE_CLOSING);
  ASSERT_NE(b.getVirtualKeyboard(), nullptr);
  EXPECT_EQ(b.getVirtualKeyboard()->getState(), VirtualKeyboard::STATE_OPENNING);
  // A second keyboard while the first is still on screen is in place at once.
  frames(1);
  EXPECT_EQ(b.getVirtualKeyboard()->getState(), VirtualKeyboard::STATE_NORMAL);
  frames(6);
  tapKey(b.getVirtualKeyboard(), 4);
  EXPECT_EQ(b.getString(), "t");
  EXPECT_EQ(a.getString(), "");
  screen.removeAll();
}

TEST_F(KeyboardTest, BackKeyCloses) {
  InputField_user f("", TextItem::ANY, 10);
  screen.append(&f);
  VirtualKeyboard* kb = open(f);
  EXPECT_TRUE(kb->keyPressed(KEY_BACK));
  EXPECT_EQ(kb->getState(), VirtualKeyboard::STATE_CLOSING);
  screen.removeAll();
}

TEST(InputFieldUserTest, PasswordWithPictureTextShowsOnlyStars) {
  setViewWidth(640);
  setViewHeight(1024);
  InputField_user f("", TextItem::PASSWORD, 10);
  f.setShowImageText(true);
  f.setString("abc");
  EXPECT_EQ(f.getStringItem()->getLine(0), "***");
  EXPECT_EQ(f.getString(), "abc");
}

TEST(InputFieldUserTest, LongTextKeepsItsEndInView) {
  setViewWidth(640);
  setViewHeight(1024);
  InputField_user f("", TextItem::ANY, 100);
  std::string t(50, 'm');
  f.setString(t.c_str());
  const int tw = StringItem::getGBKStringWidth(t.c_str(), (unsigned)f.getStringItem()->getFontHeight());
  ASSERT_GT(tw, f.getStringItem()->getWidth());
  EXPECT_EQ(f.getStringItem()->getOffsetPostion(), -(tw - f.getStringItem()->getWidth()));
  EXPECT_TRUE(f.getStringItem()->getClipRectSetting());
  f.setString("m");
  EXPECT_EQ(f.getStringItem()->getOffsetPostion(), 0);
}

namespace {
class KeyboardPaint : public GLTest {
 protected:
  void open(InputField_user& f, int& drawsIdle, int& drawsHeld, int key) {
    f.edit();
    for (int i = 0; i < 4; i++) sys->handle(0.016f);
    VirtualKeyboard* kb = f.getVirtualKeyboard();
    zelGlLoadIdentity();
    kb->draw();  // renders the captions once
    zelResetDrawCount();
    zelGlLoadIdentity();
    kb->draw();
    drawsIdle = zelGetDrawCount();
    kb->touchEventDown((key % 10) * kKey + 5, (key / 10) * kKey + 5);
    zelGlLoadIdentity();
    kb->draw();  // renders the preview once
    zelResetDrawCount();
    zelGlLoadIdentity();
    kb->draw();
    drawsHeld = zelGetDrawCount();
    kb->touchEventUp((key % 10) * kKey + 5, (key / 10) * kKey + 5);
  }
  std::unique_ptr<SystemManager> sys;
  Component screen;
};
}  // namespace

TEST_F(KeyboardPaint, HeldKeyShowsAPreviewExceptOnTheNumberLayout) {
  ZEL_START_GL(640, 1024);
  FakeClock clock;
  PackageDir dir;
  sys.reset(new SystemManager());
  sys->setResPath("/res/Kb/");
  writeKeyboardPackage(dir, "/res/Kb/CommKeyboard.pakx");
  screen.setSize(640, 1024);
  sys->append(&screen);
  int idle = 0, held = 0;
  {
    InputField_user letters("", TextItem::ANY, 10);
    screen.append(&letters);
    open(letters, idle, held, 0);
    EXPECT_GT(held, idle);  // the key again and its enlarged caption
    EXPECT_EQ(letters.getString(), "q");
    screen.removeAll();
  }
  {
    InputField_user numbers("", TextItem::NUMERIC, 10);
    screen.append(&numbers);
    open(numbers, idle, held, 0);
    EXPECT_EQ(held, idle);
    screen.removeAll();
  }
  sys->removeAll();
}
