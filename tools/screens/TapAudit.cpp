#include "tools/screens/TapAudit.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <typeinfo>
#include <utility>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "base/util/zelLog.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/Util/Toast.h"
#include "tools/screens/Stage.h"
#include "tools/screens/TextAudit.h"

namespace screens {

namespace {

using zelframe::CABase;
using zelframe::Component;
using zelframe::CSprite;
using zelframe::List;
using zelframe::StudioWindow;
using zelframe::Toast;

// A pixel differs when a channel moves more than this; a tap shows when
// more than kPixelsSeen pixels do.
const int kChannelSlack = 16;
const int kPixelsSeen = 24;
// The control's own rectangle grows by this much when its focus look is
// left out of the comparison.
const int kLookMargin = 4;

std::string className(const void* object, const std::type_info& type) {
  if (!object) return "null";
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string n = status == 0 && name ? name.get() : type.name();
  size_t colons = n.rfind("::");
  return colons == std::string::npos ? n : n.substr(colons + 2);
}

std::string classOf(Component* c) { return c ? className(c, typeid(*c)) : "null"; }

// A control as it was found: what the tap reaches and how to tell it did.
struct Target {
  TapControl control;
  Component* component = nullptr;  // a component or a list's row
  CSprite* sprite = nullptr;       // a scene's sprite, with the window holding it
  StudioWindow* holder = nullptr;
  bool focusLook = false;  // keeps a look of its own while it holds the focus
};

// A component that answers a touch of its own rather than through a child.
bool takesTap(Component* c) {
  return c->getItemActionCallback() != nullptr || c->getScriptHandlerItemActionCallback() != 0 ||
         c->getScriptHandlerComponentEvent() != 0 || (c->getMapFireToAction() && c->getActionListener());
}

bool shown(Component* c) { return c && c->isVisible() && c->getAlpha() > 0.0f; }

// The controls below `c` (whose screen origin is ox, oy), as a touch is
// dispatched: only the top pop-up when there is one, else the focusable
// children, a list's rows and the clicking sprites of a studio scene.
void walk(Component* c, int ox, int oy, const std::string& where, std::vector<Target>& out) {
  if (!shown(c)) return;
  if (Component* pop = c->getPopComponent()) {
    walk(pop, ox + pop->getX(), oy + pop->getY(), classOf(pop), out);
    return;
  }
  const std::string here = dynamic_cast<StudioWindow*>(c) ? classOf(c) : where;
  for (int i = 0; i < c->getComponentsCount(); ++i) {
    Component* child = c->getComponent(i);
    if (!shown(child) || !child->isFocusable()) continue;
    const int x = ox + child->getX(), y = oy + child->getY();
    const std::string path = here + "/" + std::to_string(i);
    if (takesTap(child)) {
      Target t;
      t.component = child;
      t.focusLook = child->needUpdateWhenTouch();
      t.control.id = path + " " + classOf(child);
      t.control.x = x;
      t.control.y = y;
      t.control.w = child->getWidth();
      t.control.h = child->getHeight();
      out.push_back(t);
    }
    walk(child, x, y, path, out);
  }
  if (auto* list = dynamic_cast<List*>(c)) {
    std::unique_ptr<std::vector<Component*>> rows(list->getCurrentViewItems());
    if (rows)
      for (size_t i = 0; i < rows->size(); ++i) {
        Component* row = (*rows)[i];
        if (!shown(row) || !row->isFocusable()) continue;
        const int x = ox + row->getX() - list->getViewPortX(), y = oy + row->getY() - list->getViewPortY();
        Target t;
        t.component = row;
        t.control.id = here + " " + classOf(list) + " row " + std::to_string(i);
        t.control.x = x;
        t.control.y = y;
        t.control.w = row->getWidth();
        t.control.h = row->getHeight();
        out.push_back(t);
        walk(row, x, y, t.control.id, out);
      }
  }
  auto* window = dynamic_cast<StudioWindow*>(c);
  zelframe::CScene* scene = window ? window->getScene() : nullptr;
  zelframe::CMap* layer = scene ? scene->GetLayoutMap(window->getTouchLayer()) : nullptr;
  if (!layer || layer->IsTileGrid()) return;
  std::set<std::string> ids;
  for (CABase* e : layer->GetLayout()) {
    auto* s = dynamic_cast<CSprite*>(e);
    if (!s || !shown(s) || !s->isFocusable() || !s->haveClickAction()) continue;
    Target t;
    t.sprite = s;
    t.holder = window;
    std::string id = here + " sprite " + std::to_string(s->GetID());
    // The same chip placed twice: told apart by their order.
    for (int k = 2; !ids.insert(id).second; ++k)
      id = here + " sprite " + std::to_string(s->GetID()) + "#" + std::to_string(k);
    t.control.id = id;
    t.control.x = ox + s->getX();
    t.control.y = oy + s->getY();
    t.control.w = s->getWidth();
    t.control.h = s->getHeight();
    out.push_back(t);
  }
}

std::vector<Target> targets(Stage& stage) {
  std::vector<Target> out;
  walk(&stage.system(), 0, 0, "system", out);
  const std::vector<ShownText> texts = shownTexts(&stage.system());
  for (Target& t : out) {
    TapControl& c = t.control;
    for (const ShownText& s : texts) {
      const int mx = s.x + s.w / 2, my = s.y + s.h / 2;
      if (mx < c.x || my < c.y || mx >= c.x + c.w || my >= c.y + c.h) continue;
      c.text += (c.text.empty() ? "" : " / ") + s.text;
    }
  }
  return out;
}

// What the game shows and holds, before and after a tap.
struct Snapshot {
  std::set<Component*> pops;
  // Shown studio windows, below the pop-ups too, by class and place: one
  // made again alike in its place is no change the player sees (and its
  // address, reused or not, depends on the allocator).
  std::multiset<std::string> windows;
  std::vector<std::pair<Toast*, std::string>> toasts;
  // What the input fields hold: a native field is drawn by the platform,
  // not on the stage's frame.
  std::vector<std::string> fields;
  size_t milestones = 0;
};

std::vector<std::string>& reachedMilestones() {
  static std::vector<std::string> names;
  return names;
}

void gather(Component* c, Snapshot& s) {
  if (!c) return;
  for (int i = 0; i < c->getPopComponentsCount(); ++i) {
    Component* pop = c->getPopComponent(i);
    s.pops.insert(pop);
    gather(pop, s);
  }
  if (!shown(c)) return;
  if (auto* w = dynamic_cast<StudioWindow*>(c))
    s.windows.insert(classOf(w) + " " + std::to_string(w->getX()) + "," + std::to_string(w->getY()) + " " +
                     std::to_string(w->getWidth()) + "x" + std::to_string(w->getHeight()));
  if (auto* t = dynamic_cast<Toast*>(c)) {
    zelframe::StringItem* item = t->getTextItem();
    // A toast shows a new text item each time; one faded out says nothing.
    std::string text;
    for (int i = 0; item && i < item->getLineCount(); ++i) text += item->getLine(i);
    text = ZAduzev::G_CodeConverter::toUtf8(text);
    s.toasts.emplace_back(t, text + "#" + std::to_string(reinterpret_cast<uintptr_t>(item)));
  }
  if (auto* field = dynamic_cast<zelframe::InputField_sys*>(c)) s.fields.push_back(field->getCString());
  for (int i = 0; i < c->getComponentsCount(); ++i) gather(c->getComponent(i), s);
}

Snapshot snapshot(Stage& stage) {
  Snapshot s;
  gather(&stage.system(), s);
  s.milestones = reachedMilestones().size();
  return s;
}

// The log lines written while the audit runs; none pass on to the output
// (the screens' own start-up requests would drown what it prints).
struct LogCapture {
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  static void write(int, const char*, const char* text) { lines().push_back(text ? text : ""); }
  LogCapture() : before(zelframe::logOutput()) {
    zelframe::flushLog();
    lines().clear();
    zelframe::setLogOutput(zelframe::LogOutput{&LogCapture::write, before.localDate});
  }
  ~LogCapture() {
    zelframe::flushLog();
    zelframe::setLogOutput(before);
  }
  zelframe::LogOutput before;
};

bool reached(const Target& t) {
  if (t.sprite) return t.holder->getSelectSprite() == t.sprite;
  return t.component->haveTouchFocus();
}

// Pixels of `after` that differ from `still` (the same frame untapped),
// outside those that differ between two untapped runs and, for a control
// with a focus look, outside its own rectangle.
int changedPixels(const std::vector<uint8_t>& after, const std::vector<uint8_t>& still,
                  const std::vector<bool>& noise, const Target& t) {
  if (after.size() != still.size() || after.empty()) return 0;
  const TapControl& c = t.control;
  int n = 0;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      const size_t p = size_t(y) * kScreenW + size_t(x);
      if (noise[p]) continue;
      if (t.focusLook && x >= c.x - kLookMargin && y >= c.y - kLookMargin && x < c.x + c.w + kLookMargin &&
          y < c.y + c.h + kLookMargin)
        continue;
      for (int k = 0; k < 3; ++k)
        if (std::abs(int(after[p * 4 + k]) - int(still[p * 4 + k])) > kChannelSlack) {
          ++n;
          break;
        }
    }
  return n;
}

// The frame of the screen left untapped as long as a tap's reading takes.
bool stillFrame(const std::string& screen, std::vector<uint8_t>& frame, std::vector<Target>* found,
                std::string* error) {
  Stage stage;
  // Only the last frame of each run is read: the others need no drawing
  // (the software renderer's drawing was most of the audit's time).
  stage.setDrawEveryFrame(false);
  if (!renderScreen(screen, stage, error)) return false;
  if (found) *found = targets(stage);
  stage.frames(1 + kTapFrames);
  frame = stage.pixels();
  return true;
}

}  // namespace

std::vector<TapControl> tapControls(Stage& stage) {
  std::vector<TapControl> out;
  for (const Target& t : targets(stage)) out.push_back(t.control);
  return out;
}

bool auditTaps(const std::string& screen, std::vector<TapResult>& results, std::string* error,
               const std::function<void(const TapResult&)>& each) {
  static const bool watching = [] {
    zelframe::zelWatchMilestones([](const std::string& name) { reachedMilestones().push_back(name); });
    return true;
  }();
  (void)watching;
  results.clear();
  LogCapture capture;
  std::vector<Target> found;
  std::vector<uint8_t> still, again;
  if (!stillFrame(screen, still, &found, error) || !stillFrame(screen, again, nullptr, error)) return false;
  std::vector<bool> noise(size_t(kScreenW) * kScreenH, false);
  for (size_t p = 0; p < noise.size() && again.size() == still.size(); ++p)
    for (int k = 0; k < 3; ++k)
      if (std::abs(int(still[p * 4 + k]) - int(again[p * 4 + k])) > kChannelSlack) noise[p] = true;
  static const std::regex sent("request ([0-9]+) not sent: no 16-byte session key");
  for (size_t i = 0; i < found.size(); ++i) {
    Stage stage;
    stage.setDrawEveryFrame(false);
    if (!renderScreen(screen, stage, error)) return false;
    std::vector<Target> now = targets(stage);
    TapResult r;
    r.control = found[i].control;
    if (i >= now.size() || now[i].control.id != found[i].control.id) {
      if (error)
        *error = "the controls of " + screen + " differ from one stage to the next at " + r.control.id;
      return false;
    }
    const Target& t = now[i];
    const Snapshot before = snapshot(stage);
    zelframe::flushLog();
    LogCapture::lines().clear();
    stage.system().touchEventDown(t.control.cx(), t.control.cy());
    r.reached = reached(t);
    stage.frames(1);
    stage.system().touchEventUp(t.control.cx(), t.control.cy());
    stage.frames(kTapFrames);
    zelframe::flushLog();
    const std::vector<std::string> lines = LogCapture::lines();
    const Snapshot after = snapshot(stage);
    std::smatch m;
    for (const std::string& line : lines)
      if (std::regex_search(line, m, sent)) r.responses.push_back("request " + m.str(1));
    for (const auto& toast : after.toasts) {
      bool old = false;
      for (const auto& b : before.toasts) old = old || b == toast;
      if (!old) r.responses.push_back("toast: " + toast.second.substr(0, toast.second.rfind('#')));
    }
    for (Component* p : after.pops)
      if (!before.pops.count(p)) r.responses.push_back("pop-up added: " + classOf(p));
    for (Component* p : before.pops)
      if (!after.pops.count(p)) {
        r.responses.push_back("pop-up removed");
        break;
      }
    if (after.windows != before.windows) r.responses.push_back("scene changed");
    if (after.fields != before.fields) r.responses.push_back("input changed");
    for (size_t k = before.milestones; k < after.milestones; ++k)
      r.responses.push_back("milestone " + reachedMilestones()[k]);
    if (int n = changedPixels(stage.pixels(), still, noise, t); n > kPixelsSeen)
      r.responses.push_back("pixels " + std::to_string(n));
    results.push_back(r);
    if (each) each(r);
  }
  return true;
}

std::string describeTap(const std::string& screen, const TapResult& result) {
  const TapControl& c = result.control;
  return screen + ": " + c.id + " \"" + c.text + "\" at (" + std::to_string(c.cx()) + ", " +
         std::to_string(c.cy()) + ")";
}

}  // namespace screens
