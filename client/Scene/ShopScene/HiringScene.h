// The shop's hiring tab: per hire kind its price with a currency mark, when
// the next free hire comes or how many are left today, and a row of preview
// heads; three buttons hire. After a hire the hire animation plays over the
// main screen, one hero after another.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CSprite;
class HeroIcon;
class StringItem;
class StudioDialog;

class HiringScene : public StudioWindow, public Observer {
 public:
  static constexpr int kScene = 6;
  static constexpr int kGoldButton = 0, kSilverButton = 6, kCopperButton = 7;
  static constexpr int kPositions = 3;

  explicit HiringScene(const orect& area);
  ~HiringScene() override;

  void showNotify() override;
  void handle(float dt) override;
  void updateSelf(void* param) override;
  bool itemAction(Component* source, Component* sub) override;
  void netMsgNotifyCallBack(std::vector<GameSvrClientProto::TGameHeroInfo>& heroes,
                            std::vector<GameSvrClientProto::TUserHeroSoul>& souls);

  void updateIcon();
  void updatePrice();
  void updateDes();
  // The free-hire line of a kind (GBK).
  static std::string makeFreeTips(const HireParam* record);
  // The gap between preview heads: never below 0.
  static int previewGap(int areaWidth, int totalWidth, int count);
  // Mall id of a hire button, or -1.
  static int mallIdOfButton(int spriteId);

  HireController& getController() { return m_controller; }
  StringItem* getFreeTip(int position) const { return m_freeTips[position]; }
  StringItem* getPriceText(int position) const { return m_prices[position]; }
  CAction* getCurrencyMark(int position) const { return m_currencies[position]; }
  const std::vector<std::vector<HeroIcon*>>& getIconGroups() const { return m_groups; }
  int getRedraws() const { return m_redraws; }
  StudioDialog* getTipsDialog() const { return m_tips; }

 private:
  void clearHeroIcons();
  void appendIcons(int mallId, const std::vector<int>& ids);
  int getCostMoney(int spriteId);
  int getLeftFreeDoSageSecs(int spriteId);
  orect element(int id);
  void playHires();

  ScreenKit m_kit;  // first: it goes last
  HireController m_controller;
  CProject* m_shop = nullptr;
  CProject* m_common = nullptr;
  CProject* m_characters = nullptr;
  StudioWindow* m_iconBase = nullptr;
  std::vector<std::vector<HeroIcon*>> m_groups;
  StringItem* m_freeTips[kPositions] = {};
  StringItem* m_prices[kPositions] = {};
  int m_shownPrices[kPositions] = {-1, -1, -1};
  // The mark of each position's currency, and the currency it shows.
  CAction* m_currencies[kPositions] = {};
  int m_shownCurrencies[kPositions] = {-1, -1, -1};
  bool m_refresh = false;
  int m_redraws = 0;
  StudioDialog* m_tips = nullptr;
  // Heroes of the last hire still to be shown, one animation each.
  std::vector<int> m_toShow;
};

}  // namespace zelframe
