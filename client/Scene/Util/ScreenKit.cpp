#include "client/Scene/Util/ScreenKit.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {
namespace screenkit {

namespace {
const float kToastSeconds = 1.0f;
const size_t kErrorTextMax = 127;
const int kLayoutLayer = 0;
const int kSpriteLayer = 1;

bool isLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool isTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

struct Spec {
  bool left = false, plus = false, space = false, zero = false;
  size_t width = 0;
  char conversion = 0;
  size_t end = 0;  // one past the conversion letter
};

// The conversion at format[at] (a percent sign), or none (conversion 0).
Spec readSpec(const std::string& format, size_t at, size_t widthCap) {
  Spec s;
  const size_t n = format.size();
  size_t j = at + 1;
  for (; j < n && std::strchr("-+ 0#", format[j]) && format[j] != '\0'; ++j) {
    if (format[j] == '-') s.left = true;
    if (format[j] == '+') s.plus = true;
    if (format[j] == ' ') s.space = true;
    if (format[j] == '0') s.zero = true;
  }
  for (; j < n && std::isdigit(static_cast<unsigned char>(format[j])); ++j)
    if (s.width <= widthCap) s.width = s.width * 10 + static_cast<size_t>(format[j] - '0');
  if (s.width > widthCap) s.width = widthCap;
  while (j < n && (format[j] == 'h' || format[j] == 'l')) ++j;
  if (j < n && std::strchr("dius", format[j]) && format[j] != '\0') {
    s.conversion = format[j];
    s.end = j + 1;
  }
  return s;
}

std::string pad(std::string body, const Spec& s, bool numeric) {
  if (body.size() >= s.width) return body;
  const size_t fill = s.width - body.size();
  if (s.left) return body + std::string(fill, ' ');
  if (numeric && s.zero) {
    const size_t sign = !body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ') ? 1 : 0;
    return body.insert(sign, fill, '0');
  }
  return std::string(fill, ' ') + body;
}

std::string convert(const Spec& s, const FormatArg& a) {
  if (s.conversion == 's') return pad(a.text(), s, false);
  if (s.conversion == 'u') return pad(std::to_string(static_cast<unsigned>(a.number())), s, true);
  std::string body = std::to_string(a.number());
  if (a.number() >= 0 && s.plus)
    body.insert(0, 1, '+');
  else if (a.number() >= 0 && s.space)
    body.insert(0, 1, ' ');
  return pad(body, s, true);
}
}  // namespace

std::string gbk(const std::string& utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

void toastGbk(const std::string& gbkText) { Toast::show(gbkText, kToastSeconds, 0.0f); }

void toast(const std::string& utf8) { toastGbk(gbk(utf8)); }

void playPress() { PLAY_EFFECT(Press_EFFECT); }

std::string errorText(int code, const char* fallback, ErrorRow row) {
  DBSearcher* db = DBSearcher::sharedInstance();
  if (GameDBConfigProto::TErrorInfo* info = db ? db->searchError(code) : nullptr)
    return row == ErrorRow::CodeFilled ? formatText(info->sErrorDesc, {code}, kErrorTextMax)
                                       : info->sErrorDesc;
  return gbk(formatText(fallback ? fallback : "", {code}, kErrorTextMax));
}

void toastError(int code, const char* fallback, ErrorRow row) { toastGbk(errorText(code, fallback, row)); }

void toastTableText(const char* package, int table, int row, int column) {
  HeldPackage held(package);
  std::string text;
  if (held.project()) TableDataSearcher::searchValue(held.project(), table, row, column, DTYPE_STRING, text);
  if (!text.empty()) toastGbk(text);
}

bool tableColour(CProject* project, int table, int row, int column, unsigned int& colour) {
  std::string text;
  if (TableDataSearcher::searchValue(project, table, row, column, DTYPE_STRING, text) && !text.empty()) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 0);
    if (end == text.c_str() || *end != '\0') return false;
    colour = static_cast<unsigned int>(v);
    return true;
  }
  int value = 0;
  if (!TableDataSearcher::searchValue(project, table, row, column, DTYPE_INT, value)) return false;
  colour = static_cast<unsigned int>(value);
  return true;
}

orect layoutRect(StudioWindow* window, int id) {
  CABase* b = window ? window->getBaseInLayout(kLayoutLayer, id) : nullptr;
  if (!b) return orect();
  return orect(opoint(b->getX(), b->getY()), osize(b->getWidth(), b->getHeight()));
}

CSprite* sceneSprite(StudioWindow* window, int id) {
  return window ? dynamic_cast<CSprite*>(window->getBaseInLayout(kSpriteLayer, id)) : nullptr;
}

CAction* copyFirstAction(CProject* project, int id) {
  CSprite* sprite = packageSprite(project, id);
  return sprite ? copyAction(sprite->GetAction(0), project) : nullptr;
}

StringItem* makeText(const std::string& gbkText, const orect& r, int fontHeight, int colour) {
  auto* s = new StringItem(false);
  s->setFontHeightZoom(fontHeight);
  s->setMultiLine(false);
  s->setFrontColor(colour);
  s->setString(gbkText.c_str());
  int w = StringItem::getGBKStringWidth(gbkText.c_str(), static_cast<unsigned>(std::max(fontHeight, 0)));
  s->setSize(std::max(w, r.getw()), std::max(fontHeight, r.geth()));
  s->setPosition(r.iax, r.iay);
  return s;
}

namespace {

CCombiner* combinerOf(CProject* project, int id) {
  return project ? dynamic_cast<CCombiner*>(project->GetObject(id, ATYPE_COMBINER)) : nullptr;
}

}  // namespace

osize combinerSize(CProject* project, int id) {
  CCombiner* c = combinerOf(project, id);
  Component* shown = c ? c->getComponent() : nullptr;
  return shown ? osize(shown->getWidth(), shown->getHeight()) : osize();
}

bool runCombiner(CProject* project, int id, Component* holder, Component& area,
                 std::initializer_list<NodeBinding> bindings, ZCFiniteTimeAction* end) {
  if (CCombiner* c = combinerOf(project, id); c && c->getBaseZCActionTree()) {
    const osize shown = combinerSize(project, id);
    holder->setPosition((area.getWidth() - shown.iw) / 2, (area.getHeight() - shown.ih) / 2);
  }
  return runCombinerInPlace(project, id, holder, bindings, end);
}

bool runCombinerInPlace(CProject* project, int id, Component* runner,
                        std::initializer_list<NodeBinding> bindings, ZCFiniteTimeAction* end) {
  CCombiner* c = combinerOf(project, id);
  ZCAction* tree = c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
  if (!tree) {
    if (end) zcDiscardUnowned(end);
    return false;
  }
  for (const NodeBinding& b : bindings)
    if (auto* n = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, b.node)))
      n->setComponent(b.component, false);
  ZCFiniteTimeAction* built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
  zcDiscardUnowned(tree);
  if (!built) {
    if (end) zcDiscardUnowned(end);
    return false;
  }
  runner->runAction(end ? static_cast<ZCAction*>(ZCSequence::create(built, end, nullptr)) : built);
  return true;
}

size_t gbkCut(const std::string& text, size_t limit) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const bool pair = i + 1 < n && isLead(static_cast<unsigned char>(text[i])) &&
                      isTrail(static_cast<unsigned char>(text[i + 1]));
    const size_t step = pair ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

std::string formatText(const std::string& format, std::initializer_list<FormatArg> args, size_t limit) {
  std::string out;
  const FormatArg* next = args.begin();
  const size_t n = format.size();
  // Past the limit nothing more can show: the walk stops a pair's width on.
  for (size_t i = 0; i < n && out.size() <= limit + 1; ++i) {
    const char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    const Spec s = readSpec(format, i, limit);
    if (s.conversion && next != args.end() && next->isText() == (s.conversion == 's')) {
      out += convert(s, *next++);
      i = s.end - 1;
      continue;
    }
    out += c;  // any other percent sign is text
  }
  out.resize(gbkCut(out, limit));
  return out;
}

}  // namespace screenkit

CProject* ScreenKit::loadPackage(const char* name) {
  ResManager* res = ResManager::sharedInstance();
  if (!res || !name) return nullptr;
  CProject* project = res->loadRes(name);
  if (!project) return nullptr;
  adoptPackage(name);
  return project;
}

void ScreenKit::adoptPackage(const char* name) {
  if (!name) return;
  const std::string key = name;
  hold(
      [key] {
        if (ResManager* now = ResManager::sharedInstance()) now->releaseRes(key.c_str());
      },
      key);
}

bool ScreenKit::handOverPackage(const char* name) {
  if (!name) return false;
  for (size_t i = m_undo.size(); i-- > 0;)
    if (m_undo[i].package == name) {
      m_undo.erase(m_undo.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  return false;
}

void ScreenKit::observe(Observer* observer, std::function<Observable*()> source) {
  Observable* model = source ? source() : nullptr;
  if (!model || !observer) return;
  model->addObserver(observer);
  onRelease([observer, model, source] {
    if (source() == model) model->removeObserver(observer);
  });
}

bool ScreenKit::listenReconnection(ReconnectionListener* listener) {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  if (!sys || !listener) return false;
  sys->registerReconnectionListener(listener);
  onRelease([sys, listener] {
    if (LumoGameSystem::getSystemInstance() == sys) sys->unregisterReconnectionListener(listener);
  });
  return true;
}

bool KitListener::execute(int msgId, void* reply) { return m_replyKit.offerReply(msgId, reply); }

bool ScreenKit::offerReply(int msgId, void* reply) const {
  if (!m_replies.handles(msgId)) return false;
  // A copy: the handler may release the kit (a screen closing on its reply).
  const msg::Replies table = m_replies;
  return table.dispatch(msgId, reply);
}

void ScreenKit::holdReplies(KitListener* entry) {
  if (m_replyEntry || !entry) return;
  m_replyEntry = entry;
  onRelease([this] {
    m_replies = msg::Replies();
    m_replyEntry = nullptr;
  });
  LumoGameSystem* sys = m_listenForReplies ? LumoGameSystem::getSystemInstance() : nullptr;
  if (!sys) return;
  // Registered after the table's undo, so unregistered before it empties.
  sys->registerMsgListener(entry);
  onRelease([sys, entry] {
    if (LumoGameSystem::getSystemInstance() == sys) sys->unregisterMsgListener(entry);
  });
}

namespace {

const char* const kKitLogTag = "ScreenKit";

// An encoder framed for another message than the one it is sent as.
bool framedAs(int id, const MsgEncoder& e) {
  if (e.requestId() == id) return true;
  log(kKitLogTag, "request %d not sent as %d: it was framed for another message", e.requestId(), id);
  return false;
}

}  // namespace

bool ScreenKit::sendFramed(int id, MsgEncoder& e, Wait wait, bool atOnce) {
  if (!framedAs(id, e)) return false;
  if (wait == Wait::Show) WaitingAnimation::notifyShow();
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  if (!sys) return false;
  if (!atOnce) return sys->sendRequest(e);
  CommunicationMgr::SendingNow now(sys->getCommunicationMgr());
  return sys->sendRequest(e);
}

bool ScreenKit::sendFramedHttp(int id, MsgEncoder& e, const std::string& url, HttpCallback* callback,
                               Wait wait) {
  if (!framedAs(id, e)) return false;
  if (wait == Wait::Show) WaitingAnimation::notifyShow();
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  if (!sys || e.getLength() <= 0) return false;
  sys->sendHttpData(url.c_str(), e.getBuffer(), e.getLength(), callback);
  return true;
}

bool ScreenKit::listenHttp(HttpCallback* callback) {
  if (!callback || std::find(m_http.begin(), m_http.end(), callback) != m_http.end()) return false;
  m_http.push_back(callback);
  onRelease([this, callback] {
    // Requests go to the system there is when they are sent: the one there
    // is now holds whatever still waits.
    if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance()) sys->unregisterHttpCallback(callback);
    m_http.erase(std::find(m_http.begin(), m_http.end(), callback));
  });
  return true;
}

void ScreenKit::scheduleSelector(ZelObject* target, SEL_SCHEDULE selector, float interval, unsigned repeat,
                                 float delay) {
  ZCScheduler* s = ZelNode::sharedScheduler();
  if (!s || !target || !selector) return;
  s->scheduleSelector(selector, target, interval, repeat, delay, false);
  for (const Scheduled& d : m_scheduled)
    if (d.target == target && d.selector == selector) return;
  m_scheduled.push_back({target, selector});
  onRelease([this, target, selector] {
    if (ZCScheduler* now = ZelNode::sharedScheduler()) now->unscheduleSelector(selector, target);
    for (auto it = m_scheduled.begin(); it != m_scheduled.end(); ++it) {
      if (it->target == target && it->selector == selector) {
        m_scheduled.erase(it);
        break;
      }
    }
  });
}

void ScreenKit::unscheduleSelector(ZelObject* target, SEL_SCHEDULE selector) {
  if (ZCScheduler* s = ZelNode::sharedScheduler()) s->unscheduleSelector(selector, target);
}

void ScreenKit::hold(std::function<void()> undo, std::string package) {
  if (undo) m_undo.push_back({std::move(undo), std::move(package)});
}

void ScreenKit::releaseAll() {
  while (!m_undo.empty()) {
    std::function<void()> undo = std::move(m_undo.back().run);
    m_undo.pop_back();
    undo();
  }
}

}  // namespace zelframe
