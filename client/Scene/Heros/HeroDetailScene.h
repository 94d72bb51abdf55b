// The detail dialog of one hero or of the general behind a soul: head in
// its border, profession, quality and rank, level and experience, the three
// values, the general's description and destinies, and a button to the
// hero's history page. BaseInfo draws the parts a hero card shares.
#pragma once
#include <functional>
#include <string>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CABase;
class CAction;
class CProject;
class CSprite;
class StringItem;
class TextItem;
struct THeroHeadParam;
struct THeroParam;

class BaseInfo {
 public:
  explicit BaseInfo(THeroParam* hero);
  virtual ~BaseInfo();
  BaseInfo(const BaseInfo&) = delete;
  BaseInfo& operator=(const BaseInfo&) = delete;

  virtual void setBloodAttackDefence(CABase const* hpElement, CABase const* attackElement,
                                     CABase const* defenceElement);
  void setHeadBackBorder(CProject* package, CABase const* element, CSprite* border,
                         THeroHeadParam const* head);
  void setJob(CABase const* element, CSprite* sprite, int profession);
  void setQuality(CABase const* frameElement, CABase const* badgeElement, CSprite const* qualitySprite,
                  CSprite const* rankSprite, bool showRank, int rank);
  void setLevelString(CABase const* element);

  THeroParam* getHero() const { return m_hero; }
  CAction* getHeadPicture() const { return m_head; }
  CAction* getJobIcon() const { return m_job; }
  CAction* getQualityFrame() const { return m_quality; }
  CAction* getRankBadge() const { return m_rank; }
  StringItem* getLevelText() const { return m_level; }
  StringItem* getValueText(int i) const { return m_values[i]; }

 protected:
  THeroParam* m_hero;
  Component* m_owner = nullptr;
  CAction* m_head = nullptr;  // in the owner's recycle list
  CAction* m_job = nullptr;
  CAction* m_quality = nullptr;
  CAction* m_rank = nullptr;
  StringItem* m_level = nullptr;
  StringItem* m_values[3] = {nullptr, nullptr, nullptr};
};

class HeroDetailScene : public StudioDialog, public BaseInfo {
 public:
  // 0 and 1 show everything; 2 (the atlas) leaves the level and experience out.
  enum SCENE_STATE { SCENE_STATE_CREATOR = 0, SCENE_STATE_HEROS = 1, SCENE_STATE_ATLAS = 2 };
  static constexpr int kDetailScene = 1;
  static constexpr int kCloseSprite = 0, kHistorySprite = 1, kBorderSprite = 5;
  static constexpr int kJobSprite = 22;
  // Where the dialog names its hero, when the package's art does not.
  static constexpr int kNameElement = 12;
  static constexpr int kQualitySprite = 37, kRankSprite = 34;

  // Opens a web page (address, title kind, return kind, flag) above
  // everything; filled by the layer that owns the web screen. Without one
  // the history button only plays its sound.
  typedef std::function<void(const std::string& url, int title, int ret, bool flag)> PageOpener;
  static void setPageOpener(PageOpener opener);
  // The page the history button opens: "hero.history_url" + id + ".html",
  // or "hero.history_fallback_url" without a hero.
  std::string historyAddress() const;

  HeroDetailScene(SCENE_STATE state, THeroParam* hero);
  ~HeroDetailScene() override;

  void init();
  bool itemAction(Component* source, Component* sub) override;
  bool goToHeroHistory(ZelNode* sender, ZelNode* data);
  void setExp(CABase const* element);
  void setName(CABase const* element);
  void setDescription(CABase const* element, std::string const& text);
  void setInfinity(CABase const* element, std::string const& text);

  SCENE_STATE getState() const { return m_state; }
  StringItem* getExpText() const { return m_exp; }
  StringItem* getNameText() const { return m_name; }
  TextItem* getDescription() const { return m_description; }
  TextItem* getInfinity() const { return m_infinity; }
  CProject* getCharacters() const { return m_characters; }
  // Shows the dialog centred over the main screen, dimmed behind it, closed
  // by the back key.
  void showOverRoot();

 private:
  CABase* element(int layer, int id);
  ScreenKit m_kit;  // first: it goes last
  SCENE_STATE m_state;
  CProject* m_characters = nullptr;
  TextItem* m_description = nullptr;
  TextItem* m_infinity = nullptr;
  StringItem* m_exp = nullptr;
  StringItem* m_name = nullptr;
  Component* m_shownOn = nullptr;
};

}  // namespace zelframe
