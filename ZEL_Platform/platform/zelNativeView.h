// The GL view as the native views see it: the parent of every edit box,
// button, web view and film, and the screen facts the host records. All in
// points; the host sets them (zelSetGLViewFacts) when it lays the view out.
#pragma once
#include <string>

#include "compat/uikit/UIGeometry.h"

class UIView;

enum UIInterfaceOrientation {
  UIInterfaceOrientationPortrait = 1,
  UIInterfaceOrientationPortraitUpsideDown = 2,
  UIInterfaceOrientationLandscapeRight = 3,
  UIInterfaceOrientationLandscapeLeft = 4,
};

extern double globalScaleFactor;           // pixels per point
extern double globalEAGLViewHeight;        // view height along the current orientation
extern double globalKeyboardHeight;        // half of the view height
extern CGPoint globalGLViewCenterDefault;  // resting centre of the view
extern int globalStatusBarOrientation;     // UIInterfaceOrientation

// The GL view; never null (a 320 x 480 view until the host sets the facts).
UIView* zelGetGLView();
// Host: the view's size in points and the scale; also resets the centre.
void zelSetGLViewFacts(double widthPt, double heightPt, double scaleFactor);

// The id of a native view: lower-case hex of its full address, no prefix.
std::string zelNativeViewId(const void* view);
