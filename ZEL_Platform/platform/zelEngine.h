// Engine entry points: the host calls these to start the engine, run one
// frame per display refresh, and hand over touches, keys, size changes,
// pause, resume and shutdown. The root is reached only through EventFace.
#pragma once
#include <cstdint>

namespace zelframe {
class EventFace;
class zel_task;
}  // namespace zelframe

void zelInit(zelframe::EventFace* root);
void zelStart();
// One frame; true when something was painted and the host must present it.
bool zelRender();
void zelOnTouchDown(int x, int y, int index);
void zelOnTouchMove(int x, int y, int index);
void zelOnTouchUp(int x, int y, int index);
// Key events for hosts with keys (types 11 and 12 of the input queue).
void zelOnKeyDown(int key);
void zelOnKeyUp(int key);
void zelOnAccelerometer(double x, double y, double z, double timestamp);
void zelOnSizeChanged(int width, int height);
void zelPause();
void zelResume();
void zelExit();
void zelFinish();
// zelFinish, then ends the process with status 0.
void zelKill();
uint64_t zelGetTimePerFrame();
uint64_t zelGetPollingTime();
int zelGetTouchIndex();
void zelRequestClearDisplay(bool);
zelframe::EventFace* getAppInstance();
void zelShare(int code);
bool zelIsPaused();

namespace zelframe {
// What zelKill does after zelFinish; the default ends the process. Hosts and
// tests may replace it (null restores the default).
void zelSetKillHandler(void (*handler)());
// Pending input events (tests).
int zelPendingInputCount();
}  // namespace zelframe
