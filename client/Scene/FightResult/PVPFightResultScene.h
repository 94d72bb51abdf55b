// The dialog a ladder fight ends on: on a win the two rewards and the rank
// before and after, animated; on a loss the two rewards; return and replay.
#pragma once
#include <functional>
#include <memory>

#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/Share/IShareListener.h"

namespace zelframe {

class ImageNumber;
class PVPFightResultModel;
class ShareManager;

class PVPFightResultScene : public AbstractFightResultScene, public IShareListener {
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
  // The shared picture's window: the lord's name (item 0) and the rank
  // (item 1, digits of sprite 3).
  static constexpr int kShareScene = 20, kShareNameItem = 0, kShareRankItem = 1, kShareDigitSprite = 3;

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
  void initShareSprite() override;
  bool callBackShare(ZelNode*, ZelNode*);
  // The share listener's part: the snap node, and the window with the
  // lord's name and the rank laid over the dialog for the capture.
  void runSnapAnimation(ZCAction* action) override;
  void appendShareWindow() override;
  void removeShareWindow() override;
  // The dialog's share manager, made on first use.
  ShareManager* shareManager();
  StudioWindow* getShareWindow() const { return shareWindow; }
  Component* getSnapNode() const { return snapNode; }

  PVPFightResultModel* getModel() { return m_model; }
  Component* getWinHolder() { return m_winHolder; }
  Component* getRewardsHolder() { return m_rewardsHolder; }

 private:
  CSprite* button(int id);

  PVPFightResultModel* m_model = nullptr;  // owned
  Component* m_winHolder = nullptr;
  Component* m_rewardsHolder = nullptr;  // the loss's two rewards
  fightresult::AnimationParts m_parts;
  std::unique_ptr<ShareManager> m_shareManager;
  ImageNumber* m_rankText = nullptr;  // owned, on the share window
};

}  // namespace zelframe
