// The dialog that describes one equipment piece: icon, name, quality and
// evolution marks, type, main attribute and description. It keeps its own
// copy of the record, so that the equipment model's rebuilds and the
// preview records being overwritten change nothing under it.
#pragma once
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class EquipIcon;
class StringItem;
class TextItem;

class EquipDetailScene : public StudioDialog {
 public:
  static constexpr int kDetailScene = 1;
  enum Rect {
    kIconRect = 20,
    kAttributePictureRect = 22,
    kNameRect = 23,
    kTypeRect = 24,
    kAttributeValueRect = 25,
    kQualityRect = 26,
    kEvolutionRect = 27,
    kDescriptionRect = 28,
  };
  static constexpr int kColourTable = 7, kNameColourRow = 22, kDescriptionColourRow = 23,
                       kValueColourRow = 24;
  static constexpr int kQualityTable = 1, kEvolutionTable = 6;
  static constexpr int kTypeSprite = 14;
  static constexpr int kCloseSprite = 0;

  explicit EquipDetailScene(_TEquipmentPara* record);
  ~EquipDetailScene() override;

  void init();
  void removeAll() override;
  bool itemActionForBtn(ZelNode* sender, ZelNode* other);
  bool getRectByResId(orect& rect, int id);
  CAction* searchTableByColumn(int table, int key, int keyColumn, int valueColumn);

  // Shows it centred over the root, closed by the back key.
  void showOverRoot();
  // Makes a fragment icon's click open its piece's detail; done when the
  // heroes' library is linked.
  static void installFragmentDetail();

  const _TEquipmentPara& getRecord() const { return m_record; }
  EquipIcon* getIcon() const { return m_icon; }
  StringItem* getNameText() const { return m_name; }
  CAction* getQualityFrame() const { return m_quality; }
  CAction* getEvolutionMark() const { return m_evolution; }
  CAction* getTypePicture() const { return m_type; }
  CAction* getAttributePicture() const { return m_attribute; }
  StringItem* getAttributeText() const { return m_value; }
  TextItem* getDescription() const { return m_description; }

 private:
  void place(Component* c, int rectId);
  void deleteWidgets();
  ScreenKit m_kit;  // first: it goes last
  _TEquipmentPara m_record;
  int m_colours[3] = {-1, -1, -1};
  EquipIcon* m_icon = nullptr;
  StringItem* m_name = nullptr;
  CAction* m_quality = nullptr;
  CAction* m_evolution = nullptr;
  CAction* m_type = nullptr;
  CAction* m_attribute = nullptr;
  StringItem* m_value = nullptr;
  TextItem* m_description = nullptr;
};

}  // namespace zelframe
