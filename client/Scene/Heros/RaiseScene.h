// Hero training: one hero's card with its values, the three training kinds
// on a slide switch (two of them behind VIP levels), what one training
// costs in pills and ingots and what the player owns, and the train
// button. Each training asks the server (msg::GeneralTrain); the reply updates the
// hero, the pills and the ingots, and the card marks which values rose or
// fell.
#pragma once
#include <utility>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace GameEnum {
enum E_GENERAL_TRAIN_TYPE {
  E_GENERAL_TRAIN_TYPE_COMMON = 1,
  E_GENERAL_TRAIN_TYPE_DOUBLED = 2,
  E_GENERAL_TRAIN_TYPE_TOP = 3,
};
// A row of the VIP table: an open set, so the type holds any id a table or
// a caller brings, not just the two named here.
enum E_VIP_INDEX : int {
  E_VIP_INDEX_GENERAL_TRAIN_DOUBLED = 210,
  E_VIP_INDEX_GENERAL_TRAIN_TOP = 220,
};
}  // namespace GameEnum

namespace zelframe {

class BlockSwitcher;
class CAction;
class CSprite;
class HeroCardIcon;
class StringItem;
class StudioWindow;

class RaiseScene : public KitComponent<SceneBase>, public Observer, public ReconnectionListener {
 public:
  static constexpr int kRaiseScene = 6;
  enum Element {
    kCardElement = 15,
    kCaptionElement = 17,
    kPillsNeeded = 27,
    kPillsOwned = 28,
    kIngotsNeeded = 29,
    kIngotsOwned = 30,
    kSwitchArea = 32
  };
  static constexpr int kHelpSprite = 1, kBackSprite = 7, kTrainSprite = 8;
  static constexpr int kKnobSprite = 2;
  static constexpr int kCommonMarker = 27, kDoubledMarker = 26, kTopMarker = 28;
  static constexpr int kRoseObject = 51, kFellObject = 50;
  // Bits of getConsumeState().
  static constexpr int kLackPills = 1, kLackIngots = 2;
  static constexpr int kResultTrainTop = GameSvrClientProto::E_SVR_RET_REACH_TRAIN_TOP;

  explicit RaiseScene(THeroParam* hero);
  ~RaiseScene() override;

  void setHeroParam(THeroParam* hero);
  void init();
  void setCardIcon();
  void changeRaiseState(GameEnum::E_GENERAL_TRAIN_TYPE kind);
  void setInfoPanel();
  void showTips(int lack);
  static bool canRaiseWithVIP(GameEnum::E_VIP_INDEX index, int vipLevel);
  int getConsumeState();
  // (ingots, pills) needed for `count` trainings of the kind.
  std::pair<int, int> getConsumeCount(GameEnum::E_GENERAL_TRAIN_TYPE kind, int count);
  int getItemCount();
  int getItemID(GameEnum::E_GENERAL_TRAIN_TYPE kind);
  void sendTrainReq(int heroId, int kind, int count);
  void showAnimation();
  void clearAnimation();
  void onValueSet();
  void updateHeroImage();

  bool okSelItemAction(ZelNode* sender, ZelNode* other);
  bool cancelSelItemAction(ZelNode* sender, ZelNode* other);
  void tabSwitchItemAction(Component* sender, void* position);

  void updateSelf(void* param) override;
  void replayStart() override {}
  void replaySuccess() override;

  GameEnum::E_GENERAL_TRAIN_TYPE getKind() const { return m_kind; }
  THeroParam* getHero() const { return m_hero; }
  const THeroParam& getPrevious() const { return m_previous; }
  HeroCardIcon* getCard() const { return m_card; }
  CSprite* getTrainButton() const { return m_trainButton; }
  bool isTrainEnabled() const { return m_trainEnabled; }
  CAction* getMarker(int i) const { return m_valueMarkers[i]; }
  CSprite* getKindMarker(int i) const { return m_kindMarkers[i]; }
  BlockSwitcher* getSwitcher() const { return m_switcher; }
  StringItem* getPillsOwnedText() const { return m_texts[2]; }
  StringItem* getIngotsOwnedText() const { return m_texts[4]; }
  StringItem* getPillsNeededText() const { return m_texts[1]; }
  StringItem* getIngotsNeededText() const { return m_texts[3]; }

 private:
  int playerVip() const;
  int playerIngots() const;
  bool refusedByVip(GameEnum::E_GENERAL_TRAIN_TYPE kind) const;
  void deleteValueMarkers();

  // Undoes what the screen registered; declared first, so it goes last.
  ScreenKit m_kit;
  CProject* m_characters;
  CSprite* m_trainButton = nullptr;
  bool m_trainEnabled = true;
  HeroCardIcon* m_card = nullptr;
  StudioWindow* m_cardWindow = nullptr;
  GameEnum::E_GENERAL_TRAIN_TYPE m_kind = GameEnum::E_GENERAL_TRAIN_TYPE_COMMON;
  BlockSwitcher* m_switcher = nullptr;
  // Caption, pills needed, pills owned, ingots needed, ingots owned.
  StringItem* m_texts[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  CAction* m_valueMarkers[3] = {nullptr, nullptr, nullptr};
  int m_trainCount = 1;
  CSprite* m_kindMarkers[3] = {nullptr, nullptr, nullptr};
  int m_gHeroID = 0;
  THeroParam m_previous;
  THeroParam* m_hero = nullptr;

 private:
  bool onTrained(const GameSvrClientProto::TGeneralTrainedRsp* rsp);
};

}  // namespace zelframe
