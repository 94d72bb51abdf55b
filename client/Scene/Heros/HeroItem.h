// The rows of every hero and soul list: a head, name, profession, quality
// frame with rank badge, evolve button, level, the three values, the
// deployment note and the soul count, each placed on a layout element of
// the window that builds the row, relative to the row's item area.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "base/util/Geometry.h"
#include "client/AppEntry/ResManager.h"

namespace zelframe {

class CABase;
class CAction;
class CProject;
class CSprite;
class HeroIcon;
class StringItem;
class StudioWindow;
struct THeroHeadParam;
struct THeroParam;
struct TSoulParam;

namespace heroitem {
// The package of every hero screen.
extern const char* const kHerosPackage;
// Layout element `id` of the window's layer, or null; a missing one is
// logged once, and the screen goes on without that part.
CABase* element(StudioWindow* window, int layer, int id);
// Sprite object `id` of the window's package, likewise.
CSprite* sprite(StudioWindow* window, int id);

// Sprite objects of "Heros.pakx" the rows use.
constexpr int kDefenceIconSprite = 31, kAttackIconSprite = 32, kHpIconSprite = 33;
constexpr int kJobSprite = 22, kBackgroundSprite = 23, kEvolveSprite = 15, kTrainSprite = 29;
constexpr int kRecruitSprite = 14, kCheckSprite = 30, kEmptySprite = 47;
// Sprite objects of "Character.pakx".
constexpr int kQualitySprite = 37, kRankSprite = 34;
constexpr unsigned kNameColour = 0xFF68623C;
// The notes stand beside the name on the same light row: a grey dark enough
// to be read there (a lighter grey reads poorly on any light ground).
constexpr unsigned kDeployColour = 0xFF595959;
constexpr unsigned kSoulCountColour = 0xFF595959;
constexpr int kDeployGap = 2;
constexpr int kMarkTouchWiden = 40;
}  // namespace heroitem

class HeroItem : public Component {
 public:
  HeroItem();
  ~HeroItem() override;
  HeroItem(const HeroItem&) = delete;
  HeroItem& operator=(const HeroItem&) = delete;

  void setItemArea(CABase* area) { m_itemArea = area; }
  CABase* getItemArea() const { return m_itemArea; }
  int getRelativeX(CABase const* element);
  int getRelativeY(CABase const* element);

  void setBg(CSprite* sprite);
  void setHead(StudioWindow* window, CABase const* element, THeroHeadParam const* param);
  HeroIcon* getHead() const { return m_head; }
  orect getIconRect();
  void setName(CABase const* element, std::string const& name);
  void setLevel(CABase const* element, std::string const& level);
  void setJob(CABase const* element, CSprite* sprite, int profession);
  void setSoulCountRecruit(CABase const* element, std::string const& text, int colour);
  void setQuality(CABase const* element, CSprite const* qualitySprite, CSprite const* rankSprite,
                  CSprite* evolveSprite, bool showEvolve, int category, int rank, bool showRank);
  void setBloodAttackDefence(StudioWindow* window, CABase const* hpElement, CABase const* attackElement,
                             CABase const* defenceElement, THeroParam const* hero);
  void setDeploy(CABase const* element, bool deployed);
  CSprite* getEvolveBtn() const { return m_evolve; }

  // Read-only views for the screens and tests.
  StringItem* getNameText() const { return m_name; }
  StringItem* getLevelText() const { return m_level; }
  StringItem* getSoulCountText() const { return m_soulCount; }
  StringItem* getDeployText() const { return m_deploy; }
  StringItem* getValueText(int i) const { return m_values[i]; }
  CAction* getQualityFrame() const { return m_quality; }
  CAction* getRankBadge() const { return m_rank; }
  CAction* getJobIcon() const { return m_job; }

 protected:
  // The element's relative position.
  void placeAt(Component* c, CABase const* element);
  // A replacing single-line text at the element.
  void replaceText(StringItem*& text, CABase const* element, std::string const& value, int colour);

 private:
  HeroIcon* m_head = nullptr;
  StringItem* m_name = nullptr;
  CAction* m_quality = nullptr;
  CAction* m_rank = nullptr;
  CSprite* m_evolve = nullptr;
  StringItem* m_level = nullptr;
  CAction* m_job = nullptr;
  CABase* m_itemArea = nullptr;
  StringItem* m_soulCount = nullptr;
  CSprite* m_icons[3] = {nullptr, nullptr, nullptr};
  StringItem* m_values[3] = {nullptr, nullptr, nullptr};
  StringItem* m_deploy = nullptr;
};

// An owned hero on the heroes screen, with its train button.
class HeroListItem : public HeroItem {
 public:
  explicit HeroListItem(THeroParam* hero);
  ~HeroListItem() override;
  void init(StudioWindow* window, CProject* project, CABase* itemArea);
  void setRaiseButton(CABase const* element, CSprite* sprite);
  THeroParam* getHero() const { return m_hero; }
  int getGHeroID() const { return m_gHeroID; }
  CSprite* getRaiseButton() const { return m_train; }

 private:
  THeroParam* m_hero;
  int m_gHeroID;
  CSprite* m_train = nullptr;
  HeldPackage m_charactersHeld;  // for the row's life
  CProject* m_characters;
};

// A soul held, with its recruit button once enough are held.
class SoulListItem : public HeroItem {
 public:
  explicit SoulListItem(TSoulParam* soul);
  ~SoulListItem() override;
  void init(StudioWindow* window, CProject* project, CABase* itemArea);
  void setMaxSoul(CABase const* element, int max);
  void setEnlist(CABase const* element, CSprite* sprite);
  TSoulParam* getSoul() const { return m_soul; }
  int getSoulID() const { return m_soulID; }
  CSprite* getEnlistButton() const { return m_recruit; }

 private:
  TSoulParam* m_soul;
  int m_soulID;
  CSprite* m_recruit = nullptr;
  HeldPackage m_charactersHeld;  // for the row's life
  CProject* m_characters;
};

// The tick marks of a selection row.
class SelectMarks {
 public:
  ~SelectMarks();
  void make(Component* row, CProject* project);
  void place(Component* row, int x, int y, bool checked);
  void show(bool checked);
  CSprite* check = nullptr;
  CSprite* empty = nullptr;
};

// What both selection rows share: the two marks, the checked flag and
// the element that places the marks.
class SelectItemBase : public HeroItem {
 public:
  void setChecked(bool checked);
  void setChecked(CABase* element, CSprite* check, CSprite* empty, bool checked);
  bool isChecked() const { return m_checked; }
  CSprite* getCheckMark() const { return m_marks.check; }
  CSprite* getEmptyMark() const { return m_marks.empty; }

 protected:
  ~SelectItemBase() override;
  // Copies of sprites 30 and 47 of the window's package, tapped into
  // `callback` of this row.
  void makeMarks(StudioWindow* window, SEL_ComponentAction callback);
  void appendMarks();
  bool isEmptyMark(ZelNode* clicked) const;
  void showChecked(bool checked);

  SelectMarks m_marks;
  bool m_checked = false;
  CABase* m_markElement = nullptr;
  Component* m_target = nullptr;
};

class HeroSelectItem : public SelectItemBase {
 public:
  // True refuses the change.
  typedef bool (Component::*Notify)(HeroSelectItem* row, THeroParam* hero, bool checked);

  explicit HeroSelectItem(THeroParam* hero);
  ~HeroSelectItem() override;
  void init(StudioWindow* window, CProject* project, CABase* itemArea);
  void setNotify(Component* target, Notify handler);
  bool selectCallback(ZelNode* clicked, ZelNode* data);
  THeroParam* getHero() const { return m_hero; }

 private:
  THeroParam* m_hero;
  Notify m_notify = nullptr;
  HeldPackage m_charactersHeld;  // for the row's life
  CProject* m_characters;
};

class SoulSelectItem : public SelectItemBase {
 public:
  // True accepts the change.
  typedef bool (Component::*Notify)(int soulID, bool checked);

  explicit SoulSelectItem(TSoulParam* soul);
  void init(StudioWindow* window, CProject* project, CABase* itemArea);
  void setNotify(Component* target, Notify handler);
  bool selectCallback(ZelNode* clicked, ZelNode* data);
  TSoulParam* getSoul() const { return m_soul; }

 private:
  TSoulParam* m_soul;
  Notify m_notify = nullptr;
};

// The soul-count text of a selection row: the package's format with its
// one integer filled in, never handed to printf.
std::string soulCountText(std::string const& format, int count);

}  // namespace zelframe
