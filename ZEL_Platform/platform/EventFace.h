// The interface through which the platform drives the root of the component
// tree. Every Component implements it; the frame loop reaches the root only
// through these operations (declared in their slot order).
#pragma once
#include <string>
#include <vector>

namespace zelframe {

class EventFace {
 public:
  virtual ~EventFace() {}
  virtual void onInit() {}
  virtual void onPause() {}
  virtual void onResume() {}
  virtual void onRestart() {}
  virtual void onStart() {}
  virtual void onGetFocus() {}
  virtual void onLostFocus() {}
  virtual void onContextDestroy() {}
  virtual void onContextCreated() {}
  virtual void start() {}
  virtual void pause() {}
  virtual void exit() {}
  virtual void systemSnapScreenEventHandle() {}
  virtual bool isVisible() = 0;
  virtual void setX(int x) = 0;
  virtual void setY(int y) = 0;
  virtual void setPosition(int x, int y) = 0;
  virtual int getX() = 0;
  virtual int getY() = 0;
  virtual void setWidth(int w) = 0;
  virtual void setHeight(int h) = 0;
  virtual void setSize(int w, int h) = 0;
  virtual int getWidth() = 0;
  virtual int getHeight() = 0;
  virtual void handle(float dt) = 0;
  virtual void draw() = 0;
  virtual bool keyPressed(int key) = 0;
  virtual bool keyReleased(int key) = 0;
  virtual bool touchEventDown(int x, int y) = 0;
  virtual bool touchEventMoved(int x, int y) = 0;
  virtual bool touchEventUp(int x, int y) = 0;
  virtual int onAccelerometer(double, double, double, double) { return 0; }
  virtual void setFPS(int fps) = 0;
  virtual int getFPS() = 0;
  virtual int getFreshSX() = 0;
  virtual int getFreshSY() = 0;
  virtual int getFreshEX() = 0;
  virtual int getFreshEY() = 0;
  virtual void clearFreshRect() = 0;
  virtual void addToFreshRect(int x, int y, int w, int h) = 0;
  virtual void zelHandleLaunchOptions(bool, std::string const&, std::vector<char> const&) {}
  virtual std::string zelGetRootPath() { return std::string(); }
  virtual void onShare(int) {}
};

}  // namespace zelframe
