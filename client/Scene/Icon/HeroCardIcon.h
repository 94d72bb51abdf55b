// The large hero card: the card picture of "Character.pakx" in a border by
// quality, with level, profession, quality frame, rank badge and the HP,
// attack and defence values, each part placed on an element of layer 0 of a
// layout window.
#pragma once
#include <string>

#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Util/AbstractIcon.h"

namespace zelframe {

class CABase;
class StringItem;
class StudioWindow;

class HeroCardIcon : public AbstractIcon {
 public:
  // Objects of "Character.pakx".
  static constexpr int kHeroTable = 0;      // column 0 icon id
  static constexpr int kCardColumn = 3;     // the card picture
  static constexpr int kPlateSprite = 19;   // level plates by quality
  static constexpr int kStatsSprite = 24;   // the stats panel
  static constexpr int kBorderSprite = 25;  // card borders by quality
  static constexpr int kAttackLabelSprite = 31, kHpLabelSprite = 32, kDefenceLabelSprite = 33;
  static constexpr int kRankSprite = 35;
  static constexpr int kPreviewRankSprite = 34;  // the badge of an evolution preview
  static constexpr int kQualitySprite = 36;      // card quality frames
  static constexpr int kJobSprite = 38;          // profession icons
  // Elements of layer 0 of the layout window.
  enum Element {
    kPictureElement = 0,
    kPlateElement = 1,
    kJobElement = 2,
    kStatsElement = 3,
    kQualityElement = 4,
    kHpElement = 5,
    kAttackElement = 6,
    kDefenceElement = 7,
    kHpPreviewElement = 8,
    kAttackPreviewElement = 9,
    kDefencePreviewElement = 10,
    kRankElement = 11,
  };
  // The value texts.
  static constexpr int kValueColour = (int)0xFFFFF799;
  static constexpr int kValueStrokeColour = (int)0xFF2F2F20;
  static constexpr int kValueStrokeWidth = 2;
  static constexpr int kPreviewColour = (int)0xFFF39939;

  // `owner` keeps the card picture in its recycle list; `layout` places the
  // parts and gives the card its size.
  HeroCardIcon(StudioWindow* owner, StudioWindow* layout, const THeroHeadCardParam& card);
  ~HeroCardIcon() override;
  HeroCardIcon(const HeroCardIcon&) = delete;
  HeroCardIcon& operator=(const HeroCardIcon&) = delete;

  void init();
  using AbstractIcon::update;
  void update(const THeroHeadCardParam& card);
  // Head, level, quality with the preview badge, and the gains.
  void updateForEvolve(const THeroHeadCardParam& card);
  // The values only.
  void updateAttribute(const THeroHeadCardParam& card);
  void clearPreview();
  // The value texts' rectangles (left, top, right, bottom); 0s without one.
  orect getBloodRect() const;
  orect getAttackRect() const;
  orect getDefenceRect() const;
  // "(+v)" for v of 0 or more, "(v)" below.
  static std::string makePreviewString(int v);

  const THeroHeadCardParam& getCard() const { return m_card; }
  CAction* getPicture() const { return m_picture; }
  CAction* getBorder() const { return m_border; }
  CAction* getPlate() const { return m_plate; }
  CAction* getJob() const { return m_job; }
  CAction* getQualityFrame() const { return m_quality; }
  CAction* getRankBadge() const { return m_rankBadge; }
  ImageText* getLevelText() const { return m_levelText; }
  StringItem* getBloodText() const { return m_values[0]; }
  StringItem* getAttackText() const { return m_values[1]; }
  StringItem* getDefenceText() const { return m_values[2]; }
  StringItem* getPreviewText(int i) const { return m_previews[i]; }

 private:
  CABase* element(int id) const;
  int rankValue() const;
  void setHead(CSprite* borderSprite);
  void setLevel();
  void setJob(CSprite* sprite);
  void setBloodAttackDefence();
  void setBloodAttackDefencePreview();
  void setQuality(CSprite* qualitySprite, CSprite* rankSprite);
  void place(Component* part, int elementId);
  CSprite* sprite(int id) const;

  StudioWindow* m_owner;
  StudioWindow* m_layout;
  THeroHeadCardParam m_card;
  CAction* m_picture = nullptr;  // kept by the owner's recycle list
  CAction* m_border = nullptr;
  CAction* m_job = nullptr;
  CAction* m_quality = nullptr;
  CAction* m_rankBadge = nullptr;
  CSprite* m_stats = nullptr;
  CSprite* m_labels[3] = {nullptr, nullptr, nullptr};
  StringItem* m_values[3] = {nullptr, nullptr, nullptr};
  StringItem* m_previews[3] = {nullptr, nullptr, nullptr};
  CAction* m_plate = nullptr;
  ImageText* m_levelText = nullptr;
};

}  // namespace zelframe
