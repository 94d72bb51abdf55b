// Hero evolution: one hero's large card and its progress towards the next
// rank; up to five heroes of the same general picked as material preview
// the card's gains, the points they give and where the bar would stand.
// The evolution asks the server (msg::HeroEvolution) through the heroes controller; the
// rebuilt hero model brings the result, shown by the large evolution effect.
#pragma once
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CABase;
class CProject;
class HeroCardIcon;
class HeroIcon;
class Progress;
class StringItem;

class HeroEvolveScene : public SceneBase, public Observer, public ReconnectionListener {
 public:
  static constexpr int kEvolveScene = 3;
  enum Element {
    kCardElement = 3,
    kProgressTextElement = 6,
    kBarElement = 7,
    kPointsElement = 8,
    kFirstIconElement = 9,
    kFirstCushionElement = 14
  };
  static constexpr int kEvolveSprite = 14, kBackSprite = 13, kHelpSprite = 3;
  static constexpr int kSlots = 5;
  static constexpr int kCurrentBarSprite = 20, kPreviewBarSprite = 21;
  static constexpr int kCushionPriority = 9;

  explicit HeroEvolveScene(THeroParam* hero);
  ~HeroEvolveScene() override;
  HeroEvolveScene(const HeroEvolveScene&) = delete;
  HeroEvolveScene& operator=(const HeroEvolveScene&) = delete;

  void init();
  bool okSelItemAction(ZelNode* sender, ZelNode* other);
  bool cancelSelItemAction(ZelNode* sender, ZelNode* other);
  bool headActionCallback(ZelNode* sender, ZelNode* other);
  void showHeroSelectionScene();
  void okSelNotify(std::vector<int>& ids);
  void updatePreview();
  void setHeroSelection();
  void clearHeroSelection();
  void clearPreview();
  void setProgress(CABase* base);
  void setProgressPreview(CABase* base);
  float getProgressPercent();
  float getProgressPreviewPercent();
  void setEvolveScalar(CABase* base);
  void setEvolvePoint(CABase* base);
  void updateEvoleHero();
  void showEvolveAnimation();
  bool containHeros(const std::vector<int>& ids) const;

  void updateSelf(void* param) override;
  void replayStart() override;
  void replaySuccess() override;

  int getGHeroID() const { return m_gHeroID; }
  const THeroParam& getSnapshot() const { return m_snapshot; }
  const std::vector<int>& getSelected() const { return m_selected; }
  const std::vector<HeroIcon*>& getSelectionIcons() const { return m_selectIcons; }
  Progress* getCurrentBar() const { return m_currentBar; }
  Progress* getPreviewBar() const { return m_previewBar; }
  StringItem* getProgressText() const { return m_progressText; }
  StringItem* getPointsText() const { return m_pointsText; }
  HeroCardIcon* getCard() const { return m_card; }
  // The cards of the last effect (the effect page frees them).
  HeroCardIcon* getBeforeCard() const { return m_before; }
  HeroCardIcon* getAfterCard() const { return m_after; }

 private:
  // The hero model's record of the hero, or null when it is gone.
  THeroParam* record() const;
  void setHitIcon();
  void setCushion();
  void setCardIcon();
  int rankNeed(bool* found) const;
  int evolvedPoints() const;
  CABase* layout(int id);

  // Undoes what the screen registered; declared first, so it goes last.
  ScreenKit m_kit;
  CProject* m_heros;
  CProject* m_characters;
  Progress* m_previewBar = nullptr;
  Progress* m_currentBar = nullptr;
  StringItem* m_progressText = nullptr;
  StringItem* m_pointsText = nullptr;
  std::vector<int> m_selected;
  std::vector<HeroIcon*> m_selectIcons;
  THeroParam m_snapshot;
  int m_gHeroID = -1;
  HeroCardIcon* m_card = nullptr;
  StudioWindow* m_cardWindow = nullptr;
  HeroCardIcon* m_after = nullptr;
  HeroCardIcon* m_before = nullptr;
  bool m_replay = false;
  bool m_cushionsPlaced = false;
};

}  // namespace zelframe
