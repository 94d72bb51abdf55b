// The native keyboard as the frame loop and the host view reach it.
#pragma once

// Every view holding the keyboard gives it up; true when one did.
bool zelHideKeyboard();
void moveEGLViewOnKeyboardShow();
void restoreEGLViewOnKeyboardHide();
