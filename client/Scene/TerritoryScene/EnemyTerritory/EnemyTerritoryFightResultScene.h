// The result of one fight on an enemy city: lost, the campaign's lost page;
// won, the city taken and the silver and honour (currency 12) won. It reads
// the data centre's enemy territory record; a fight whose delayed store is
// still waiting is stored first.
#pragma once
#include <string>

#include "client/Scene/FightResult/FightResultScene.h"

namespace zelframe {

class CABase;
class StringItem;

class EnemyTerritoryFightResultScene : public AbstractFightResultScene {
 public:
  static constexpr int kWonScene = 25, kLostScene = 13;
  static constexpr int kWonReplay = 6, kWonHide = 8, kLostReplay = 5, kLostHide = 6;
  static constexpr int kCityNameItem = 11, kSilverItem = 12, kHonourItem = 13, kDigitSprite = 18;
  static constexpr int kSilverCurrency = 1, kHonourCurrency = 12;

  EnemyTerritoryFightResultScene();

  void initUI() override;
  void callBackShowWinAnimation() override {}

  static StringItem* makeStringItem(std::string text, CABase* box, int fontHeight, int colour, int alignment,
                                    int strokeColour, int strokeWidth);

  StringItem* cityName() const { return m_cityName; }
  const std::string& silverShown() const { return m_silverShown; }
  const std::string& honourShown() const { return m_honourShown; }

 private:
  void showAmount(int item, int amount, std::string& shown);

  StringItem* m_cityName = nullptr;
  std::string m_silverShown, m_honourShown;
};

}  // namespace zelframe
