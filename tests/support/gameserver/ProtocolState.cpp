#include "support/gameserver/ProtocolState.h"

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/MsgMgr/Common.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zeltest {

using namespace zelframe;

const char* const ProtocolState::kSessionKey = "0123456789ABCDEF";
const char* const ProtocolState::kOption = "opt";
const char* const ProtocolState::kHttpTicket = "ticket";

namespace {
void resetProtocol() {
  MsgEncoder::iSeqNo = 0xFFFF;
  Common::sDialogID = kInitialDialogID;
  Common::sAppStartPlatform = 0;
  TicketsProtocol::tickets = tickets_t();
  TicketsProtocol::getInstance()->getLoginInfo().reset();
}
}  // namespace

ProtocolState::ProtocolState() {
  Settings::set("zel.rom_root", m_dir.path());
  reloadStorageRoots();
  resetProtocol();
}

ProtocolState::~ProtocolState() {
  resetProtocol();
  Settings::unset("zel.rom_root");
  reloadStorageRoots();
}

void ProtocolState::login(const std::string& uin, int zone) {
  LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  info.setUin(uin);
  info.setSelectZoneID(zone);
  TicketsProtocol::tickets.sessionKey = kSessionKey;
  TicketsProtocol::tickets.packetOption = kOption;
  TicketsProtocol::tickets.httpTicket = kHttpTicket;
}

}  // namespace zeltest
