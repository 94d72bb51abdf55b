// Equipment pieces and fragments: the picture of "Equipment.pakx" under a
// border and a level plate by quality step, the level or a count in digits.
#pragma once
#include <functional>

#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Util/AbstractIcon.h"

namespace zelframe {

class EquipIcon : public AbstractIcon {
 public:
  // Tables of "Equipment.pakx": pictures by icon id, borders and level plates
  // by quality step (key column 1, the action in column 0).
  static constexpr int kPictureTable = 0;
  static constexpr int kBorderTable = 4;
  static constexpr int kPlateTable = 5;

  EquipIcon(const char* name, int iconId, int quality, int level, int rank);
  ~EquipIcon() override;

  CProject* loadProject() override;
  int getTableId() override { return kPictureTable; }
  int getTableIdCol() override { return 1; }
  int getTableValueCol() override { return 0; }

  virtual void init(const orect* rect);
  virtual void setLevel(int level);
  // Digit sprite of "Character.pakx" for the quality (one step up when
  // ranked); 0 without the package or for a negative step.
  int getIconNumSpriteIdByCategory(int quality, int rank);

  int getRank() const { return m_extra; }
  CAction* getPlate() const { return m_plate; }
  CAction* getBorder() const { return m_border; }
  ImageText* getLevelText() const { return m_levelText; }

 private:
  int qualityStep() const;

  Component* m_layer = nullptr;
  CAction* m_plate = nullptr;
  CAction* m_border = nullptr;
  ImageText* m_levelText = nullptr;
};

// A fragment: the icon of the equipment it composes into, its fragment mark
// and the count held.
class EquipDebrisIcon : public EquipIcon {
 public:
  // The fragment mark of "Equipment.pakx".
  static constexpr int kMarkSprite = 60;

  // Opens the detail dialog of an equipment piece; the equipment screens
  // fill it in. Without one a fragment's click only plays its sound.
  typedef std::function<void(const _TEquipmentPara& equip)> DetailHook;
  static void setDetailHook(DetailHook hook);
  // Opens the detail dialog through the hook (the equipment rows too).
  static void openDetail(const _TEquipmentPara& equip);

  EquipDebrisIcon();
  ~EquipDebrisIcon() override;

  // Before init: makes the icon open its equipment's detail when clicked.
  void setShowDetail(bool on) { m_showDetail = on; }
  bool onDebrisIconClick(ZelNode* sender, ZelNode* data);

  // Shows nothing when the fragment's row or its equipment's rows are missing.
  void init(int debrisId, int count, const orect& rect);
  using EquipIcon::init;

  // A new sprite copied from sprite `objectId` of the package; an empty one
  // when there is none.
  static CSprite* getCopySprite(int objectId, CProject* project);

  int getEquipId() const { return m_equip.equipId; }
  // The piece the fragment composes into, at level 1 and rank 0.
  const _TEquipmentPara& getEquipment() const { return m_equip; }
  ImageText* getCountText() const { return m_countText; }

 private:
  CProject* m_equipment = nullptr;
  _TEquipmentPara m_equip;
  bool m_showDetail = false;
  ImageText* m_countText = nullptr;
};

}  // namespace zelframe
