// The game's standard pop-up dialogs, each built from one map scene of a
// studio package with the caller's text laid into one layout item; button
// presses close the dialog and call the caller back.
#pragma once
#include <functional>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/AppEntry/ResManager.h"

namespace zelframe {

class CProject;
class StringItem;

typedef bool (ZelObject::*SEL_DialogCallback)(ZelNode* sender, ZelNode* dialog);

// Layout of the spending tips dialog.
typedef int _TIPS_TYPE;

const int kDialogFontSize = 24;

// A studio dialog that a screen's listener can tell apart by its type.
class PayStudioDialog : public StudioDialog {
 public:
  PayStudioDialog() = default;
};

namespace DialogUtil {

StudioDialog* showComfirmDialog(const char* text, Component* parent, Component* listener);
StudioDialog* showComfirmDialog(const char* text, Component* parent, ZelNode* target,
                                SEL_DialogCallback callback);
StudioDialog* showComfirmDialog(const char* text, ZelNode* target, SEL_DialogCallback callback);
StudioDialog* showComfirmDialogCloseAuto(const char* text, Component* parent);
StudioDialog* showComfirmDialogCloseAuto(const char* text);
StudioDialog* showYesAndNoDialog(const char* text, ZelNode* target, Component* parent,
                                 SEL_DialogCallback callback, bool notifyOnCancel, bool textFlag,
                                 int showPriority);
StudioDialog* showYesAndNoDialog(const char* text, Component* parent, Component* listener, bool textFlag,
                                 int showPriority);
StudioDialog* showYesAndNoDialog(const char* text, Component* owner, SEL_DialogCallback callback,
                                 bool notifyOnCancel, bool textFlag);
StudioDialog* showReconnectionDialog(const char* text, ZelNode* target, SEL_DialogCallback callback,
                                     bool flag);
StudioDialog* showPayTipsDialog(const char* text, CProject* project, Component* parent, Component* listener,
                                _TIPS_TYPE type);

// The id of the dialog button a callback was called with (0 the first
// button, 1 the second, 2 the close button); -1 when it is no button.
int pressedButtonId(ZelNode* sender);

// What "exit" asks of the engine (zelExit unless replaced; tests).
void setExitRequest(std::function<void()> request);
void requestExit();

// The map scene and text item of a spending tips layout.
int payTipsScene(_TIPS_TYPE type);
int payTipsTextItem(_TIPS_TYPE type);

}  // namespace DialogUtil

// The back key's dialog over the whole game: logs out and ends the
// application on confirmation.
class QuitDialog : public StudioDialog {
 public:
  // Filled by the layers that own them: the lord's level (for the tip row)
  // and the logout request's sending. Unset, no tip and no request.
  static void setLordLevelSource(std::function<int()> source);
  static void setLogoutSender(std::function<void()> sender);

  QuitDialog();
  ~QuitDialog() override;

  bool itemAction(Component* sender, Component* dialog) override;
  static void sendLogout();

  StringItem* getTipItem() const { return m_tip; }
  StringItem* getQuestionItem() const { return m_question; }

 private:
  HeldPackage m_held;  // for the dialog's life
  StringItem* m_tip = nullptr;
  StringItem* m_question = nullptr;
};

extern const char* const kQuitQuestionText;  // "霸业尚未完成，主公确认退出？"

}  // namespace zelframe
