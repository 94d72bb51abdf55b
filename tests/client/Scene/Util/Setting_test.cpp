// "/setting": the 14-byte file with its older versions, short and damaged
// files, and the music and effects gated by what it holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"
#include "client/Sound/SoundPlayer.h"
#include "support/fs/TestDir.h"
#include "support/media/MediaFiles.h"
#include "support/package/PackageDir.h"
#include "support/package/SoundFiles.h"

using namespace zelframe;
using Bytes = std::vector<uint8_t>;

namespace {

class SettingTest : public ::testing::Test {
 protected:
  SettingTest() {
    Settings::set("zel.rom_root", zeltest::testDir());
    reloadStorageRoots();
    std::remove(Setting::filePath().c_str());
  }
  ~SettingTest() override {
    Settings::unset("zel.rom_root");
    reloadStorageRoots();
  }
  static Setting* s() { return Setting::sharedInstance(); }
  void put(const Bytes& b) { ASSERT_TRUE(zeltest::writeBytes(Setting::filePath(), b)); }
  Bytes file() { return zeltest::readBytes(Setting::filePath()); }
};

// The defaults as the file holds them: version 3, both flags on, speed and
// time stamp 0, little-endian.
const Bytes kDefaultFile = {0x03, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST_F(SettingTest, AMissingFileGivesTheDefaultsAndIsWritten) {
  s()->reload();
  EXPECT_TRUE(s()->getCanPlayBackSound());
  EXPECT_TRUE(s()->getCanPlayEffectSound());
  EXPECT_EQ(s()->getFightSpeed(), 0);
  EXPECT_EQ(s()->getFeedTimeStamp(), 0);
  EXPECT_EQ(file(), kDefaultFile);
  EXPECT_EQ(Setting::filePath(), zeltest::testDir() + "/setting");
}

struct FileCase {
  const char* name;
  Bytes bytes;
  bool back, effect;
  int speed, stamp;
};

TEST_F(SettingTest, VersionsShortAndDamagedFiles) {
  const FileCase cases[] = {
      {"version 3", {0x03, 0, 0, 0, 0x00, 0x01, 0x01, 0, 0, 0, 0x10, 0x27, 0, 0}, false, true, 1, 10000},
      {"version 1, 6 bytes", {0x01, 0, 0, 0, 0x01, 0x00}, true, false, 0, 0},
      {"version 2", {0x02, 0, 0, 0, 0x00, 0x00, 0x01, 0, 0, 0}, false, false, 1, 0},
      {"version 2 with a stamp it does not announce",
       {0x02, 0, 0, 0, 0x01, 0x01, 0x01, 0, 0, 0, 9, 0, 0, 0},
       true,
       true,
       1,
       0},
      {"version 3 cut inside the speed", {0x03, 0, 0, 0, 0x00, 0x00, 0x05, 0}, false, false, 0, 0},
      {"version 3 cut inside the stamp", {0x03, 0, 0, 0, 0x00, 0x01, 0x02, 0, 0, 0, 0x07}, false, true, 2, 0},
      {"too short for the flags", {0x03, 0, 0, 0, 0x00}, true, true, 0, 0},
      {"empty", {}, true, true, 0, 0},
      {"negative version",
       {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0, 0, 0, 1, 0, 0, 0},
       false,
       false,
       0,
       0},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.bytes);
    s()->reload();
    EXPECT_EQ(s()->getCanPlayBackSound(), c.back);
    EXPECT_EQ(s()->getCanPlayEffectSound(), c.effect);
    EXPECT_EQ(s()->getFightSpeed(), c.speed);
    EXPECT_EQ(s()->getFeedTimeStamp(), c.stamp);
    EXPECT_EQ(file(), c.bytes);  // reading never rewrites an existing file
  }
}

TEST_F(SettingTest, AChangeRewritesTheWholeFileAsVersion3) {
  put({0x01, 0, 0, 0, 0x01, 0x00});
  s()->reload();
  s()->setFightSpeed(1);
  EXPECT_EQ(file(), (Bytes{0x03, 0, 0, 0, 0x01, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0}));
  s()->setFeedTimeStamp(0x01020304);
  s()->setCanPlayEffectSound(true);
  EXPECT_EQ(file(), (Bytes{0x03, 0, 0, 0, 0x01, 0x01, 0x01, 0, 0, 0, 0x04, 0x03, 0x02, 0x01}));
  s()->reload();
  EXPECT_EQ(s()->getFeedTimeStamp(), 0x01020304);
}

TEST_F(SettingTest, AnUnwritableFileKeepsTheValuesInMemory) {
  Settings::set("zel.rom_root", "/proc/no-such-root");
  reloadStorageRoots();
  s()->reload();
  s()->setFightSpeed(1);
  EXPECT_EQ(s()->getFightSpeed(), 1);
  EXPECT_FALSE(zelCheckFileExist(Setting::filePath().c_str()));
  s()->setFightSpeed(0);
}

class SettingSoundTest : public SettingTest {
 protected:
  static void SetUpTestSuite() { s_files = new soundtest::SoundFiles(); }
  static void TearDownTestSuite() {
    delete s_files;
    s_files = nullptr;
  }
  SettingSoundTest() {
    EXPECT_TRUE(s_files->installInto(dir.bundle()));
    sys.setSoundResPath(soundtest::kSoundPath);
    setenv("ALSOFT_DRIVERS", "null", 0);
    initAudioEnv();
    SoundEngine::sharedInstance()->setEffectMusicVolume(1.0f);
    s()->reload();
  }
  ~SettingSoundTest() override {
    SoundEngine::sharedInstance()->stopBackgroundMusic();
    SoundEngine::destroyInstance();
    soundStop();
    releaseAudioEnv();
  }
  static soundtest::SoundFiles* s_files;
  zeltest::PackageDir dir;
  SystemManager sys;
};
soundtest::SoundFiles* SettingSoundTest::s_files = nullptr;

TEST_F(SettingSoundTest, ButtonSoundsFollowTheEffectSetting) {
  unsigned press = SoundEngine::getIDfromStr("Effect/press.ogg");
  s()->setCanPlayEffectSound(false);
  PLAY_EFFECT(Press_EFFECT);
  EXPECT_EQ(SoundEngine::effectPlayer(press), nullptr);
  EXPECT_EQ(zelsound::entityCount(), 0);

  s()->setCanPlayEffectSound(true);
  PLAY_EFFECT(Press_EFFECT);
  ASSERT_NE(SoundEngine::effectPlayer(press), nullptr);
  EXPECT_TRUE(SoundEngine::effectPlayer(press)->isPlaying());
  EXPECT_EQ(zelsound::entityCount(), 1);
}

TEST_F(SettingSoundTest, SwitchingMusicOnStartsTheMenuMusicAndOffStopsIt) {
  s()->setCanPlayBackSound(false);
  EXPECT_FALSE(SoundEngine::sharedInstance()->isBackgroundMusicPlaying());
  s()->setCanPlayBackSound(true);
  EXPECT_TRUE(SoundEngine::sharedInstance()->isBackgroundMusicPlaying());
  EXPECT_EQ(SoundEngine::musicPlayer()->getPath(), zelGetResRoot() + "/res/Varnok/Sound/Music/menu.mp3");
  EXPECT_EQ(zelsound::platformPlayerCount(), 1);
  s()->setCanPlayBackSound(false);
  EXPECT_FALSE(SoundEngine::sharedInstance()->isBackgroundMusicPlaying());
  EXPECT_EQ(zelsound::platformPlayerCount(), 0);
  EXPECT_EQ(file()[4], 0x00);
}

}  // namespace
