// A lord skill's upgrade page: its icon, name, level, power and experience;
// up to five soul kinds chosen in the soul selection, the experience they
// offer and the level and power they lead to; confirming sends 18016.
#pragma once
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/LordScene/LordControllerSkillUpgrade.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class Progress;
class Promise;
class StringItem;

class LordSceneSkillUpgrade : public StudioWindow, public LordSkillUpgradeOwner {
 public:
  static constexpr int kScene = 12;
  static constexpr int kConfirmSprite = 3, kCancelSprite = 2, kHelpSprite = 15;
  static constexpr int kSlots = 5;
  static constexpr int kSlotSprites[kSlots] = {9, 11, 13, 12, 10};
  static constexpr int kCushionChips[kSlots] = {7, 5, 4, 6, 8};
  static constexpr int kCushionItems[kSlots] = {33, 34, 35, 36, 37};
  static constexpr int kSoulItems[kSlots] = {38, 13, 14, 15, 16};
  static constexpr int kIconItem = 5, kNameItem = 28, kLevelItem = 32, kLevelPreviewItem = 29,
                       kPowerItem = 30, kPowerPreviewItem = 31, kBarItem = 7, kExpItem = 8, kOfferItem = 9;
  static constexpr int kCurrentBarSprite = 41, kAfterBarSprite = 42;
  static constexpr int kExpTextRow = 14, kOfferTextRow = 15;

  explicit LordSceneSkillUpgrade(int key);
  ~LordSceneSkillUpgrade() override;
  LordSceneSkillUpgrade(const LordSceneSkillUpgrade&) = delete;
  LordSceneSkillUpgrade& operator=(const LordSceneSkillUpgrade&) = delete;

  void initDisplay(int key);
  CSprite* getSkillIconSprite() const { return m_icon; }
  void setSkillExpProgress(int current, int after, int need);
  void setSkillExpOffer(int exp);
  void setSkillLevelPreview(int d);
  void setPropertyPreview(int d);
  // The soul selection's confirmation.
  void onHeroSelected(std::vector<int>& ids);
  void skillUpgraded(int key) override;

  bool confirmItemAction(ZelNode*, ZelNode*);
  bool cancelItemAction(ZelNode*, ZelNode*);
  bool selectItemAction(ZelNode*, ZelNode*);

  int key() const { return m_key; }
  LordControllerSkillUpgrade& controller() { return *m_control; }
  const std::vector<GameSvrClientProto::TUserHeroSoul>& soulsToSend() const { return m_souls; }
  StringItem* levelText() const { return m_levelText; }
  StringItem* levelPreview() const { return m_levelPreview; }
  StringItem* powerText() const { return m_powerText; }
  StringItem* powerPreview() const { return m_powerPreview; }
  StringItem* expText() const { return m_expText; }
  StringItem* offerText() const { return m_offerText; }
  Progress* currentBar() const { return m_currentBar; }
  Progress* afterBar() const { return m_afterBar; }
  int soulIconsShown() const;

 private:
  StringItem* valueText(int item, int colourRow, int strokeRow);
  void placeAfter(StringItem* preview, StringItem* value, int item);
  void dropSoulIcons();
  Progress* bar(Progress*& bar, int sprite);
  Promise promiseUpgrade() const;

  ScreenKit m_kit;  // first: it goes last
  int m_key = 0;
  int m_skillId = 0, m_level = 0, m_progress = 0, m_need = 0, m_power = 0;
  int m_offer = 0;  // the experience the chosen souls give
  std::vector<int> m_chosen;
  std::vector<GameSvrClientProto::TUserHeroSoul> m_souls;
  CSprite* m_icon = nullptr;
  StringItem* m_name = nullptr;
  StringItem* m_levelText = nullptr;
  StringItem* m_levelPreview = nullptr;
  StringItem* m_powerText = nullptr;
  StringItem* m_powerPreview = nullptr;
  StringItem* m_expText = nullptr;
  StringItem* m_offerText = nullptr;
  Progress* m_currentBar = nullptr;
  Progress* m_afterBar = nullptr;
  std::vector<Component*> m_soulIcons;
  std::unique_ptr<LordControllerSkillUpgrade> m_control;
};

}  // namespace zelframe
