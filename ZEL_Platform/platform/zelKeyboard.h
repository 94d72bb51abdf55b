// The keys: the codes the host sends for its keys and the widgets act on, and
// the native keyboard as the frame loop and the host view reach it.
#pragma once

// Key codes of the input queue (the names scripts know them by).
enum zelKeyCode {
  KEY_BACK = 4,
  KEY_DPAD_UP = 19,
  KEY_DPAD_DOWN = 20,
  KEY_DPAD_LEFT = 21,
  KEY_DPAD_RIGHT = 22,
  KEY_DPAD_CENTER = 23,
  KEY_MENU = 82,
};

// Every view holding the keyboard gives it up; true when one did.
bool zelHideKeyboard();
void moveEGLViewOnKeyboardShow();
void restoreEGLViewOnKeyboardHide();
