#include "client/Scene/Logo/upgrade/ResUpgradeHelper.h"

#include <ini.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/util/CRC32.h"
#include "base/util/TextUtil.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "base/system/zelFileSystem.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Scene/Logo/upgrade/UpdateTrust.h"

namespace zelframe {

namespace {

const char* const kMainSection = "Main";
const char* const kResVersionFile = "resversion";
const char* const kDownVersionFile = "download/downversion";
const size_t kResHeadBytes = 12;
const size_t kDownHeadBytes = 9;

void putLe32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
uint32_t getLe32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool readRecordFile(const std::string& path, std::vector<unsigned char>& out) {
  std::vector<char> bytes;
  if (!FileUtil::getContentsOfFile(path.c_str(), bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

// The CRC text as the configuration writes it: eight digits, one per nibble.
std::string crcText(uint32_t crc) {
  char text[9];
  std::snprintf(text, sizeof text, "%X%X%X%X%X%X%X%X", (crc >> 28) & 0xF, (crc >> 24) & 0xF,
                (crc >> 20) & 0xF, (crc >> 16) & 0xF, (crc >> 12) & 0xF, (crc >> 8) & 0xF, (crc >> 4) & 0xF,
                crc & 0xF);
  return text;
}

// A stamp is plain decimal digits within 32 bits; anything else is none.
bool stampValue(const char* text, uint32_t& out) {
  uint64_t v = 0;
  if (!*text) return false;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + uint64_t(*p - '0');
    if (v > 0xFFFFFFFFull) return false;
  }
  out = uint32_t(v);
  return true;
}

std::string& appCrcCache() {
  static std::string crc;
  return crc;
}

}  // namespace

void UpgradeInfo_t::reset() {
  section.clear();
  url.clear();
  crc.clear();
  size = 0;
}

bool UpgradeInfo_t::operator==(const UpgradeInfo_t& other) const {
  return url == other.url && crc == other.crc && size == other.size;
}

UpgradeInfo_t* ResUpgradeCfg::findIncInfoWithSection(const char* name) {
  if (!name) return nullptr;
  for (UpgradeInfo_t& info : incResPkgs)
    if (info.section == name) return &info;
  return nullptr;
}

UpgradeInfo_t* ResUpgradeCfg::findIncInfoWithVersion(const char* from, const char* to) {
  if (!from || !to) return nullptr;
  for (UpgradeInfo_t& info : incResPkgs)
    if (info.section.find(from) != std::string::npos && info.section.find(to) != std::string::npos)
      return &info;
  return nullptr;
}

namespace ResUpgradeHelper {

int parseCfgIni(const std::vector<char>& text, ResUpgradeCfg* cfg) {
  // Parsed in memory: the text stops at its first NUL, as a file read by
  // lines would.
  std::string copy(text.begin(), text.end());
  return ini_parse_string(copy.c_str(), &handler, cfg);
}

int parseSignedCfgIni(const std::vector<char>& text, ResUpgradeCfg* cfg) {
  std::string body;
  if (!UpdateTrust::verifyConfigText(std::string(text.begin(), text.end()), body)) return -1;
  return parseCfgIni(std::vector<char>(body.begin(), body.end()), cfg);
}

int handler(void* user, const char* section, const char* key, const char* value) {
  if (!section) return 0;
  ResUpgradeCfg* cfg = static_cast<ResUpgradeCfg*>(user);
  if (!std::strcmp(section, kMainSection)) {
    if (!std::strcmp(key, "ResPkgMinVer")) {
      cfg->resPkgMinVer = std::atoi(value);
      return 1;
    }
    if (!std::strcmp(key, "ResPkgMaxVer")) {
      cfg->resPkgMaxVer = std::atoi(value);
      return 1;
    }
    if (!std::strcmp(key, "FullResPkgUrl")) {
      cfg->fullResPkg.url = value;
      return 1;
    }
    if (!std::strcmp(key, "FullResPkgCRC")) {
      cfg->fullResPkg.crc = value;
      return 1;
    }
    if (!std::strcmp(key, "FullResPkgSize")) {
      cfg->fullResPkg.size = std::atoi(value);
      return 1;
    }
    if (!std::strcmp(key, "FullResPkgSHA256")) {
      cfg->fullResPkg.sha256 = value;
      return 1;
    }
    if (!std::strcmp(key, "ResPkgStamp")) {
      cfg->hasStamp = stampValue(value, cfg->stamp);
      return 1;
    }
  }
  UpgradeInfo_t* info = cfg->findIncInfoWithSection(section);
  if (!info) {
    UpgradeInfo_t fresh;
    fresh.section = section;
    cfg->incResPkgs.push_back(fresh);
    info = &cfg->incResPkgs.back();
  }
  handleIncInfo(info, section, key, value);
  return 1;
}

void handleIncInfo(UpgradeInfo_t* info, const char* section, const char* key, const char* value) {
  if (!info || !section || info->section != section) return;
  if (!std::strcmp(key, "IncResPkgUrl")) {
    info->url = value;
  } else if (!std::strcmp(key, "IncResPkgCRC")) {
    info->crc = value;
  } else if (!std::strcmp(key, "IncResPkgSize")) {
    info->size = std::atoi(value);
  } else if (!std::strcmp(key, "IncResPkgSHA256")) {
    info->sha256 = value;
  }
}

std::vector<unsigned char> encodeResVersionInfo(const ResVersionInfo& info) {
  std::vector<unsigned char> out;
  putLe32(out, info.stamp);
  putLe32(out, uint32_t(info.version));
  putLe32(out, uint32_t(info.pendingCrc.size()));
  out.insert(out.end(), info.pendingCrc.begin(), info.pendingCrc.end());
  return out;
}

bool decodeResVersionInfo(const std::vector<unsigned char>& bytes, ResVersionInfo& out) {
  if (bytes.size() < kResHeadBytes) return false;
  uint32_t length = getLe32(bytes.data() + 8);
  // The text must fill the file exactly: nothing missing, nothing after it.
  if (length > kMaxRecordText || bytes.size() - kResHeadBytes != length) return false;
  out.stamp = getLe32(bytes.data());
  out.version = int32_t(getLe32(bytes.data() + 4));
  out.pendingCrc.assign(reinterpret_cast<const char*>(bytes.data()) + kResHeadBytes, length);
  return true;
}

std::string resVersionPath() { return zelGetAppDataRoot() + "/" + kResVersionFile; }

bool saveResVersionInfo(ResVersionInfo info) {
  if (info.pendingCrc.size() > kMaxRecordText) return false;
  std::vector<unsigned char> bytes = encodeResVersionInfo(info);
  zelCreateDirectory(zelGetAppDataRoot().c_str());
  return zelWriteFileAtomically(resVersionPath().c_str(), bytes.data(), bytes.size(), 0600);
}

ResVersionInfo readResVersionInfo() {
  ResVersionInfo info;
  std::vector<unsigned char> bytes;
  if (readRecordFile(resVersionPath(), bytes)) decodeResVersionInfo(bytes, info);
  return info;
}

bool deleteResVersionFile() { return zelDeleteFile(resVersionPath().c_str()); }

}  // namespace ResUpgradeHelper

namespace PackageUpgradeHelper {

std::string downVersionPath() { return zelGetAppDataRoot() + "/" + kDownVersionFile; }

DownVersionInfo readDownVersionInfo() {
  DownVersionInfo info;
  std::vector<unsigned char> bytes;
  if (!readRecordFile(downVersionPath(), bytes) || bytes.size() < kDownHeadBytes) return info;
  uint32_t length = getLe32(bytes.data() + 5);
  if (length > kMaxRecordText || bytes.size() - kDownHeadBytes < length) return info;
  info.packageKind = bytes[0];
  info.versionNumber = int32_t(getLe32(bytes.data() + 1));
  info.versionText.assign(reinterpret_cast<const char*>(bytes.data()) + kDownHeadBytes, length);
  return info;
}

std::string getAppCRC() {
  std::string& crc = appCrcCache();
  if (crc.empty()) {
    std::string path = zelGetApplicationSourceDir();
    if (!path.empty()) crc = crcText(CRC32::getCrc32(path.c_str()));
  }
  return crc;
}

int getAppSize() {
  std::string path = zelGetApplicationSourceDir();
  if (path.empty()) return 0;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fclose(f);
  return size < 0 ? 0 : int(size);
}

void resetAppCRC() { appCrcCache().clear(); }

int checkIncUpgrade(const DirSvrClientProto::TGetZoneListRsp* reply) {
  if (!reply) return 0;
  const DirSvrClientProto::TIncPkgInfo& inc = reply->stIncPkgInfo;
  DownVersionInfo down = readDownVersionInfo();
  if (!down.versionText.empty() || down.versionNumber != 0) {
    if (down.packageKind != 0) {
      if (down.versionText == reply->sPkgVersion && down.versionNumber == reply->iPkgVersionNo) return 0;
    } else {
      bool differs = (!inc.sAppCRC.empty() && inc.sAppCRC != getAppCRC()) ||
                     (inc.iAppSize != 0 && inc.iAppSize != getAppSize()) ||
                     down.versionText != inc.sPkgVersion;
      if (!differs && down.versionNumber == inc.iPkgVersionNo) return 1;
    }
  }
  if (inc.sBaseVersion.empty()) return 0;
  if (inc.sBaseVersion != TextUtil::intToString(kGameVersion)) return 0;
  if (!inc.sAppCRC.empty() && inc.sAppCRC != getAppCRC()) return 0;
  if (inc.iAppSize != 0) return getAppSize() == inc.iAppSize ? 1 : 0;
  return 1;
}

}  // namespace PackageUpgradeHelper

}  // namespace zelframe
