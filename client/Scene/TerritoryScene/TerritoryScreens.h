// The territory page's side panel: the territory feed, the honour exchange
// and the tax collection, sliding in beside the more button.
#pragma once
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class TerritoryScene;

class ButtonPanel : public StudioDialog {
 public:
  static const int kScene = 11;
  static const int kFeedItem = 1, kFoldItem = 2, kHonourItem = 4, kRevenueItem = 5;
  static constexpr float kSlideSeconds = 0.12f;

  explicit ButtonPanel(TerritoryScene* scene);
  ~ButtonPanel() override;

  void initUI();
  void updatePayTaxesTimes(int n);
  void setRevenueCallback(ZelNode* target, SEL_ComponentAction callback);
  void show(Component* parent) override;
  void dispose() override;
  bool itemAction(Component* item, Component* sender) override;
  static void showTerritoryFeed();
  void callBackShow();
  void callBackHide();
  CSprite* counter() const { return m_counter; }

 private:
  ScreenKit m_kit;
  TerritoryScene* m_scene;
  CSprite* m_counter = nullptr;
  opoint m_hiddenPos;
  opoint m_shownPos;
  ZelNode* m_revenueTarget = nullptr;
  SEL_ComponentAction m_revenue = nullptr;
  bool m_going = false;
};

}  // namespace zelframe
