// The few platform services the studio objects use, behind one seam so the
// package code reads the same whichever way the platform provides them.
#pragma once
#include <cstdint>
#include <string>

namespace zelframe {

// Key-frame units, frame periods and delays of the studio objects count in
// milliseconds.
const int kMsPerSecond = 1000;

namespace studiohost {

std::string flashResRoot();
std::string resRoot();
bool fileExists(std::string const& path);

int viewWidth();
int viewHeight();
int screenWidth();
int screenHeight();
// Switches the logical view size and rebuilds the render environment for
// the unchanged screen.
void switchViewSize(int w, int h);

int64_t timePerFrame();
// Tests fix the frame period the animations step by; -1 follows the engine.
void setTimePerFrameForTest(int64_t ms);
float systemSpeed();
int64_t now();
int touchIndex();
// Tests name the finger of the event being handled; -1 follows the engine.
void setTouchIndexForTest(int index);
bool hideKeyboard();

void drawBitmap(int texture, int texW, int texH, int x, int y, int w, int h, int u0, int v0, int u1, int v1,
                int u2, int v2, int u3, int v3);
void beginRotate(float degrees, int cx, int cy);
void endRotate();
void beginAlpha(float a);
void endAlpha();
void translate(int dx, int dy);
void fillRect(int x, int y, int w, int h, unsigned colour);

}  // namespace studiohost
}  // namespace zelframe
