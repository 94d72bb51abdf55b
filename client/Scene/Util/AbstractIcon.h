// Icons of game objects: an image found by icon id and a frame found by
// quality in the tables of a UI package, and a count or level in digits.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "base/util/Geometry.h"

namespace zelframe {

class CABase;
class CAction;
class CProject;
class CSprite;
class ImageText;

// Package names of the icons.
extern const char* const kShopPackage;
extern const char* const kSkillPackage;
extern const char* const kCharacterPackage;
// The characters of the digit sprites: glyph i is frame i, frame 10 the "x".
extern const char* const kIconDigits;

// Digit sprite of "Character.pakx" for a grade (quality, capped at 3): objects
// 23, 22, 21, 20 for grades 0 to 3, object 0 for a negative grade.
int digitSpriteObject(int grade);

// The colour step of a hero or equipment picture: the quality, one higher
// when raised (a ranked hero or piece), capped at 3; negative for none.
int iconQualityStep(int quality, bool raise);
// A copy of the frame of a quality sprite (frames run from the highest
// quality down) for the step; null for a negative step or a missing frame.
CAction* copyQualityFrame(CSprite* sprite, int quality, bool raise);
// A new copy of a package action, or null.
CAction* copyAction(CABase* source, CProject* project);

class AbstractIcon : public Component {
 public:
  AbstractIcon(const char* name, int iconId, int quality, int level, int extra);
  ~AbstractIcon() override;

  virtual int getIconId() { return m_iconId; }
  virtual void initIcon(const char* name, int unused, int id);
  virtual CAction* getIconById(int id);
  virtual CProject* loadProject() { return nullptr; }
  virtual int getTableId() { return -1; }
  virtual int getTableIdCol() { return -1; }
  virtual int getTableValueCol() { return -1; }

  // A new copy of the action object that the row of `table` whose column
  // `keyColumn` is `key` names in `valueColumn`; null when anything is missing.
  static CAction* searchTableByColumn(CProject* project, int table, int key, int keyColumn, int valueColumn);

  int getQuality() const { return m_quality; }
  int getLevel() const { return m_level; }
  int getExtra() const { return m_extra; }
  Component* getContent() const { return m_content; }

 protected:
  // Takes a package through the icon package source (null without one).
  static CProject* takePackage(const char* name);
  static void releasePackage(const char* name);
  // The icon's own package into m_project, taken once (until it is had) and
  // released with the icon.
  CProject* ownPackage(const char* name);
  static void centreIn(Component* element, int width, int height);

  CProject* m_project = nullptr;
  // "Character.pakx", held by every icon for its digits, plates and frames.
  CProject* m_characters;
  Component* m_content = nullptr;
  int m_lastId = 0;
  std::string m_name;
  bool m_hasName = false;
  int m_iconId;
  int m_quality;
  int m_level;
  int m_extra;

 private:
  const char* m_ownPackage = nullptr;
};

// Item and currency icons: image and frame from "shop.pakx", a count "x%d".
class ItemIcon : public AbstractIcon {
 public:
  ItemIcon(const char* name, int iconId, int quality, int level, int extra);
  ~ItemIcon() override;

  virtual void init(const orect* rect);
  virtual void setItemCount(const orect* rect, int count);
  CProject* loadProject() override;

  int getItemCount() const { return m_count; }
  ImageText* getCountText() const { return m_countText; }
  // The quality frame drawn over the image, or null.
  Component* getFrame() const { return m_frame; }

 protected:
  virtual int imageTable() const { return 0; }
  virtual void placeCount(const orect* rect, ImageText* text);

  int m_count = 0;
  ImageText* m_countText = nullptr;
  Component* m_frame = nullptr;
};

class CurrencyIcon : public ItemIcon {
 public:
  CurrencyIcon(const char* name, int iconId, int quality, int level, int extra);

 protected:
  int imageTable() const override { return 2; }
  void placeCount(const orect* rect, ImageText* text) override;
};

// Skill icons: image, frame and level badge from "Skill.pakx".
class SkillIcon : public AbstractIcon {
 public:
  SkillIcon(const char* name, int iconId, int quality, int level, int extra);
  ~SkillIcon() override;

  virtual void init(const orect* rect);
  virtual void init(CProject* unused, const orect* rect);
  virtual void setLevel(CProject* characterPack, CAction* badge, int level, int unused, int width);
  CProject* loadProject() override;
  int getTableId() override { return 0; }
  int getTableIdCol() override { return 1; }
  int getTableValueCol() override { return 0; }

  ImageText* getLevelText() const { return m_levelText; }
  CAction* getBadge() const { return m_badge; }

 private:
  Component* m_container = nullptr;
  ImageText* m_levelText = nullptr;
  CAction* m_badge = nullptr;
};

}  // namespace zelframe
