// The summary of an attack on an enemy territory: the cities taken and the
// silver and honour gained. Any tap or the back key closes it, and closing
// it leaves the enemy territory.
#pragma once
#include <functional>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class ImageText;
class StringItem;

class EnemyFightRewardDialog : public StudioDialog {
 public:
  static constexpr int kScene = 8, kCountItem = 2, kSilverItem = 3, kHonourItem = 4;
  static constexpr int kDigitSprite = 116, kRewardCombiner = 5;
  static constexpr int kSilverNodeA = 19, kSilverNodeB = 27, kHonourNodeA = 41, kHonourNodeB = 49;

  // `leave` leaves the enemy territory (its screen's dispose).
  explicit EnemyFightRewardDialog(std::function<void()> leave);
  ~EnemyFightRewardDialog() override;

  void initUI();
  void createRewardAnimation(Component* silverA, Component* silverB, Component* honourA, Component* honourB);
  void onPlayAnimationEnd() {}
  void dispose() override;

  ImageText* countText() const { return m_count; }
  StringItem* silverLine() const { return m_silverLine; }
  StringItem* honourLine() const { return m_honourLine; }
  bool animated() const { return m_animated; }
  // The rising copies of the silver (0, 1) and honour (2, 3) figures.
  StringItem* risingCopy(int i) const { return i >= 0 && i < 4 ? m_copies[i] : nullptr; }
  Component* rewardHolder() const { return m_rewardAnimationHolder; }

 private:
  StringItem* line(int item, const char* label, int amount, StringItem** copies);

  ScreenKit m_kit;
  std::function<void()> m_leave;
  Component* m_rewardAnimationHolder = nullptr;
  ImageText* m_count = nullptr;
  StringItem* m_silverLine = nullptr;
  StringItem* m_honourLine = nullptr;
  StringItem* m_copies[4] = {nullptr, nullptr, nullptr, nullptr};
  bool m_animated = false;
  bool m_left = false;
};

}  // namespace zelframe
