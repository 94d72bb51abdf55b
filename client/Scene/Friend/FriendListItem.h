// One row of the friend list: head, name, fight power, challenge and
// garrison buttons and the fight-status brand, which can arrive with a
// stamp and a shake of the main screen.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/Friend/FriendAnimation/FriendAnimationFactory.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CSprite;
class FriendControler;
class FriendIcon;
class StringItem;

class FriendListItem : public StudioWindow {
 public:
  // Elements of layout 0 of the row template (map scene 1).
  static constexpr int kIconElement = 0, kLumoNameElement = 1, kChallengeElement = 3, kLumoMarkElement = 4,
                       kSecondElement = 5, kBackElement = 6, kPowerValueElement = 7, kNameElement = 11,
                       kBrandElement = 12, kPowerLabelElement = 10, kAssistElement = 13;
  // Sprites of the package.
  static constexpr int kBrandSprite = 0, kPowerLabelSprite = 5, kChallengeSprite = 9, kLumoMarkSprite = 11,
                       kBackSprite = 28, kAssistSprite = 32;
  static constexpr int kShakeCombiner = 1;
  static constexpr int kColourTable = 0, kNameColourRow = 0, kPowerColourRow = 2;
  static constexpr int kAssistOpenFrame = 0, kAssistGreyFrame = 2;
  static const char* const kShakeCallPrefix;  // "HY_zhenping"

  FriendListItem(FriendControler* controller, StudioWindow* rowTemplate);
  ~FriendListItem() override;

  void initDisplay(const VKFriendBean::TFriendInfo* info, bool isNew);
  void updateFriendAssistBtnState(const std::vector<uint32_t>& garrisoningUins, int limit, int count);
  void createBrandAnimation(int status, int key, float delay);
  void clearListItemAction();
  void clear();
  uint32_t getUin() const { return m_uin; }
  const VKFriendBean::TFriendInfo& info() const { return m_info; }
  // The shake call of this row (one name per row: another row's end
  // never takes it away).
  const std::string& shakeCallName() const { return m_shakeCallName; }

  // Shortens a GBK text in place to fit `maxWidth` at `fontHeight`.
  static void getWidthStr(std::string& text, unsigned fontHeight, unsigned maxWidth);

  bool challengeItemActionCallback(ZelNode*, ZelNode*);
  bool setFriendAssitActionCallback(ZelNode*, ZelNode*);
  bool checkGroupItemActionCallback(ZelNode*, ZelNode*);
  void shakeCallback();
  void viberateEndCallback();
  void animationCallback();

  CSprite* assistButton() const { return m_assist; }
  CSprite* challengeButton() const { return m_challenge; }
  StringItem* nameText() const { return m_name; }
  Component* brand() const { return m_brand; }
  FriendIcon* icon() const { return m_icon; }

 private:
  orect element(int id) const;
  CSprite* placeSprite(int sprite, int element);
  void updateFightBrand(int status);
  void resetBrandContainer();
  void setFriendName(int element, std::string name);

  ScreenKit m_kit;  // first: it goes last
  FriendControler* m_controller;
  StudioWindow* m_template;
  CProject* m_project = nullptr;
  uint32_t m_uin = 0;
  VKFriendBean::TFriendInfo m_info;
  FriendAnimationFactory m_animation;
  Component* m_shakeHolder = nullptr;
  std::string m_shakeCallName;
  unsigned m_serial = 0;
  int m_pendingStatus = 0;
  int m_nameColour = -1;
  int m_powerColour = -1;
  FriendIcon* m_icon = nullptr;
  StringItem* m_name = nullptr;
  CSprite* m_powerLabel = nullptr;
  StringItem* m_power = nullptr;
  CSprite* m_assist = nullptr;
  CSprite* m_challenge = nullptr;
  CSprite* m_back = nullptr;
  CSprite* m_lumoMark = nullptr;
  Component* m_brandContainer = nullptr;
  Component* m_brand = nullptr;
};

}  // namespace zelframe
