// What every feature screen shares: the GBK conversion, the toast, the press
// sound, the safe formatter for package texts, and ScreenKit, the owner of
// what a screen registers (packages, model observers, reconnection
// listeners, reply handlers, named calls, timers, HTTP callbacks) and the
// one way its requests go out. A screen holds one ScreenKit as a member;
// what it registered through it is undone, newest first, when the screen
// goes, even when the screen goes half-built or from inside a notice.
#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "base/util/Geometry.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"

namespace zelframe {

class CAction;
class Component;
class CProject;
class CSprite;
class HttpCallback;
class MsgEncoder;
class Observable;
class Observer;
class ReconnectionListener;
class StringItem;
class StudioWindow;
class ZCFiniteTimeAction;
class ZelNode;

namespace screenkit {

// The named call an effect package's tree ends with to close its page.
constexpr const char* kCloseCall = "close";

std::string gbk(const std::string& utf8);
// A GBK text held 1 s, shown at once.
void toastGbk(const std::string& gbkText);
// The same for a UTF-8 text.
void toast(const std::string& utf8);
// The button-press effect, when effects are on.
void playPress();

// The fallbacks of a refused request's text, "%d" the code's place: the
// screens' own, as each screen words it.
constexpr const char* kErrorCodeText = "服务器返回错误码 = %d";
constexpr const char* kErrorCodeTextTight = "服务器返回错误码=%d";
constexpr const char* kUnknownCodeText = "服务器返回未知错误码 = %d";
// Whether the error-info row of a code is shown as it stands or with the
// code filled in where the row holds its place ("%d").
enum class ErrorRow { AsItStands, CodeFilled };
// The GBK text of a request refused with `code`: its error-info row's
// text, else `fallback` (UTF-8) filled with the code.
std::string errorText(int code, const char* fallback, ErrorRow row = ErrorRow::AsItStands);
// That text as a toast.
void toastError(int code, const char* fallback, ErrorRow row = ErrorRow::AsItStands);
// Toasts the text of cell (`row`, `column`) of table `table` of package
// `package`; nothing when the package or the cell is missing or empty.
void toastTableText(const char* package, int table, int row, int column);

// Layout item `id` of layer 0: left, top, left + width, top + height.
orect layoutRect(StudioWindow* window, int id);
// The scene's sprite `id` (layer 1), or null.
CSprite* sceneSprite(StudioWindow* window, int id);
// A copy of the first action of package sprite `id`, or null.
CAction* copyFirstAction(CProject* project, int id);
// A one-line text at the rectangle's top-left, its font height given.
StringItem* makeText(const std::string& gbk, const orect& r, int fontHeight, int colour);
// Runs combiner `id` of the package on `holder`, centred in `area`, with
// its tree nodes bound to the given components (null unbinds), followed by
// `end`; false (and `end` discarded) when the combiner or its tree is
// missing or builds nothing.
struct NodeBinding {
  int node;
  Component* component;
};
bool runCombiner(CProject* project, int id, Component* holder, Component& area,
                 std::initializer_list<NodeBinding> bindings, ZCFiniteTimeAction* end);
// The same on `runner` where it stands: for a screen that runs its own
// animation, which centring would move.
bool runCombinerInPlace(CProject* project, int id, Component* runner,
                        std::initializer_list<NodeBinding> bindings, ZCFiniteTimeAction* end);
// The size of the object combiner `id` shows (nothing: 0 x 0).
osize combinerSize(CProject* project, int id);

// The colour of a table cell: a number, or a text such as "0xffcae2f4".
// False (and `colour` untouched) when the cell is missing or not a number.
bool tableColour(CProject* project, int table, int row, int column, unsigned int& colour);

// One argument of formatText: an integer or a text.
class FormatArg {
 public:
  FormatArg(int value) : m_isText(false), m_number(value) {}                 // NOLINT: implicit on purpose
  FormatArg(const char* text) : m_isText(true), m_text(text ? text : "") {}  // NOLINT
  FormatArg(const std::string& text) : m_isText(true), m_text(text) {}       // NOLINT
  bool isText() const { return m_isText; }
  int number() const { return m_number; }
  const std::string& text() const { return m_text; }

 private:
  bool m_isText;
  int m_number = 0;
  std::string m_text;
};

// Fills a package's format without handing it to printf. The conversions
// (flags "-+ 0#", a width, then d, i or u for an integer, s for a text; h
// and l are skipped) take the arguments in order; one whose argument is
// missing or of the other kind stays as it stands and takes none. "%%"
// gives one percent sign, any other percent sign is text. The result is
// cut to `limit` bytes, never inside a GBK pair; widths are capped there.
std::string formatText(const std::string& format, std::initializer_list<FormatArg> args, size_t limit);
// The longest head of `text` of at most `limit` bytes that ends between
// characters: a GBK lead byte (0x81..0xFE) and its trail byte stay together.
size_t gbkCut(const std::string& text, size_t limit);

}  // namespace screenkit

class ScreenKit;

// The listener entry of a screen or controller whose replies its kit holds:
// it derives from this in place of CommunicationListener, and a reply the
// game system (or a test) offers it goes to the handler registered with
// ScreenKit::onReply. The kit is a member, built after this base: it is
// reached only once replies come.
class KitListener : public CommunicationListener {
 public:
  bool execute(int msgId, void* reply) override;

 protected:
  explicit KitListener(ScreenKit& kit) : m_replyKit(kit) {}
  ~KitListener() override = default;
  KitListener(const KitListener&) = delete;
  KitListener& operator=(const KitListener&) = delete;

 private:
  ScreenKit& m_replyKit;
};

// A component whose replies its kit holds. A window offers replies to its
// pop components and its root through Component::execute as well as
// through the listener list: both entries are the kit's table.
template <class ComponentBase>
class KitComponent : public ComponentBase, public KitListener {
 public:
  bool execute(int msgId, void* reply) override { return KitListener::execute(msgId, reply); }

 protected:
  template <class... Args>
  explicit KitComponent(ScreenKit& kit, Args&&... args)
      : ComponentBase(std::forward<Args>(args)...), KitListener(kit) {}
};

class ScreenKit {
 public:
  ScreenKit() = default;
  ~ScreenKit() { releaseAll(); }
  ScreenKit(const ScreenKit&) = delete;
  ScreenKit& operator=(const ScreenKit&) = delete;

  // The resource manager's package `name`, one reference held until the
  // kit releases.
  CProject* loadPackage(const char* name);
  // Takes over one reference of package `name` that another screen took
  // and handed over (a loading dialog to the screen it opens).
  void adoptPackage(const char* name);
  // Gives up one held reference of `name` without releasing it: the screen
  // it is handed to adopts it. False when the kit holds none.
  bool handOverPackage(const char* name);
  // Adds `observer` to what `source` answers now; removed from what it
  // answers at release, when that is still the same model (a model that went
  // took its observers with it).
  void observe(Observer* observer, std::function<Observable*()> source);
  // The same for the model `Model::sharedModel()` answers.
  template <class Model>
  void observeModel(Observer* observer) {
    observe(observer, []() -> Observable* { return Model::sharedModel(); });
  }
  // Registers `listener` for reconnection notices with the game system, when
  // there is one; false without.
  bool listenReconnection(ReconnectionListener* listener);
  // Registers the handler of message M's reply (msg::Replies::on) in the
  // kit's table. The first one also registers the screen, a KitListener,
  // for the game server's replies with the game system, when there is one.
  // At release the screen is unregistered from that same system and the
  // table emptied: no reply reaches a gone screen. A message has one
  // handler: a second is refused (false) and the first stays.
  template <class M, class C, class B, class Fn>
  bool onReply(C* self, Fn B::*fn) {
    static_assert(std::is_base_of<KitListener, C>::value, "replies reach a screen through KitListener");
    if (!m_replies.on<M>(self, fn)) return false;
    holdReplies(self);
    return true;
  }
  // The same for a function object; `entry` is the screen.
  template <class M, class F>
  bool onReply(KitListener* entry, F handler) {
    if (!m_replies.on<M>(std::move(handler))) return false;
    holdReplies(entry);
    return true;
  }
  // For a component reached only through Component::execute (as the shown
  // scene or a pop component): its table is not registered with the game
  // system. Asked before the first handler.
  void repliesOnlyAsComponent() { m_listenForReplies = false; }
  // Offers a reply to the table, as the screen's listener entry does: false
  // for an id with no handler here.
  bool offerReply(int msgId, void* reply) const;
  bool handlesReply(int msgId) const { return m_replies.handles(msgId); }

  // Whether a request shows the waiting animation as it goes: the screen
  // asks where its player waits for the reply.
  enum class Wait { None, Show };
  // Sends the request framed in `e`, which must be message M's, on the
  // socket (the game server, or the directory and the router booking
  // before the login), with the reply timer M's description gives
  // (M::kTimed); the waiting animation is shown first when `wait` asks.
  // False, nothing sent, for an encoder that framed another message
  // (logged, and no wait shown), one that framed nothing (no session key),
  // or no game system.
  template <class M>
  static bool send(MsgEncoder& e, Wait wait = Wait::None) {
    static_assert(M::kTransport != msg::Transport::Http, "a command of the HTTP envelope goes by sendHttp");
    return sendFramed(M::kId, e, wait, false);
  }
  // The same, sent at once, past the requests a reconnection keeps: the
  // login's own requests, which also replay it.
  template <class M>
  static bool sendAtOnce(MsgEncoder& e) {
    static_assert(M::kTransport != msg::Transport::Http, "a command of the HTTP envelope goes by sendHttp");
    return sendFramed(M::kId, e, Wait::None, true);
  }
  // The same for a command of the HTTP envelope, posted to `url`; its reply
  // goes to `callback` (one the kit of its owner covers with listenHttp).
  template <class M>
  static bool sendHttp(MsgEncoder& e, const std::string& url, HttpCallback* callback,
                       Wait wait = Wait::None) {
    static_assert(M::kTransport == msg::Transport::Http, "not a command of the HTTP envelope");
    return sendFramedHttp(M::kId, e, url, callback, wait);
  }
  // Covers the HTTP requests sent for `callback` (through the game system,
  // before or after this call): at release those still waiting are dropped
  // from the game system there is then, so no reply reaches a gone
  // callback. Held once however often it is asked (false again).
  bool listenHttp(HttpCallback* callback);
  // Schedules `selector` of `target` on the engine's scheduler (again:
  // the new interval replaces the old); `repeat` more calls after the first,
  // or for ever. At release every selector scheduled through the kit is
  // unscheduled, so no tick reaches a gone screen.
  template <class T>
  void schedule(T* target, void (T::*selector)(float), float interval, unsigned repeat = kRepeatForever,
                float delay = 0.0f) {
    scheduleSelector(target, static_cast<SEL_SCHEDULE>(selector), interval, repeat, delay);
  }
  template <class T>
  void unschedule(T* target, void (T::*selector)(float)) {
    unscheduleSelector(target, static_cast<SEL_SCHEDULE>(selector));
  }
  static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

  // Registers the named call `name` of `owner` with `Calls`
  // (Calls::sharedInstance()) and removes that entry at release. When the
  // name is taken, nothing is held and the caller keeps `action`: false.
  template <class Calls, class Action>
  bool namedCall(const char* name, ZelNode* owner, Action* action) {
    Calls* calls = Calls::sharedInstance();
    if (!calls || !calls->registerScudCallFunc(name, owner, action)) return false;
    const std::string key = name;
    onRelease([key, owner] {
      if (Calls* now = Calls::sharedInstance()) now->removeScudCallFunc(key.c_str(), owner);
    });
    return true;
  }
  // Any other undo the screen wants run with the rest.
  void onRelease(std::function<void()> undo) { hold(std::move(undo), std::string()); }

  // Undoes everything held, newest first; the kit may be used again after.
  void releaseAll();
  size_t held() const { return m_undo.size(); }

 private:
  struct Undo {
    std::function<void()> run;
    std::string package;  // the package it gives back, if it is one
  };
  void hold(std::function<void()> undo, std::string package);
  void holdReplies(KitListener* entry);
  static bool sendFramed(int id, MsgEncoder& e, Wait wait, bool atOnce);
  static bool sendFramedHttp(int id, MsgEncoder& e, const std::string& url, HttpCallback* callback,
                             Wait wait);
  void scheduleSelector(ZelObject* target, SEL_SCHEDULE selector, float interval, unsigned repeat,
                        float delay);
  void unscheduleSelector(ZelObject* target, SEL_SCHEDULE selector);

  struct Scheduled {
    ZelObject* target;
    SEL_SCHEDULE selector;
  };
  std::vector<Scheduled> m_scheduled;
  std::vector<HttpCallback*> m_http;
  msg::Replies m_replies;
  KitListener* m_replyEntry = nullptr;
  bool m_listenForReplies = true;

  std::vector<Undo> m_undo;
};

}  // namespace zelframe
