#include "ZEL_Framework/framework/studio/StudioWindow.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "base/util/MemberCall.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelframe {

namespace {
StudioWindow::ScriptResolver& resolver() {
  static StudioWindow::ScriptResolver r;
  return r;
}
}  // namespace

void StudioWindow::setScriptResolver(ScriptResolver r) { resolver() = std::move(r); }

StudioWindow::StudioWindow() = default;

StudioWindow::~StudioWindow() {
  if (m_ownsScene) delete m_scene;
  m_scene = nullptr;
  setProject(nullptr);
}

void StudioWindow::setProject(CProject* p) {
  if (p == m_project) return;
  // The scene belongs to the old package; a private copy still points at
  // its objects, so neither may outlive it here.
  if (m_scene) {
    if (m_resLoaded && m_project) CProject::FreeFileRes(m_scene);
    m_resLoaded = false;
    if (m_ownsScene) delete m_scene;
    m_scene = nullptr;
    m_ownsScene = false;
    m_selectSprite = nullptr;
  }
  if (m_project) m_project->release();
  m_project = p;
  if (p) {
    p->setManaged(true);
    p->retain();
  }
}

CProject* StudioWindow::getProject() { return m_project; }

void StudioWindow::loadProject(std::string name) {
  SystemManager* sys = SystemManager::getSystemInstance();
  std::string path = (sys ? sys->getResPath() : std::string()) + name;
  setProject(new CProject(path, 0));
}

void StudioWindow::loadMapScene(int id) { loadMapScene(id, false); }

void StudioWindow::loadMapScene(int id, bool copy) {
  if (id < 0 || !m_project) return;
  setFPS(m_project->getFPS());
  if (m_scene && m_resLoaded) CProject::FreeFileRes(m_scene);
  m_resLoaded = false;
  if (m_ownsScene) delete m_scene;
  m_scene = nullptr;
  m_selectSprite = nullptr;
  m_ownsScene = copy;
  CScene* source = dynamic_cast<CScene*>(m_project->GetObject(id, ATYPE_SCENE));
  if (!source) {
    m_ownsScene = false;
    return;
  }
  if (copy) {
    m_scene = new CScene(m_project);
    m_scene->CopyFrom(source);
  } else {
    m_scene = source;
  }
  if (!m_holdImages) {
    m_resLoaded = true;
    CProject::InitFileRes(m_scene);
  }
  m_scene->setPosition(0, 0);
  SystemManager* sys = SystemManager::getSystemInstance();
  int w = sys ? sys->getPhysicalWidth() : studiohost::viewWidth();
  int h = sys ? sys->getPhysicalHeight() : studiohost::viewHeight();
  setSize(m_scene->getWidth() < w ? m_scene->getWidth() : w,
          m_scene->getHeight() < h ? m_scene->getHeight() : h);
  m_scene->SetViewWindow(0, 0, w, h);
  addToFreshRect(0, 0, w, h);
  m_scene->handleEvent(1, nullptr, m_triggerListener, m_eventLayer);

  if (!ZCScriptEngineManager::sharedManager()->getScriptEngine()) return;
  std::string table = resolver() ? resolver()(this) : std::string();
  if (!table.empty())
    ZCScriptEngineManager::sharedManager()->getScriptEngine()->executeStudioWindowMethod(this, table.c_str(),
                                                                                         "loadMapScene");
}

CScene* StudioWindow::getScene() { return m_scene; }

std::string StudioWindow::getPath() { return m_project ? m_project->GetResFile() : std::string(); }

void StudioWindow::setViewWindow(int x, int y, int w, int h) {
  if (m_scene) m_scene->SetViewWindow(x, y, w, h);
}

void StudioWindow::setViewWindow(orect r) {
  if (m_scene) m_scene->SetViewWindow(r);
}

orect StudioWindow::getViewWindow() { return m_scene ? m_scene->GetViewWindow() : orect(); }

CSprite* StudioWindow::getSelectSprite() { return m_selectSprite; }

void StudioWindow::playTouchSound() {}

CABase* StudioWindow::getBaseInChipSet(int layer, int index) {
  CMap* m = m_scene ? m_scene->GetLayoutMap(layer) : nullptr;
  if (!m || index < 0 || index >= static_cast<int>(m->GetChipSet().size())) return nullptr;
  return m->GetChipSet()[index];
}

CABase* StudioWindow::getBaseInLayout(int layer, int id) {
  CMap* m = m_scene ? m_scene->GetLayoutMap(layer) : nullptr;
  if (!m) return nullptr;
  std::vector<CABase*>& l = m->GetLayout();
  for (size_t i = l.size(); i-- > 0;)
    if (l[i] && l[i]->GetID() == id) return l[i];
  return nullptr;
}

std::vector<CABase*> StudioWindow::getBaseListInLayout(int layer, int id) {
  std::vector<CABase*> out;
  CMap* m = m_scene ? m_scene->GetLayoutMap(layer) : nullptr;
  if (!m) return out;
  std::vector<CABase*>& l = m->GetLayout();
  for (size_t i = l.size(); i-- > 0;)
    if (l[i] && l[i]->GetID() == id) out.push_back(l[i]);
  return out;
}

CABase* StudioWindow::GetBaseActionChipSetCopyed(int layer, int index) {
  CMap* m = m_scene ? m_scene->GetLayoutMap(layer) : nullptr;
  if (!m || index < 0 || index >= static_cast<int>(m->GetChipSet().size())) return nullptr;
  return m->GetBaseActionLayoutCopyed(index);
}

void StudioWindow::replaceBaseInLayout(int layer, int from, int to) {
  if (from == to) return;
  CMap* m = m_scene ? m_scene->GetLayoutMap(layer) : nullptr;
  if (!m) return;
  std::vector<CABase*>& l = m->GetLayout();
  for (size_t i = l.size(); i-- > 0;) {
    CABase* old = l[i];
    if (!old || old->GetID() != from) continue;
    CABase* fresh = GetBaseActionChipSetCopyed(layer, to);
    if (!fresh) continue;
    fresh->setPosition(old->getX(), old->getY());
    addToFreshRect(old->getX(), old->getY(), old->getWidth(), old->getHeight());
    addToFreshRect(fresh->getX(), fresh->getY(), fresh->getWidth(), fresh->getHeight());
    if (old == m_selectSprite) m_selectSprite = nullptr;
    l[i] = fresh;
    // Layers that make copies own their entries.
    if (m->ownsLayout()) delete old;
  }
}

CABase* StudioWindow::getBaseInRect(int layer, int x, int y) {
  if (layer < 0) return nullptr;
  for (int k = 0;; ++k) {
    int slop = getSlop();
    if (slop < 0 || 5 * k > slop) return nullptr;
    CABase* hit = getBaseInRect(layer, x - 5 * k, y - 5 * k, 10 * k, 10 * k);
    if (hit) return hit;
  }
}

CABase* StudioWindow::getBaseInRect(int layer, int x, int y, int w, int h) {
  if (!m_scene || layer < 0) return nullptr;
  CMap* m = m_scene->GetLayoutMap(layer);
  if (!m || m->IsTileGrid()) return nullptr;
  std::vector<CABase*>& l = m->GetLayout();
  for (size_t i = l.size(); i-- > 0;) {
    CABase* e = l[i];
    if (e && e->isVisible() && e->isFocusable() && e->collidesWithRect(x, y, w, h)) return e;
  }
  return nullptr;
}

CSprite* StudioWindow::getSpriteInRect(int layer, int x, int y, int w, int h) {
  if (!m_scene || layer < 0) return nullptr;
  CMap* m = m_scene->GetLayoutMap(layer);
  if (!m) return nullptr;
  std::vector<CABase*>& l = m->GetLayout();
  for (size_t i = l.size(); i-- > 0;) {
    CSprite* s = dynamic_cast<CSprite*>(l[i]);
    if (s && s->isFocusable() && s->isVisible() && (s->haveClickAction() || s->haveClickAni()) &&
        s->collidesWithRect(x, y, w, h))
      return s;
  }
  return nullptr;
}

void StudioWindow::disableSpriteClickInLayout(int id) {
  CMap* m = m_scene ? m_scene->GetLayoutMap(m_touchLayer) : nullptr;
  if (!m) return;
  for (CABase* e : m->GetLayout()) {
    CSprite* s = dynamic_cast<CSprite*>(e);
    if (s && s->GetID() == id) {
      s->setTouchSound(false);
      s->setClickAction(false);
      s->setClickAni(false);
    }
  }
}

void StudioWindow::disableAllSpriteClickInLayout() {
  CMap* m = m_scene ? m_scene->GetLayoutMap(m_touchLayer) : nullptr;
  if (!m) return;
  for (CABase* e : m->GetLayout()) {
    CSprite* s = dynamic_cast<CSprite*>(e);
    if (s) {
      s->setTouchSound(false);
      s->setClickAction(false);
      s->setClickAni(false);
    }
  }
}

TriggerActionListener* StudioWindow::getTriggerActionListener() { return m_triggerListener; }

void StudioWindow::setTriggerActionListener(TriggerActionListener* l) { m_triggerListener = l; }

opoint StudioWindow::ToLogicPosition(int x, int y) {
  CMap* m = m_scene ? m_scene->GetLayoutMap(0) : nullptr;
  return m ? m->ToLogicPosition(x, y) : opoint(0, 0);
}

opoint StudioWindow::ToGraphicsPosition(int x, int y) {
  CMap* m = m_scene ? m_scene->GetLayoutMap(0) : nullptr;
  return m ? m->ToGraphicsPosition(x, y) : opoint(0, 0);
}

void StudioWindow::holdSceneImages(bool hold) {
  if (hold == m_holdImages) return;
  m_holdImages = hold;
  if (hold) return;
  if (m_project && m_scene && !m_resLoaded) {
    m_resLoaded = true;
    CProject::InitFileRes(m_scene);
  }
  addToFreshRect(0, 0, getWidth(), getHeight());
}

void StudioWindow::showNotify() {
  Component::showNotify();
  if (!m_resLoaded && !m_holdImages) {
    m_resLoaded = true;
    if (m_project && m_scene) CProject::InitFileRes(m_scene);
  }
}

void StudioWindow::hideNotify() {
  Component::hideNotify();
  if (m_resLoaded) {
    if (m_selectSprite) m_selectSprite->setHavaTouchFocus(false);
    m_selectSprite = nullptr;
    m_resLoaded = false;
    if (m_project && m_scene) CProject::FreeFileRes(m_scene);
  }
  SystemManager* sys = SystemManager::getSystemInstance();
  if (sys && static_cast<Component*>(sys) != static_cast<Component*>(this))
    sys->cancelSelectedComponentTouch(this);
}

void StudioWindow::handle(float dt) {
  Component::handle(dt);
  if (m_scene) {
    m_scene->handle(dt);
    mergerSubFreshRect(m_scene);
  }
}

namespace {

// A child that hides what is under it: opaque, shown as it is painted (no
// fade, tint, turn or scale), and, for a window, painting its scene.
bool hidesUnder(Component* c) {
  if (!c || !c->isOpaque() || !c->isVisible() || c->getWidth() <= 0 || c->getHeight() <= 0) return false;
  if (c->getAlpha() < 0.99999f || c->getRotateAngle() != 0) return false;
  if (c->getScaleX() != 1.0f || c->getScaleY() != 1.0f) return false;
  if (c->isTexColorEnabled() && (static_cast<unsigned>(c->getTexColor()) >> 24) != 0xFFu) return false;
  if (auto* w = dynamic_cast<StudioWindow*>(c)) return w->getScene() && !w->holdsSceneImages();
  return true;
}

}  // namespace

orect StudioWindow::opaqueCover() {
  orect best;
  if (zelGetCurrentAlpha() < 0.99999f) return best;
  long bestArea = 0;
  for (int i = 0; i < getComponentsCount(); ++i) {
    Component* c = getComponent(i);
    if (!hidesUnder(c)) continue;
    const long area = long(c->getWidth()) * long(c->getHeight());
    if (area <= bestArea) continue;
    bestArea = area;
    best.set(c->getX(), c->getY(), c->getX() + c->getWidth(), c->getY() + c->getHeight());
  }
  return best;
}

void StudioWindow::paint() {
  if (!isVisible()) return;
  Component::paint();
  m_cover = orect();
  if (!m_scene || m_holdImages) return;
  m_cover = opaqueCover();
  if (m_cover.getw() <= 0 || m_cover.geth() <= 0) {
    m_scene->draw();
    return;
  }
  // The scene only around what the child paints over: the bands above and
  // below it, and beside it. The current clip bounds the far edges.
  const int far = 1 << 14;
  const orect bands[4] = {orect(-far, -far, far, m_cover.iay), orect(-far, m_cover.iby, far, far),
                          orect(-far, m_cover.iay, m_cover.iax, m_cover.iby),
                          orect(m_cover.ibx, m_cover.iay, far, m_cover.iby)};
  for (const orect& b : bands) {
    if (b.getw() <= 0 || b.geth() <= 0) continue;
    int saved[4];
    zelBeginScissor(b.iax, b.iay, b.getw(), b.geth(), saved);
    int box[4];
    zelGetScissorBox(box);
    if (box[2] > 0 && box[3] > 0) m_scene->draw();
    zelEndScissor(saved);
  }
}

void StudioWindow::paintPopComponents() {
  if (m_needShadow && getPopComponentsCount() > 0)
    studiohost::fillRect(0, 0, getWidth(), getHeight(), 0x88000000u);
  Component::paintPopComponents();
}

void StudioWindow::addPopComponent(Component* pop) {
  Component::addPopComponent(pop);
  if (m_needShadow) addToFreshRect(0, 0, getWidth(), getHeight());
}

void StudioWindow::removePopComponent(Component* pop) {
  Component::removePopComponent(pop);
  if (m_needShadow) addToFreshRect(0, 0, getWidth(), getHeight());
}

bool StudioWindow::touchEventDown(int x, int y) {
  if (Component::touchEventDown(x, y)) return true;
  Component* sel = getTouchSelectedComponent();
  if (sel && sel->getTouchIntercept()) return true;
  if (studiohost::touchIndex() != 0) return false;
  if (m_scene) m_selectSprite = dynamic_cast<CSprite*>(getBaseInRect(m_touchLayer, x, y));
  if (!m_selectSprite) return false;
  if (m_selectSprite->havaTouchSound()) playTouchSound();
  // The focus flag only: the pressed look comes from the touch focus, and
  // only when the sprite has a click look.
  m_selectSprite->setFocus(true);
  m_selectSprite->setHavaTouchFocus(true);
  return true;
}

bool StudioWindow::touchEventMoved(int x, int y) {
  if (Component::touchEventMoved(x, y)) return true;
  if (!m_selectSprite || !m_scene) return false;
  if (studiohost::touchIndex() != 0) return true;
  int s = getSlop();
  bool hit = m_selectSprite->collidesWithRect(x - s - m_scene->getX(), y - s - m_scene->getY(), 2 * s, 2 * s);
  m_selectSprite->setHavaTouchFocus(hit);
  return true;
}

bool StudioWindow::touchEventUp(int x, int y) {
  if (studiohost::touchIndex() == 0 && m_selectSprite) {
    CSprite* s = m_selectSprite;
    bool focused = s->haveTouchFocus();
    s->setFocus(false);
    if (s->haveClickAni()) s->setHavaTouchFocus(false);
    if (focused && s->haveClickAction()) {
      bool handled = false;
      ZCScriptEngineProtocol* engine = ZCScriptEngineManager::sharedManager()->getScriptEngine();
      if (s->getScriptHandlerItemActionCallback() != 0 && engine) engine->executeItemActionCallback(s, this);
      if (s->getItemActionCallback() && s->getItemActionTarget()) {
        handled = callMember(s->getItemActionTarget(), s->getItemActionCallback(), s, this);
      } else {
        Component* listener = getActionListener();
        handled = listener ? listener->itemAction(s, this) : itemAction(s, this);
      }
      m_selectSprite = nullptr;
      if (handled) return true;
    } else {
      m_selectSprite = nullptr;
    }
  }
  return Component::touchEventUp(x, y);
}

void StudioWindow::cancelSelectedComponentTouch(Component* component) {
  Component::cancelSelectedComponentTouch(component);
  if (m_selectSprite && m_selectSprite->haveClickAni() && m_selectSprite->haveClickAction())
    m_selectSprite->setHavaTouchFocus(false);
  m_selectSprite = nullptr;
}

}  // namespace zelframe
