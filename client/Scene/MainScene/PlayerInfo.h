// The player-information bar at the top of the main screen: head, level
// and experience, VIP level, ingots, silver, military orders and forage
// against their caps; redrawn whenever the main model changes.
#pragma once
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/util/Geometry.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CProject;
class ImageNumber;
class Progress;
struct TMainParam;

class PlayerInfo : public StudioWindow, public Observer {
 public:
  PlayerInfo();
  ~PlayerInfo() override;
  PlayerInfo(const PlayerInfo&) = delete;
  PlayerInfo& operator=(const PlayerInfo&) = delete;

  void updateSelf(void* param) override;

  void init();
  void initHead();
  void initLevel();
  void initEconomy();
  void initStrength();
  ImageNumber* makeImageTextProto(opoint& position, osize& size);
  bool groupItemAction(ZelNode* sender, ZelNode* other);

  // Read-only views for the screens harness and the tests.
  ImageNumber* getLevelNumber() const { return m_levelNumber; }
  Progress* getExpBar() const { return m_expBar; }
  ImageNumber* getVipNumber() const { return m_vipNumber; }
  ImageNumber* getIngotNumber() const { return m_ingotNumber; }
  ImageNumber* getSilverNumber() const { return m_silverNumber; }
  ImageNumber* getOrdersNumber() const { return m_ordersNumber; }
  ImageNumber* getForageNumber() const { return m_forageNumber; }
  ImageNumber* getMaxOrdersNumber() const { return m_maxOrdersNumber; }
  ImageNumber* getMaxForageNumber() const { return m_maxForageNumber; }
  CAction* getHead() const { return m_head; }
  TMainParam* getMainParam() const { return m_mainParam; }
  CAction* getOrdersSeparator() const { return m_ordersSeparator; }
  CAction* getForageSeparator() const { return m_forageSeparator; }

 private:
  orect item(int id);
  void placeStrength(ImageNumber*& number, CAction*& separator, ImageNumber*& cap, int itemId, int value,
                     int capValue);

  ScreenKit m_kit;  // first: it goes last
  ImageNumber* m_levelNumber = nullptr;
  Progress* m_expBar = nullptr;
  ImageNumber* m_vipNumber = nullptr;
  ImageNumber* m_ingotNumber = nullptr;
  ImageNumber* m_silverNumber = nullptr;
  ImageNumber* m_ordersNumber = nullptr;
  ImageNumber* m_forageNumber = nullptr;
  ImageNumber* m_maxOrdersNumber = nullptr;
  ImageNumber* m_maxForageNumber = nullptr;
  CAction* m_ordersSeparator = nullptr;
  CAction* m_forageSeparator = nullptr;
  CAction* m_head = nullptr;  // a copy of the lord's head in "Character.pakx"
  CProject* m_character = nullptr;
  TMainParam* m_mainParam = nullptr;  // the main model's
};

}  // namespace zelframe
