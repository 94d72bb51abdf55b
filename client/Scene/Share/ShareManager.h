// The share button's flow: the press plays the snap animation through the
// share listener (window on, flash), the system object captures the screen
// on the next frame, the window goes and the picture is sent to Sarn. A
// blank or failed capture is reported with a toast and sent nowhere.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "client/AppEntry/ResManager.h"

namespace zelframe {

class CProject;
class Component;
class IShareListener;

class ShareManager : public ZelNode {
 public:
  static constexpr int kSnapCombiner = 14;  // of "Actions.pakx"
  static constexpr int kSnapTag = 1;

  // Takes "Actions.pakx" for the snap animation.
  ShareManager();
  // Forgets the listener when it is this manager's screen (or the manager
  // never had one) and gives the package back.
  ~ShareManager() override;
  ShareManager(const ShareManager&) = delete;
  ShareManager& operator=(const ShareManager&) = delete;

  // The one listener of the process (the last caller wins); not owned.
  static void setShareListener(IShareListener* listener);
  static IShareListener* getShareListener();

  // The button's press starts the flow; nothing for no button. The
  // listener set now is this manager's screen: its presses run with it
  // even after another screen's manager came and went.
  void registerSpriteItemAction(Component* button);

  bool callBackShareSpriteItemAction(ZelNode* sender, ZelNode* data);
  void callBackAppendWindow();
  void callBackAnimationEnd();
  // The capture's receiver: it uses the static listener only, so it is
  // safe whichever manager asked.
  static void callBackSnapScreen(std::vector<char>& jpeg, int tag);

  CProject* getProject() const { return m_project; }

  static const char* snapFailedText();  // UTF-8

 private:
  HeldPackage m_held;  // for the manager's life
  CProject* m_project = nullptr;
  IShareListener* m_owner = nullptr;  // the screen this manager shares for
  static IShareListener* shareListener;
};

}  // namespace zelframe
