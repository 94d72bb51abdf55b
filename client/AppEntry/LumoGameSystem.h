// The game's system object: the engine root the platform drives, owner of
// the communication manager, first listener of every decoded reply (routed
// to the pop-ups, the shown scene, then the fallback handler), and the
// per-frame network pump and keep-screen-awake rule.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Utils/Bundle.h"

struct lua_State;

namespace zelframe {

class HttpCallback;
class MsgEncoder;
class ZCLuaEngine;

// The screen is kept awake until this long after the last touch.
const uint64_t kKeepAwakeMs = 300000;
const int kBackKey = 4;
// The factory's values.
const int kDesignWidth = 640;
const int kDesignHeight = 1024;
extern const char* const kGameResPath;    // "/res/Varnok/ScreenSize.640x1024/"
extern const char* const kGameSoundPath;  // "/res/Varnok/Sound/"
extern const char* const kGameName;       // "Varnok"
const int kGameVersion = 917;
const int kGameId = 1;

// The first scene of every system object made afterwards, registered by the
// layer that owns it (the start-up's logo); without one, the placeholder.
void registerFirstScene(std::function<Component*()> make);
// A first scene chosen by name with the setting "zel.first_scene" (a
// development entry of a layer above, such as the battle's demo fight).
void registerNamedFirstScene(const std::string& name, std::function<Component*()> make);
// What a reconnection replays (the login flow's booking and game login);
// without one it books the router again.
void registerReplayLogin(std::function<void()> replay);
// Runs first when a system object ends (the login flow ends with it).
void registerSystemEnd(std::function<void()> end);
// Opens the binding modules of the layers above on the script engine's
// state, after the protocol module and before the extensions (the data
// centre, data model and game-class modules, in that order).
void registerBindingModules(std::function<void(lua_State*)> open);

class LumoGameSystem : public SystemManager, public CommunicationListener {
 public:
  using SnapshotReceiver = std::function<void(std::vector<char>& jpeg, int arg)>;
  // Captures the screen rectangle scaled to outW x outH as JPEG of the
  // quality; empty when nothing could be read. Filled by the layer that
  // owns the snapshot utility.
  using SnapshotCapture =
      std::function<std::vector<char>(int x, int y, int w, int h, int outW, int outH, int quality)>;

  LumoGameSystem();
  ~LumoGameSystem() override;

  static LumoGameSystem* getSystemInstance();

  void start() override;
  // Runs at the end of start(): the platform SDK's start in the running
  // client.
  void setStartAction(std::function<void()> action) { m_startAction = std::move(action); }
  void handle(float dt) override;
  bool keyPressed(int key) override;
  bool execute(int msgId, void* msg) override;
  void onResume() override;
  void systemSnapScreenEventHandle() override;
  void zelHandleLaunchOptions(bool, const std::string&, const std::vector<char>&) override;
  void setCallFuncNormal(std::string name, float delay) override;
  // Where named calls go: the battle's named-call manager puts itself here
  // when it is made. Answers whether the name was registered.
  using NamedCallRunner = bool (*)(const std::string& name, float seconds);
  static void setNamedCallRunner(NamedCallRunner runner);

  // Networking, forwarded to the communication manager.
  virtual int startSocketCommunicatorCenter();
  virtual void closeSocketCommunicatorCenter(bool flag);
  virtual void sendSocketMsg(char* data, int len, bool startTimer);
  // The one way a request framed in `e` reaches sendSocketMsg: with the
  // reply timer of the framed message's description. False, nothing sent,
  // when `e` framed nothing.
  bool sendRequest(MsgEncoder& e);
  virtual void startHttpTransfer();
  virtual void closeHttpTransfer();
  virtual void sendHttpData(const char* url, const char* data, int len, HttpCallback* callback);
  virtual void startSystemSnapScreen(SnapshotReceiver receiver, int arg);
  // A screenshot waits for the end of the frame.
  bool hasSnapshotRequest() const { return m_snapPending; }

  void registerMsgListener(CommunicationListener* l);
  void unregisterMsgListener(CommunicationListener* l);
  void registerReconnectionListener(ReconnectionListener* l);
  void unregisterReconnectionListener(ReconnectionListener* l);
  // The id once listed; 0 (the handler released) when listed already or
  // without a connection manager.
  int registerReconnectionScriptHandler(int handler);
  void unregisterReconnectionScriptHandler(int handler);
  void unregisterHttpCallback(HttpCallback* callback);

  int getAppStartPlatform() const { return m_appStartPlatform; }
  void setAppStartPlatform(int platform);
  bool isAppStartFromTavvi() const;
  // The latest wake-up of the app by the platform SDK, as it reported it.
  struct WakeupRecord {
    int flag = 0;
    int platform = 0;
    std::string texts[6];
  };
  void setWakeupRecord(const WakeupRecord& r) { m_wakeup = r; }
  const WakeupRecord& getWakeupRecord() const { return m_wakeup; }

  CommunicationMgr* getCommunicationMgr() { return m_comm.get(); }
  // Off, the frame pump of the communication manager waits: replies stay
  // in the socket until it is on again (a screen holds them under a
  // transition).
  void setMessagePumpOn(bool on) { m_messagePumpOn = on; }
  bool messagePumpOn() const { return m_messagePumpOn; }
  // The running game's key/blob store (the zone-list record lives here).
  Bundle& getBundle() { return m_bundle; }
  // The keep-awake state after a frame whose last touch was elapsedMs ago.
  static bool keepAwakeAfter(bool on, uint64_t elapsedMs);
  bool isKeepAwake() const { return m_keepAwake; }

  // Seams the later screens fill.
  void setQuitDialog(std::function<void()> show) { m_showQuitDialog = std::move(show); }
  // Ends the main screen when the system object goes (filled by it).
  void setMainScreenEnd(std::function<void()> end) { m_endMainScreen = std::move(end); }
  void setSnapshotCapture(SnapshotCapture capture) { m_capture = std::move(capture); }
  // Makes the first scene (the registered one by default).
  void setFirstSceneFactory(std::function<Component*()> make) { m_firstScene = std::move(make); }

 private:
  void openBindingModules(ZCLuaEngine* engine);
  void applyKeepAwakeRule();

  SnapshotReceiver m_snapReceiver;
  int m_snapArg = 0;
  bool m_snapPending = false;
  bool m_messagePumpOn = true;
  std::unique_ptr<CommunicationMgr> m_comm;
  Bundle m_bundle;
  bool m_keepAwake = false;
  int m_appStartPlatform = 0;
  WakeupRecord m_wakeup;
  std::function<void()> m_showQuitDialog;
  std::function<void()> m_endMainScreen;
  SnapshotCapture m_capture;
  std::function<Component*()> m_firstScene;
  std::function<void()> m_startAction;
};

}  // namespace zelframe
