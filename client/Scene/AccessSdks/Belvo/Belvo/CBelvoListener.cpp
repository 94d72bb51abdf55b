#include "client/Scene/AccessSdks/Belvo/Belvo/CBelvoListener.h"

#include <algorithm>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/Util/Toast.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

namespace belvolistener {

const float kShareToastHold = 1.0f;

// The texts of failed shares, by result flag.
const char* shareFailureText(int flag) {
  switch (flag) {
    case belvo::eFlag_Lumo_UserCancel: return "已取消操作";
    case belvo::eFlag_Lumo_NotInstall: return "请安装最新版本手机Lumo";
    case belvo::eFlag_Lumo_NotSupportApi: return "手机Lumo版本太低，请升级Lumo！";
    case belvo::eFlag_Tavvi_NotInstall: return "请先安装Tavvi！";
    case belvo::eFlag_Tavvi_NotSupportApi: return "Tavvi版本太低，请升级Tavvi！";
    default: return nullptr;
  }
}

}  // namespace belvolistener

CBelvoListener* CBelvoListener::shareBelvoListener() {
  static CBelvoListener* instance = [] {
    static CBelvoListener listener;
    belvo::BVPlatform* p = belvo::BVPlatform::GetInstance();
    p->BVSetObserver(&listener);
    p->BVSetPermission(kLumoPermissions);
    return &listener;
  }();
  return instance;
}

CBelvoListener::CBelvoListener()
    : m_toast([](const std::string& text) { Toast::show(text, belvolistener::kShareToastHold, 0.0f); }) {}

bool CBelvoListener::addListener(belvo::BVPlatformObserver* o) {
  if (!o || std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end()) return false;
  m_observers.push_back(o);
  return true;
}

bool CBelvoListener::removeListener(belvo::BVPlatformObserver* o) {
  auto it = std::find(m_observers.begin(), m_observers.end(), o);
  if (!o || it == m_observers.end()) return false;
  m_observers.erase(it);
  return true;
}

void CBelvoListener::OnLoginNotify(belvo::loginRet_& r) { m_logins.Write(r); }
void CBelvoListener::OnShareNotify(belvo::ShareRet& r) { m_shares.Write(r); }
void CBelvoListener::OnWakeupNotify(belvo::WakeupRet& r) { m_wakeups.Write(r); }

void CBelvoListener::handle() {
  belvo::loginRet_ login;
  if (m_logins.Read(login)) {
    // A copy of the list: an observer may leave while it is told.
    std::vector<belvo::BVPlatformObserver*> observers = m_observers;
    for (belvo::BVPlatformObserver* o : observers) o->OnLoginNotify(login);
  }
  belvo::WakeupRet wakeup;
  if (m_wakeups.Read(wakeup)) procWakeupRet(wakeup);
  belvo::ShareRet share;
  if (m_shares.Read(share)) procShareRet(share);
}

void CBelvoListener::procWakeupRet(belvo::WakeupRet& r) {
  if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance()) {
    LumoGameSystem::WakeupRecord w;
    w.flag = r.flag;
    w.platform = r.platform;
    const std::string* texts[6] = {&r.message_ext, &r.open_id,    &r.reserved_1,
                                   &r.reserved_2,  &r.reserved_3, &r.reserved_4};
    for (int i = 0; i < 6; ++i) w.texts[i] = *texts[i];
    sys->setWakeupRecord(w);
  }
  m_lastWakeup.reset(new belvo::WakeupRet(r));
  if (!TicketsProtocol::getInstance()->getLoginInfo().isLogined()) return;
  std::vector<belvo::BVPlatformObserver*> observers = m_observers;
  for (belvo::BVPlatformObserver* o : observers) o->OnWakeupNotify(r);
}

void CBelvoListener::procShareRet(belvo::ShareRet& r) {
  if (const char* text = belvolistener::shareFailureText(r.flag)) {
    if (m_toast) m_toast(ZAduzev::G_CodeConverter::toGbk(text));
  }
  std::vector<belvo::BVPlatformObserver*> observers = m_observers;
  for (belvo::BVPlatformObserver* o : observers) o->OnShareNotify(r);
}

}  // namespace zelframe
