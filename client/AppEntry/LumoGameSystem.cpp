#include "client/AppEntry/LumoGameSystem.h"

#include <algorithm>
#include <map>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelDevice.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelSettings.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "client/AppEntry/PlaceholderScene.h"
#include "client/MsgMgr/Common.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgHandle.h"
#include "client/Notification/NotificationCenter.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "client/Script/VarnokLuaEngine.h"
#include "client/Sound/SoundEngine.h"
#include "client/Tickets/TicketsProtocol.h"
#include "client/Utils/GlobalDataUtil.h"

namespace zelframe {

const char* const kGameResPath = "/res/Varnok/ScreenSize.640x1024/";
const char* const kGameSoundPath = "/res/Varnok/Sound/";
const char* const kGameName = "Varnok";

namespace {
const char* const kGameLogTag = "LumoGameSystem";
const int kSnapshotQuality = 100;
const char* const kFirstSceneSetting = "zel.first_scene";

std::function<Component*()>& registeredFirstScene() {
  static std::function<Component*()> make;
  return make;
}
}  // namespace

void registerFirstScene(std::function<Component*()> make) { registeredFirstScene() = std::move(make); }

namespace {
std::map<std::string, std::function<Component*()>>& namedFirstScenes() {
  static std::map<std::string, std::function<Component*()>> named;
  return named;
}
}  // namespace

void registerNamedFirstScene(const std::string& name, std::function<Component*()> make) {
  namedFirstScenes()[name] = std::move(make);
}

namespace {
std::function<void()>& registeredReplayLogin() {
  static std::function<void()> replay;
  return replay;
}
std::function<void()>& registeredSystemEnd() {
  static std::function<void()> end;
  return end;
}
std::function<void(lua_State*)>& registeredBindingModules() {
  static std::function<void(lua_State*)> open;
  return open;
}
}  // namespace

void registerBindingModules(std::function<void(lua_State*)> open) {
  registeredBindingModules() = std::move(open);
}

void registerReplayLogin(std::function<void()> replay) { registeredReplayLogin() = std::move(replay); }
void registerSystemEnd(std::function<void()> end) { registeredSystemEnd() = std::move(end); }

LumoGameSystem::LumoGameSystem() {
  CPCUtils::initNetwork();
  m_comm.reset(new CommunicationMgr());
  m_comm->addNetMsgListener(this);
  CommunicationHooks& h = m_comm->hooks();
  h.exitApplication = [] { zelExit(); };
  // The login flow replays the booking and the game login; without it a
  // reconnection books the router again.
  h.replayLogin = [this] {
    if (registeredReplayLogin()) {
      registeredReplayLogin()();
      return;
    }
    MsgEncoder e;
    e.encodeBookRouterMsg();
    sendRequest(e);
  };
  MsgHandle::setCommunicationMgr(m_comm.get());
  GlobalDataUtil::setBundle(&m_bundle);
  m_firstScene = registeredFirstScene();
  // The host's own test scene on request: its tests drive the host with it.
  if (!m_firstScene || Settings::get(kFirstSceneSetting) == "test") m_firstScene = &makePlaceholderScene;
  auto named = namedFirstScenes().find(Settings::get(kFirstSceneSetting));
  if (named != namedFirstScenes().end() && named->second) m_firstScene = named->second;
  // Refresh timers refresh only over a connection that is not being
  // re-established; a withheld refresh comes when it is.
  RefreshTimer::hooks().connectionReady = [this] { return m_comm && !m_comm->isReconnecting(); };
}

LumoGameSystem::~LumoGameSystem() {
  // A tutorial page shown on the system object goes with it: the tutorial
  // controller, taken down after, would reach for it to take it down.
  GuideScene::destroyPagesOn(this);
  if (registeredSystemEnd()) registeredSystemEnd()();
  RefreshTimer::hooks().connectionReady = nullptr;
  if (m_endMainScreen) m_endMainScreen();
  SystemManager::gc();
  MsgHandle::setCommunicationMgr(nullptr);
  if (m_comm) {
    m_comm->removeNetMsgListener(this);
    m_comm->clear();
    m_comm->closeSocketCommunicatorCenter(false);
  }
  CPCUtils::cleanupNetwork();
  SoundEngine::destroyInstance();
  NotificationCenter::destroyNotificationCenter();
  TicketsProtocol::destroy();
  m_comm.reset();
  // Queued for the deferred deletion while a system object stands: gone now.
  DataCenter::destroy();
  SystemManager::gc();
  if (GlobalDataUtil::bundle() == &m_bundle) GlobalDataUtil::setBundle(nullptr);
}

LumoGameSystem* LumoGameSystem::getSystemInstance() {
  return dynamic_cast<LumoGameSystem*>(SystemManager::getSystemInstance());
}

void LumoGameSystem::start() {
  SystemManager::start();
  // The game's own engine, whose bridges reach the game classes' handlers.
  ZCLuaEngine* engine = VarnokLuaEngine::defaultEngine();
  ZCScriptEngineManager::sharedManager()->setScriptEngine(engine);
  openBindingModules(engine);
  // Updated scripts are found before the shipped ones.
  const std::string res = getResPath();
  const std::string roots[] = {zelGetFlashResRoot(), zelGetResRoot()};
  for (const std::string& root : roots) {
    engine->addSearchPath((root + res + "Script/").c_str());
    engine->addSearchPath((root + res + "Script/common/").c_str());
  }
  if (m_firstScene) {
    // The engine deletes the shown screen when it exits.
    if (Component* scene = m_firstScene()) SystemManager::show(scene);
  }
  if (m_startAction) m_startAction();
}

void LumoGameSystem::openBindingModules(ZCLuaEngine* engine) {
  lua_State* L = engine->getLuaState();
  if (!L) return;
  // The engine's own binding module is open already (the engine's init).
  // The game's modules open here in the order protocol, data centre, data
  // model, game classes (the last three from the layer above that names
  // their classes); the extensions come last.
  tolua_VarnokProtocol_open(L);
  if (registeredBindingModules()) registeredBindingModules()(L);
  luaopen_zel_extensions(L);
}

void LumoGameSystem::handle(float dt) {
  SystemManager::handle(dt);
  if (m_comm && m_messagePumpOn) m_comm->handle();
  applyKeepAwakeRule();
}

void LumoGameSystem::applyKeepAwakeRule() {
  // Unsigned: a clock that went backwards counts as long ago.
  uint64_t elapsed = zelGetPollingTime() - getLastTouchTime();
  bool next = keepAwakeAfter(m_keepAwake, elapsed);
  // The platform is told only of a change.
  if (next != m_keepAwake) {
    m_keepAwake = next;
    zelSetKeepScreenOn(next);
  }
}

bool LumoGameSystem::keepAwakeAfter(bool on, uint64_t elapsedMs) {
  if (on) return elapsedMs <= kKeepAwakeMs;
  return elapsedMs < kKeepAwakeMs;
}

bool LumoGameSystem::keyPressed(int key) {
  if (Component::keyPressed(key)) return true;
  if (key == kBackKey && m_showQuitDialog) {
    m_showQuitDialog();
    return true;
  }
  return false;
}

bool LumoGameSystem::execute(int msgId, void* msg) {
  if (!msg) return false;
  for (int i = getPopComponentsCount() - 1; i >= 0; --i) {
    Component* pop = getPopComponent(i);
    if (pop && pop->execute(msgId, msg)) return true;
  }
  if (Component* scene = SystemManager::getRoot()) {
    if (scene->execute(msgId, msg)) return true;
  }
  return MsgHandle::execute(msgId, msg) != 0;
}

void LumoGameSystem::onResume() {
  SystemManager::onResume();
  // A suspend may have slept past a refresh hour: check now, not a minute on.
  RefreshTimer::doCheckAllTime();
}

void LumoGameSystem::systemSnapScreenEventHandle() {
  if (!m_snapPending) return;
  m_snapPending = false;
  int w = getScreenWidth(), h = getScreenHeight();
  int outW = std::min(w, getViewWidth()), outH = std::min(h, getViewHeight());
  std::vector<char> jpeg;
  if (m_capture) jpeg = m_capture(0, 0, w, h, outW, outH, kSnapshotQuality);
  SnapshotReceiver receiver = std::move(m_snapReceiver);
  m_snapReceiver = nullptr;
  if (receiver) receiver(jpeg, m_snapArg);
}

void LumoGameSystem::zelHandleLaunchOptions(bool, const std::string&, const std::vector<char>&) {}

namespace {
LumoGameSystem::NamedCallRunner g_namedCallRunner = nullptr;
}

void LumoGameSystem::setNamedCallRunner(NamedCallRunner runner) { g_namedCallRunner = runner; }

void LumoGameSystem::setCallFuncNormal(std::string name, float delay) {
  // The manager says itself when nobody registered the name.
  if (g_namedCallRunner)
    g_namedCallRunner(name, delay);
  else
    log(kGameLogTag, "named call %s after %.2f s: nothing registered", name.c_str(), double(delay));
}

int LumoGameSystem::startSocketCommunicatorCenter() {
  return m_comm ? m_comm->startSocketCommunicatorCenter() : 0;
}
void LumoGameSystem::closeSocketCommunicatorCenter(bool flag) {
  if (m_comm) m_comm->closeSocketCommunicatorCenter(flag);
}
void LumoGameSystem::sendSocketMsg(char* data, int len, bool startTimer) {
  if (m_comm) m_comm->sendSocketMsg(data, len, startTimer);
}
bool LumoGameSystem::sendRequest(MsgEncoder& e) {
  if (e.getLength() <= 0) return false;
  sendSocketMsg(e.getBuffer(), e.getLength(), e.startsReplyTimer());
  return true;
}
void LumoGameSystem::startHttpTransfer() {
  if (m_comm) m_comm->startHttpTransfer();
}
void LumoGameSystem::closeHttpTransfer() {
  if (m_comm) m_comm->closeHttpTransfer();
}
void LumoGameSystem::sendHttpData(const char* url, const char* data, int len, HttpCallback* callback) {
  if (m_comm) m_comm->sendHttpData(url, data, len, callback);
}
void LumoGameSystem::startSystemSnapScreen(SnapshotReceiver receiver, int arg) {
  m_snapReceiver = std::move(receiver);
  m_snapArg = arg;
  m_snapPending = true;
}

void LumoGameSystem::registerMsgListener(CommunicationListener* l) {
  if (m_comm) m_comm->addNetMsgListener(l);
}
void LumoGameSystem::unregisterMsgListener(CommunicationListener* l) {
  if (m_comm) m_comm->removeNetMsgListener(l);
}
void LumoGameSystem::registerReconnectionListener(ReconnectionListener* l) {
  if (m_comm) m_comm->addReconnListener(l);
}
void LumoGameSystem::unregisterReconnectionListener(ReconnectionListener* l) {
  if (m_comm) m_comm->removeReconnListener(l);
}
int LumoGameSystem::registerReconnectionScriptHandler(int handler) {
  if (m_comm) return m_comm->addReconnScriptHandler(handler);
  // Nothing keeps the fresh id: it would stay in the script's registry.
  if (handler > 0) {
    if (ZCScriptEngineProtocol* engine = ZCScriptEngineManager::sharedManager()->getScriptEngine())
      engine->removeScriptHandler(handler);
  }
  return 0;
}
void LumoGameSystem::unregisterReconnectionScriptHandler(int handler) {
  if (m_comm) m_comm->removeReconnScriptHandler(handler);
}
void LumoGameSystem::unregisterHttpCallback(HttpCallback* callback) {
  if (m_comm) m_comm->removeHttpCallback(callback);
}

void LumoGameSystem::setAppStartPlatform(int platform) {
  m_appStartPlatform = platform;
  Common::sAppStartPlatform = platform;
}

bool LumoGameSystem::isAppStartFromTavvi() const { return m_appStartPlatform == kAppPlatformTavvi; }

}  // namespace zelframe
