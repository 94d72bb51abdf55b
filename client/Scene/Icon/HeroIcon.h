// Hero heads: the head picture of "Character.pakx" inside a border by
// quality, with the level on a plate or a soul count in digits.
#pragma once
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Util/AbstractIcon.h"

namespace zelframe {

class CSprite;
class StudioWindow;

class HeroIcon : public AbstractIcon {
 public:
  // Objects of "Character.pakx".
  static constexpr int kHeroTable = 0;      // column 0 icon id, column 1 head picture
  static constexpr int kNpcTable = 2;       // column 0 icon id, column 3 head picture
  static constexpr int kBorderSprite = 18;  // head borders by quality
  static constexpr int kPlateSprite = 19;   // level plates by quality
  static constexpr int kMaskSprite = 43;
  // The head sits this far inside the rectangle when it is fitted.
  static constexpr int kDefaultInset = 6;

  HeroIcon();
  ~HeroIcon() override;

  void set(StudioWindow* owner, orect rect, CSprite* borderSprite, bool fit, const THeroHeadParam* head,
           int insetX, int insetY);
  void set(StudioWindow* owner, orect rect, bool fit, const THeroHeadParam* head);
  // The layout window's size, border 18, no fit, and an inset of half the
  // difference between its width and that of its layout element 0.
  void set(StudioWindow* owner, StudioWindow* layout, const THeroHeadParam* head);

  void setHead(StudioWindow* owner, const THeroHeadParam* head);
  void setLevel(CAction* plate, CSprite* digits, int level);
  void setCount(CSprite* digits, int count);

  Component* getHeadLayer() const { return m_head; }
  CAction* getBorder() const { return m_border; }
  CAction* getPlate() const { return m_plate; }
  ImageText* getLevelText() const { return m_levelText; }
  ImageText* getCountText() const { return m_countText; }

 private:
  Component* m_head = nullptr;  // kept by the owner's recycle list
  CAction* m_picture = nullptr;
  CAction* m_border = nullptr;
  Component* m_mask = nullptr;
  CAction* m_plate = nullptr;
  ImageText* m_levelText = nullptr;
  ImageText* m_countText = nullptr;
};

}  // namespace zelframe
