// The countdown over a city being upgraded: a background and the time left
// as "hh:mm:ss", counted from its own start so that a hidden map keeps the
// true time; at zero it sends the upgrade's confirm once.
#pragma once
#include <cstdint>
#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/AppEntry/ResManager.h"
#include "client/Protocol/TerritoryComm.h"

namespace zelframe {

class CProject;
class CSprite;
class StringItem;
struct CityInfo;

class CastleUpgradeTimeComponent : public Component {
 public:
  explicit CastleUpgradeTimeComponent(int cityId);
  ~CastleUpgradeTimeComponent() override;
  CastleUpgradeTimeComponent(const CastleUpgradeTimeComponent&) = delete;
  CastleUpgradeTimeComponent& operator=(const CastleUpgradeTimeComponent&) = delete;

  void init();
  // `now` in whole seconds.
  void updateTime(unsigned long long now);

  // "%02d:%02d:%02d" of the seconds; "00:00:00" below 1.
  static std::string timeText(int seconds);
  const std::string& text() const { return m_text; }
  bool confirmSent() const { return m_confirmSent; }
  int cityId() const { return m_cityId; }

 private:
  HeldPackage m_held;  // for the countdown's life
  CProject* m_project = nullptr;
  unsigned long long m_startTime = 0;
  CSprite* m_background = nullptr;
  StringItem* m_timeText = nullptr;
  int m_cityId;
  bool m_confirmSent = false;
  int m_textX = 40;
  int m_remainingAtStart = 0;
  CityInfo* m_city = nullptr;
  TerritoryComm::TUpgradeCity* m_upgradeEntry = nullptr;
  std::string m_text;
};

}  // namespace zelframe
