#include "tools/screens/Stage.h"

#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelSettings.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/GameServices.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Tickets/TicketsProtocol.h"
#include "tools/demores/DemoRes.h"
#include "tools/screens/NumberAudit.h"
#include "tools/screens/TextAudit.h"

namespace fs = std::filesystem;
using namespace zelframe;

namespace screens {

namespace {

const char* const kDemoZone = "演示一区";
// How long a stage waits at its end for the loads its screen started.
const int kLoadWaitSeconds = 30;
// Pop-ups closed on one component at a stage's end, at most.
const int kMaxClosings = 64;
const int kDemoZoneId = 1;

// One context for the whole process: packages cached by the resource
// manager keep their textures from one stage to the next.
HeadlessGL* sharedGL(std::string& error) {
  static HeadlessGL* gl = nullptr;
  static std::string failure;
  if (!gl && failure.empty()) {
    std::unique_ptr<HeadlessGL> g(new HeadlessGL);
    if (g->create(kScreenW, kScreenH))
      gl = g.release();
    else
      failure = "headless GL: " + g->error();
  }
  error = failure;
  return gl;
}

std::map<std::string, Screen>& registry() {
  static std::map<std::string, Screen> r;
  return r;
}

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

struct Stage::Impl {
  std::string dir;
  std::unique_ptr<LumoGameSystem> sys;
  std::vector<Component*> adopted;
  std::vector<std::function<void()>> undo;
};

Stage::Stage() : m(new Impl) {
  HeadlessGL* gl = sharedGL(error_);
  if (!gl) return;
  if (!fs::is_directory(demores::bundleRoot())) {
    error_ = "no demo resource set at " + demores::builtRoot();
    return;
  }
  // A folder of its own for the writable roots, holding a copy of the
  // set's tables.
  std::string tmpl = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                     "/zelscreens.XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    error_ = "cannot make a folder under " + tmpl;
    return;
  }
  m->dir = buf.data();
  fs::copy(demores::flashRoot(), m->dir + "/flash", fs::copy_options::recursive);
  Settings::set("zel.data_dir", m->dir + "/data");
  Settings::set("zel.res_root", demores::bundleRoot());
  Settings::set("zel.flash_root", m->dir + "/flash");
  reloadStorageRoots();
  CProject::resetPathFix();
  TestClock::setFake(kStartMs);
  TestClock::setSleepAdvances(true);
  // Studio animations step by the engine's frame period, which only the
  // engine's own frame loop sets: fixed here to the stage's.
  studiohost::setTimePerFrameForTest(kFrameMs);

  // Another context (a GL test fixture's) may have been current since the
  // last stage, and destroying it leaves none: textures made then get no id.
  if (!gl->makeCurrent()) {
    error_ = "cannot make the shared GL context current";
    return;
  }
  gl->bindTarget();
  setViewWidth(kScreenW);
  setViewHeight(kScreenH);
  initGUIEnv(kScreenW, kScreenH, 0, 0);

  m->sys.reset(new LumoGameSystem());
  LumoGameSystem& sys = *m->sys;
  sys.setPhysicalWidth(kScreenW);
  sys.setPhysicalHeight(kScreenH);
  sys.setSize(kScreenW, kScreenH);
  sys.setResPath(kGameResPath);
  sys.setSoundResPath(kGameSoundPath);
  sys.setGameVersion(kGameVersion);
  sys.setGameId(kGameId);
  sys.setGameNameEN(kGameName);
  installGameServices(&sys);
  // The client's start installs the script engine over the set's roots, so
  // that the formula scripts give the figures; its first screen and the
  // platform's start are not the stage's. A holder made before the start
  // holds bridges that never loaded.
  sys.setFirstSceneFactory(nullptr);
  sys.setStartAction(nullptr);
  FormularHolder::destroyInstance();
  sys.start();

  // The demo login, as the login flow hands it to the data side.
  std::vector<uint8_t> login = readAll(demores::replyPath("login"));
  GameSvrClientProto::TUserLoginRsp rsp;
  try {
    oyb::WyzReader is(login.data(), login.size());
    rsp.readFrom(is);
  } catch (const std::exception& e) {
    error_ = std::string("demo login: ") + e.what();
    return;
  }
  LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  info.setSelectZoneName(ZAduzev::G_CodeConverter::toGbk(kDemoZone));
  info.setSelectZoneID(kDemoZoneId);
  DataCenter::sharedDataCenter()->initDataCenter(rsp.stUserInfo);
  sys.handle(0);  // the frame clock starts here
}

Stage::~Stage() {
  for (auto it = m->undo.rbegin(); it != m->undo.rend(); ++it) (*it)();
  if (m->sys) {
    // A load still running on its thread tells its screen on the main
    // thread when done: told now, while the screen lives, and not the next
    // stage's frame after the screen is gone.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kLoadWaitSeconds);
    while ((zel_thread::liveThreadCount() > 0 || mainThreadTasks().count() > 0) &&
           std::chrono::steady_clock::now() < giveUp) {
      if (!mainThreadTasks().execute() || mainThreadTasks().count() == 0) std::this_thread::yield();
    }
    // The wait is shared: a page may put it up again as it goes, so it is
    // taken down after each round of closing.
    auto takeDownWait = [] {
      WaitingAnimation::notifyDispose();
      WaitingAnimation::destroyInstance();
    };
    takeDownWait();
    Toast::destroyInstance();
    // A dialog taken down without its dispose is nobody's.
    // A page shown again as the one over it goes may put up the wait once
    // more (the fight's loading page): the wait, shared, is only taken down,
    // and the closing ends after as many rounds as a stage ever stacks.
    auto closeAll = [](Component* parent) {
      for (int round = 0; round < kMaxClosings; ++round) {
        Component* top = parent->getPopComponent();
        if (!top) break;
        // Closed at once: a dialog's own close may first slide it away.
        top->remvoveAllActions();
        auto* d = dynamic_cast<StudioDialog*>(top);
        if (d && !dynamic_cast<WaitingAnimation*>(top)) d->StudioDialog::dispose();
        if (parent->getPopComponent() == top) parent->removePopComponent(top);
      }
    };
    // One the game took off the stage is the game's (the logout deletes
    // the main screen): never touched again.
    std::vector<Component*> adopted;
    for (Component* c : m->adopted)
      if (m->sys->getComponentIndexOf(c) >= 0) adopted.push_back(c);
    closeAll(m->sys.get());
    for (Component* c : adopted) closeAll(c);
    takeDownWait();
    // The dialogs closed go before the screens they stood on.
    SystemManager::gc();
    m->sys->removeAll();
    for (Component* c : adopted) delete c;
    m->adopted.clear();
    // A main screen the game made for itself on the stage (a guide's, a
    // feature's entry without one) is the stage's too: the next stage would
    // find it as the main screen.
    if (RootScene* root = RootScene::shareRootScene()) {
      root->remvoveAllActions();
      delete root;
    }
    DataCenter::destroy();
    SystemManager::gc();
    // A page deleted above may have put the wait up once more, on this
    // system object: taken down before the object goes.
    takeDownWait();
    m->sys.reset();
    SystemManager::gc();
    // One put up while the system object went stands on nothing now.
    if (WaitingAnimation* w = WaitingAnimation::existingInstance()) {
      w->setMotherWindow(nullptr);
      WaitingAnimation::destroyInstance();
    }
    // The tutorial's state (its pages, unlocks, idle tips) is one screen's;
    // the main screen's parts still call on it as they go.
    GuideCenter::destroyInstance();
    TicketsProtocol::getInstance()->getLoginInfo().reset();
    // The next stage loads the formulas over its own roots.
    FormularHolder::destroyInstance();
    ZCScriptEngineManager::sharedManager()->removeScriptEngine();
    // A screen the game showed for itself and never took down (a replayed
    // fight still playing) keeps its timers and actions in the process's
    // scheduler: they must not run in the next stage. The action manager's
    // own update (the lowest priority) stays.
    ZelNode::sharedScheduler()->unscheduleAllWithMinPriority(INT_MIN + 1);
    ZelNode::sharedActionManager()->removeAllActions();
  }
  TestClock::useReal();
  studiohost::setTimePerFrameForTest(-1);
  if (!m->dir.empty()) {
    Settings::unset("zel.data_dir");
    Settings::unset("zel.res_root");
    Settings::unset("zel.flash_root");
    reloadStorageRoots();
    CProject::resetPathFix();
    std::error_code ec;
    fs::remove_all(m->dir, ec);
  }
}

LumoGameSystem& Stage::system() { return *m->sys; }

void Stage::adopt(Component* c) {
  m->adopted.push_back(c);
  m->sys->append(c);
}

void Stage::advance(int ms) { TestClock::advance(ms); }

void Stage::onTeardown(std::function<void()> undo) { m->undo.push_back(std::move(undo)); }

void Stage::ownShown(Component* parent, Component* c) {
  onTeardown([parent, c] {
    if (parent->getComponentIndexOf(c) < 0) return;
    parent->remove(c);
    delete c;
  });
}

void Stage::frames(int n) {
  if (!ok()) return;
  std::string ignored;
  HeadlessGL* gl = sharedGL(ignored);
  // As the engine's frame: the main thread's tasks, the frame's work, the paint.
  for (int i = 0; i < n; ++i) {
    TestClock::advance(kFrameMs);
    mainThreadTasks().execute();
    m->sys->handle(kFrameMs / 1000.0f);
    if (!drawEvery_ && i + 1 < n) continue;
    gl->bindTarget();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    zelGlLoadIdentity();
    m->sys->draw();
    m->sys->clearFreshRect();
  }
  glFinish();
  pixels_ = zelReadFramebuffer(kScreenW, kScreenH);
}

Pixel Stage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH || pixels_.empty()) return Pixel{0, 0, 0, 0};
  size_t i = (size_t(y) * kScreenW + size_t(x)) * 4;
  return Pixel{pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

bool Stage::writePNG(const std::string& path) const {
  return !pixels_.empty() && zelWritePNG(path, kScreenW, kScreenH, pixels_);
}

namespace {

// The picture drawn alone on a clear screen, read back: what differs from
// its ground (the colour of most of its corners: the clear screen, a
// glyph's plate, a label's picture) and the opening round its middle, of
// the middle's own colour (a frame's).
Ink measureInk(CABase* picture) {
  Ink ink;
  std::string ignored;
  HeadlessGL* gl = sharedGL(ignored);
  if (!gl || !picture) return ink;
  const int w = std::min(picture->getWidth(), kScreenW), h = std::min(picture->getHeight(), kScreenH);
  ink.width = w;
  ink.height = h;
  if (w <= 0 || h <= 0) return ink;
  gl->bindTarget();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  zelGlLoadIdentity();
  zelGlTranslate(-picture->getX(), -picture->getY());
  picture->draw();
  zelGlLoadIdentity();
  glFinish();
  const std::vector<uint8_t> px = zelReadFramebuffer(kScreenW, kScreenH);
  auto at = [&](int x, int y) {
    const size_t i = (size_t(y) * kScreenW + size_t(x)) * 4;
    return uint32_t(px[i]) << 24 | uint32_t(px[i + 1]) << 16 | uint32_t(px[i + 2]) << 8 | px[i + 3];
  };
  std::map<uint32_t, int> corners;
  for (const auto& c : {std::make_pair(0, 0), std::make_pair(w - 1, 0), std::make_pair(0, h - 1),
                        std::make_pair(w - 1, h - 1)})
    ++corners[at(c.first, c.second)];
  const uint32_t ground = std::max_element(corners.begin(), corners.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                          })->first;
  // A channel this far off a colour is another colour.
  const int kInkStep = 48;
  auto differs = [&](uint32_t p, uint32_t from) {
    for (int shift : {24, 16, 8, 0})
      if (std::abs(int((p >> shift) & 0xFF) - int((from >> shift) & 0xFF)) > kInkStep) return true;
    return false;
  };
  auto inked = [&](int x, int y) { return differs(at(x, y), ground); };
  ink.left = ink.top = 1 << 30;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (inked(x, y)) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  if (ink.right < 0) ink.left = ink.top = 0;
  // The opening: the clear screen through the middle, as far as it reaches
  // (none when it reaches the edges, or the middle is drawn: a picture).
  const int cx = w / 2, cy = h / 2;
  const uint32_t clear = at(kScreenW - 1, kScreenH - 1);  // nothing is drawn there
  auto open = [&](int x, int y) { return !differs(at(x, y), clear); };
  if (!open(cx, cy)) return ink;
  int l = cx, r = cx, t = cy, b = cy;
  while (l > 0 && open(l - 1, cy)) --l;
  while (r + 1 < w && open(r + 1, cy)) ++r;
  while (t > 0 && open(cx, t - 1)) --t;
  while (b + 1 < h && open(cx, b + 1)) ++b;
  if (l > 0 && r + 1 < w && t > 0 && b + 1 < h) {
    ink.holeLeft = l;
    ink.holeRight = r;
    ink.holeTop = t;
    ink.holeBottom = b;
  }
  return ink;
}

std::string numberPlace(const ShownNumber& n) {
  return "(" + std::to_string(n.x) + ", " + std::to_string(n.y) + ") " + std::to_string(n.w) + " x " +
         std::to_string(n.h);
}

}  // namespace

std::vector<std::string> Stage::textFaults() {
  std::vector<std::string> out;
  if (!m->sys) return out;
  // Pictures are measured once a look: a number font's glyphs repeat.
  std::map<CABase*, Ink> measured;
  const InkOf ink = [&measured](CABase* picture) {
    auto it = measured.find(picture);
    return it != measured.end() ? it->second : (measured[picture] = measureInk(picture));
  };
  for (const ShownNumber& n : shownNumbers(m->sys.get())) {
    const std::string why = numberFault(n, ink);
    if (!why.empty()) out.push_back("number at " + numberPlace(n) + " " + why);
  }
  const std::vector<ScreenBox> pointers = guidePictures(m->sys.get());
  for (const ShownText& t : shownTexts(m->sys.get())) {
    std::string why = textFault(t);
    if (why.empty()) why = coverFault(t, pointers);
    if (!why.empty())
      out.push_back(why + " at (" + std::to_string(t.x) + ", " + std::to_string(t.y) + "), " +
                    std::to_string(t.w) + " x " + std::to_string(t.h) + " at (" + std::to_string(t.inX) +
                    ", " + std::to_string(t.inY) + ") of " + std::to_string(t.boxW) + " x " +
                    std::to_string(t.boxH) + ": \"" + t.text + "\"");
  }
  return out;
}

std::vector<std::string> Stage::texts() {
  std::vector<std::string> out;
  if (!m->sys) return out;
  for (const ShownText& t : shownTexts(m->sys.get()))
    out.push_back("(" + std::to_string(t.x) + ", " + std::to_string(t.y) + ") " + std::to_string(t.w) +
                  " x " + std::to_string(t.h) + ": " + t.text);
  for (const ShownNumber& n : shownNumbers(m->sys.get()))
    out.push_back(numberPlace(n) + ": [number] " + n.text);
  return out;
}

bool registerScreen(const std::string& name, ShowScreen show, int frames) {
  registry()[name] = Screen{name, std::move(show), frames};
  return true;
}

std::vector<Screen> registeredScreens() {
  std::vector<Screen> out;
  for (auto& kv : registry()) out.push_back(kv.second);
  return out;
}

bool renderScreen(const std::string& name, Stage& stage, std::string* error) {
  auto it = registry().find(name);
  std::string why = !stage.ok() ? stage.error() : it == registry().end() ? "no screen named " + name : "";
  if (!why.empty()) {
    if (error) *error = why;
    return false;
  }
  it->second.show(stage);
  stage.frames(it->second.frames);
  return true;
}

}  // namespace screens
