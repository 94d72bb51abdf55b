// Where a new account creates its lord: a carousel of up to three portraits
// of "Character.pakx" (its table 3), a nickname field with a proposal from
// the server's name lists for the front portrait's sex, and the confirm
// button that sends the lord creation request (msg::LordCreation).
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/TextEditor.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class InputField_sys;
class ShapeSwitcher;

extern const char* const kNoRandomNameText;  // "抱歉,没有随机名字"
extern const char* const kEmptyNameText;     // "主公，请输入主公名字"
extern const char* const kLongNameText;      // "主公，昵称最长只能输入6个字"
extern const char* const kBlankNameText;     // "主公，昵称不能含有空格字符"
extern const char* const kNameHintText;      // "请输入昵称"

class LordChooseScene : public StudioWindow, public TextWatcher {
 public:
  static constexpr int kMapScene = 9;
  static constexpr int kConfirmButton = 0;
  static constexpr int kRandomNameButton = 3;
  static constexpr int kPortraitMarker = 9;
  static constexpr int kPortraitTable = 3;
  static constexpr int kMaxPortraits = 3;
  static constexpr unsigned kMaxNameBytes = 12;
  static constexpr unsigned kNameColour = 0xFF659F92;
  static constexpr int kItemRect = 0;
  static constexpr int kCarouselBounds = 1;
  static constexpr int kNameRect = 2;
  static constexpr int kViewRect = 4;

  LordChooseScene();
  ~LordChooseScene() override;

  bool keyPressed(int key) override;
  void onTextChanged(Component& source, std::string& newText, std::string& oldText) override;

  bool okActionCallback(ZelNode* sender, ZelNode* other);
  bool nameActionCallback(ZelNode* sender, ZelNode* other);
  void shapeStopCallBack();
  void fillRandomName();
  void sendCustomHeroInitMsg(int iconId, int sex, std::string name);

  ShapeSwitcher* carousel() const { return m_carousel; }
  InputField_sys* nameField() const { return m_name; }
  bool isNameEdited() const { return m_nameEdited; }
  int randomNameIndex() const { return m_randomIndex; }

 private:
  void init();

  ScreenKit m_kit;  // first: it goes last
  ShapeSwitcher* m_carousel = nullptr;
  CProject* m_characters = nullptr;
  int m_randomIndex = -1;
  bool m_nameEdited = false;
  InputField_sys* m_name = nullptr;
};

}  // namespace zelframe
