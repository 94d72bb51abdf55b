// The player's own territory: the city list with the server's cities,
// upgrades, garrisons and taxes merged in, and the questions the territory
// screens and castle panels ask of it.
#pragma once
#include "client/Protocol/GameFriendSvrComm.h"
#include "client/Scene/TerritoryScene/model/AbstractTerritoryModel.h"

namespace zelframe {

class TerritoryModel final : public AbstractTerritoryModel {
 public:
  // Builds the list and observes the data centre's territory source.
  TerritoryModel();
  ~TerritoryModel();

  // The registry's territory model, or null.
  static TerritoryModel* sharedModel();

  void initFromSrvMsg(void* param) override;
  bool hasInitedFromSrv() const { return m_initedFromSrv; }
  int troops() const { return m_troops; }

  // The first garrison entry of the city, or null.
  GameFriendSvrComm::TGarrisonCityInfo* searchGarrisonCityInfoById(int cityId) const;
  int getUpgradingCityCount() const;
  int getGarrisonOpenCityCount() const;
  // Garrison slots that the number of cities held gives (bonus table tag 3).
  int getGarrisonOpenCityMaxCount() const;
  // The fewest cities held that open any garrison slot; 0 when none does.
  int getGarrisonOpenMiniPassNum() const;
  bool isCanGarrisonByCityId(int cityId) const;
  void refreshNowCanGetSilver();
  void clearCitySilverToZero();
  // The lord's base troops plus those of every owned troop city.
  int getTotalTroops() const;

 private:
  int m_troops = 0;
  bool m_initedFromSrv = false;
};

}  // namespace zelframe
