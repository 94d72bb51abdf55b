// The sound API on the null device: Ogg through the audio engine, mp3
// through the platform player, handles, stale entries and the closed state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/audio/AVAudioPlayer.h"
#include "ZEL_Platform/ZAduzev/audio/G_AudioEntity.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "support/media/MediaFiles.h"
#include "tests/ZEL_Platform/ZAduzev/audio/AudioTestUtil.h"

using zeltest::shellQuote;

namespace {

class SoundApi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new zeltest::MediaDir();
    auto wav = [](const std::string& name, const char* secs) {
      std::string w = s_dir->file(name + ".wav");
      zeltest::runCommand("sox -n -r 44100 -c 2 -b 16 " + shellQuote(w) + " synth " + secs + " sine 440");
      return w;
    };
    std::string w = wav("long", "12.5"), s = wav("short", "0.15"), m = wav("music", "1.0");
    zeltest::runCommand("oggenc -Q -q 0 -o " + shellQuote(s_dir->file("long.ogg")) + " " + shellQuote(w));
    zeltest::runCommand("oggenc -Q -q 0 -o " + shellQuote(s_dir->file("short.ogg")) + " " + shellQuote(s));
    zeltest::runCommand("lame --quiet " + shellQuote(m) + " " + shellQuote(s_dir->file("music.mp3")));
    zeltest::writeBytes(s_dir->file("fake.caf"), std::vector<uint8_t>(2000, 0x11));
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }
  void SetUp() override {
    audiotest::useNullDevice();
    initAudioEnv();
  }
  void TearDown() override {
    soundStop();
    releaseAudioEnv();
    zelframe::setLogHook({});
  }
  static std::string path(const std::string& name) { return s_dir->file(name); }
  static zeltest::MediaDir* s_dir;
};
zeltest::MediaDir* SoundApi::s_dir = nullptr;

TEST_F(SoundApi, OggPlaysThroughTheEngineAndEndsStale) {
  void* h = soundPlay(path("long.ogg").c_str(), false, 1.0f, false, true);
  ASSERT_NE(nullptr, h);
  EXPECT_TRUE(soundIsPlaying(h));
  EXPECT_EQ(12500, soundTotalTime(h));
  EXPECT_EQ(1, zelsound::entityCount());
  soundStop(h);
  EXPECT_FALSE(soundIsPlaying(h));
  EXPECT_EQ(0, zelsound::entityCount());

  void* s = soundPlay(path("short.ogg").c_str(), false, 1.0f, true, true);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(1, zelsound::backgroundEntityCount());
  // The feeder deletes it at its end; the handle is then dropped as stale.
  EXPECT_TRUE(audiotest::waitFor([&] { return !soundIsPlaying(s); }, 5000));
  EXPECT_EQ(0, zelsound::entityCount());
  EXPECT_EQ(0, zelsound::backgroundEntityCount());
  EXPECT_EQ(0, soundTotalTime(s));
}

TEST_F(SoundApi, MissingOggFallsBackToAnMp3OfTheSameName) {
  void* h = soundPlay(path("music.ogg").c_str(), true, 0.5f, true, true);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(1, zelsound::platformPlayerCount());
  EXPECT_FALSE(soundIsPlaying(h));  // only engine sounds report playing
  AVAudioPlayer* p = static_cast<AVAudioPlayer*>(h);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(-1, p->numberOfLoops());
  EXPECT_FLOAT_EQ(0.5f, p->volume());
  EXPECT_NEAR(1000, soundTotalTime(h), 60);
  backgroundSoundVolume(0.25f);
  EXPECT_FLOAT_EQ(0.25f, p->volume());
  // Two pauses, one resume: the paused flag makes the second pause a no-op.
  soundPause();
  soundPause();
  EXPECT_FALSE(p->isPlaying());
  soundResume();
  EXPECT_TRUE(p->isPlaying());
  soundStop(h);
  EXPECT_EQ(0, zelsound::platformPlayerCount());
}

TEST_F(SoundApi, MissingFilesAndOtherFormatsAreLoggedAndFail) {
  std::vector<std::string> lines;
  zelframe::setLogHook([&](int, const char*, const char* text) { lines.push_back(text); });
  EXPECT_EQ(nullptr, soundPlay(path("nothing.ogg").c_str(), false, 1, false, true));
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("Unable to play soundFile " + path("nothing.wma") + ", which dose not exist!", lines[0]);
  // A file found under another extension that the player cannot decode.
  EXPECT_EQ(nullptr, soundPlay(path("fake.ogg").c_str(), false, 1, false, true));
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(0u, lines[1].find("Unable to new player for soundFile " + path("fake.caf")));
  EXPECT_EQ(0, zelsound::platformPlayerCount());
}

TEST_F(SoundApi, FinishedPlayersLeaveTheirDictionary) {
  std::string once = path("once.mp3");
  ASSERT_TRUE(zeltest::writeBytes(once, zeltest::readBytes(path("music.mp3"))));
  void* h = soundPlay(once.c_str(), false, 1.0f, false, true);
  ASSERT_NE(nullptr, h);
  EXPECT_TRUE(audiotest::waitFor([] { return zelsound::platformPlayerCount() == 0; }, 5000));
}

TEST_F(SoundApi, EveryCallIsInertWhileClosed) {
  releaseAudioEnv();
  int dummy = 0;
  void* h = &dummy;
  EXPECT_EQ(nullptr, soundPlay(path("long.ogg").c_str(), false, 1, false, true));
  EXPECT_FALSE(soundIsPlaying(h));
  EXPECT_EQ(0, soundTotalTime(h));
  EXPECT_EQ(0, soundCurrentTime(h));
  soundPause();
  soundResume();
  soundPause(h);
  soundResume(h);
  soundVolume(0.3f);
  soundVolume(h, 0.3f);
  soundStop(h);
  soundStop();
  releaseAudioEnv();
  EXPECT_EQ(0, zelsound::entityCount());
  // Opening again works.
  initAudioEnv();
  void* again = soundPlay(path("long.ogg").c_str(), false, 1, false, true);
  EXPECT_NE(nullptr, again);
  EXPECT_TRUE(soundIsPlaying(again));
}

TEST_F(SoundApi, HandleVolumeAndGlobalVolume) {
  void* h = soundPlay(path("long.ogg").c_str(), true, 0.8f, false, true);
  ASSERT_NE(nullptr, h);
  auto* e = static_cast<ZAduzev::G_AudioEntity*>(h);
  soundVolume(0.5f);
  EXPECT_FLOAT_EQ(0.4f, e->getGain());
  soundVolume(h, 0.2f);
  EXPECT_FLOAT_EQ(0.1f, e->getGain());
  soundPause(h);
  EXPECT_EQ(ZAduzev::AUDIO_STATE_PAUSED, e->getAudioState());
  soundResume(h);
  EXPECT_TRUE(soundIsPlaying(h));
  EXPECT_GE(soundCurrentTime(h), 0);
}

}  // namespace

TEST(SoundHandleKey, WholeAddressSoHighHalvesNeverCollide) {
  const void* low = reinterpret_cast<const void*>(intptr_t{0x1234});
  const void* high = reinterpret_cast<const void*>(intptr_t{0x7f0000001234});
  EXPECT_EQ(zelsound::handleKey(low), "4660");
  EXPECT_EQ(zelsound::handleKey(high), "139637976732212");
  EXPECT_NE(zelsound::handleKey(low), zelsound::handleKey(high));
}
