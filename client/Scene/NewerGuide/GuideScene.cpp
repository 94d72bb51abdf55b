#include "client/Scene/NewerGuide/GuideScene.h"

#include <map>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/util/zelLog.h"
#include "base/system/zelTime.h"
#include "client/Scene/NewerGuide/MaskPanel.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Script/VarnokLuaEngine.h"
#include "base/util/MemberCall.h"

namespace zelframe {

namespace {

const char* const kLogTag = "GuideScene";
const char* const kDefaultPackage = "NewerGuide.pakx";
const int kPageWindowPriority = 1;
const int kTipStrokeWidth = 2;
const float kMsPerSecond = 1000.0f;
// Said for a tap beside the one control a page waits for.
const char* const kTapTheHoleText = "请点击亮处的按钮继续";

// Columns of the page table.
enum {
  COL_PAGE = 0,
  COL_SHADOW = 1,
  COL_HIDE_ON_CLICK = 2,
  COL_NEXT = 3,
  COL_DELAY = 4,
  COL_FADE_IN = 5,
  COL_WINDOW = 6,
  COL_WINDOW_SCENE = 7,
};
// Columns of the text table.
enum { COL_TEXT_ID = 0, COL_TEXT = 1 };
// User ints of the layout items.
enum {
  UI_ROLE = 0,
  UI_TEXT_ID = 1,
  UI_FONT_HEIGHT = 2,
  UI_RICH = 3,
  UI_COLOR = 4,
  UI_STROKE = 5,
  UI_BOLD = 6,
  UI_ALIGN = 7,
  UI_FRAME_SPRITE = 8,
  UI_FRAME_BORDER = 9,
};
enum { ALIGN_CENTRED = 0, ALIGN_RIGHT = 2 };

// Never destroyed: a page's owner may go after the exit handlers ran.
std::map<uint32_t, GuideScene*>& livePages() {
  static auto* pages = new std::map<uint32_t, GuideScene*>;
  return *pages;
}

uint32_t nextSerial() {
  static uint32_t serial = 0;
  return ++serial;
}

int intCell(CProject* p, int table, int page, int column, int fallback) {
  int v = fallback;
  if (!TableDataSearcher::searchValue(p, table, COL_PAGE, page, column, DTYPE_INT, v)) return fallback;
  return v;
}

std::string fileNameOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

VarnokLuaEngine* guideScriptEngine() { return dynamic_cast<VarnokLuaEngine*>(zcScriptEngine()); }

void unregisterHandler(int handler) {
  if (handler <= 0) return;
  if (ZCScriptEngineProtocol* e = zcScriptEngine()) e->removeScriptHandler(handler);
}

}  // namespace

GuideScene::GuideScene(Component* motherWindow, int page, const char* package)
    : m_motherWindow(motherWindow),
      m_packageName(package ? package : kDefaultPackage),
      m_serial(nextSerial()) {
  setShowPriority(kShowPriority);
  livePages()[m_serial] = this;
  m_project = m_kit.loadPackage(m_packageName.c_str());
  if (!m_project) log(kLogTag, "no package %s: page %d shows nothing", m_packageName.c_str(), page);
  initDisplay(page);
}

GuideScene::~GuideScene() {
  livePages().erase(m_serial);
  remvoveAllActions();
  if (m_ownsScriptHandlers) {
    unregisterHandler(m_shouldShowNextHandler);
    unregisterHandler(m_endHandler);
  }
  if (m_motherWindow) m_motherWindow->remove(this);
  // The page window shows the package's scene: it goes before the package.
  removeAll();
  for (StringItem* t : m_tips) {
    m_pageWindow->remove(t);
    delete t;
  }
  for (Component* f : m_frames) delete f;
  delete m_maskPanel;
  delete m_pageWindow;
}

GuideScene* GuideScene::findLive(uint32_t serial) {
  auto it = livePages().find(serial);
  return it == livePages().end() ? nullptr : it->second;
}

void GuideScene::destroyPagesOf(ZelObject* target) {
  if (!target) return;
  std::vector<GuideScene*> going;
  for (const auto& p : livePages())
    if (p.second->m_shouldShowNextTarget == target || p.second->m_endTarget == target)
      going.push_back(p.second);
  for (GuideScene* g : going) g->destroySelf();
}

void GuideScene::destroyPagesOn(Component* mother) {
  if (!mother) return;
  std::vector<GuideScene*> going;
  for (const auto& p : livePages())
    if (p.second->m_motherWindow == mother) going.push_back(p.second);
  for (GuideScene* g : going) g->destroySelf();
}

void GuideScene::initDisplay(int page) {
  m_pageIndex = page;
  if (!m_pageWindow) {
    m_pageWindow = new StudioWindow();
    m_pageWindow->setFocusable(false);
    m_pageWindow->setShowPriority(kPageWindowPriority);
    if (m_project) m_pageWindow->setProject(m_project);
    append(m_pageWindow);
  }
  m_pageWindow->loadMapScene(page);
  setSize(m_pageWindow->getWidth(), m_pageWindow->getHeight());
  bool missing = m_pageWindow->getScene() == nullptr;
  if (missing) log(kLogTag, "warning: %s has no page %d; the sequence goes on", m_packageName.c_str(), page);

  // A missing row or cell: a last page without shading, ready at once.
  m_shadowColor = intCell(m_project, kPageTable, page, COL_SHADOW, 0);
  m_hideOnClick = intCell(m_project, kPageTable, page, COL_HIDE_ON_CLICK, 0) == 1;
  m_nextPageIndex = intCell(m_project, kPageTable, page, COL_NEXT, kNoPage);
  m_delayMs = intCell(m_project, kPageTable, page, COL_DELAY, 0);
  m_fadeInMs = intCell(m_project, kPageTable, page, COL_FADE_IN, 0);
  m_expectedWindow.clear();
  TableDataSearcher::searchValue(m_project, kPageTable, COL_PAGE, page, COL_WINDOW, DTYPE_STRING,
                                 m_expectedWindow);
  m_expectedSceneId = intCell(m_project, kPageTable, page, COL_WINDOW_SCENE, kNoScene);

  for (Component* f : m_frames) {
    remove(f);
    delete f;
  }
  m_frames.clear();
  m_tipLayoutIds.clear();
  m_hasPassHole = false;
  std::vector<MaskRect> rects;
  CScene* scene = m_pageWindow->getScene();
  CMap* layout = scene ? scene->GetLayoutMap(0) : nullptr;
  if (layout) {
    const std::vector<CABase*>& items = layout->GetLayout();
    for (size_t i = 0; i < items.size(); ++i) {
      CABase* item = items[i];
      if (!item) continue;
      orect r(item->getX(), item->getY(), item->getX() + item->getWidth(), item->getY() + item->getHeight());
      int role = item->getUserDefinedInt(UI_ROLE);
      if (role == ROLE_PASS_HOLE) {
        MaskRect m;
        m.rect = r;
        m.target = this;
        m.callback = static_cast<SEL_MaskAction>(&GuideScene::onMaskItemAction);
        rects.push_back(m);
        m_hasPassHole = true;
      } else if (role == ROLE_HOLE) {
        MaskRect m;
        m.rect = r;
        rects.push_back(m);
      } else if (role == ROLE_TIP) {
        m_tipLayoutIds.push_back(static_cast<int>(i));
      }
      int spriteId = item->getUserDefinedInt(UI_FRAME_SPRITE);
      if (spriteId > 0 && m_project) {
        CSprite* sprite = packageSprite(m_project, spriteId);
        if (!sprite) continue;
        Grid9* frame = new Grid9(sprite);
        frame->setBorderOffset(item->getUserDefinedInt(UI_FRAME_BORDER));
        frame->setPosition(item->getX(), item->getY());
        frame->setSize(item->getWidth(), item->getHeight());
        frame->setShowPriority(kPageWindowPriority);
        frame->setFocusable(false);
        append(frame);
        m_frames.push_back(frame);
      }
    }
  }
  createMaskPanel(rects, m_shadowColor);
  createTipsString();

  stopTimers();
  remvoveAllActions();
  if (missing) {
    // Nothing to show or tap: the page moves on by itself at the next update.
    m_ready = false;
    m_kit.schedule(this, &GuideScene::skipMissingPage, 0, 0);
  } else if (!m_expectedWindow.empty()) {
    setAlpha(0);
    m_ready = false;
    m_startTime = zelGetCurTime();
    m_kit.schedule(this, &GuideScene::updateDisplay, kExpectedWindowPoll);
  } else {
    startShowing();
  }
}

void GuideScene::startShowing() {
  if (m_delayMs <= 0 && m_fadeInMs <= 0) {
    onGuideSceneOpaque();
    return;
  }
  setAlpha(0);
  m_ready = false;
  ZCCallFunc* done = ZCCallFunc::create(this, callfunc_selector(GuideScene::onGuideSceneOpaque));
  ZCFiniteTimeAction* wait = m_delayMs > 0 ? ZCDelayTime::create(m_delayMs / kMsPerSecond) : nullptr;
  ZCFiniteTimeAction* fade = m_fadeInMs > 0 ? ZCFadeIn::create(m_fadeInMs / kMsPerSecond) : nullptr;
  if (wait && fade)
    runAction(ZCSequence::create(wait, fade, done, nullptr));
  else
    runAction(ZCSequence::create(wait ? wait : fade, done, nullptr));
}

void GuideScene::onGuideSceneOpaque() {
  setAlpha(1);
  m_ready = true;
}

void GuideScene::createMaskPanel(const std::vector<MaskRect>& rects, int shadowColor) {
  if (!m_maskPanel) {
    m_maskPanel = new MaskPanel();
    append(m_maskPanel);
  }
  m_maskPanel->setPosition(0, 0);
  m_maskPanel->setSize(getWidth(), getHeight());
  m_maskPanel->setMaskRects(rects);
  m_maskPanel->setShadowColor(shadowColor);
  m_maskPanel->initDisplay();
}

void GuideScene::createTipsString() {
  for (StringItem* t : m_tips) {
    m_pageWindow->remove(t);
    delete t;
  }
  m_tips.clear();
  CScene* scene = m_pageWindow->getScene();
  CMap* layout = scene ? scene->GetLayoutMap(0) : nullptr;
  if (!layout) return;
  for (int index : m_tipLayoutIds) {
    CABase* item = layout->GetLayout()[index];
    StringItem* s = new StringItem();
    s->setSupportRichTxt(item->getUserDefinedInt(UI_RICH) == 1);
    s->setFontHeight(item->getUserDefinedInt(UI_FONT_HEIGHT));
    s->setFrontColor(item->getUserDefinedInt(UI_COLOR));
    s->setFontBold(item->getUserDefinedInt(UI_BOLD) == 1);
    s->setStrokeEffect(item->getUserDefinedInt(UI_STROKE), kTipStrokeWidth);
    int align = item->getUserDefinedInt(UI_ALIGN);
    if (align == ALIGN_CENTRED)
      s->setAlign(Graphics_HCENTER);
    else if (align == ALIGN_RIGHT)
      s->setAlign(Graphics_RIGHT);
    s->setPosition(item->getX(), 0);
    s->setSize(item->getWidth(), 0);
    s->setFocusable(false);
    std::string text;
    int textId = item->getUserDefinedInt(UI_TEXT_ID);
    if (!TableDataSearcher::searchValue(m_project, kTextTable, COL_TEXT_ID, textId, COL_TEXT, DTYPE_STRING,
                                        text))
      log(kLogTag, "page %d: no text %d in table %d", m_pageIndex, textId, kTextTable);
    s->setString(text.c_str());
    s->setY(item->getY());
    m_pageWindow->append(s);
    m_tips.push_back(s);
  }
}

void GuideScene::setShouldShowNextGuideSceneCallback(ZelObject* target,
                                                     SEL_ShouldShowNextGuideScene callback) {
  m_shouldShowNextTarget = target;
  m_shouldShowNext = callback;
}

void GuideScene::setOnGuideSceneEndCallback(ZelObject* target, SEL_OnGuideSceneEnd callback) {
  m_endTarget = target;
  m_end = callback;
}

void GuideScene::setShouldShowNextGuideSceneScriptHandler(int handler) {
  removeShouldShowNextGuideSceneScriptHandler();
  if (handler > 0) m_shouldShowNextHandler = handler;
}

void GuideScene::removeShouldShowNextGuideSceneScriptHandler() {
  unregisterHandler(m_shouldShowNextHandler);
  m_shouldShowNextHandler = 0;
}

void GuideScene::setOnGuideSceneEndScriptHandler(int handler) {
  removeOnGuideSceneEndScriptHandler();
  if (handler > 0) m_endHandler = handler;
}

void GuideScene::removeOnGuideSceneEndScriptHandler() {
  unregisterHandler(m_endHandler);
  m_endHandler = 0;
}

void GuideScene::setShadowColor(int color) {
  m_shadowColor = color;
  if (!m_maskPanel) return;
  m_maskPanel->setShadowColor(color);
  m_maskPanel->initDisplay();
}

void GuideScene::stopTimers() {
  m_kit.unschedule(this, &GuideScene::skipMissingPage);
  m_kit.unschedule(this, &GuideScene::updateDisplay);
}

void GuideScene::destroySelf() {
  if (m_destroyed) return;
  m_destroyed = true;
  livePages().erase(m_serial);
  stopTimers();
  if (m_motherWindow) {
    m_motherWindow->remove(this);
    m_motherWindow->addToFreshRect(0, 0, m_motherWindow->getWidth(), m_motherWindow->getHeight());
  }
  m_motherWindow = nullptr;
  SystemManager::deleteGC(this);
}

bool GuideScene::keyPressed(int key) {
  Component::keyPressed(key);
  return true;
}

bool GuideScene::touchEventUp(int x, int y) {
  if (!m_ready) {
    cancelSelectedComponentTouch(nullptr);
    return true;
  }
  bool childHandled = Component::touchEventUp(x, y);
  if (!childHandled && !m_hideOnClick && m_hasPassHole && !m_destroyed) {
    // The page waits for its lit control: a tap beside it says so.
    screenkit::toast(kTapTheHoleText);
    return true;
  }
  if (!(childHandled || m_hideOnClick) || !m_motherWindow || m_destroyed) return true;
  advance();
  return true;
}

void GuideScene::skipMissingPage(float) {
  if (!m_motherWindow || m_destroyed) return;
  advance();
}

void GuideScene::advance() {
  GuideScene* next = nullptr;
  if (m_nextPageIndex != kNoPage) {
    next = new GuideScene(m_motherWindow, m_nextPageIndex, m_packageName.c_str());
    next->setShouldShowNextGuideSceneCallback(m_shouldShowNextTarget, m_shouldShowNext);
    next->setOnGuideSceneEndCallback(m_endTarget, m_end);
    next->m_shouldShowNextHandler = m_shouldShowNextHandler;
    next->m_endHandler = m_endHandler;
    m_motherWindow->append(next);
    m_motherWindow->setFocusItem(next);
  }
  bool goOn = true;
  if (m_shouldShowNextTarget && m_shouldShowNext)
    goOn = callMember(m_shouldShowNextTarget, m_shouldShowNext, this, m_pageIndex, next, m_nextPageIndex);
  if (m_shouldShowNextHandler > 0) {
    VarnokLuaEngine* e = guideScriptEngine();
    goOn = e && e->executeShouldShowNextGuideScene(m_shouldShowNextHandler, this, m_pageIndex, next,
                                                   m_nextPageIndex) != 0;
  }
  if (goOn && next) {
    m_ownsScriptHandlers = false;
    destroySelf();
  } else if (goOn) {
    if (m_endTarget && m_end) callMember(m_endTarget, m_end, this, m_pageIndex);
    if (m_endHandler > 0) {
      if (VarnokLuaEngine* e = guideScriptEngine())
        e->executeOnGuideSceneEnd(m_endHandler, this, m_pageIndex);
    }
    destroySelf();
  } else if (next) {
    // The next page never owned the handlers it was lent.
    next->m_ownsScriptHandlers = false;
    next->destroySelf();
  }
}

void GuideScene::showNotify() { Component::showNotify(); }

bool GuideScene::onMaskItemAction(Component* hole, int x, int y) {
  if (!m_motherWindow) return true;
  bool wasFocusable = isFocusable();
  setFocusable(false);
  int ax = x + hole->getX() + (m_maskPanel ? m_maskPanel->getX() : 0);
  int ay = y + hole->getY() + (m_maskPanel ? m_maskPanel->getY() : 0);
  m_motherWindow->touchEventDown(ax, ay);
  m_motherWindow->touchEventUp(ax, ay);
  setFocusable(wasFocusable);
  return true;
}

bool GuideScene::isGuidedSceneShowed(Component* root, const std::string& fileName, int sceneId) {
  StudioWindow* w = dynamic_cast<StudioWindow*>(root);
  if (!w) return false;
  if (w->getProject() && w->getScene() && fileNameOf(w->getPath()) == fileName &&
      w->getScene()->GetID() == sceneId)
    return true;
  for (Component* pop : w->getPopComponents())
    if (isGuidedSceneShowed(pop, fileName, sceneId)) return true;
  for (Component* child : w->getChildren())
    if (isGuidedSceneShowed(child, fileName, sceneId)) return true;
  return false;
}

void GuideScene::updateDisplay(float) {
  if (isGuidedSceneShowed(SystemManager::getRoot(), m_expectedWindow, m_expectedSceneId)) {
    m_kit.unschedule(this, &GuideScene::updateDisplay);
    startShowing();
    return;
  }
  if (zelGetCurTime() - m_startTime <= kExpectedWindowWaitMs) return;
  m_kit.unschedule(this, &GuideScene::updateDisplay);
  log(kLogTag, "page %d: %s scene %d never showed, page removed", m_pageIndex, m_expectedWindow.c_str(),
      m_expectedSceneId);
  destroySelf();
}

}  // namespace zelframe
