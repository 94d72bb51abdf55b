// The windows of the native stand-ins (the Lumo SDK's web window among them)
// as a host without native windows shows them: drawn over the frame through
// the engine, and touched through, in place of the engine, where they lie.
// Points of the GL view, main thread.
#pragma once

// Draws every shown window over the frame just painted, in the order they
// were made (the newest on top): backgrounds, a navigation bar with its
// title and left button, a web view's page, a busy indicator; each where
// its slide has it now.
void zelDrawNativeWindows();
// Whether a shown window covers the point: the touch is the window's.
bool zelNativeWindowAt(double xPt, double yPt);
// A tap released at the point on the topmost window there: the bar button
// under it is pressed. False when none is.
bool zelTapNativeWindow(double xPt, double yPt);
// Lets go of the windows' text textures while the GL context is still there.
void zelReleaseNativeWindowPictures();
