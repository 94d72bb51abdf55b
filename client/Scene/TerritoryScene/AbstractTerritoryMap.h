// The scrollable map of a territory: a window on map scene 1 of its
// package, larger than the window, with one clickable sprite per city. It
// pans by dragging and flinging with its own touch machine, tells its
// listeners which city was clicked, highlights the selection and shows the
// attack and silver marks; the own and the enemy maps derive from it.
#pragma once
#include <cstdint>
#include <vector>

#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/TerritoryScene/TerritoryListeners.h"
#include "client/Scene/TerritoryScene/model/AbstractTerritoryModel.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CABase;
class CSprite;
class CastleUpgradeTimeComponent;

// What the map shows of one city; owned by the map.
struct CityUI {
  int cityId = -1;
  CSprite* citySprite = nullptr;  // in the map scene's layout 1
  CABase* cityMark = nullptr;     // layout 0; shown while the city is not owned
  CSprite* upgradeEffect = nullptr;
  CastleUpgradeTimeComponent* upgradeTime = nullptr;
  CSprite* enemyMark = nullptr;
  CSprite* attackMark = nullptr;
  CSprite* garrisonMark = nullptr;
  Component* garrisonFriend = nullptr;
  CSprite* silverMark = nullptr;
};

class AbstractTerritoryMap : public StudioWindow, public Observer {
 public:
  // Touch modes.
  enum { kRest = 0, kDown = 1, kPressed = 2, kNotPressed = 3, kDragging = 4, kFlinging = 5 };
  static constexpr int kPressDelayMs = 50;
  static constexpr int kMaxFlingVelocity = 2000;

  explicit AbstractTerritoryMap(AbstractTerritoryModel* model);
  ~AbstractTerritoryMap() override;

  void updateSelf(void* param) override;
  virtual void initUI();
  virtual void updateUI();
  virtual void destroyUI();
  // The frame the city's sprite shows; hides and shows the city's marks.
  virtual int toCityState(CityInfo* city, CityUI* ui) = 0;

  void handle(float dt) override;
  bool touchEventDown(int x, int y) override;
  bool touchEventMoved(int x, int y) override;
  bool touchEventUp(int x, int y) override;

  void initCity();
  void createAttackAni(CityUI* ui);
  void createSilverAni(CityUI* ui);
  void destroyAnimation();
  void addCityClickListener(CityClickListener* listener);
  void removeCityClickListener(CityClickListener* listener);
  void notifyCityClick(int cityId);
  void restoreSelectedCityState();
  void setViewCenter();
  void setViewWindowPos(int x, int y);
  bool callBackClickCity(ZelNode* node, ZelNode* sender);
  void delayTouchCallBack(float dt);

  const std::vector<CityUI*>& cityUIs() const { return m_cityUIs; }
  CityUI* cityUIById(int cityId) const;
  CityUI* selectedCity() const { return m_selectedCity; }
  int touchMode() const { return m_touchMode; }
  AbstractTerritoryModel* model() const { return m_model; }

 protected:
  // Moves the view by the pending deltas.
  void handleDragged();
  void stopFling();

  // First: it goes last. The maps' family kit (the observer here, the
  // packages and timer of the own map).
  ScreenKit m_kit;
  AbstractTerritoryModel* m_model;
  std::vector<CityUI*> m_cityUIs;
  std::vector<CityClickListener*> m_clickListeners;
  CityUI* m_selectedCity = nullptr;
  CityUI* m_previousCity = nullptr;
  Scroller m_scroller{2.0f};
  int m_touchMode = kRest;
  int m_downX = 0, m_downY = 0;
  int m_deltaX = 0, m_deltaY = 0;
  int m_flingLastX = 0, m_flingLastY = 0;
  int64_t m_downTime = -1;
  bool m_pressDelivered = false;
  // A quick tap's release, put off to the frame after the one it came in.
  bool m_upDeferred = false;
  uint64_t m_upDeferredIn = 0;
  int m_velocityUnits = 1000;
  int m_minFlingVelocity = 50;
  int m_touchSlop = 25;
};

}  // namespace zelframe
