// The hero picker of an official position: the heroes (the holder left
// out) strongest first, each with the position it holds, the position's
// name and the buff it gives. OK hands the checked ids to the caller and
// returns to it.
#pragma once
#include <string>
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Util/ScreenKit.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"

namespace zelframe {

class CSprite;
class List;
class StringItem;

class LordScenePositionHeroSelectItem : public HeroSelectItem {
 public:
  // Sprites of "Lord.pakx".
  static constexpr int kCheckSprite = 72, kEmptySprite = 96, kBackgroundSprite = 51, kJobSprite = 45;
  static constexpr int kPlateSprite = 8, kNameSprite = 11;
  // Elements of layer 0 of the picker.
  static constexpr int kHeadElement = 21, kJobElement = 22, kNameElement = 23, kDeployElement = 24;
  static constexpr int kQualityElement = 25, kCheckElement = 26, kPositionElement = 31;
  static constexpr int kNameLift = 5;

  explicit LordScenePositionHeroSelectItem(THeroParam* hero);
  ~LordScenePositionHeroSelectItem() override;
  void init(StudioWindow* page, CProject* characters, CABase* itemArea);
  // The plate and name of the position the hero holds (none below 1).
  void setPositionName(StudioWindow* page, int positionId, int frame);

  CSprite* positionPlate() const { return m_plate; }
  CSprite* positionName() const { return m_name; }
  // The row's hero as the hero model holds it now (null once it is gone):
  // the model rebuilds its records on every hero notice and frees the
  // previous ones, so the record the row was made from may be another's.
  int heroId() const { return m_heroId; }
  THeroParam* liveHero() const;

 private:
  int m_heroId;
  CSprite* m_plate = nullptr;
  CSprite* m_name = nullptr;
};

class LordScenePositionHeroSelect : public StudioWindow, public ReconnectionListener {
 public:
  static constexpr const char* kPackage = "Lord.pakx";
  static constexpr const char* kCharacterPackage = "Character.pakx";
  static constexpr int kScene = 11;
  static constexpr int kEmptySprite = 1, kOkSprite = 7, kCancelSprite = 8;
  static constexpr int kListElement = 12, kRowElement = 20, kHintElement = 27;
  static constexpr int kPropertyIconElement = 28, kPropertyTextElement = 29;
  static constexpr int kPositionNameSprite = 9;  // layer 1

  LordScenePositionHeroSelect(int generalFilter, std::vector<int> checked, std::vector<int> excluded,
                              int maxSelect, E_HERO_COMPARATOR comparator, bool singleSelect,
                              bool refuseFormationHeroes, char const* hint);
  ~LordScenePositionHeroSelect() override;

  void setOkNotify(Component* target, SelectOkHandler handler);
  void setPropertyAdd(int property, float value);
  void setPositionName(int positionId);
  void init(char const* hint);
  void clear();
  void createList();
  bool okSelItemAction(ZelNode* sender, ZelNode* other);
  bool cancelSelItemAction(ZelNode* sender, ZelNode* other);
  bool heroItemSel(HeroSelectItem* row, THeroParam* hero, bool checked);
  void replayStart() override {}
  void replaySuccess() override;

  // The icon sprite and the value text of a buff property; no icon (-1)
  // and no text for a property the picker does not show.
  static int propertyIcon(int property);
  static std::string propertyText(int property, float value);

  int getCount() const { return m_count; }
  List* getList() const { return m_list; }
  const std::vector<LordScenePositionHeroSelectItem*>& getRows() const { return m_rows; }
  StringItem* getHintText() const { return m_hintItem; }
  CSprite* getPropertyIcon() const { return m_propertyIcon; }
  StringItem* getPropertyText() const { return m_propertyText; }
  const std::vector<int>& getResult() const { return m_result; }

 private:
  ScreenKit m_kit;  // first: it goes last
  int m_generalFilter;
  std::vector<int> m_checked;
  std::vector<int> m_excluded;
  int m_maxSelect;
  E_HERO_COMPARATOR m_comparator;
  bool m_singleSelect;
  bool m_refuseFormationHeroes;
  std::string m_hint;
  int m_count = 0;
  HeroSelectItem* m_lastChecked = nullptr;
  List* m_list = nullptr;
  std::vector<LordScenePositionHeroSelectItem*> m_rows;
  StringItem* m_hintItem = nullptr;
  CSprite* m_propertyIcon = nullptr;
  StringItem* m_propertyText = nullptr;
  Component* m_okTarget = nullptr;
  SelectOkHandler m_okHandler = nullptr;
  std::vector<int> m_result;
  CProject* m_characters = nullptr;
};

}  // namespace zelframe
