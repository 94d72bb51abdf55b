// Native edit boxes and image buttons over the GL view, named by string ids;
// the keyboard and the slide of the GL view while it shows. Engine texts are
// GBK. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "ZEL_Platform/platform/zelKeyboard.h"
#include "compat/uikit/UIGeometry.h"

class UIView;

enum eKeyboardType { KEYBOARD_DEFAULT = 0, KEYBOARD_NUMBER = 1, KEYBOARD_ASCII = 2, KEYBOARD_PHONE = 3 };
enum eAlignType { ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTER = 4 };
enum eButtonAction {
  BUTTON_TOUCH_DOWN = 0,
  BUTTON_TOUCH_UP_INSIDE = 1,
  BUTTON_CLICK = 2,
  BUTTON_TOUCH_CANCEL = 3
};

// New text first, then the old one, both GBK.
typedef void (*zelTextChangedFunc)(std::string newText, std::string oldText, void* user);
typedef void (*zelButtonActionFunc)(int action, void* user);

struct TextChangedCallBackStruct {
  zelTextChangedFunc function = nullptr;
  void* user = nullptr;
};
struct ButtonActionCallBackStruct {
  zelButtonActionFunc function = nullptr;
  void* user = nullptr;
};

std::string createEditText(int x, int y, int width, int height, int fontSize, int colour, bool visible,
                           bool singleLine, const std::string& text, bool password, int keyboardType,
                           int alignment, const std::string& hint);
bool showView(const std::string& id);
bool hideView(const std::string& id);
bool removeView(const std::string& id);
bool setViewPosition(const std::string& id, int x, int y);
bool setViewWidth(const std::string& id, int width);
bool setViewHeight(const std::string& id, int height);
bool setText(const std::string& id, const std::string& gbkText);
std::string getText(const std::string& id);
bool setTextMaxLength(const std::string& id, int length);

void zelSetOnTextChangedCallback(const std::string& id, zelTextChangedFunc function, void* user);
void zelRemoveOnTextChangedCallback(const std::string& id);

std::string createImageButton(int x, int y, int width, int height, int flag, const std::string& normalImage,
                              const std::string& selectedImage, zelButtonActionFunc function, void* user);
void zelSetButtonActionCallback(const std::string& id, zelButtonActionFunc function, void* user);
void zelOnButtonAction(const std::string& id, int action);

// zelHideKeyboard, moveEGLViewOnKeyboardShow and restoreEGLViewOnKeyboardHide
// are declared in zelKeyboard.h.

// The host's own keyboard, typing into the box that holds the keyboard (as
// the system keyboard would, through the same delegate checks). False when
// no box holds it or the change was refused.
bool zelNativeKeyboardInsert(const std::string& utf8);
bool zelNativeKeyboardBackspace();
bool zelNativeKeyboardReturn();

// A host without native controls draws and edits the boxes itself. The
// shown edit box under a point of the GL view (points), topmost first, or
// empty; a tap on a box gives it the keyboard (false when it cannot take it);
// whether a box holds the keyboard, and its frame in points.
std::string zelEditBoxAt(double xPt, double yPt);
bool zelTapEditBox(const std::string& id);
bool zelKeyboardHolder(CGRect* framePt = nullptr);
// Draws the shown boxes over the frame just painted (GL thread, after
// zelRender): the text in the box's font and colour, bullets for a password,
// and the caret of the box holding the keyboard.
void zelDrawEditBoxes();
// Lets go of the boxes' text textures while the GL context is still there.
void zelReleaseEditBoxPictures();

// For the web views, which share the table: enter a view made elsewhere
// (returns its id) and find a live one (null for an unknown id).
std::string zelRegisterNativeView(const std::shared_ptr<UIView>& view);
UIView* zelFindNativeView(const std::string& id);
