// The add-friend page: a nickname field and the add button.
#pragma once
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class FriendControler;
class InputField_sys;

class FriendAddScene : public StudioWindow {
 public:
  static constexpr int kScene = 3, kAddSprite = 1, kReturnSprite = 2, kFieldElement = 0;
  static constexpr int kColourTable = 0, kColourRow = 4;
  static constexpr unsigned kMaxNameBytes = 12;  // as the lord creation counts them
  static constexpr unsigned kFieldLength = 32;
  static const char* const kHint;     // "在此输入好友昵称"
  static const char* const kEmpty;    // "输入昵称不能为空！"
  static const char* const kTooLong;  // "没有找到该玩家！"

  explicit FriendAddScene(FriendControler* controller);
  ~FriendAddScene() override;
  void initDisplay();
  bool itemCallbackReturn(ZelNode*, ZelNode*);
  bool itemCallbackAdd(ZelNode*, ZelNode*);
  InputField_sys* field() const { return m_field; }

 private:
  ScreenKit m_kit;  // first: it goes last
  FriendControler* m_controller;
  InputField_sys* m_field = nullptr;
  int m_colour = static_cast<int>(0xff000000);
};

}  // namespace zelframe
