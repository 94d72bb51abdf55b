// The game's one observer of the platform SDK. The SDK's results are only
// stored, one of each kind, and handed on from the login pump: login
// results to the observers, wake-ups to the system object (and to the
// observers once the game login is done), shares as a toast and onwards.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BVPlatform/BVPlatform/BVPlatformDefine.h"
#include "client/Scene/Util/cyclebuffer.h"

namespace zelframe {

class CBelvoListener : public belvo::BVPlatformObserver {
 public:
  static CBelvoListener* shareBelvoListener();

  bool addListener(belvo::BVPlatformObserver* o);
  bool removeListener(belvo::BVPlatformObserver* o);

  void OnLoginNotify(belvo::loginRet_& r) override;
  void OnShareNotify(belvo::ShareRet& r) override;
  void OnWakeupNotify(belvo::WakeupRet& r) override;

  // The pump: at most one result of each kind, login, wake-up, share.
  void handle();
  void procWakeupRet(belvo::WakeupRet& r);
  void procShareRet(belvo::ShareRet& r);

  const belvo::WakeupRet* lastWakeup() const { return m_lastWakeup.get(); }
  // Where share failures are shown (the toast by default; tests listen).
  using ToastShower = std::function<void(const std::string& gbkText)>;
  void setToastShower(ToastShower s) { m_toast = std::move(s); }

  // The permission bits of Lumo authorisations: all 24.
  static const int kLumoPermissions = 0x00FFFFFF;

 private:
  CBelvoListener();

  std::vector<belvo::BVPlatformObserver*> m_observers;
  std::unique_ptr<belvo::WakeupRet> m_lastWakeup;
  fund::CycleBuffer<belvo::loginRet_> m_logins{1};
  fund::CycleBuffer<belvo::WakeupRet> m_wakeups{1};
  fund::CycleBuffer<belvo::ShareRet> m_shares{1};
  ToastShower m_toast;
};

}  // namespace zelframe
