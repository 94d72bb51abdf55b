#include "server/Directory.h"

#include <zlib.h>

#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/DirSvrClientReq.h"
#include "server/GameTestServer.h"
#include "server/WireText.h"

namespace zeltest {

namespace {

const int kZoneListId = msg::ZoneList::kId;
const int kCfgFileId = msg::ConfigFile::kId;
const uint8_t kDirService = 181;
const int16_t kNothingToUpdate = 201;
const char* const kGameVersionText = "917";

GamePacket dirReply(const GameTestServer& server, int id, const std::vector<unsigned char>& payload) {
  GamePacket r = server.reply(id, payload, false);
  r.service = kDirService;
  return r;
}

}  // namespace

std::vector<unsigned char> deflateBytes(const std::string& text) {
  uLongf length = compressBound(uLong(text.size()));
  std::vector<unsigned char> out(length);
  if (compress(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size())) != Z_OK)
    return {};
  out.resize(length);
  return out;
}

void installDirectory(GameTestServer& server, const DirectoryOptions& options) {
  const DirectoryOptions o = options;
  // The zone list's reply takes nothing from its request, so it answers
  // whatever body comes (plain probes come with none): a raw registration.
  server.on(kZoneListId, [&server, o](const GamePacket&) {
    DirSvrClientProto::TGetZoneListRsp rsp;
    int16_t id = 1;
    for (const ZoneEntry& z : o.zones) {
      DirSvrClientProto::TGameZoneInfo info;
      info.nZoneID = id++;
      info.nZoneStatus = z.state;
      info.sZoneName = wireText(z.name);
      rsp.vecGameZoneInfo.push_back(info);
    }
    for (int16_t zone : o.loginZones) {
      DirSvrClientProto::TLoginZoneInfo login;
      login.nZoneID = zone;
      rsp.vecLoginZoneInfo.push_back(login);
    }
    rsp.nReturn = o.zoneResult;
    rsp.sAnnouncement = wireText(o.announcement);
    // Where the client is obtained: the upgrade's link, and the friend
    // invitation's QR code.
    rsp.sAppDownloadUrl = wireText(o.upgradeUrl);
    if (o.upgrade != DirectoryOptions::Upgrade::None) {
      rsp.iNeedUpgrade = 1;
      if (o.upgrade == DirectoryOptions::Upgrade::Full) {
        rsp.sUpgradeTip = wireText(o.upgradePrompt);
      } else {
        rsp.stIncPkgInfo.sBaseVersion = kGameVersionText;
        rsp.stIncPkgInfo.sUpgradeTip = wireText(o.upgradePrompt);
      }
    }
    return std::vector<GamePacket>{dirReply(server, kZoneListId, wyzPayload(rsp))};
  });
  // The configuration follows the request's resource version: its body is
  // read strictly, and one that does not read is refused, never answered.
  server.serve<msg::ConfigFile>([&server, o](const DirSvrClientProto::TGetCfgFileReq& asked) {
    DirSvrClientProto::TGetCfgFileRsp rsp;
    rsp.iParam1 = o.configStamp;
    std::string text;
    switch (o.config) {
      case DirectoryOptions::Config::UpToDate: rsp.nReturn = kNothingToUpdate; break;
      case DirectoryOptions::Config::Empty: break;
      case DirectoryOptions::Config::Ini: text = servedResourceConfig(o, asked.iResVersion); break;
      case DirectoryOptions::Config::BadIni: text = "[Main\nResPkgMaxVer 10000458\n"; break;
      case DirectoryOptions::Config::Corrupt: rsp.sCfgFile = "not a zlib stream"; break;
      case DirectoryOptions::Config::Error: rsp.nReturn = o.configResult; break;
    }
    if (!text.empty()) {
      std::vector<unsigned char> packed = deflateBytes(text);
      rsp.sCfgFile.assign(packed.begin(), packed.end());
    }
    return std::vector<GamePacket>{dirReply(server, kCfgFileId, wyzPayload(rsp))};
  });
}

}  // namespace zeltest
