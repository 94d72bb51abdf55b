// The confirmation of a city's upgrade: its duration, the production
// period and what the city gives now and after; checks the silver and sends
// the upgrade.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

struct CityInfo;
class StringItem;

class CastleUpgradePanel : public StudioDialog {
 public:
  static const int kSilverScene = 15, kOtherScene = 16;
  // The upgrade's price, label and amount, shown before the confirm.
  static const int kCostLabel = 29, kCost = 30;

  explicit CastleUpgradePanel(CityInfo* city);
  ~CastleUpgradePanel() override;

  void initUI();
  bool onOkBtnClickCallBack(ZelNode* node, ZelNode* sender);
  bool onCancelBtnClickCallBack(ZelNode* node, ZelNode* sender);
  bool checkSilverBalance() const;
  std::string getUpgradeCostTimeStr() const;
  std::string getCastleCDTime() const;
  // The silver the upgrade from the city's level costs; -1 without its row.
  int upgradeCost() const;

  // The value of a per-level list at the city's level and the next one.
  static int currentLevelValue(const std::vector<int>& values, int level);
  static int nextLevelValue(const std::vector<int>& values, int level);
  // "[每N分钟]", "[每N小时]", "[每天]" or empty, for a period in seconds (UTF-8).
  static std::string periodText(int seconds);
  // hh:mm:ss of a duration in seconds.
  static std::string durationText(int seconds);

  // The text laid into layout element `id` (GBK), or null.
  StringItem* textAt(int id) const;

 private:
  void addText(int id, const std::string& utf8, int align);

  ScreenKit m_kit;
  CityInfo* m_city;
  std::vector<std::pair<int, StringItem*>> m_texts;
};

}  // namespace zelframe
