// The remembered login in "/lInfo.dat": sealed, read back as a new run
// would, and removed when it does not add up.
#include "client/Scene/AccessSdks/Belvo/TL/CRememberLoginInfoManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "base/system/zelFileSystem.h"
#include "client/Tickets/TicketsProtocol.h"
#include "support/stores/StoreRoots.h"

namespace {

using zelframe::CRememberLoginInfoManager;
using zelframe::TicketsFile::loadOrCreateKey;

class RememberedLogin : public zeltest::StoreRoots {
 protected:
  void SetUp() override {
    StoreRoots::SetUp();
    zelCreateDirectory(zelGetRomDataRoot().c_str());
    manager()->reloadForTesting();
  }
  CRememberLoginInfoManager* manager() { return CRememberLoginInfoManager::shareRLoginInfoManager(); }
  std::string path() { return zelGetRomDataRoot() + "/lInfo.dat"; }
  std::string fileBytes() {
    std::ifstream in(path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A sealed file whose length field is `delta` off its payload.
  void writeWithLength(int delta) {
    manager()->saveLumoLoginInfo({});
    std::string sealed = fileBytes();
    std::vector<unsigned char> key, plain;
    ASSERT_TRUE(loadOrCreateKey(zelGetRomDataRoot(), key));
    ASSERT_TRUE(zelframe::TicketsFile::open((const unsigned char*)sealed.data(), sealed.size(), key, plain));
    plain[0] = (unsigned char)(plain[0] + delta);
    std::vector<unsigned char> again;
    ASSERT_TRUE(zelframe::TicketsFile::seal(plain, key, again));
    std::ofstream(path(), std::ios::binary).write((const char*)again.data(), std::streamsize(again.size()));
  }
};

TEST_F(RememberedLogin, ALumoAccountAboveTwoToThe31ReadsBackUnchanged) {
  zelframe::LumoLoginKey key;
  key.uin = 4000000000u;
  manager()->saveLumoLoginInfo(key);
  manager()->reloadForTesting();
  EXPECT_EQ(2, manager()->info().platform);
  EXPECT_EQ(4000000000u, manager()->info().lumoKey.uin);
}

TEST_F(RememberedLogin, ATavviLoginIsSealedAndEverythingGoesAtTheClear) {
  manager()->saveTAVVILoginInfo("oTv-1", "ACCESS-SECRET", 1700000000000ull, "REFRESH-SECRET",
                                1700000999000ull);
  std::string raw = fileBytes();
  EXPECT_EQ(std::string::npos, raw.find("ACCESS-SECRET"));
  EXPECT_EQ(std::string::npos, raw.find("REFRESH-SECRET"));
  EXPECT_EQ(std::string::npos, raw.find("oTv-1"));
  manager()->reloadForTesting();
  const auto& t = manager()->info().tavviKey;
  EXPECT_EQ(1, manager()->info().platform);
  EXPECT_EQ("ACCESS-SECRET", std::string(t.accessToken.begin(), t.accessToken.end()));
  EXPECT_EQ("REFRESH-SECRET", std::string(t.refreshToken.begin(), t.refreshToken.end()));
  EXPECT_EQ(1700000999000ll, t.refreshTokenEnd);

  manager()->clearTAVVILoginInfo();
  manager()->reloadForTesting();
  EXPECT_EQ(0, manager()->info().platform);
  EXPECT_TRUE(manager()->info().tavviKey.accessToken.empty()) << "no token outlives the logout";
  zelframe::LumoLoginKey key;
  key.uin = 9;
  manager()->saveLumoLoginInfo(key);
  manager()->clearLumoLoginInfo();
  manager()->reloadForTesting();
  EXPECT_EQ(0u, manager()->info().lumoKey.uin);
}

TEST_F(RememberedLogin, FilesThatDoNotAddUpAreRemovedAnEmptyOneIsLeft) {
  std::ofstream(path(), std::ios::binary).close();
  manager()->reloadForTesting();
  EXPECT_TRUE(zelCheckFileExist(path().c_str())) << "a file of 0 bytes stays";
  EXPECT_EQ(0, manager()->info().platform);

  const struct {
    const char* name;
    std::function<void()> write;
  } cases[] = {
      {"length one more", [&] { writeWithLength(1); }},
      {"length one less", [&] { writeWithLength(-1); }},
      {"not sealed",
       [&] { std::ofstream(path(), std::ios::binary) << std::string("\x02\x00\x00\x00\x00\x02", 6); }},
      {"sealed garbage",
       [&] {
         std::vector<unsigned char> key, out;
         loadOrCreateKey(zelGetRomDataRoot(), key);
         zelframe::TicketsFile::seal({3, 0, 0, 0, 0xFF, 0xFF, 0xFF}, key, out);
         std::ofstream(path(), std::ios::binary).write((const char*)out.data(), std::streamsize(out.size()));
       }},
  };
  for (const auto& c : cases) {
    c.write();
    ASSERT_TRUE(zelCheckFileExist(path().c_str())) << c.name;
    manager()->reloadForTesting();
    EXPECT_FALSE(zelCheckFileExist(path().c_str())) << c.name;
    EXPECT_EQ(0, manager()->info().platform) << c.name;
  }
  // The next save writes a new file.
  manager()->saveLumoLoginInfo({});
  manager()->reloadForTesting();
  EXPECT_EQ(2, manager()->info().platform);
}

}  // namespace
