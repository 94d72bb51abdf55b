// Root of the component tree and the object the platform drives: current
// screen (child 0), per-frame update order, deferred deletion, speed factor,
// sizes, resource paths and the game's identity values.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

// The scroll widgets' touch velocity tracker, which the root manager feeds
// with every touch point; the widget layer implements it.
class TouchVelocityTracker {
 public:
  virtual void addPoint(float x, float y, int64_t timeMs) = 0;
  // The touch ended: the tracker may go back to its pool.
  virtual void recycle() = 0;

 protected:
  ~TouchVelocityTracker() = default;
};

// What the root manager needs of the layers above the component tree; each
// fills in its part when it is linked, and any part may stay empty.
struct SystemManagerHooks {
  // Widgets: a tracker for the touches to come, and its disposal.
  TouchVelocityTracker* (*obtainVelocityTracker)() = nullptr;
  void (*deleteVelocityTracker)(TouchVelocityTracker* tracker) = nullptr;
  // Studio: frees the image resources of every loaded package.
  void (*freePackageResources)() = nullptr;
};

class SystemManager : public Component {
 public:
  SystemManager();
  ~SystemManager() override;

  void handle(float dt) override;
  void paintPopComponents() override;
  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;
  int getFPS() override;

  void onInit() override;
  void onPause() override;
  void onResume() override;
  void onRestart() override;
  void onStart() override;
  void onGetFocus() override;
  void onLostFocus() override;
  void onContextDestroy() override;
  void onContextCreated() override;
  virtual void ContextDestroyed();
  void systemSnapScreenEventHandle() override;
  void start() override;
  void pause() override;
  void exit() override;
  virtual void finish();
  virtual void setSpeed(float speed);
  virtual float getSpeed();
  // Frames whose handling has ended: the same number all through one frame,
  // so a component can put off work to the next one.
  uint64_t framesHandled() const { return m_framesHandled; }
  virtual void handleFPS();
  virtual void drawFPS();
  virtual void setOrientation(int orientation);
  virtual void setFullScreen(bool on);
  virtual int getOrientation();
  virtual int getPhysicalWidth();
  virtual int getPhysicalHeight();
  virtual int getLogicalWidth();
  virtual int getLogicalHeight();
  virtual void setPhysicalWidth(int w);
  virtual void setPhysicalHeight(int h);
  virtual void setLogicalWidth(int w);
  virtual void setLogicalHeight(int h);
  virtual const std::string& getResPath();
  virtual const std::string& getSoundResPath();
  virtual void setResPath(char const* path);
  virtual void setSoundResPath(char const* path);
  int onAccelerometer(double x, double y, double z, double t) override;
  void zelHandleLaunchOptions(bool, std::string const&, std::vector<char> const&) override;
  virtual int getGameId();
  virtual void setCallFuncNormal(std::string key, float value);

  // The registered system manager, or null.
  static SystemManager* getSystemInstance();
  // The current screen, or null.
  static Component* getRoot();
  // The top pop component of the system manager, or null.
  static Component* getTop();
  // Makes `screen` the current screen (child 0).
  static void show(Component* screen);
  // Queues `obj` for deletion at the end of the frame.
  static void deleteGC(ZelObject* obj);
  // Deletes every queued object, including those queued meanwhile; nothing
  // while an object is in one of its own calls (ZelObject::InCall).
  static void gc();

  void lockLogic();
  void unlockLogic();
  bool isLockLogic();

  void setGameId(int id) { m_gameId = id; }
  unsigned getServerEnv() const { return m_serverEnv; }
  void setServerEnv(unsigned env) { m_serverEnv = env; }
  int getGameVersion() const { return m_gameVersion; }
  void setGameVersion(int v) { m_gameVersion = v; }
  const std::string& getGameNameEN() const { return m_gameNameEN; }
  void setGameNameEN(std::string name) { m_gameNameEN = std::move(name); }
  bool isFullScreen() const { return m_fullScreen; }
  uint64_t getLastTouchTime() const { return m_lastTouchTime; }
  TouchVelocityTracker* getVelocityTracker() const { return m_velocityTracker; }
  // Measured frame rate of handleFPS, -1 until the first window closed.
  int getMeasuredFPS() const { return m_fpsRate; }
  bool isQueuedForDeletion(ZelObject* obj) const;

  static SystemManagerHooks& hooks();

 protected:
  float calculateDeltaTime();
  void trackTouch(int x, int y);

  int m_physicalWidth;
  std::string m_resPath;
  std::string m_soundResPath;
  int m_physicalHeight;
  int m_logicalWidth;
  int m_logicalHeight;
  int m_orientation = 0;
  bool m_fullScreen = false;
  int m_logicLock = 0;
  uint64_t m_lastUpdateTime = 0;
  float m_speed = 1.0f;
  uint64_t m_framesHandled = 0;
  std::list<ZelObject*>* m_deleteList;
  TouchVelocityTracker* m_velocityTracker = nullptr;
  unsigned m_serverEnv = 0;
  int m_gameId = 0;
  int m_gameVersion = 0;
  uint64_t m_lastTouchTime;
  std::string m_gameNameEN = "ZEL_APP1";

  // handleFPS window.
  bool m_fpsStarted = false;
  uint64_t m_fpsWindowStart = 0;
  int m_fpsCount = 0;
  int m_fpsRate = -1;
  int m_fpsShown = -1;
};

}  // namespace zelframe
