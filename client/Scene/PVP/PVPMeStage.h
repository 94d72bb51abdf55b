// The large panel of one ladder player: the own stage (head, attempts left,
// fight power), an opponent's stage (head with its menu, the challenge or
// look button, fight power) or the empty opponent stage. A stage keeps its
// own copy of the record.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/PVP/PvpHeroIcon.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CSprite;
class StringItem;

class PVPMeStage : public StudioWindow {
 public:
  static constexpr int kOpponentScene = 2, kOwnScene = 3, kLookMenuScene = 5, kFriendMenuScene = 6;
  // Opponent stage items, then own stage items.
  static constexpr int kButtonItem = 0, kOppBackgroundItem = 1, kOppPowerItem = 2, kHeadClickItem = 3;
  static constexpr int kCounterItem = 0, kOwnPowerItem = 1, kOwnBackgroundItem = 2;
  static constexpr int kNobodyHeadSprite = 7, kLookSprite = 8, kChallengeSprite = 9;
  static constexpr int kOppBackgroundSprite = 20, kOwnBackgroundSprite = 21;
  static constexpr int kCounterColour = 5, kNoAttemptsColour = 6, kPowerColour = 8;
  static constexpr int kParentMenuItem = 8, kButtonPriority = 11, kNoMenuRank = 20;
  static constexpr int kMenuFirstSprite = 0, kMenuSecondSprite = 1;

  using StageEvent = std::function<void(PVPMeStage*)>;
  using ClickMenu = std::function<void(PVPMeStage*, bool headClicked)>;
  using AddFriend = std::function<void(PVPMeStage*, const std::string& name)>;
  using LookGroup = std::function<void(PVPMeStage*, const _TPVPPara& record)>;

  // A null record makes the empty opponent stage.
  PVPMeStage(const _TPVPPara* record, int side, StudioWindow* parent);
  ~PVPMeStage() override;

  void init();
  const _TPVPPara* getPVPPara() const { return m_record.get(); }
  int getSide() const { return m_side; }
  void updateChallengeTimes(int n);
  void setFightPower(int n);
  void showPopMenu(bool show);
  void initStageTiaoZhanBtn(int matchType);

  void setNotify(StageEvent f) { m_stageEvent = std::move(f); }
  void setClickMenuNotify(ClickMenu f) { m_clickMenu = std::move(f); }
  void setAddFriendNotify(AddFriend f) { m_addFriend = std::move(f); }
  void setLookGroupNotify(LookGroup f) { m_lookGroup = std::move(f); }

  // What the stage shows, for the page and the tests.
  CAction* getHead() const { return m_head; }
  CSprite* getButton() const { return m_button; }
  StringItem* getCounterLabel() const { return m_counterLabel; }
  StringItem* getCounter() const { return m_counter; }
  StringItem* getFightPower() const { return m_power; }
  StudioWindow* getPopMenu() const { return m_menu; }
  Component* getHeadArea() const { return m_headArea; }
  // The page lets the stage go: the menu it lent the page comes back now,
  // while the page still stands (the stage itself is deleted later).
  void leavePage();

  // The taps, as the sprites and the head area deliver them.
  bool onButton(ZelNode* sender, ZelNode* other);
  bool onHead(ZelNode* sender, ZelNode* other);
  bool onMenuEntry(ZelNode* sender, ZelNode* other);

 private:
  bool opponent() const { return m_side != E_F_PVP_SELF_SIDE; }
  void own(Component* c);
  void closeMenu();

  ScreenKit m_kit;  // first: it goes last
  std::unique_ptr<_TPVPPara> m_record;
  int m_side;
  StudioWindow* m_parent;
  HeadItemFactory m_heads;
  StageEvent m_stageEvent;
  ClickMenu m_clickMenu;
  AddFriend m_addFriend;
  LookGroup m_lookGroup;
  int m_colours[9] = {};
  CAction* m_head = nullptr;
  Component* m_headArea = nullptr;
  CAction* m_background = nullptr;
  CSprite* m_button = nullptr;
  StringItem* m_counterLabel = nullptr;
  StringItem* m_counter = nullptr;
  StringItem* m_power = nullptr;
  StudioWindow* m_menu = nullptr;
};

}  // namespace zelframe
