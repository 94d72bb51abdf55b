#include "sources/crashhandler/capture/AnaCrashFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Paths.h"
#include "support/fs/TestDir.h"

namespace {

using vny::AnaCrashFile;

// A crash file written by hand from the format.
const char kGolden[] =
    "VNYCRASH 1\n"
    "time 13\n1797529877809\n"
    "type 7\nSIGSEGV\n"
    "error 11\nSEGV_MAPERR\n"
    "address 10\n0x0000002c\n"
    "thread 1\n2\n"
    "crashThread 4\n7710\n"
    "handler 11\nSig Handler\n"
    "app 30\napp\tx86_64\t9501\t0x557de58c0000\n"
    "bin 36\nlibc.so.6\tx86_64\t93ac\t0x7f9b0221e000\n"
    "bin 36\nlibc.so.6\tx86_64\t93ac\t0x7f9b0221e000\n"
    "stackName 3\napp\n"
    "allName 9\nlibc.so.6\n"
    "allName 3\napp\n"
    "addresses 5\n67738\n"
    "errorStack 4\n0 a\n\n"
    "future 3\nx\ny\n"
    "expName 18\nstd::runtime_error\n"
    "expReason 0\n\n"
    "expAddress 4\n4096\n"
    "expAddress 2\n17\n"
    "crashlog 12\nHandler:Sig\n\n";

TEST(AnaCrashFile, ParsesTheGoldenFile) {
  auto d = AnaCrashFile::parse(kGolden);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->time, 1797529877809);
  EXPECT_EQ(d->type, std::string("SIGSEGV"));
  EXPECT_EQ(d->error, std::string("SEGV_MAPERR"));
  EXPECT_EQ(d->address, std::string("0x0000002c"));
  EXPECT_EQ(d->thread, std::string("2"));
  EXPECT_EQ(d->crashThread, 7710);
  EXPECT_EQ(d->handler, std::string("Sig Handler"));
  EXPECT_EQ(d->processName, std::string("app"));
  EXPECT_EQ(d->processArch, std::string("x86_64"));
  EXPECT_EQ(d->processUUID, std::string("9501"));
  EXPECT_EQ(d->processAddr, std::string("0x557de58c0000"));
  ASSERT_EQ(d->crashBinInfos.size(), 2u);
  EXPECT_EQ(d->crashBinInfos[0], vny::CrashBinInfo("libc.so.6", "x86_64", "93ac", "0x7f9b0221e000"));
  EXPECT_EQ(d->crashStackShortNames, std::vector<std::string>{"app"});
  EXPECT_EQ(d->allStackShortNames, (std::vector<std::string>{"libc.so.6", "app"}));
  EXPECT_EQ(d->addresses, std::string("67738"));
  EXPECT_EQ(d->errorStack, std::string("0 a\n"));
  ASSERT_TRUE(d->exp.has_value());
  EXPECT_EQ(*d->exp, (vny::CrashException{"std::runtime_error", "", {4096, 17}}));
  EXPECT_EQ(d->crashlog, std::string("Handler:Sig\n"));
}

TEST(AnaCrashFile, RefusesDamagedFiles) {
  const std::string good = kGolden;
  const std::string cases[] = {
      "",
      "VNYCRASH 2\n",
      good.substr(0, good.size() - 3),                     // cut inside the last value
      "VNYCRASH 1\ntype 99\nSIGSEGV\n",                    // length past the end
      "VNYCRASH 1\ntype 3\nSIGSEGV\n",                     // no line break after the value
      "VNYCRASH 1\ntype\nSIGSEGV\n",                       // no length
      "VNYCRASH 1\ntype -1\nSIGSEGV\n",                    // negative length
      "VNYCRASH 1\ntime 3\nabc\n",                         // not a number
      "VNYCRASH 1\nexpAddress 2\n-1\n",                    // not an address
      "VNYCRASH 1\nbin 5\na\tb\tc\n",                      // three parts
      "VNYCRASH 1\ntype 18446744073709551615\nSIGSEGV\n",  // huge length
  };
  for (const std::string& bytes : cases) EXPECT_FALSE(AnaCrashFile::parse(bytes).has_value()) << bytes;
  EXPECT_TRUE(AnaCrashFile::parse("VNYCRASH 1\n").has_value());
}

class AnaCrashFileFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelframe::Settings::set("zel.rom_root", zeltest::testFile("Documents"));
    zelframe::reloadStorageRoots();
  }
  void TearDown() override {
    zelframe::Settings::unset("zel.rom_root");
    zelframe::reloadStorageRoots();
  }
  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(AnaCrashFile::folder() + "/" + name, std::ios::binary) << bytes;
  }
};

TEST_F(AnaCrashFileFolderTest, ListsCompleteFilesOldestFirst) {
  EXPECT_EQ(AnaCrashFile::folder(), fnd::documentsDirectory() + "/.vny_crash");
  EXPECT_TRUE(AnaCrashFile::pendingFiles().empty());
  put("1797529877809-20.crash", kGolden);
  put("1697529877809-10.crash", "not a crash");
  put("1897529877809-30.crash.part", kGolden);
  put("notes.txt", "x");
  auto files = AnaCrashFile::pendingFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], AnaCrashFile::folder() + "/1697529877809-10.crash");
  EXPECT_FALSE(AnaCrashFile::read(files[0]).has_value());
  EXPECT_TRUE(AnaCrashFile::read(files[1]).has_value());
  EXPECT_FALSE(AnaCrashFile::read(AnaCrashFile::folder() + "/missing.crash").has_value());
  EXPECT_TRUE(AnaCrashFile::remove(files[0]));
  EXPECT_EQ(AnaCrashFile::pendingFiles().size(), 1u);
}

TEST_F(AnaCrashFileFolderTest, TooLargeFileIsNotRead) {
  std::string big = std::string(kGolden) + "pad " + std::to_string(AnaCrashFile::kMaxFileSize) + "\n" +
                    std::string(AnaCrashFile::kMaxFileSize, 'x') + "\n";
  put("1-1.crash", big);
  EXPECT_FALSE(AnaCrashFile::read(AnaCrashFile::folder() + "/1-1.crash").has_value());
}

}  // namespace
