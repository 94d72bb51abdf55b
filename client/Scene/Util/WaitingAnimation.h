// The network-wait dialog: blocks the screen while a reply is awaited and,
// still up 30 s after it was shown, asks for a reconnection. A counter in
// front of it serves callers with several requests outstanding.
#pragma once
#include <functional>
#include <string>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

const float kWaitReconnectSeconds = 30.0f;
const float kWaitFadeInSeconds = 0.5f;
const int kWaitingScene = 5;
extern const char* const kNetworkTimeoutText;  // "主公，网络超时，请重试!"

class WaitingAnimation : public StudioDialog {
 public:
  // Starts the communication manager's reconnection handling with the text
  // (false: not silent); filled by the layer that owns the manager. Unset,
  // the watch runs out without effect.
  using ReconnectionStarter = std::function<void(const std::string& text, bool silent)>;
  static void setReconnectionStarter(ReconnectionStarter starter);

  WaitingAnimation();
  ~WaitingAnimation() override;

  static WaitingAnimation* shareInstance();
  // The instance when one was made, else null (never makes one).
  static WaitingAnimation* existingInstance();
  // Deletes the instance (program end, tests).
  static void destroyInstance();
  static void notifyShow();
  static void notifyDispose();
  static bool hasWaitingAnimation();

  void reconnectionCallback(float dt);
  void reconnectionStartupCallback(float dt);

 private:
  // Off the screen however often it went up; no notice of its own.
  static void takeDown();

  ScreenKit m_kit;  // first: it goes last
};

class CountWaitingAnimation {
 public:
  static void notifyShow();
  static void notifyDispose();
  static void clearCount();
  static int count();
};

}  // namespace zelframe
