#include "server/Directory.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/DirSvrClientReq.h"
#include "server/GameTestServer.h"

namespace zeltest {

namespace {

const int kZoneListId = 18101;
const int kCfgFileId = 18102;
const uint8_t kDirService = 181;
const int16_t kNothingToUpdate = 201;
const char* const kGameVersionText = "917";

struct PackageFacts {
  std::string crc = "00000000";
  int size = 0;
};

PackageFacts factsOf(const std::string& path) {
  PackageFacts f;
  if (path.empty()) return f;
  std::ifstream in(path, std::ios::binary);
  if (!in) return f;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, bytes.data(), uInt(bytes.size()));
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", crc & 0xFFFFFFFFul);
  f.crc = text;
  f.size = int(bytes.size());
  return f;
}

std::string fileName(const std::string& path, const char* fallback) {
  if (path.empty()) return fallback;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

GamePacket dirReply(const GameTestServer& server, int id, const std::vector<unsigned char>& payload) {
  GamePacket r = server.reply(id, payload, false);
  r.service = kDirService;
  return r;
}

}  // namespace

std::string resourceConfigText(const DirectoryOptions& o, int installedVersion) {
  PackageFacts full = factsOf(o.fullPackageFile), inc = factsOf(o.incPackageFile);
  std::string t;
  t += "; resource packages of the local server\n";
  t += "[Main]\n";
  t += "ResPkgMinVer = " + std::to_string(installedVersion) + "\n";
  t += "ResPkgMaxVer = " + std::to_string(o.resMaxVersion) + "\n";
  t += "FullResPkgUrl = " + o.packageBaseUrl + fileName(o.fullPackageFile, "full.zip") + "\n";
  t += "FullResPkgCRC = " + full.crc + "\n";
  t += "FullResPkgSize = " + std::to_string(full.size) + "\n";
  t += "[" + std::to_string(installedVersion) + "_" + std::to_string(o.resMaxVersion) + "]\n";
  t += "IncResPkgUrl = " + o.packageBaseUrl + fileName(o.incPackageFile, "inc.zip") + "\n";
  t += "IncResPkgCRC = " + inc.crc + "\n";
  t += "IncResPkgSize = " + std::to_string(inc.size) + "\n";
  return t;
}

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
  server.on(kZoneListId, [&server, o](const GamePacket&) {
    DirSvrClientProto::TGetZoneListRsp rsp;
    int16_t id = 1;
    for (const ZoneEntry& z : o.zones) {
      DirSvrClientProto::TGameZoneInfo info;
      info.nZoneID = id++;
      info.nZoneStatus = z.state;
      info.sZoneName = z.name;
      rsp.vecGameZoneInfo.push_back(info);
    }
    for (int16_t zone : o.loginZones) {
      DirSvrClientProto::TLoginZoneInfo login;
      login.nZoneID = zone;
      rsp.vecLoginZoneInfo.push_back(login);
    }
    rsp.nReturn = o.zoneResult;
    rsp.sAnnouncement = o.announcement;
    if (o.upgrade != DirectoryOptions::Upgrade::None) {
      rsp.iNeedUpgrade = 1;
      rsp.sAppDownloadUrl = o.upgradeUrl;
      if (o.upgrade == DirectoryOptions::Upgrade::Full) {
        rsp.sUpgradeTip = o.upgradePrompt;
      } else {
        rsp.stIncPkgInfo.sBaseVersion = kGameVersionText;
        rsp.stIncPkgInfo.sUpgradeTip = o.upgradePrompt;
      }
    }
    return std::vector<GamePacket>{dirReply(server, kZoneListId, wyzPayload(rsp))};
  });
  server.on(kCfgFileId, [&server, o](const GamePacket& req) {
    DirSvrClientProto::TGetCfgFileReq asked;
    oyb::WyzReader in(req.payload.data(), req.payload.size());
    asked.readFrom(in);
    DirSvrClientProto::TGetCfgFileRsp rsp;
    rsp.iParam1 = o.configStamp;
    std::string text;
    switch (o.config) {
      case DirectoryOptions::Config::UpToDate: rsp.nReturn = kNothingToUpdate; break;
      case DirectoryOptions::Config::Empty: break;
      case DirectoryOptions::Config::Ini: text = resourceConfigText(o, asked.iResVersion); break;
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
