// Edit boxes and image buttons as headless controls over the GL view model.
#include "ZEL_Platform/platform/zelEditBox.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <map>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "compat/uikit/UIButton.h"
#include "compat/uikit/UITextInput.h"

double globalScaleFactor = 1.0;
double globalEAGLViewHeight = 480.0;
double globalKeyboardHeight = 240.0;
CGPoint globalGLViewCenterDefault = {160.0, 240.0};
int globalStatusBarOrientation = UIInterfaceOrientationPortrait;

namespace {

std::shared_ptr<UIView>& glViewHolder() {
  static std::shared_ptr<UIView> view = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
  return view;
}

struct MyEditText {
  std::string id;
};

struct SingleLineEntry {
  std::weak_ptr<UITextField> field;
  MyEditText record;
};

struct Tables {
  std::map<std::string, std::weak_ptr<UIView>> views;
  std::map<std::string, SingleLineEntry> singleLine;
  std::map<std::string, TextChangedCallBackStruct> textChanged;
  std::map<std::string, ButtonActionCallBackStruct> buttons;
};

Tables& tables() {
  static Tables t;
  return t;
}

std::shared_ptr<UIView> findView(const std::string& id) {
  Tables& t = tables();
  auto it = t.views.find(id);
  if (it == t.views.end()) return nullptr;
  std::shared_ptr<UIView> v = it->second.lock();
  if (!v) t.views.erase(it);  // ended behind our back: forget it
  return v;
}

// Moves or resizes a view through its frame; false when there is no such view.
template <class Change>
bool changeFrame(const std::string& id, Change change) {
  std::shared_ptr<UIView> v = findView(id);
  if (!v) return false;
  CGRect f = v->frame();
  change(f);
  v->setFrame(f);
  return true;
}

std::string toUtf8(const std::string& gbk) { return ZAduzev::G_CodeConverter::toUtf8(gbk); }
std::string toGbk(const std::string& utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

UIColor colourOf(int argb) {
  uint32_t c = static_cast<uint32_t>(argb);
  UIColor u;
  u.alpha = ((c >> 24) & 0xFF) / 255.0;
  u.red = ((c >> 16) & 0xFF) / 255.0;
  u.green = ((c >> 8) & 0xFF) / 255.0;
  u.blue = (c & 0xFF) / 255.0;
  return u;
}

double roundHalf(double v) { return std::trunc(v + 0.5); }

// The point forms of setViewPosition / setViewWidth / setViewHeight.
double placeX(int x) {
  return std::trunc(std::trunc(getGlobalScreenX() + roundHalf(x * getWidthZoom())) / globalScaleFactor);
}
double placeY(int y) {
  return std::trunc(std::trunc(getGlobalScreenY() + roundHalf(y * getHeightZoom())) / globalScaleFactor);
}
double sizeW(int w) { return std::trunc(roundHalf(w * getWidthZoom()) / globalScaleFactor); }
double sizeH(int h) { return std::trunc(roundHalf(h * getHeightZoom()) / globalScaleFactor); }

// The point forms of creation.
double createX(int x) {
  return std::trunc((x * getWidthZoom() + getGlobalScreenX()) / globalScaleFactor + 0.5);
}
double createY(int y) {
  return std::trunc((y * getHeightZoom() + getGlobalScreenY()) / globalScaleFactor + 0.5);
}

void applyAlignment(UITextControl& box, int alignment) {
  if (alignment & ALIGN_LEFT)
    box.setTextAlignment(NSTextAlignmentLeft);
  else if (alignment & ALIGN_RIGHT)
    box.setTextAlignment(NSTextAlignmentRight);
  else if (alignment & ALIGN_CENTER)
    box.setTextAlignment(NSTextAlignmentCenter);
}

UIKeyboardType keyboardOf(int code) {
  switch (code) {
    case KEYBOARD_NUMBER: return UIKeyboardTypeNumberPad;
    case KEYBOARD_ASCII: return UIKeyboardTypeASCIICapable;
    case KEYBOARD_PHONE: return UIKeyboardTypePhonePad;
    default: return UIKeyboardTypeDefault;
  }
}

UIEdgeInsets multiLineInsets() {
  UIEdgeInsets i;
  i.top = -8;
  i.left = -8;
  return i;
}

class SingleLineDelegate : public UITextFieldDelegate {
 public:
  bool shouldChangeCharactersInRange(UITextField* field, NSRange range, const std::string& s) override {
    if (UITextInputMode::currentPrimaryLanguage() == "emoji") return false;
    std::string id = zelNativeViewId(static_cast<UIView*>(field));
    Tables& t = tables();
    if (t.singleLine.count(id)) {
      std::string old = field->text();
      std::string next = old;
      if (range.location <= next.size()) next.replace(range.location, range.length, s);
      auto cb = t.textChanged.find(id);
      if (cb != t.textChanged.end() && cb->second.function) {
        TextChangedCallBackStruct call = cb->second;  // the callback may drop itself
        call.function(toGbk(next), toGbk(old), call.user);
      }
    }
    return true;
  }
  bool textFieldShouldReturn(UITextField* field) override {
    field->resignFirstResponder();
    return true;
  }
};

class MultiLineDelegate : public UITextViewDelegate {
 public:
  void textViewDidChange(UITextView* view) override { view->setContentInset(multiLineInsets()); }
};

SingleLineDelegate& singleLineDelegate() {
  static SingleLineDelegate d;
  return d;
}

MultiLineDelegate& multiLineDelegate() {
  static MultiLineDelegate d;
  return d;
}

// The keyboard's comings and goings slide the GL view, as the host view's
// keyboard notifications do on a device.
const bool g_keyboardObserved = [] {
  UIView::setKeyboardObserver([](bool shown) {
    if (shown)
      moveEGLViewOnKeyboardShow();
    else
      restoreEGLViewOnKeyboardHide();
  });
  return true;
}();

bool isEditBox(UIView* v) {
  return dynamic_cast<UITextField*>(v) != nullptr || dynamic_cast<UITextView*>(v) != nullptr;
}

}  // namespace

UIView* zelGetGLView() { return glViewHolder().get(); }

void zelSetGLViewFacts(double widthPt, double heightPt, double scaleFactor) {
  UIView* v = zelGetGLView();
  v->setFrame(CGRectMake(0, 0, widthPt, heightPt));
  globalScaleFactor = scaleFactor > 0 ? scaleFactor : 1.0;
  globalEAGLViewHeight = heightPt;
  globalKeyboardHeight = heightPt / 2;
  globalGLViewCenterDefault = v->center();
}

std::string zelNativeViewId(const void* view) {
  char buf[2 * sizeof(uintptr_t) + 1];
  std::snprintf(buf, sizeof buf, "%" PRIxPTR, reinterpret_cast<uintptr_t>(view));
  return buf;
}

std::string zelRegisterNativeView(const std::shared_ptr<UIView>& view) {
  if (!view) return std::string();
  std::string id = zelNativeViewId(view.get());
  tables().views[id] = view;
  return id;
}

UIView* zelFindNativeView(const std::string& id) { return findView(id).get(); }

std::string createEditText(int x, int y, int width, int height, int fontSize, int colour, bool visible,
                           bool singleLine, const std::string& text, bool password, int keyboardType,
                           int alignment, const std::string& /*hint*/) {
  if (!singleLine) {
    width += 16;
    height += 16;
  }
  CGRect frame =
      CGRectMake(createX(x), createY(y), std::trunc(width * getWidthZoom() / globalScaleFactor + 0.5),
                 std::trunc(height * getHeightZoom() / globalScaleFactor + 0.5));
  double fontPt = std::trunc(fontSize * getHeightZoom() / globalScaleFactor + 0.5);

  std::shared_ptr<UITextControl> box;
  if (singleLine) {
    auto field = std::make_shared<UITextField>(frame);
    field->setBorderStyle(UITextBorderStyleNone);
    field->setClearButtonMode(UITextFieldViewModeNever);
    field->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    field->setDelegate(&singleLineDelegate());
    if (keyboardType == KEYBOARD_DEFAULT) field->setReturnKeyType(UIReturnKeyDone);
    box = field;
  } else {
    auto view = std::make_shared<UITextView>(frame);
    view->setDelegate(&multiLineDelegate());
    view->setScrollEnabled(true);
    view->setContentInset(multiLineInsets());
    box = view;
  }
  box->setAutocorrectionType(UITextAutocorrectionTypeNo);
  box->setFontSize(fontPt);
  box->setBackgroundColor(UIColor());
  box->setOpaque(false);
  box->setTextColor(colourOf(colour));
  box->setSecureTextEntry(password);
  box->setKeyboardType(keyboardOf(keyboardType));
  if (!visible) box->setHidden(true);
  applyAlignment(*box, alignment);
  if (!text.empty()) box->setText(toUtf8(text));

  glViewHolder()->addSubview(box);
  std::string id = zelRegisterNativeView(box);
  if (singleLine) {
    SingleLineEntry e;
    e.field = std::static_pointer_cast<UITextField>(box);
    e.record.id = id;
    tables().singleLine[id] = e;
  }
  return id;
}

bool showView(const std::string& id) {
  std::shared_ptr<UIView> v = findView(id);
  if (!v) return false;
  v->setHidden(false);
  return true;
}

bool hideView(const std::string& id) {
  std::shared_ptr<UIView> v = findView(id);
  if (!v) return false;
  v->setHidden(true);
  return true;
}

bool removeView(const std::string& id) {
  Tables& t = tables();
  std::shared_ptr<UIView> v = findView(id);
  if (!v) return false;
  v->resignFirstResponder();
  v->removeFromSuperview();
  t.views.erase(id);
  t.singleLine.erase(id);
  t.buttons.erase(id);
  return true;  // `v` may end the view here
}

bool setViewPosition(const std::string& id, int x, int y) {
  return changeFrame(id, [&](CGRect& f) {
    f.origin.x = placeX(x);
    f.origin.y = placeY(y);
  });
}

bool setViewWidth(const std::string& id, int width) {
  return changeFrame(id, [&](CGRect& f) { f.size.width = sizeW(width); });
}

bool setViewHeight(const std::string& id, int height) {
  return changeFrame(id, [&](CGRect& f) { f.size.height = sizeH(height); });
}

bool setText(const std::string& id, const std::string& gbkText) {
  std::shared_ptr<UIView> v = findView(id);
  if (!v) return false;
  if (auto* box = dynamic_cast<UITextControl*>(v.get())) box->setText(toUtf8(gbkText));
  return true;
}

std::string getText(const std::string& id) {
  std::shared_ptr<UIView> v = findView(id);
  auto* box = dynamic_cast<UITextControl*>(v.get());
  if (!box || box->text().empty()) return std::string();
  return toGbk(box->text());
}

bool setTextMaxLength(const std::string& /*id*/, int /*length*/) { return true; }

void zelSetOnTextChangedCallback(const std::string& id, zelTextChangedFunc function, void* user) {
  TextChangedCallBackStruct s;
  s.function = function;
  s.user = user;
  tables().textChanged[id] = s;
}

void zelRemoveOnTextChangedCallback(const std::string& id) { tables().textChanged.erase(id); }

bool zelHideKeyboard() {
  bool any = false;
  std::vector<std::shared_ptr<UIView>> live;
  for (auto& entry : tables().views)
    if (auto v = entry.second.lock()) live.push_back(v);
  for (auto& v : live)
    if (v->isFirstResponder() && v->resignFirstResponder()) any = true;
  return any;
}

std::string createImageButton(int x, int y, int width, int height, int /*flag*/,
                              const std::string& normalImage, const std::string& selectedImage,
                              zelButtonActionFunc function, void* user) {
  std::shared_ptr<UIImage> normal = UIImage::imageWithContentsOfFile(normalImage);
  std::shared_ptr<UIImage> selected = UIImage::imageWithContentsOfFile(selectedImage);
  UIView* gl = zelGetGLView();

  double w = width == -1   ? gl->frame().size.width * getWidthZoom()
             : width == -2 ? (normal ? normal->size().width : 0) * getWidthZoom()
                           : width * getWidthZoom();
  double h = height == -1   ? gl->frame().size.height * getHeightZoom()
             : height == -2 ? (normal ? normal->size().height : 0) * getHeightZoom()
                            : height * getHeightZoom();
  CGRect frame = CGRectMake(createX(x), createY(y), std::trunc(w / globalScaleFactor + 0.5),
                            std::trunc(h / globalScaleFactor + 0.5));

  auto button = std::make_shared<UIButton>(frame);
  button->setImage(normal, UIControlStateNormal);
  button->setImage(selected, UIControlStateSelected);
  std::string id = zelNativeViewId(button.get());
  button->addTarget(UIControlEventTouchDown, [id] { zelOnButtonAction(id, BUTTON_TOUCH_DOWN); });
  button->addTarget(UIControlEventTouchUpInside, [id] {
    zelOnButtonAction(id, BUTTON_TOUCH_UP_INSIDE);
    zelOnButtonAction(id, BUTTON_CLICK);
  });
  button->addTarget(UIControlEventTouchCancel, [id] { zelOnButtonAction(id, BUTTON_TOUCH_CANCEL); });

  glViewHolder()->addSubview(button);
  zelRegisterNativeView(button);
  if (function) zelSetButtonActionCallback(id, function, user);
  return id;
}

void zelSetButtonActionCallback(const std::string& id, zelButtonActionFunc function, void* user) {
  ButtonActionCallBackStruct s;
  s.function = function;
  s.user = user;
  tables().buttons[id] = s;
}

void zelOnButtonAction(const std::string& id, int action) {
  Tables& t = tables();
  auto it = t.buttons.find(id);
  if (it == t.buttons.end() || !it->second.function) return;
  ButtonActionCallBackStruct call = it->second;
  call.function(action, call.user);
}

void moveEGLViewOnKeyboardShow() {
  double d = 0;
  for (auto& entry : tables().views) {
    std::shared_ptr<UIView> v = entry.second.lock();
    if (!v || v->isHidden() || !isEditBox(v.get())) continue;
    d = std::max(d, std::trunc(v->frame().origin.y + v->frame().size.height));
  }
  d = d + globalKeyboardHeight - globalEAGLViewHeight + 7;
  if (d < 1) return;
  CGPoint c = globalGLViewCenterDefault;
  switch (globalStatusBarOrientation) {
    case UIInterfaceOrientationPortrait: c.y -= d; break;
    case UIInterfaceOrientationPortraitUpsideDown: c.y += d; break;
    case UIInterfaceOrientationLandscapeRight: c.x += d; break;
    case UIInterfaceOrientationLandscapeLeft: c.x -= d; break;
    default: return;
  }
  UIView* gl = zelGetGLView();
  UIView::animateWithDuration(0.3, [gl, c] { gl->setCenter(c); });
}

void restoreEGLViewOnKeyboardHide() {
  UIView* gl = zelGetGLView();
  CGPoint c = globalGLViewCenterDefault;
  UIView::animateWithDuration(0.3, [gl, c] { gl->setCenter(c); });
}

bool zelNativeKeyboardInsert(const std::string& utf8) {
  auto* box = dynamic_cast<UITextControl*>(UIView::currentFirstResponder());
  return box && box->typeText(utf8);
}

bool zelNativeKeyboardBackspace() {
  auto* box = dynamic_cast<UITextControl*>(UIView::currentFirstResponder());
  return box && box->deleteBackward();
}

bool zelNativeKeyboardReturn() {
  UIView* holder = UIView::currentFirstResponder();
  if (auto* field = dynamic_cast<UITextField*>(holder)) return field->pressReturn();
  if (auto* view = dynamic_cast<UITextView*>(holder)) return view->typeText("\n");
  return false;
}
