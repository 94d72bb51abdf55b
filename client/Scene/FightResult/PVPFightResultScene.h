// The dialog a ladder fight ends on: on a win the two rewards and the rank
// before and after, animated; on a loss the two rewards; return and replay.
#pragma once
#include <functional>

#include "client/Scene/FightResult/FightResultScene.h"

namespace zelframe {

class PVPFightResultModel;

class PVPFightResultScene : public AbstractFightResultScene {
 public:
  static constexpr int kWinScene = 14, kLoseScene = 15;
  static constexpr int kButtonLayer = 1;
  static constexpr int kWinHide = 3, kWinReplay = 4;
  static constexpr int kLoseHide = 1, kLoseReplay = 6;
  static constexpr int kLoseRewardAItem = 6, kLoseRewardBItem = 5;
  static constexpr int kWinCombiner = 28;
  static constexpr int kRewardANode = 14, kRewardBNode = 6;
  static constexpr int kLastRankNode = 21, kRankNode = 40, kRankAgainNode = 29;
  static constexpr int kGlyphSprite = 18, kRankGlyphSprite = 19;
  static constexpr int kShareButton = 0, kShareStandIn = 1;  // of the button layer

  // Shares the won fight's picture when the share button is tapped (games
  // started through Lumo only); false when it cannot (no Lumo app new
  // enough). Filled by the share feature; while empty, or when it cannot,
  // the tap shows the toast that asks for the latest Lumo.
  using ShareAction = std::function<bool(PVPFightResultScene& dialog)>;
  static void setShareAction(ShareAction share);

  PVPFightResultScene();
  ~PVPFightResultScene() override;

  void initUI() override;
  void callBackShowWinAnimation() override;
  void initShareSprite();
  bool callBackShare(ZelNode*, ZelNode*);

  PVPFightResultModel* getModel() { return m_model; }
  Component* getWinHolder() { return m_winHolder; }
  Component* getRewardsHolder() { return m_rewardsHolder; }

 private:
  CSprite* button(int id);

  PVPFightResultModel* m_model = nullptr;  // owned
  Component* m_winHolder = nullptr;
  Component* m_rewardsHolder = nullptr;  // the loss's two rewards
  fightresult::AnimationParts m_parts;
};

}  // namespace zelframe
