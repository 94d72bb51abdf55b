// The selection screens other screens open to have heroes or souls picked
// under their rules: which kind may appear, which are ticked or left out,
// how many may be ticked, the order, single choice and deployed heroes.
// OK hands the ticked ids to the caller's handler and returns to it.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class HeroSelectItem;
class ImageText;
class List;
class SoulSelectItem;
class StringItem;
struct THeroParam;
struct TSoulParam;

// The orders of hero lists (stable sorts in place).
enum E_HERO_COMPARATOR { E_HERO_COMPARATOR_NONE = 0, E_HERO_COMPARATOR_1 = 1, E_HERO_COMPARATOR_2 = 2 };
// Strongest first: quality, rank, level, experience, general, each descending.
bool HeroComparator1(const THeroParam* a, const THeroParam* b);
// The same keys, each ascending.
bool HeroComparator2(const THeroParam* a, const THeroParam* b);
// Sorts by order 1 or 2; any other order leaves the list as it is.
void sortHeroes(std::vector<THeroParam*>& list, int order);
void sortSouls(std::vector<TSoulParam*>& list, int order);

typedef void (Component::*SelectOkHandler)(std::vector<int>& ids);

class HeroSelectScene : public StudioWindow, public ReconnectionListener {
 public:
  static constexpr int kSelectScene = 2;
  static constexpr int kCountElement = 7, kListElement = 8, kRowElement = 9, kEmptyTextElement = 19;
  static constexpr int kEmptyPanelSprite = 1, kOkSprite = 5, kCancelSprite = 6;
  static constexpr int kDigitsSprite = 12;

  HeroSelectScene(int kindFilter, std::vector<int> ticked, std::vector<int> leftOut, int maximum,
                  E_HERO_COMPARATOR order, bool singleChoice, bool refuseDeployed, char const* emptyText);
  ~HeroSelectScene() override;

  void setOkNotify(Component* target, SelectOkHandler handler);
  void init(char const* emptyText);
  void createList();
  void setSelectionNum();
  bool okSelItemAction(ZelNode* sender, ZelNode* other);
  bool cancelSelItemAction(ZelNode* sender, ZelNode* other);
  bool heroItemSel(HeroSelectItem* row, THeroParam* hero, bool ticked);
  void clear();
  void replayStart() override {}
  void replaySuccess() override;

  int getCount() const { return m_count; }
  List* getList() const { return m_list; }
  const std::vector<HeroSelectItem*>& getRows() const { return m_rows; }
  ImageText* getCountDisplay() const { return m_countDisplay; }
  StringItem* getEmptyText() const { return m_emptyItem; }
  const std::vector<int>& getResult() const { return m_result; }

 private:
  ScreenKit m_kit;  // first: it goes last
  int m_kindFilter;
  std::vector<int> m_ticked;
  std::vector<int> m_leftOut;
  int m_maximum;
  E_HERO_COMPARATOR m_order;
  bool m_singleChoice;
  bool m_refuseDeployed;
  std::string m_emptyText;
  int m_count = 0;
  HeroSelectItem* m_lastTicked = nullptr;
  List* m_list = nullptr;
  std::vector<HeroSelectItem*> m_rows;
  ImageText* m_countDisplay = nullptr;
  StringItem* m_emptyItem = nullptr;
  Component* m_okTarget = nullptr;
  SelectOkHandler m_okHandler = nullptr;
  std::vector<int> m_result;
  CProject* m_characters;
};

class SoulSelectScene : public StudioWindow {
 public:
  static constexpr int kSelectScene = 4;
  static constexpr int kCountElement = 7, kListElement = 8, kRowElement = 9;
  static constexpr int kOkSprite = 5, kCancelSprite = 6;
  static constexpr int kDigitsSprite = 12;

  SoulSelectScene(int kindFilter, std::vector<int> ticked, std::vector<int> leftOut, int maximum);
  ~SoulSelectScene() override;

  void setOkNotify(Component* target, SelectOkHandler handler);
  void init();
  void createList();
  void setSelectionNum();
  bool okSelItemAction(ZelNode* sender, ZelNode* other);
  bool cancelSelItemAction(ZelNode* sender, ZelNode* other);
  bool soulItemSel(int soulID, bool ticked);

  int getCount() const { return m_count; }
  List* getList() const { return m_list; }
  const std::vector<SoulSelectItem*>& getRows() const { return m_rows; }
  ImageText* getCountDisplay() const { return m_countDisplay; }
  const std::vector<int>& getResult() const { return m_result; }

 private:
  ScreenKit m_kit;  // first: it goes last
  int m_kindFilter;
  std::vector<int> m_ticked;
  std::vector<int> m_leftOut;
  int m_maximum;
  int m_count = 0;
  List* m_list = nullptr;
  std::vector<SoulSelectItem*> m_rows;
  ImageText* m_countDisplay = nullptr;
  Component* m_okTarget = nullptr;
  SelectOkHandler m_okHandler = nullptr;
  std::vector<int> m_result;
  CProject* m_characters;
};

}  // namespace zelframe
