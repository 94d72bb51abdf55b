#include "client/Scene/TerritoryScene/AbstractTerritoryMap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/system/zelTime.h"

namespace zelframe {

namespace {

const int kMapScene = 1;
const int kCityTable = 0;
const int kMarkLayout = 0, kSpriteLayout = 1;
const int kIdColumn = 0, kSpriteColumn = 1, kMarkColumn = 2;
const int kAttackSprite = 150, kSilverSprite = 144;
const float kAttackScale = 0.5f;
const int kAttackX = 50, kAttackY = 50, kSilverX = 40, kSilverY = 5;
const float kSelectSeconds = 0.15f, kSelectScale = 1.3f;

CSprite* copyProjectSprite(CProject* p, int id) {
  auto* source = p ? dynamic_cast<CSprite*>(p->GetObject(id, ATYPE_SPRITE)) : nullptr;
  if (!source) return nullptr;
  auto* copy = new CSprite(source->getProject());
  copy->CopyFrom(source);
  return copy;
}

int limit(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

void dropMark(CSprite* owner, CSprite*& mark) {
  if (!mark) return;
  if (owner) owner->remove(mark);
  delete mark;
  mark = nullptr;
}

}  // namespace

AbstractTerritoryMap::AbstractTerritoryMap(AbstractTerritoryModel* model) : m_model(model) {
  if (m_model) m_kit.observe(this, [model]() -> Observable* { return model; });
}

AbstractTerritoryMap::~AbstractTerritoryMap() { m_scroller.abortAnimation(); }

void AbstractTerritoryMap::updateSelf(void*) { updateUI(); }

void AbstractTerritoryMap::initUI() {
  loadMapScene(kMapScene, true);
  initCity();
  setViewCenter();
}

void AbstractTerritoryMap::initCity() {
  CTableData* table = TableDataSearcher::table(getProject(), kCityTable);
  if (!table) return;
  for (int row = 0; row < table->GetRowCount(); ++row) {
    auto* ui = new CityUI();
    TableDataSearcher::searchValue(getProject(), kCityTable, row, kIdColumn, DTYPE_INT, ui->cityId);
    int spriteId = -1, markId = -1;
    TableDataSearcher::searchValue(getProject(), kCityTable, row, kSpriteColumn, DTYPE_INT, spriteId);
    TableDataSearcher::searchValue(getProject(), kCityTable, row, kMarkColumn, DTYPE_INT, markId);
    ui->cityMark = getBaseInLayout(kMarkLayout, markId);
    ui->citySprite = dynamic_cast<CSprite*>(getBaseInLayout(kSpriteLayout, spriteId));
    if (ui->citySprite) {
      ui->citySprite->registerItemActionCallback(
          this, static_cast<SEL_ComponentAction>(&AbstractTerritoryMap::callBackClickCity));
      ui->citySprite->setClickAni(false);
      ui->citySprite->setScaleCenter(ui->citySprite->getWidth() / 2, ui->citySprite->getHeight() / 2);
    }
    // The mark must not take the city's touches.
    if (ui->cityMark) ui->cityMark->setFocusable(false);
    m_cityUIs.push_back(ui);
  }
}

void AbstractTerritoryMap::updateUI() {
  for (CityUI* ui : m_cityUIs) {
    CityInfo* city = m_model ? m_model->searchCityInfoById(ui->cityId) : nullptr;
    if (!city) continue;
    const int frame = toCityState(city, ui);
    if (ui->citySprite) ui->citySprite->SetSubIndex(frame);
    if (ui->cityMark) ui->cityMark->setVisible(!city->owned);
  }
}

void AbstractTerritoryMap::destroyUI() {
  for (CityUI* ui : m_cityUIs) {
    if (ui->cityMark) ui->cityMark->remvoveAllActions();
    if (ui->citySprite) ui->citySprite->remvoveAllActions();
    delete ui;
  }
  m_cityUIs.clear();
  m_selectedCity = m_previousCity = nullptr;
}

CityUI* AbstractTerritoryMap::cityUIById(int cityId) const {
  for (CityUI* ui : m_cityUIs)
    if (ui->cityId == cityId) return ui;
  return nullptr;
}

void AbstractTerritoryMap::createAttackAni(CityUI* ui) {
  if (!ui || !ui->citySprite) return;
  if (!ui->attackMark) {
    ui->attackMark = copyProjectSprite(getProject(), kAttackSprite);
    if (!ui->attackMark) return;
    ui->attackMark->setScale(kAttackScale);
    ui->attackMark->setPosition(kAttackX, kAttackY);
    ui->citySprite->append(ui->attackMark);
  }
  ui->attackMark->setVisible(true);
}

void AbstractTerritoryMap::createSilverAni(CityUI* ui) {
  if (!ui || !ui->citySprite) return;
  if (!ui->silverMark) {
    ui->silverMark = copyProjectSprite(getProject(), kSilverSprite);
    if (!ui->silverMark) return;
    ui->silverMark->setPosition(kSilverX, kSilverY);
    ui->citySprite->append(ui->silverMark);
  }
  ui->silverMark->setVisible(true);
}

void AbstractTerritoryMap::destroyAnimation() {
  for (CityUI* ui : m_cityUIs) {
    dropMark(ui->citySprite, ui->enemyMark);
    dropMark(ui->citySprite, ui->attackMark);
    dropMark(ui->citySprite, ui->silverMark);
  }
}

void AbstractTerritoryMap::addCityClickListener(CityClickListener* listener) {
  if (listener) m_clickListeners.push_back(listener);
}

void AbstractTerritoryMap::removeCityClickListener(CityClickListener* listener) {
  auto it = std::find(m_clickListeners.begin(), m_clickListeners.end(), listener);
  if (it != m_clickListeners.end()) m_clickListeners.erase(it);
}

void AbstractTerritoryMap::notifyCityClick(int cityId) {
  // A listener may leave while told: walk a copy.
  const std::vector<CityClickListener*> listeners = m_clickListeners;
  for (CityClickListener* l : listeners)
    if (l) l->onCityClick(cityId);
}

bool AbstractTerritoryMap::callBackClickCity(ZelNode* node, ZelNode*) {
  auto* sprite = dynamic_cast<CSprite*>(node);
  if (!sprite) return false;
  CityUI* hit = nullptr;
  for (CityUI* ui : m_cityUIs)
    if (ui->citySprite == sprite) hit = ui;
  if (!hit) return false;
  if (hit->cityId != -1) notifyCityClick(hit->cityId);
  m_previousCity = m_selectedCity;
  m_selectedCity = hit;
  if (m_previousCity != m_selectedCity) {
    m_selectedCity->citySprite->runAction(ZCScaleTo::create(kSelectSeconds, kSelectScale));
    if (m_previousCity && m_previousCity->citySprite) {
      m_previousCity->citySprite->remvoveAllActions();
      m_previousCity->citySprite->setScale(1.0f);
    }
  }
  return true;
}

void AbstractTerritoryMap::restoreSelectedCityState() {
  if (!m_selectedCity) return;
  if (m_selectedCity->citySprite) {
    m_selectedCity->citySprite->remvoveAllActions();
    m_selectedCity->citySprite->setScale(1.0f);
  }
  m_selectedCity = m_previousCity = nullptr;
}

void AbstractTerritoryMap::setViewCenter() {
  CScene* scene = getScene();
  if (!scene) return;
  setViewWindowPos((scene->getWidth() - getWidth()) / 2, (scene->getHeight() - getHeight()) / 2);
}

void AbstractTerritoryMap::setViewWindowPos(int x, int y) {
  CScene* scene = getScene();
  if (!scene) return;
  x = std::max(x, 0);
  x = std::min(x, scene->getWidth() - getWidth());
  y = std::max(y, 0);
  y = std::min(y, scene->getHeight() - getHeight());
  setViewWindow(x, y, getWidth(), getHeight());
}

namespace {

uint64_t framesHandled() {
  SystemManager* sys = SystemManager::getSystemInstance();
  return sys ? sys->framesHandled() : 0;
}

}  // namespace

void AbstractTerritoryMap::delayTouchCallBack(float) {
  m_upDeferred = false;
  const orect view = getViewWindow();
  StudioWindow::touchEventUp(m_downX + view.iax, m_downY + view.iay);
  m_pressDelivered = false;
}

bool AbstractTerritoryMap::touchEventDown(int x, int y) {
  m_pressDelivered = false;
  m_upDeferred = false;
  m_scroller.abortAnimation();
  if (m_touchMode == kFlinging) {
    // The finger catches the map.
    m_deltaX = m_deltaY = 0;
    m_touchMode = kDragging;
    cancelSelectedComponentTouch(this);
  } else {
    m_touchMode = kDown;
    m_downTime = int64_t(zelGetCurTime());
  }
  m_downX = x;
  m_downY = y;
  return true;
}

bool AbstractTerritoryMap::touchEventMoved(int x, int y) {
  m_deltaY = m_downY - y;
  m_deltaX = m_downX - x;
  if (m_touchMode == kDragging) {
    m_downX = x;
    m_downY = y;
    cancelSelectedComponentTouch(this);
  } else if (m_touchMode == kDown || m_touchMode == kPressed || m_touchMode == kNotPressed) {
    if (std::max(std::abs(m_deltaX), std::abs(m_deltaY)) > m_touchSlop) {
      // The first drag step counts from the first down point.
      m_deltaX = m_deltaY = 0;
      m_touchMode = kDragging;
      cancelSelectedComponentTouch(this);
    }
  }
  const orect view = getViewWindow();
  StudioWindow::touchEventMoved(x + view.iax, y + view.iay);
  return true;
}

bool AbstractTerritoryMap::touchEventUp(int x, int y) {
  const orect view = getViewWindow();
  switch (m_touchMode) {
    case kDragging: {
      int vx = 0, vy = 0;
      SystemManager* sys = SystemManager::getSystemInstance();
      if (sys && sys->getVelocityTracker()) {
        auto* t = static_cast<VelocityTracker*>(sys->getVelocityTracker());
        t->computeCurrentVelocity(m_velocityUnits);
        vx = limit(int(t->getXVelocity()), -kMaxFlingVelocity, kMaxFlingVelocity);
        vy = limit(int(t->getYVelocity()), -kMaxFlingVelocity, kMaxFlingVelocity);
      }
      if (std::abs(vx) > m_minFlingVelocity || std::abs(vy) > m_minFlingVelocity) {
        // From the extreme opposite to the motion, so the position never overflows.
        m_flingLastX = vx > 0 ? INT_MAX : INT_MIN;
        m_flingLastY = vy > 0 ? INT_MAX : INT_MIN;
        m_scroller.fling(m_flingLastX, m_flingLastY, -vx, -vy, INT_MIN, INT_MAX, INT_MIN, INT_MAX);
        m_touchMode = kFlinging;
      } else {
        m_touchMode = kRest;
      }
      break;
    }
    case kNotPressed: cancelSelectedComponentTouch(this); break;
    case kDown:
    case kPressed:
      m_touchMode = kRest;
      if (m_pressDelivered) {
        StudioWindow::touchEventUp(x + view.iax, y + view.iay);
      } else {
        // A quick tap still shows the pressed state for one frame. The
        // scheduler would skip the first frame after scheduling, and a tap
        // handed on after its update would wait two: the map counts frames.
        m_pressDelivered = true;
        m_upDeferred = true;
        m_upDeferredIn = framesHandled();
        StudioWindow::touchEventDown(x + view.iax, y + view.iay);
      }
      break;
    default: break;
  }
  return true;
}

void AbstractTerritoryMap::handleDragged() {
  const orect view = getViewWindow();
  setViewWindowPos(view.iax + m_deltaX, view.iay + m_deltaY);
}

void AbstractTerritoryMap::stopFling() {
  m_deltaX = m_deltaY = 0;
  m_flingLastX = m_flingLastY = 0;
  m_scroller.abortAnimation();
  m_touchMode = kRest;
}

void AbstractTerritoryMap::handle(float dt) {
  StudioWindow::handle(dt);
  if (m_upDeferred && framesHandled() > m_upDeferredIn) delayTouchCallBack(dt);
  if (m_downTime >= 0 && int64_t(zelGetCurTime()) - m_downTime > kPressDelayMs) {
    m_downTime = -1;
    if (m_touchMode == kDown) {
      // A finger held still presses the city under it.
      m_pressDelivered = true;
      const orect view = getViewWindow();
      StudioWindow::touchEventDown(m_downX + view.iax, m_downY + view.iay);
      m_touchMode = kPressed;
    } else if (m_touchMode != kDragging && m_touchMode != kFlinging) {
      m_touchMode = kNotPressed;
    }
  }
  if (m_touchMode == kDragging) {
    handleDragged();
    m_deltaX = m_deltaY = 0;
  } else if (m_touchMode == kFlinging) {
    if (!m_scroller.computeScrollOffset()) {
      stopFling();
      return;
    }
    m_deltaY = limit(int(int64_t(m_scroller.getCurrY()) - m_flingLastY), 1 - getHeight(), getHeight() - 1);
    m_deltaX = limit(int(int64_t(m_scroller.getCurrX()) - m_flingLastX), 1 - getWidth(), getWidth() - 1);
    m_flingLastX = m_scroller.getCurrX();
    m_flingLastY = m_scroller.getCurrY();
    CScene* scene = getScene();
    const orect view = getViewWindow();
    const int nx = view.iax + m_deltaX, ny = view.iay + m_deltaY;
    const int maxX = scene ? scene->getWidth() - getWidth() : 0;
    const int maxY = scene ? scene->getHeight() - getHeight() : 0;
    bool ended = false;
    // Each corner in turn: past one of its edges halves that axis' step
    // (so an edge slows the fling to a quarter), past both ends the fling.
    struct Corner {
      bool pastVertical, pastHorizontal;
    } corners[] = {{nx < 0, ny < 0}, {nx > maxX, ny < 0}, {nx<0, ny> maxY}, {nx > maxX, ny > maxY}};
    for (const Corner& c : corners) {
      if (c.pastVertical && c.pastHorizontal)
        ended = true;
      else if (c.pastVertical)
        m_deltaX /= 2;
      else if (c.pastHorizontal)
        m_deltaY /= 2;
    }
    handleDragged();
    m_deltaX = m_deltaY = 0;
    if (ended) stopFling();
  }
}

}  // namespace zelframe
