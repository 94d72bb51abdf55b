#include "ZEL_Framework/framework/actions/ZCInstantActions.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "base/util/zel_ifstream.h"
#include "base/util/MemberCall.h"

namespace zelframe {

namespace {

// The instant's duration is 0 as it is, without the interval rule.
template <class T>
T* makeInstant() {
  T* a = new T();
  a->setDuration(0);
  return a;
}

}  // namespace

// ---- visibility -------------------------------------------------------------

ZCShow* ZCShow::create() { return makeInstant<ZCShow>(); }

ZelObject* ZCShow::copyWithZone(ZCZone* zone) { return zcCopyPlain<ZCShow, ZCActionInstant>(this, zone); }

void ZCShow::update(float) {
  if (m_pTarget) m_pTarget->setVisible(true);
}

ZCFiniteTimeAction* ZCShow::reverse() { return ZCHide::create(); }

ZCHide* ZCHide::create() { return makeInstant<ZCHide>(); }

ZelObject* ZCHide::copyWithZone(ZCZone* zone) { return zcCopyPlain<ZCHide, ZCActionInstant>(this, zone); }

void ZCHide::update(float) {
  if (m_pTarget) m_pTarget->setVisible(false);
}

ZCFiniteTimeAction* ZCHide::reverse() { return ZCShow::create(); }

ZCToggleVisibility* ZCToggleVisibility::create() { return makeInstant<ZCToggleVisibility>(); }

ZelObject* ZCToggleVisibility::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCToggleVisibility, ZCActionInstant>(this, zone);
}

void ZCToggleVisibility::update(float) {
  if (m_pTarget) m_pTarget->setVisible(!m_pTarget->isVisible());
}

// ---- flips and place --------------------------------------------------------

ZCFlipX* ZCFlipX::create(bool flip) {
  ZCFlipX* a = makeInstant<ZCFlipX>();
  a->initWithFlipX(flip);
  return a;
}

bool ZCFlipX::initWithFlipX(bool flip) {
  m_flip = flip;
  return true;
}

ZelObject* ZCFlipX::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCFlipX* c = zcCopyTarget<ZCFlipX>(zone, made);
  ZCActionInstant::copyWithZone(zone);
  c->m_flip = m_flip;
  delete made;
  return c;
}

void ZCFlipX::update(float) {
  if (m_pTarget) m_pTarget->setScaleX(-m_pTarget->getScaleX());
}

ZCFiniteTimeAction* ZCFlipX::reverse() { return ZCFlipX::create(!m_flip); }

ZCFlipY* ZCFlipY::create(bool flip) {
  ZCFlipY* a = makeInstant<ZCFlipY>();
  a->initWithFlipY(flip);
  return a;
}

bool ZCFlipY::initWithFlipY(bool flip) {
  m_flip = flip;
  return true;
}

ZelObject* ZCFlipY::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCFlipY* c = zcCopyTarget<ZCFlipY>(zone, made);
  ZCActionInstant::copyWithZone(zone);
  c->m_flip = m_flip;
  delete made;
  return c;
}

void ZCFlipY::update(float) {
  if (m_pTarget) m_pTarget->setScaleY(-m_pTarget->getScaleY());
}

ZCFiniteTimeAction* ZCFlipY::reverse() { return ZCFlipY::create(!m_flip); }

ZCPlace* ZCPlace::create(opoint const& position) {
  ZCPlace* a = makeInstant<ZCPlace>();
  a->initWithPosition(position);
  return a;
}

bool ZCPlace::initWithPosition(opoint const& position) {
  m_position = position;
  return true;
}

ZelObject* ZCPlace::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCPlace* c = zcCopyTarget<ZCPlace>(zone, made);
  ZCActionInstant::copyWithZone(zone);
  c->m_position = m_position;
  delete made;
  return c;
}

void ZCPlace::update(float) {
  if (m_pTarget) m_pTarget->setPosition(m_position.ix, m_position.iy);
}

void ZCPlace::InputStream(zel_ifstream& s, int, CProject*) {
  int x = 0, y = 0;
  s >> x;
  s >> y;
  m_position = opoint((int)intDecreaseToFloat(x), (int)intDecreaseToFloat(y));
}

// ---- call-backs -------------------------------------------------------------

ZCCallFunc::~ZCCallFunc() {
  if (m_nScriptHandler != 0) {
    if (ZCScriptEngineProtocol* e = zcScriptEngine()) e->removeScriptHandler(m_nScriptHandler);
  }
}

ZCCallFunc* ZCCallFunc::create(ZelObject* target, SEL_CallFunc selector) {
  ZCCallFunc* a = makeInstant<ZCCallFunc>();
  a->initWithTarget(target);
  a->m_pCallFunc = selector;
  return a;
}

ZCCallFunc* ZCCallFunc::create(int handler) {
  ZCCallFunc* a = makeInstant<ZCCallFunc>();
  a->m_nScriptHandler = handler;
  return a;
}

bool ZCCallFunc::initWithTarget(ZelObject* target) {
  m_pSelectorTarget = target;
  return true;
}

ZelObject* ZCCallFunc::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCCallFunc* c = zcCopyTarget<ZCCallFunc>(zone, made);
  ZCActionInstant::copyWithZone(zone);
  // The script handler stays with the original: a copy calls no script.
  c->initWithTarget(m_pSelectorTarget);
  c->m_pCallFunc = m_pCallFunc;
  delete made;
  return c;
}

void ZCCallFunc::update(float) { execute(); }

void ZCCallFunc::execute() {
  if (m_pCallFunc && m_pSelectorTarget) callMember(m_pSelectorTarget, m_pCallFunc);
  if (m_nScriptHandler != 0) {
    if (ZCScriptEngineProtocol* e = zcScriptEngine()) e->executeCallFuncActionEvent(this, nullptr);
  }
}

ZCCallFuncN* ZCCallFuncN::create(ZelObject* target, SEL_CallFuncN selector) {
  ZCCallFuncN* a = makeInstant<ZCCallFuncN>();
  a->initWithTarget(target, selector);
  return a;
}

ZCCallFuncN* ZCCallFuncN::create(int handler) {
  ZCCallFuncN* a = makeInstant<ZCCallFuncN>();
  a->m_nScriptHandler = handler;
  return a;
}

bool ZCCallFuncN::initWithTarget(ZelObject* target, SEL_CallFuncN selector) {
  ZCCallFunc::initWithTarget(target);
  m_pCallFuncN = selector;
  return true;
}

ZelObject* ZCCallFuncN::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCCallFuncN* c = zcCopyTarget<ZCCallFuncN>(zone, made);
  ZCCallFunc::copyWithZone(zone);
  c->m_pCallFuncN = m_pCallFuncN;
  delete made;
  return c;
}

void ZCCallFuncN::execute() {
  if (m_pCallFuncN && m_pSelectorTarget) callMember(m_pSelectorTarget, m_pCallFuncN, m_pTarget);
  if (m_nScriptHandler != 0) {
    if (ZCScriptEngineProtocol* e = zcScriptEngine()) e->executeCallFuncActionEvent(this, m_pTarget);
  }
}

unsigned int ZCCallFuncN::typeId() {
  static const unsigned int id = [] {
    uint32_t h = 0;
    for (const char* p = "N8zelframe10ZCCallFuncE"; *p; p++)
      h = (h * 16777619u) ^ (uint32_t)(unsigned char)std::toupper((unsigned char)*p);
    return (unsigned int)h;
  }();
  return id;
}

unsigned int ZCCallFuncN::getClassTypeInfo() { return typeId(); }

ZCCallFuncND* ZCCallFuncND::create(ZelObject* target, SEL_CallFuncND selector, void* data) {
  ZCCallFuncND* a = makeInstant<ZCCallFuncND>();
  a->initWithTarget(target, selector, data);
  return a;
}

bool ZCCallFuncND::initWithTarget(ZelObject* target, SEL_CallFuncND selector, void* data) {
  ZCCallFunc::initWithTarget(target);
  m_pCallFuncND = selector;
  m_pData = data;
  return true;
}

ZelObject* ZCCallFuncND::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCCallFuncND* c = zcCopyTarget<ZCCallFuncND>(zone, made);
  ZCCallFuncN::copyWithZone(zone);
  c->m_pCallFuncND = m_pCallFuncND;
  c->m_pData = m_pData;
  delete made;
  return c;
}

unsigned int ZCCallFuncND::getClassTypeInfo() { return typeId(); }

void ZCCallFuncND::execute() {
  if (m_pCallFuncND && m_pSelectorTarget) callMember(m_pSelectorTarget, m_pCallFuncND, m_pTarget, m_pData);
}

// ---- named calls ------------------------------------------------------------

ZCCallFuncNormal* ZCCallFuncNormal::create(std::string key, float value) {
  ZCCallFuncNormal* a = makeInstant<ZCCallFuncNormal>();
  if (!a->initWithKeyValue(std::move(key), value)) {
    delete a;
    return nullptr;
  }
  return a;
}

bool ZCCallFuncNormal::initWithKeyValue(std::string key, float value) {
  m_key = std::move(key);
  m_value = value;
  return true;
}

ZelObject* ZCCallFuncNormal::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCCallFuncNormal* c = zcCopyTarget<ZCCallFuncNormal>(zone, made);
  ZCActionInstant::copyWithZone(zone);
  c->initWithKeyValue(m_key, m_value);
  delete made;
  return c;
}

void ZCCallFuncNormal::update(float) { execute(); }

void ZCCallFuncNormal::execute() {
  if (SystemManager* s = SystemManager::getSystemInstance()) s->setCallFuncNormal(m_key, m_value);
}

void ZCCallFuncNormal::InputStream(zel_ifstream& s, int, CProject*) {
  short len16 = 0;
  s >> len16;
  long long length = (unsigned short)len16;
  if (length == 0xFFFF) {
    int len32 = 0;
    s >> len32;
    length = len32;
  }
  std::string key;
  // The length comes from the file: read in pieces and stop where the data
  // ends, so a bogus length cannot ask for gigabytes.
  std::vector<char> chunk(4096);
  while (length > 0) {
    const int want = (int)std::min<long long>(length, (long long)chunk.size());
    const int got = s.read(chunk.data(), want);
    if (got <= 0) break;
    key.append(chunk.data(), (size_t)got);
    length -= got;
    if (got < want) break;
  }
  int value = 0;
  s >> value;
  initWithKeyValue(key, intDecreaseToFloat(value));
}

}  // namespace zelframe
