// The evolution screen of one piece: up to five pieces of the same kind
// picked as material, the previewed rank, attribute gain and evolution
// points, then the evolution effect; and the effect windows EvolveAnimation
// and EvolveAnimationBig, full-screen pages that play a "before" and an
// "after" picture and return to the page they covered.
#pragma once
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CProject;
class EquipControler;
class EquipIcon;
class Progress;
class StringItem;

class EquipEvolveScene : public StudioWindow, public Observer, public ReconnectionListener {
 public:
  // Said when no piece could feed the evolution (the picker would be empty).
  static const char* const kNoMaterial;
  static constexpr int kScene = 3;
  enum {
    kIconRect = 3,
    kNameRect = 4,
    kAttrRect = 5,
    kQualityRect = 6,
    kRankRect = 7,
    kBarRect = 8,
    kProgressTextRect = 9,
    kPointsRect = 10,
    kFirstSlotRect = 16,
    kFirstCushionRect = 22
  };
  enum { kEvolveSprite = 0, kHelpSprite = 1, kBackSprite = 12, kTypeSprite = 17, kAttrSprite = 18 };
  static constexpr int kSlots = 5;
  static constexpr int kCurrentBarSprite = 23, kPreviewBarSprite = 24;
  static constexpr int kCushionPriority = 9;
  static constexpr int kMaterialLimit = 5;

  explicit EquipEvolveScene(_TEquipmentPara* record);
  ~EquipEvolveScene() override;
  EquipEvolveScene(const EquipEvolveScene&) = delete;
  EquipEvolveScene& operator=(const EquipEvolveScene&) = delete;

  void init();
  void removeAll() override;
  void updateSelf(void* param) override;
  void replayStart() override {}
  void replaySuccess() override;
  bool itemActionForBtn(ZelNode* a, ZelNode* b);
  bool addIconCallBack(ZelNode*, ZelNode*);
  void showSelectPage();
  void okSelNotify(Component* sender, void* ids);
  void updateSelectEquip();
  void updatePreview();
  float getProgressPreviewPercent();
  int getRankExp();
  void clearEquipSelection();
  void clearPreview();
  void showEvolveAnimation(int, int);

  const _TEquipmentPara& current() const { return m_current; }
  const std::vector<int>& selected() const { return m_selected; }
  const std::vector<EquipIcon*>& selectionIcons() const { return m_selectIcons; }
  Progress* currentBar() const { return m_currentBar; }
  Progress* previewBar() const { return m_previewBar; }
  StringItem* progressText() const { return m_progressText; }
  StringItem* pointsText() const { return m_pointsText; }
  StringItem* gainText() const { return m_gainText; }
  EquipIcon* icon() const { return m_icon; }
  // The pictures of the last effect (the effect page owns them).
  EquipIcon* beforeIcon() const { return m_before; }
  EquipIcon* afterIcon() const { return m_after; }

 private:
  void initHitIcon();
  void initCushion();
  void initFontColor();
  void initEquipIcon(int iconId, int quality, int level, int rank, const std::string& name);
  void initEquipName();
  void initEquipQuality(int quality, int rank);
  void initEquipType();
  void initEquipAttribute();
  void initProgressBar();
  void setProgressPreview();
  void setPreviewAttribute(int gain);
  int getPreviewAttributeOffsetByType(int equipType);
  void setEquipSelectTotalExp(int points);
  void setProgressText(int points, int needed);
  StringItem* strokedText(const std::string& gbk, int rectId, int colour, int stroke);
  void refresh(const _TEquipmentPara& now);

  // Undoes what the screen registered; declared first, so it goes last.
  ScreenKit m_kit;
  int m_iID;
  std::unique_ptr<EquipControler> m_controler;
  _TEquipmentPara m_opening;
  _TEquipmentPara m_current;
  CProject* m_equipment = nullptr;
  CProject* m_heros = nullptr;
  EquipIcon* m_icon = nullptr;
  StringItem* m_name = nullptr;
  CAction* m_quality = nullptr;
  CAction* m_rank = nullptr;
  StringItem* m_attr = nullptr;
  StringItem* m_gainText = nullptr;
  StringItem* m_pointsText = nullptr;
  StringItem* m_progressText = nullptr;
  Progress* m_currentBar = nullptr;
  Progress* m_previewBar = nullptr;
  std::vector<EquipIcon*> m_selectIcons;
  std::vector<int> m_selected;
  int m_colours[10] = {};
  EquipIcon* m_before = nullptr;
  EquipIcon* m_after = nullptr;
  bool m_cushionsPlaced = false;
};

// The two-picture effect page. It frees the pictures it is given when it
// goes, since neither caller can tell when the effect lets go of them.
class EvolveAnimationBase : public StudioWindow {
 public:
  ~EvolveAnimationBase() override;
  void setIconAndBackComponent(Component* first, Component* second);
  void showEvolveAnimation();
  void onEvolveAnimationEnd();
  void onCloseCallBack();
  bool touchEventUp(int x, int y) override;

  bool closeAllowed() const { return m_closeAllowed; }
  Component* container() const { return m_container; }
  Component* first() const { return m_first; }
  Component* second() const { return m_second; }

 protected:
  // Tree nodes 69 and 74 show the first or the second component.
  EvolveAnimationBase(int combiner, bool firstAt69, int priority);

 private:
  // Undoes what the screen registered; declared first, so it goes last.
  ScreenKit m_kit;
  int m_combiner;
  bool m_firstAt69;
  int m_priority;
  Component* m_container = nullptr;
  Component* m_first = nullptr;
  Component* m_second = nullptr;
  bool m_closeAllowed = false;
  bool m_returned = false;
  CProject* m_actions = nullptr;
};

class EvolveAnimation : public EvolveAnimationBase {
 public:
  static constexpr int kCombiner = 2;
  static constexpr int kPriority = 4;
  static EvolveAnimation* create() { return new EvolveAnimation(); }

 private:
  EvolveAnimation() : EvolveAnimationBase(kCombiner, true, kPriority) {}
};

class EvolveAnimationBig : public EvolveAnimationBase {
 public:
  static constexpr int kCombiner = 1;
  static EvolveAnimationBig* create() { return new EvolveAnimationBig(); }

 private:
  EvolveAnimationBig() : EvolveAnimationBase(kCombiner, false, -1) {}
};

}  // namespace zelframe
