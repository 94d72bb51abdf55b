// The data of the update decisions: the resource configuration the
// directory server sends (an INI text) and its parsed form, the resource
// version record of the writable data folder, the record of a downloaded
// application package, and the check that picks the upgrade prompt.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace DirSvrClientProto {
struct TGetZoneListRsp;
}

namespace zelframe {

// One downloadable resource package.
struct UpgradeInfo_t {
  std::string section;  // its INI section; empty for the full package
  std::string url;
  std::string crc;  // eight upper-case hexadecimal digits
  int32_t size = 0;
  std::string sha256;  // of the whole archive, from the signed text

  void reset();
  // The section is not compared.
  bool operator==(const UpgradeInfo_t& other) const;
};

struct ResUpgradeCfg {
  int32_t resPkgMinVer = 0;
  int32_t resPkgMaxVer = 0;
  // The stamp the version record takes once the update is installed (the
  // signed "ResPkgStamp"); false while the text names none.
  uint32_t stamp = 0;
  bool hasStamp = false;
  UpgradeInfo_t fullResPkg;
  std::vector<UpgradeInfo_t> incResPkgs;  // in the order their sections first appear

  UpgradeInfo_t* findIncInfoWithSection(const char* name);
  // The first record whose section holds both version texts.
  UpgradeInfo_t* findIncInfoWithVersion(const char* from, const char* to);
};

struct ResVersionInfo {
  uint32_t stamp = 0;
  int32_t version = -1;
  std::string pendingCrc;
};

struct DownVersionInfo {
  uint8_t packageKind = 1;
  int32_t versionNumber = 0;
  std::string versionText;
};

// The baseline the start-up keeps the record at.
const int32_t kResVersionFloor = 10000456;
const int32_t kResVersionBaseline = 10000457;
// A record's text is a CRC text; anything longer is damage.
const uint32_t kMaxRecordText = 4096;

namespace ResUpgradeHelper {

// Parses the INI text into `cfg` with inih; 0 on success, else the number
// of the first line in error.
int parseCfgIni(const std::vector<char>& text, ResUpgradeCfg* cfg);
// The same for a configuration that must carry its signature line: a text
// that no trusted key signed gives -1 and leaves `cfg` untouched.
int parseSignedCfgIni(const std::vector<char>& text, ResUpgradeCfg* cfg);
// The inih callback: 1 for every pair, 0 for a missing section name.
int handler(void* cfg, const char* section, const char* key, const char* value);
void handleIncInfo(UpgradeInfo_t* info, const char* section, const char* key, const char* value);

// The record's bytes: stamp, version, text length (little-endian), text.
std::vector<unsigned char> encodeResVersionInfo(const ResVersionInfo& info);
// False, with `out` untouched, for bytes that are not one whole record.
bool decodeResVersionInfo(const std::vector<unsigned char>& bytes, ResVersionInfo& out);

std::string resVersionPath();
// Writes the record whole (replacing the old one only once written); false
// when it could not be.
bool saveResVersionInfo(ResVersionInfo info);
// The stored record; stamp 0, version -1, empty text when there is none or
// it is damaged.
ResVersionInfo readResVersionInfo();
bool deleteResVersionFile();

}  // namespace ResUpgradeHelper

namespace PackageUpgradeHelper {

std::string downVersionPath();
DownVersionInfo readDownVersionInfo();
// The CRC text of the application package; empty when the platform names none.
std::string getAppCRC();
int getAppSize();
// 1 when the zone list's incremental application package applies, else 0.
int checkIncUpgrade(const DirSvrClientProto::TGetZoneListRsp* reply);
// Forgets the cached CRC (tests).
void resetAppCRC();

}  // namespace PackageUpgradeHelper

}  // namespace zelframe
