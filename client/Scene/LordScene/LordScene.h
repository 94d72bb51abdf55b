// The lord page of the main screen: a tab bar over one panel at a time, the
// information, skills, positions and palace panels, each made on its first
// visit and kept until the page goes. The positions and palace tabs open by
// the lord's level (global variables 57 and 61) and the tutorial's state.
#pragma once
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class LordSceneInfo;
class LordSceneSkill;

class LordScene : public SceneBase, public TabbedPage {
 public:
  static constexpr int kScene = 0;
  static constexpr int kInfoSprite = 3, kSkillSprite = 2, kPositionSprite = 4, kPositionGuideSprite = 6,
                       kPalaceSprite = 5, kPalaceMarker = 7;
  static constexpr int kContentItem = 12;
  static constexpr int kPositionLevelVariable = 57, kPalaceLevelVariable = 61;
  static constexpr int kDefaultPositionLevel = 1, kDefaultPalaceLevel = 44;
  static constexpr int kNoTab = 4;

  explicit LordScene(eLordTabIndex tab);
  ~LordScene() override;
  LordScene(const LordScene&) = delete;
  LordScene& operator=(const LordScene&) = delete;

  void initDisplay(int tab) override;
  void showTabByIndex(int tab);
  void showNotify() override;
  void hideNotify() override;
  void loadGlobalVariables();
  void updateEntryState();
  void updateSpriteChosen(int id);

  void showLordSceneInfo();
  void showLordSceneSkill();
  void showLordScenePosition();
  void showLordScenePalace();

  bool lordInfoItemAction(ZelNode*, ZelNode*);
  bool lordSkillItemAction(ZelNode*, ZelNode*);
  bool lordPositionItemAction(ZelNode*, ZelNode*);
  bool lordPalaceItemAction(ZelNode*, ZelNode*);

  int currentTab() const { return m_tab; }
  int positionUnlockLevel() const { return m_positionLevel; }
  int palaceUnlockLevel() const { return m_palaceLevel; }
  LordSceneInfo* infoPanel() const { return m_info; }
  LordSceneSkill* skillPanel() const { return m_skill; }
  StudioWindow* positionPanel() const { return m_position; }
  StudioWindow* palacePanel() const { return m_palace; }
  CSprite* tabSprite(int id);
  // The panel shown now, or null.
  StudioWindow* shownPanel();

 private:
  void removePanels();
  void place(StudioWindow* panel);
  void show(StudioWindow* panel, int tab);
  // The lord's dialogs left open over the page.
  void closeDialogs();

  ScreenKit m_kit;  // first: it goes last
  int m_tab = kNoTab;
  LordSceneInfo* m_info = nullptr;
  LordSceneSkill* m_skill = nullptr;
  StudioWindow* m_position = nullptr;
  StudioWindow* m_palace = nullptr;
  int m_positionLevel = kDefaultPositionLevel;
  int m_palaceLevel = kDefaultPalaceLevel;
  bool m_positionMissingLogged = false, m_palaceMissingLogged = false;
};

}  // namespace zelframe
