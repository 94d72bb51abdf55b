// Heaven worship: up to six heroes outside the formation, picked into six
// slots and offered for a reward bag.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/LordScene/HeavenController.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class HeroIcon;
class StringItem;

class HeavenScene : public StudioWindow, public ReconnectionListener {
 public:
  static constexpr const char* kPackage = "Adventure.pakx";
  static constexpr int kScene = 3;
  static constexpr int kSlots = 6;
  static constexpr int kWorshipSprite = 6, kHelpSprite = 7, kBackSprite = 8;
  static constexpr int kNameElementFirst = 6;
  static constexpr int kColourTable = 0, kTextTable = 1;
  static constexpr int kNameColourRow = 0, kNameStrokeRow = 1;
  static constexpr int kNoRewardRow = 0, kNothingChosenRow = 1;

  HeavenScene();
  ~HeavenScene() override;

  void initDisplay() { clearIcons(); }
  void clearIcons();
  // Icon i while i is below the number of chosen heroes, else null.
  Component* getHeaderIcon(unsigned i);
  // A new icon of chosen hero i for the worship animation to carry (the
  // slot's own stays in the screen), or null; the caller owns it.
  HeroIcon* makeAnimationIcon(unsigned i);
  void replayStart() override {}
  void replaySuccess() override { clearIcons(); }

  bool selectItemAction(ZelNode* sender, ZelNode* other);
  bool confirmItemAction(ZelNode* sender, ZelNode* other);
  // The back button: what the back key does, back to the page before.
  bool onBack(ZelNode* sender, ZelNode* other);
  void onHeroSelected(std::vector<int>& ids);

  // Toast of the package's text table row.
  void toastRow(int row);
  const std::vector<int>& chosen() const { return m_chosen; }
  StringItem* nameAt(int slot) const { return m_names[slot]; }
  HeroIcon* iconAt(int slot) const { return m_icons[slot]; }
  HeavenController& controller() { return m_control; }

 private:
  ScreenKit m_kit;  // first: it goes last
  HeroIcon* m_icons[kSlots] = {};
  StringItem* m_names[kSlots] = {};
  std::vector<int> m_chosen;
  HeavenController m_control;
};

}  // namespace zelframe
