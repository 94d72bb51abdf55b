// The small dialog that describes one skill: icon, name, power, class and
// description. It keeps its own copy of the record, so that a rebuild of the
// skill model while it is open changes nothing under it.
#pragma once
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class SkillIcon;
class StringItem;
class TextItem;

class SkillDetailScene : public StudioDialog {
 public:
  static constexpr int kDetailScene = 3;
  static constexpr int kIconElement = 19, kNameElement = 21, kPowerElement = 22, kDescriptionElement = 25;
  static constexpr int kCloseSprite = 0, kClassSprite = 1;
  static constexpr int kColourTable = 5, kNameColourRow = 0, kUnusedColourRow = 8, kDescriptionColourRow = 20;
  static constexpr int kBackKey = 4;

  explicit SkillDetailScene(_TSkillPara* record);
  ~SkillDetailScene() override;

  void init();
  void initFontColor();
  void initSkillIcon(int iconId, int quality, int level, std::string const& name);
  void initSkillName(std::string const& name);
  void initSkillAttribute(int sword);
  void initSkillJob(int skillClass);
  void initSkillDescription(std::string const& description);
  bool itemActionForBtn(ZelNode* sender, ZelNode* other);
  bool getRectByResId(orect& rect, int id);

  const _TSkillPara& getRecord() const { return m_record; }
  SkillIcon* getIcon() const { return m_icon; }
  StringItem* getNameText() const { return m_name; }
  StringItem* getPowerText() const { return m_power; }
  TextItem* getDescription() const { return m_description; }

 private:
  ScreenKit m_kit;  // first: it goes last
  _TSkillPara m_record;
  SkillIcon* m_icon = nullptr;
  StringItem* m_name = nullptr;
  StringItem* m_power = nullptr;
  TextItem* m_description = nullptr;
  int m_nameColour = -1, m_unusedColour = -1, m_descriptionColour = -1;
};

}  // namespace zelframe
