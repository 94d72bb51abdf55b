// The result of a territory fight: the campaign's result dialog fed from
// the territory fight record with the territory's pages, and the victory
// picture the territory page greets a won fight with.
#pragma once
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class TerritoryFightResultModel : public FightResultModel {
 public:
  void* convertWyz2UiData(void* data) override;
  // The city's grade (tag 7 of the reply's city).
  int grade = 0;

 protected:
  PVEFightData* fightRecord() override;
};

class TerritoryFightResultScene : public FightResultScene {
 public:
  static constexpr int kTerritoryWinScene = 24;
  static constexpr int kTerritoryWinReplay = 4, kLoseReplaySprite = 5, kHideSprite = 6;

  explicit TerritoryFightResultScene(FightResultModel* model);

  void initUI() override;
  void show(Component* parent) override;
  void lordUpgradeCallback(Component*, void*) override;
  StudioDialog* getLordPanel() const { return m_lordPanel; }
  // The replay button of the page shown.
  int replaySprite() const { return isWin ? kTerritoryWinReplay : kLoseReplaySprite; }

 private:
  void setShownButtonsFocusable(bool on);
  StudioDialog* m_lordPanel = nullptr;
};

class FightWinAnimation : public StudioDialog {
 public:
  static const int kScene = 5;
  static constexpr float kLockSeconds = 0.5f;

  FightWinAnimation();
  ~FightWinAnimation() override;

  void callBackUnLockScreen(float dt);
  void show(Component* parent) override;
  bool touchEventDown(int x, int y) override;
  bool isUnlocked() const { return m_unlocked; }

 private:
  ScreenKit m_kit;
  bool m_unlocked = false;
};

}  // namespace zelframe
