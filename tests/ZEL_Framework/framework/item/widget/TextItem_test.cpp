// Text view, native text editor and the system input field: password
// masking, cursor, layout width, box creation, text change notifications
// (new text first) and giving way to dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextEditor.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "compat/uikit/UITextInput.h"
#include "support/clock/FakeClock.h"
#include "support/script/RecordingScriptEngine.h"

using namespace zelframe;

namespace {

void screen() {
  setViewWidth(640);
  setViewHeight(1024);
  initGUIEnv(640, 1024, 0, 0);
  zelSetGLViewFacts(640, 1024, 1.0);
}

struct Change {
  Component* source;
  std::string newText, oldText;
};

class Watcher : public TextWatcher {
 public:
  std::vector<Change> changes;
  void onTextChanged(Component& source, std::string& newText, std::string& oldText) override {
    changes.push_back({&source, newText, oldText});
  }
};

UITextField* box(TextEditor* e) {
  return e && e->getSystemFlag() ? dynamic_cast<UITextField*>(zelFindNativeView(*e->getSystemFlag()))
                                 : nullptr;
}

std::string gbk(const char* utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

}  // namespace

TEST(TextItemTest, PasswordShowsTheLastTypedCharacterForAWhile) {
  screen();
  TextItem t;
  t.setSize(200, 40);
  t.setInputType(TextItem::PASSWORD);
  t.setDelayLastChar(true);
  t.setDelayTimeLastCharFrames(3);
  t.setString("a");
  EXPECT_EQ(t.getStringItem()->getLine(0), "a");
  t.setString("ab");
  EXPECT_EQ(t.getStringItem()->getLine(0), "*b");
  t.setString("abc");
  EXPECT_EQ(t.getStringItem()->getLine(0), "**c");
  EXPECT_EQ(t.getString(), "abc");
  for (int i = 0; i < 3; i++) t.handle(0.016f);
  EXPECT_EQ(t.getStringItem()->getLine(0), "**c");
  t.handle(0.016f);
  EXPECT_EQ(t.getStringItem()->getLine(0), "***");
  EXPECT_EQ(t.getLastCharTimer(), -1);
  t.setString("ab");  // shorter: stars only
  EXPECT_EQ(t.getStringItem()->getLine(0), "**");
}

TEST(TextItemTest, OverflowingTextIsLaidOutNarrowerByTheBar) {
  screen();
  TextItem t;
  t.setSize(100, 40);
  t.setScrollBarWidth(10);
  std::string longText(60, 'a');
  t.setString(longText.c_str());
  EXPECT_EQ(t.getStringItem()->getWidth(), 90);
  EXPECT_GT(t.getScrollBarTotalHeight(), 40);
  EXPECT_EQ(t.getScrollBarTotalHeight(), t.getStringItem()->getHeight());

  TextItem hidden;
  hidden.setSize(100, 40);
  hidden.setScrollBarWidth(10);
  hidden.setHideScrollBar(true);
  hidden.setString(longText.c_str());
  EXPECT_EQ(hidden.getStringItem()->getWidth(), 100);
}

TEST(TextItemTest, CursorPositionAndBlink) {
  screen();
  zeltest::FakeClock clock(1500 * 1000);
  TextItem t;
  t.setSize(300, 40);
  EXPECT_EQ(t.getCursorPositionX(), t.getStringItem()->getX() + 2);  // empty field
  t.setString("abc");
  EXPECT_EQ(t.getCursorLine(), 0);
  EXPECT_EQ(t.getCursorColumn(), 3);
  EXPECT_EQ(t.getCursor(), 3);
  EXPECT_EQ(t.getCursorPositionX(), StringItem::getGBKStringWidth("abc", t.getFontHeight()));
  EXPECT_EQ(t.getCursorPositionY(), (40 - t.getFontHeight()) / 2);
  t.setCursor(0, 1);
  EXPECT_EQ(t.getRightCursorPosition(), 2);
  t.setString("a#12b");
  t.setCursor(0, 1);
  EXPECT_EQ(t.getRightCursorPosition(), 4);  // "#12" is one step
  t.setCursor(0, 5);
  EXPECT_EQ(t.getRightCursorPosition(), -1);

  // A long text: the cursor never passes the right edge.
  t.setString(std::string(40, 'm').c_str());
  t.setCursor(0, 40);
  EXPECT_LE(t.getCursorPositionX(), 300 - 2);
}

TEST(TextItemTest, TapOnAnEnabledFieldStartsEditing) {
  screen();
  zeltest::FakeClock clock;
  struct Editing : TextItem {
    int edits = 0;
    void edit() override { edits++; }
  } t;
  t.setSize(200, 40);
  t.setString("x");
  t.touchEventDown(10, 10);
  t.touchEventUp(10, 10);
  EXPECT_EQ(t.edits, 0);  // not enabled
  t.setEnable(true);
  t.touchEventDown(10, 10);
  clock.advance(60);
  t.handle(0.016f);  // press handed on after the delay
  t.touchEventUp(10, 10);
  EXPECT_EQ(t.edits, 1);
}

TEST(TextEditorTest, BoxMadeOnFirstShowWithTheStoredText) {
  screen();
  TextEditor e("hello", TextItem::NUMERIC, 12);
  e.initBound(10, 20, 200, 40);
  EXPECT_EQ(e.getString(), "");  // no box yet
  EXPECT_EQ(e.getSystemFlag(), nullptr);
  e.setString("hi");
  e.show();
  UITextField* f = box(&e);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->text(), "hi");
  EXPECT_EQ(e.getString(), "hi");
  EXPECT_EQ(f->keyboardType(), UIKeyboardTypeNumberPad);
  EXPECT_TRUE(e.isVisible());
  e.hide();
  EXPECT_FALSE(e.isVisible());
  e.show();
  EXPECT_EQ(box(&e), f);  // the same box again
}

TEST(TextEditorTest, TypingReportsNewTextFirstToListenerAndScript) {
  screen();
  zeltest::RecordingScriptEngine engine;
  TextEditor e("", TextItem::ANY, 20);
  e.initBound(0, 0, 200, 40);
  Watcher w;
  e.setTextWatcher(&w);
  e.setScriptHandlerTextWatcher(7);
  e.show();
  ASSERT_NE(box(&e), nullptr);
  ASSERT_TRUE(box(&e)->typeText("ab"));
  ASSERT_EQ(w.changes.size(), 1u);
  EXPECT_EQ(w.changes[0].newText, "ab");
  EXPECT_EQ(w.changes[0].oldText, "");
  EXPECT_EQ(w.changes[0].source, &e);
  const zeltest::ScriptCall* c = engine.last("executeTextChanged:TextEditor");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->first, &e);
  EXPECT_EQ(c->text1, "ab");
  EXPECT_EQ(c->text2, "");
  e.setScriptHandlerTextWatcher(8);
  EXPECT_EQ(engine.removedHandlers, std::vector<int>{7});
}

TEST(TextEditorTest, MultiLineEditorNeverReports) {
  screen();
  TextEditor e("", TextItem::ANY, 20);
  e.initBound(0, 0, 200, 80);
  e.setSingleLine(false);
  Watcher w;
  e.setTextWatcher(&w);
  e.show();
  ASSERT_NE(e.getSystemFlag(), nullptr);
  auto* v = dynamic_cast<UITextControl*>(zelFindNativeView(*e.getSystemFlag()));
  ASSERT_NE(v, nullptr);
  v->typeText("abc");
  EXPECT_TRUE(w.changes.empty());
}

TEST(InputFieldSysTest, NativeBoxEditsAndReportsToTheField) {
  screen();
  zeltest::RecordingScriptEngine engine;
  InputField_sys f("", TextItem::ANY, 16);
  EXPECT_EQ(f.getWidth(), 210);
  EXPECT_EQ(f.getHeight(), f.getFontHeight() + 6);
  EXPECT_FALSE(f.getStringItem()->isVisible());
  Watcher w;
  f.setInputListener(&w);
  f.setScriptHandlerTextWatcher(3);
  f.setString(gbk("主公").c_str());
  f.showNotify();
  ASSERT_NE(box(f.getTextEditor()), nullptr);
  EXPECT_EQ(box(f.getTextEditor())->text(), "主公");
  ASSERT_TRUE(box(f.getTextEditor())->typeText("a"));
  ASSERT_EQ(w.changes.size(), 1u);
  EXPECT_EQ(w.changes[0].source, &f);
  EXPECT_EQ(w.changes[0].newText, gbk("主公a"));
  EXPECT_EQ(w.changes[0].oldText, gbk("主公"));
  EXPECT_EQ(f.getString(), gbk("主公a"));
  const zeltest::ScriptCall* c = engine.last("executeTextChanged:InputField_sys");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->first, &f);
  EXPECT_EQ(c->text1, gbk("主公a"));
  EXPECT_EQ(c->text2, gbk("主公"));
  f.hideNotify();
  EXPECT_FALSE(f.getTextEditor()->isVisible());
}

TEST(InputFieldSysTest, NumericFieldGetsTheNumberPad) {
  screen();
  InputField_sys f("1", TextItem::NUMERIC, 6);
  EXPECT_EQ(f.getInputMethod(), 3);
  f.showNotify();
  ASSERT_NE(box(f.getTextEditor()), nullptr);
  EXPECT_EQ(box(f.getTextEditor())->keyboardType(), UIKeyboardTypeNumberPad);
}

TEST(InputFieldSysTest, BoxGivesWayToADialogAndComesBack) {
  screen();
  SystemManager sys;
  Component screenRoot;
  screenRoot.setSize(640, 1024);
  sys.append(&screenRoot);
  InputField_sys f("", TextItem::ANY, 16);
  f.setMotherWindow(&screenRoot);
  screenRoot.append(&f);
  f.showNotify();
  ASSERT_NE(box(f.getTextEditor()), nullptr);
  box(f.getTextEditor())->typeText("typed");
  Component dialog;
  screenRoot.addPopComponent(&dialog);
  f.handle(0.016f);
  EXPECT_FALSE(f.getTextEditor()->isVisible());
  EXPECT_TRUE(f.getStringItem()->isVisible());
  EXPECT_EQ(f.getStringItem()->getLine(0), "typed");
  screenRoot.removePopComponent(&dialog);
  f.handle(0.016f);
  EXPECT_TRUE(f.getTextEditor()->isVisible());
  EXPECT_FALSE(f.getStringItem()->isVisible());
  screenRoot.removeAll();
  sys.removeAll();
}

TEST(TextEditorTest, HidingRepaintsTheWholeScreenTwoFramesLater) {
  screen();
  SystemManager sys;
  TextEditor e("", TextItem::ANY, 20);
  e.initBound(0, 0, 100, 40);
  e.hide();  // no box yet: only the component hides
  EXPECT_TRUE(sys.isVisible());
  e.show();
  e.hide();
  EXPECT_TRUE(box(&e)->isHidden());
  EXPECT_FALSE(sys.isVisible());
  sys.handle(0.016f);
  EXPECT_FALSE(sys.isVisible());
  sys.handle(0.016f);
  EXPECT_TRUE(sys.isVisible());
}

#include "support/gl/GLFixture.h"

namespace {
class InputFieldPaint : public zeltest::GLTest {};
}  // namespace

TEST_F(InputFieldPaint, NativeBoxFollowsTheDrawingOrigin) {
  ZEL_START_GL(640, 1024);
  screen();
  InputField_sys f("", TextItem::ANY, 16);
  f.setPosition(30, 40);
  f.showNotify();
  UITextField* b = box(f.getTextEditor());
  ASSERT_NE(b, nullptr);
  const double x0 = b->frame().origin.x, y0 = b->frame().origin.y;
  zelGlLoadIdentity();
  zelGlTranslate(0, 100);  // the screen scrolled or slid by 100
  f.draw();
  EXPECT_GT(b->frame().origin.y, y0 + 50);
  EXPECT_GE(b->frame().origin.x, x0);
  const double y1 = b->frame().origin.y;
  zelGlLoadIdentity();
  zelGlTranslate(0, 100);
  f.draw();  // unchanged origin: the box is left alone
  EXPECT_EQ(b->frame().origin.y, y1);
}
