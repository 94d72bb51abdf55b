// The login road's screens as the login manager shows them: the login start
// screen, the SDK-login progress, the zone screen with the demo account and
// its zones, the zone list over it, and the lord creation of a new account.
#include <string>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Login/LoginManager.h"
#include "client/Scene/Login/LoginScenes.h"
#include "client/Scene/Login/LordChooseScene.h"
#include "client/Scene/Login/ZoneList/ZoneListScene.h"
#include "client/Tickets/TicketsProtocol.h"
#include "client/Utils/GlobalDataUtil.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

// The demo account's zones: two open, one in maintenance; the latest the second.
void demoZones() {
  DirSvrClientProto::TGetZoneListRsp zones;
  const char* names[] = {"青龙区", "白虎区", "朱雀区"};
  for (int i = 0; i < 3; ++i) {
    DirSvrClientProto::TGameZoneInfo z;
    z.nZoneID = int16_t(i + 1);
    z.nZoneStatus = int16_t(i == 2 ? 4 : 0);
    z.sZoneName = ZAduzev::G_CodeConverter::toGbk(names[i]);
    zones.vecGameZoneInfo.push_back(z);
  }
  DirSvrClientProto::TLoginZoneInfo latest;
  latest.nZoneID = 2;
  zones.vecLoginZoneInfo.push_back(latest);
  GlobalDataUtil::putZoneListData(&zones);
  TicketsProtocol::getInstance()->getLoginInfo().setUin("10001");
}

template <typename T>
T* showLogin(screens::Stage& s) {
  T* screen = new T();
  s.adopt(screen);
  screen->showNotify();
  return screen;
}

const bool registered[] = {
    screens::registerScreen("login-start", [](screens::Stage& s) { showLogin<TLLoginScene>(s); }),
    screens::registerScreen("login-sdk", [](screens::Stage& s) { showLogin<TLGaugeScene>(s); }),
    screens::registerScreen("login-zones",
                            [](screens::Stage& s) {
                              demoZones();
                              showLogin<TLZoneScene>(s);
                            }),
    screens::registerScreen(
        "login-zone-list",
        [](screens::Stage& s) {
          demoZones();
          showLogin<TLZoneScene>(s)->zoneListAction(nullptr, nullptr);
        },
        20),
    screens::registerScreen(
        "login-lord",
        [](screens::Stage& s) {
          // The names the local server offers a new account, two of each.
          if (GameSvrClientProto::TGameLoginUserInfo* user =
                  DataCenter::sharedDataCenter()->getGameLoginUserInfo()) {
            user->vecMChoosedName = {ZAduzev::G_CodeConverter::toGbk("赵云"),
                                     ZAduzev::G_CodeConverter::toGbk("马超")};
            user->vecFChoosedName = {ZAduzev::G_CodeConverter::toGbk("小乔"),
                                     ZAduzev::G_CodeConverter::toGbk("孙尚香")};
          }
          showLogin<LordChooseScene>(s);
        },
        40),
};

}  // namespace
