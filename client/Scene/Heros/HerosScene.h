// The heroes screen behind the main screen's hero entry: three tabs (owned
// heroes, souls held, the atlas of all generals) and the transfer button.
// Hero rows open the detail, evolution and training; soul rows the detail
// and the recruit. The lists follow the hero and soul models, rebuilt in the
// frame after a change; a recruit plays the recruit animation.
#pragma once
#include <vector>

#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Heros/HerosController.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class HeroCardIcon;
class HeroListItem;
class HeroTreeScene;
class List;
class SoulListItem;
struct THeroParam;
struct TSoulParam;

enum ETabHero { ETabHero_Hero = 1, ETabHero_Soul = 2, ETabHero_Tree = 3 };
enum _HERO_ITEM_TYPE { HERO_ITEM_TYPE_HERO = 0, HERO_ITEM_TYPE_SOUL = 1 };

class HerosScene : public SceneBase, public Observer {
 public:
  static constexpr int kHerosScene = 0;
  static constexpr int kListElement = 10, kRowElement = 11;
  static constexpr int kHeroTab = 0, kSoulTab = 1, kTreeTab = 2, kTransferSprite = 3;
  static constexpr float kEntrySeconds = 1.0f;

  HerosScene();
  ~HerosScene() override;
  HerosScene(const HerosScene&) = delete;
  HerosScene& operator=(const HerosScene&) = delete;

  void init();
  void showNotify() override;
  void hideNotify() override;
  void handle(float dt) override;
  void updateSelf(void* param) override;

  bool heroTabCallback(ZelNode* sender, ZelNode* other);
  bool ghostTabCallback(ZelNode* sender, ZelNode* other);
  bool heroTreeTabCallback(ZelNode* sender, ZelNode* other);
  bool transitionCallback(ZelNode* sender, ZelNode* other);
  bool heroHeadCallback(ZelNode* sender, ZelNode* other);
  bool soulHeadCallback(ZelNode* sender, ZelNode* other);
  bool heroEvoCallback(ZelNode* sender, ZelNode* other);
  bool heroRaiseCallback(ZelNode* sender, ZelNode* other);
  bool soulEnlistCallback(ZelNode* sender, ZelNode* other);
  // The hero chart asked for, into the chart tab.
  void showChart(const GameSvrClientProto::TGetGeneralChartRsp& chart);

  void changeTab(int tab);
  void updateHeroList();
  void updateSoulList();
  HeroListItem* createHeroListItem(THeroParam* hero);
  void registerHeroListItemEvent(HeroListItem* row, int gHeroID);
  SoulListItem* createSoulListItem(TSoulParam* soul);
  void registerSoulListItemEvent(SoulListItem* row, int soulID);
  // False when nothing ran (no list or no rows).
  bool excuteListAction(List* list, _HERO_ITEM_TYPE type);
  void updateHeroTree();
  void purgeHeroTree();
  void showRecruitAnimation(THeroParam* hero);
  void clearHeroList();
  void clearSoulList();

  int getTab() const { return m_tab; }
  List* getHeroList() const { return m_heroList; }
  List* getSoulList() const { return m_soulList; }
  const std::vector<HeroListItem*>& getHeroRows() const { return m_heroRows; }
  const std::vector<SoulListItem*>& getSoulRows() const { return m_soulRows; }
  HeroTreeScene* getHeroTree() const { return m_tree; }
  HeroCardIcon* getRecruitCard() const { return m_recruitCard; }
  HerosController& controller() { return m_controller; }

 private:
  static int idOf(ZelNode* sender);

  ScreenKit m_kit;  // first: it goes last
  HerosController m_controller;
  CProject* m_heros;
  CProject* m_characters;
  List* m_heroList = nullptr;
  List* m_soulList = nullptr;
  std::vector<HeroListItem*> m_heroRows;
  std::vector<SoulListItem*> m_soulRows;
  HeroTreeScene* m_tree = nullptr;
  int m_tab = ETabHero_Hero;
  HeroCardIcon* m_recruitCard = nullptr;
  StudioWindow* m_cardWindow = nullptr;
};

}  // namespace zelframe
