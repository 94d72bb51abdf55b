// The reward stage's dialog: the first three things it gives, a claim and a
// close button. The claim asks for the stage's "fight", whose reply brings
// the reward.
#pragma once
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {
namespace pve {

class StageModel;

class RewardDialog : public StudioDialog {
 public:
  static constexpr const char* kPackage = "PVESceneRes.pakx";
  static constexpr int kScene = 2;
  static constexpr int kShown = 3;
  // Layout elements of the icons and, kNameOffset on, of their names.
  static constexpr int kFirstIcon = 0, kNameOffset = 5;
  static constexpr int kClaimSprite = 0, kCloseSprite = 1;
  static constexpr int kColourTable = 0, kColourRow = 0, kColourColumn = 1;
  static constexpr int kBackKey = 4;

  explicit RewardDialog(StageModel* stage);
  ~RewardDialog() override;

  bool confirm(ZelNode*, ZelNode*);
  bool closeDialog(ZelNode*, ZelNode*);
  StageModel* getStage() const { return m_stage; }

 private:
  ScreenKit m_kit;  // first: it goes last
  StageModel* m_stage;
};

}  // namespace pve
}  // namespace zelframe
