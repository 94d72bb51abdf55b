// The update records: the resource version record (written whole, read all
// or nothing), the INI configuration as inih reads it, the package lookups
// and the application-package check.
#include "client/Scene/Logo/upgrade/ResUpgradeHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Scene/Logo/LogoController.h"
#include "support/net/NetTestUtil.h"

namespace {

using namespace zelframe;

// A writable data folder of the test's own.
struct DataRoot {
  DataRoot() {
    Settings::set("zel.flash_root", dir.path());
    reloadStorageRoots();
  }
  ~DataRoot() {
    Settings::unset("zel.flash_root");
    reloadStorageRoots();
  }
  zeltest::TempDir dir;
};

std::vector<char> text(const std::string& s) { return std::vector<char>(s.begin(), s.end()); }

TEST(ResVersionRecord, LayoutWorkedByHand) {
  ResVersionInfo info;
  info.stamp = 7;
  info.version = 10000457;  // 0x00989849
  info.pendingCrc = "0A1B2C3D";
  const std::vector<unsigned char> golden = {0x07, 0x00, 0x00, 0x00, 0x49, 0x98, 0x98, 0x00, 0x08, 0x00,
                                             0x00, 0x00, '0',  'A',  '1',  'B',  '2',  'C',  '3',  'D'};
  EXPECT_EQ(ResUpgradeHelper::encodeResVersionInfo(info), golden);
  ResVersionInfo back;
  ASSERT_TRUE(ResUpgradeHelper::decodeResVersionInfo(golden, back));
  EXPECT_EQ(back.stamp, 7u);
  EXPECT_EQ(back.version, 10000457);
  EXPECT_EQ(back.pendingCrc, "0A1B2C3D");
  ResVersionInfo none;
  none.version = -1;
  EXPECT_EQ(ResUpgradeHelper::encodeResVersionInfo(none).size(), 12u);  // an empty text: 12 bytes
}

// A damaged record is refused whole: nothing read past the file, no
// half-read value.
TEST(ResVersionRecord, DamagedRecordsReadAsNoRecord) {
  DataRoot root;
  const std::vector<unsigned char> good = {1, 0, 0, 0, 0x49, 0x98, 0x98, 0x00, 2, 0, 0, 0, 'A', 'B'};
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  std::vector<unsigned char> longer = good;
  longer.push_back('C');
  std::vector<unsigned char> shorter(good.begin(), good.end() - 1);
  std::vector<unsigned char> huge = good;
  huge[8] = 0xFF, huge[9] = 0xFF, huge[10] = 0xFF, huge[11] = 0x7F;
  std::vector<unsigned char> negative = good;
  negative[11] = 0x80;
  const Case cases[] = {
      {"head cut short", {1, 0, 0, 0, 2, 0}}, {"text cut short", shorter},
      {"bytes after the text", longer},       {"oversized length", huge},
      {"negative length", negative},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(zeltest::writeFileBytes(ResUpgradeHelper::resVersionPath(), c.bytes)) << c.what;
    ResVersionInfo info = ResUpgradeHelper::readResVersionInfo();
    EXPECT_EQ(info.stamp, 0u) << c.what;
    EXPECT_EQ(info.version, -1) << c.what;
    EXPECT_EQ(info.pendingCrc, "") << c.what;
  }
  ASSERT_TRUE(zeltest::writeFileBytes(ResUpgradeHelper::resVersionPath(), good));
  ResVersionInfo info = ResUpgradeHelper::readResVersionInfo();
  EXPECT_EQ(info.stamp, 1u);
  EXPECT_EQ(info.pendingCrc, "AB");
  ASSERT_TRUE(ResUpgradeHelper::deleteResVersionFile());
  EXPECT_EQ(ResUpgradeHelper::readResVersionInfo().version, -1);  // absent
}

TEST(ResVersionRecord, BaselineRaisesOldAndDamagedRecordsOnly) {
  DataRoot root;
  struct Case {
    bool present;
    ResVersionInfo stored;
    uint32_t stamp;
    int32_t version;
  };
  const Case cases[] = {
      {false, {}, 0, 10000457},
      {true, {5, 10000456, "CAFEBABE"}, 0, 10000457},  // the text stays
      {true, {5, 10000457, "CAFEBABE"}, 5, 10000457},
      {true, {9, 10000600, ""}, 9, 10000600},
      {true, {3, -20, ""}, 0, 10000457},
  };
  for (const Case& c : cases) {
    ResUpgradeHelper::deleteResVersionFile();
    if (c.present) {
      ASSERT_TRUE(ResUpgradeHelper::saveResVersionInfo(c.stored));
    }
    ASSERT_TRUE(LogoController::initResVersion());
    ResVersionInfo after = ResUpgradeHelper::readResVersionInfo();
    EXPECT_EQ(after.stamp, c.stamp) << c.stored.version;
    EXPECT_EQ(after.version, c.version) << c.stored.version;
    EXPECT_EQ(after.pendingCrc, c.present ? c.stored.pendingCrc : "") << c.stored.version;
  }
  // A damaged file is the baseline too.
  ASSERT_TRUE(zeltest::writeFileBytes(ResUpgradeHelper::resVersionPath(), {9, 9, 9}));
  ASSERT_TRUE(LogoController::initResVersion());
  EXPECT_EQ(ResUpgradeHelper::readResVersionInfo().version, 10000457);
  // A text too long for a record is not written at all.
  ResVersionInfo big;
  big.pendingCrc.assign(kMaxRecordText + 1, 'X');
  EXPECT_FALSE(ResUpgradeHelper::saveResVersionInfo(big));
  EXPECT_EQ(ResUpgradeHelper::readResVersionInfo().version, 10000457);
}

TEST(ResUpgradeConfig, MainSectionAndIncrementalSectionsInFirstAppearanceOrder) {
  const std::string ini =
      "; the packages\n"
      "[Main]\n"
      "ResPkgMinVer = 10000457\n"
      "ResPkgMaxVer: 10000460\n"
      "FullResPkgUrl = http://h/full.zip\n"
      "FullResPkgCRC = 0A1B2C3D\n"
      "FullResPkgSize = 1234abc\n"
      "Other = 1\n"
      "# another comment\n"
      "[10000457_10000460]\n"
      "IncResPkgUrl = http://h/a.zip ; inline comment\n"
      "IncResPkgSize = x\n"
      "[10000458_10000460]\n"
      "IncResPkgCRC = FFFFFFFF\n"
      "[10000457_10000460]\n"
      "IncResPkgCRC = 11111111\n";
  ResUpgradeCfg cfg;
  ASSERT_EQ(ResUpgradeHelper::parseCfgIni(text(ini), &cfg), 0);
  EXPECT_EQ(cfg.resPkgMinVer, 10000457);
  EXPECT_EQ(cfg.resPkgMaxVer, 10000460);
  EXPECT_EQ(cfg.fullResPkg.url, "http://h/full.zip");
  EXPECT_EQ(cfg.fullResPkg.crc, "0A1B2C3D");
  EXPECT_EQ(cfg.fullResPkg.size, 1234);  // read as atoi reads it
  EXPECT_EQ(cfg.fullResPkg.section, "");
  // "Other" of the main section makes a record of its own, as any key does.
  ASSERT_EQ(cfg.incResPkgs.size(), 3u);
  EXPECT_EQ(cfg.incResPkgs[0].section, "Main");
  EXPECT_EQ(cfg.incResPkgs[1].section, "10000457_10000460");
  EXPECT_EQ(cfg.incResPkgs[1].url, "http://h/a.zip");
  EXPECT_EQ(cfg.incResPkgs[1].crc, "11111111");  // the repeated section updates its record
  EXPECT_EQ(cfg.incResPkgs[1].size, 0);
  EXPECT_EQ(cfg.incResPkgs[2].crc, "FFFFFFFF");

  ResUpgradeCfg mainOnly;
  ASSERT_EQ(ResUpgradeHelper::parseCfgIni(text("[Main]\nResPkgMaxVer=5\n"), &mainOnly), 0);
  EXPECT_TRUE(mainOnly.incResPkgs.empty());

  ResUpgradeCfg bad;
  EXPECT_EQ(ResUpgradeHelper::parseCfgIni(text("[Main]\nResPkgMaxVer=5\nno separator here\n"), &bad), 3);
  EXPECT_NE(ResUpgradeHelper::parseCfgIni(text("[Main\n"), &bad), 0);

  // A key before any section belongs to the section of the empty name.
  ResUpgradeCfg early;
  ASSERT_EQ(ResUpgradeHelper::parseCfgIni(text("IncResPkgUrl = u\n"), &early), 0);
  ASSERT_EQ(early.incResPkgs.size(), 1u);
  EXPECT_EQ(early.incResPkgs[0].section, "");
  EXPECT_EQ(early.incResPkgs[0].url, "u");
  EXPECT_EQ(early.findIncInfoWithVersion("10000457", "10000460"), nullptr);
}

TEST(ResUpgradeConfig, IncrementalLookups) {
  ResUpgradeCfg cfg;
  for (const char* s :
       {"10000457-10000459", "10000457-10000460", "x10000457y10000460", "10000458-10000460"}) {
    UpgradeInfo_t i;
    i.section = s;
    cfg.incResPkgs.push_back(i);
  }
  struct Case {
    const char* from;
    const char* to;
    int index;  // -1: none
  };
  const Case cases[] = {
      {"10000457", "10000460", 1},  // both texts; the first such record
      {"10000457", "10000459", 0},  {"10000458", "10000460", 3},
      {"10000456", "10000460", -1},                             // the installed version is in no name
      {"10000457", "10000461", -1}, {"0000457", "0000457", 0},  // overlapping texts match
  };
  for (const Case& c : cases) {
    UpgradeInfo_t* found = cfg.findIncInfoWithVersion(c.from, c.to);
    if (c.index < 0) {
      EXPECT_EQ(found, nullptr) << c.from << " " << c.to;
    } else {
      EXPECT_EQ(found, &cfg.incResPkgs[size_t(c.index)]) << c.from << " " << c.to;
    }
  }
  EXPECT_EQ(cfg.findIncInfoWithSection("10000458-10000460"), &cfg.incResPkgs[3]);
  EXPECT_EQ(cfg.findIncInfoWithSection("10000458"), nullptr);
  EXPECT_EQ(ResUpgradeCfg().findIncInfoWithVersion("1", "2"), nullptr);

  UpgradeInfo_t a, b;
  a.section = "one";
  b.section = "two";
  a.url = b.url = "u";
  a.crc = b.crc = "C";
  a.size = b.size = 3;
  EXPECT_TRUE(a == b);  // the section is not compared
  b.size = 4;
  EXPECT_FALSE(a == b);
  b.reset();
  EXPECT_TRUE(b.url.empty() && b.crc.empty() && b.section.empty() && b.size == 0);
}

// The platform names no application package here, so its CRC text is empty
// and its size 0.
TEST(PackageCheck, IncrementalPackageWithoutAnApplicationPath) {
  DataRoot root;
  PackageUpgradeHelper::resetAppCRC();
  EXPECT_EQ(PackageUpgradeHelper::getAppCRC(), "");
  EXPECT_EQ(PackageUpgradeHelper::getAppSize(), 0);
  struct Case {
    const char* base;
    int size;
    const char* crc;
    int applies;
  };
  const Case cases[] = {
      {"917", 0, "", 1}, {"917", 5, "", 0}, {"917", 0, "0A1B2C3D", 0}, {"", 0, "", 0}, {"918", 0, "", 0},
  };
  for (const Case& c : cases) {
    DirSvrClientProto::TGetZoneListRsp reply;
    reply.stIncPkgInfo.sBaseVersion = c.base;
    reply.stIncPkgInfo.iAppSize = c.size;
    reply.stIncPkgInfo.sAppCRC = c.crc;
    EXPECT_EQ(PackageUpgradeHelper::checkIncUpgrade(&reply), c.applies)
        << c.base << " " << c.size << " " << c.crc;
  }
}

TEST(PackageCheck, DownloadedPackageRecord) {
  DataRoot root;
  const std::string path = PackageUpgradeHelper::downVersionPath();
  ASSERT_TRUE(zelCreateDirectory((zelGetAppDataRoot() + "/download").c_str()));
  // kind 0, number 12, text "v2"
  ASSERT_TRUE(zeltest::writeFileBytes(path, {0, 12, 0, 0, 0, 2, 0, 0, 0, 'v', '2'}));
  DownVersionInfo d = PackageUpgradeHelper::readDownVersionInfo();
  EXPECT_EQ(d.packageKind, 0);
  EXPECT_EQ(d.versionNumber, 12);
  EXPECT_EQ(d.versionText, "v2");
  DirSvrClientProto::TGetZoneListRsp reply;
  reply.stIncPkgInfo.sPkgVersion = "v2";
  reply.stIncPkgInfo.iPkgVersionNo = 12;
  EXPECT_EQ(PackageUpgradeHelper::checkIncUpgrade(&reply), 1);  // the downloaded package is this one
  reply.stIncPkgInfo.iPkgVersionNo = 13;
  EXPECT_EQ(PackageUpgradeHelper::checkIncUpgrade(&reply), 0);  // on to the base version: empty
  // kind 1 compares the reply's own fields: the same package was fetched.
  ASSERT_TRUE(zeltest::writeFileBytes(path, {1, 12, 0, 0, 0, 2, 0, 0, 0, 'v', '2'}));
  reply.sPkgVersion = "v2";
  reply.iPkgVersionNo = 12;
  reply.stIncPkgInfo.sBaseVersion = "917";
  EXPECT_EQ(PackageUpgradeHelper::checkIncUpgrade(&reply), 0);
  reply.iPkgVersionNo = 11;
  EXPECT_EQ(PackageUpgradeHelper::checkIncUpgrade(&reply), 1);
  // A record cut short reads as no record.
  ASSERT_TRUE(zeltest::writeFileBytes(path, {0, 12, 0, 0, 0, 9, 0, 0, 0, 'v'}));
  EXPECT_EQ(PackageUpgradeHelper::readDownVersionInfo().packageKind, 1);
}

}  // namespace
