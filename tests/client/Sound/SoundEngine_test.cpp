// Music and effects by path on OpenAL's null device, with sounds made by
// sox, oggenc and lame: ids, kept handles, volumes and reloading.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "base/system/zelFileSystem.h"
#include "client/Sound/SoundEngine.h"
#include "client/Sound/SoundPlayer.h"
#include "support/media/MediaFiles.h"
#include "support/package/PackageDir.h"
#include "support/package/SoundFiles.h"

using namespace zelframe;

namespace {

class SoundEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_files = new soundtest::SoundFiles(); }
  static void TearDownTestSuite() {
    delete s_files;
    s_files = nullptr;
  }
  SoundEngineTest() {
    EXPECT_TRUE(s_files->installInto(dir.bundle()));
    sys.setSoundResPath(soundtest::kSoundPath);
    setenv("ALSOFT_DRIVERS", "null", 0);
    initAudioEnv();
    engine()->setEffectMusicVolume(1.0f);
    engine()->setBackgroundMusicVolume(1.0f);
  }
  ~SoundEngineTest() override {
    engine()->stopAllEffects();
    engine()->stopBackgroundMusic();
    SoundEngine::destroyInstance();
    soundStop();
    releaseAudioEnv();
  }
  static SoundEngine* engine() { return SoundEngine::sharedInstance(); }
  std::string full(const char* rel) { return zelGetResRoot() + soundtest::kSoundPath + rel; }

  static soundtest::SoundFiles* s_files;
  zeltest::PackageDir dir;
  SystemManager sys;
};
soundtest::SoundFiles* SoundEngineTest::s_files = nullptr;

TEST(SoundIdTest, FnvFromZeroOverUpperCasedLetters) {
  EXPECT_EQ(SoundEngine::getIDfromStr("abc"), 1688251520u);
  EXPECT_EQ(SoundEngine::getIDfromStr("abc"), 0x64A0AC80u);
  EXPECT_EQ(SoundEngine::getIDfromStr(""), 0u);
  EXPECT_EQ(SoundEngine::getIDfromStr(nullptr), 0u);
  unsigned id = SoundEngine::getIDfromStr("Effect/press.ogg");
  for (const char* s : {"EFFECT/PRESS.OGG", "effect/press.ogg", "eFfEcT/PrEsS.oGg"})
    EXPECT_EQ(SoundEngine::getIDfromStr(s), id) << s;
  EXPECT_NE(SoundEngine::getIDfromStr("Effect/press.ogh"), id);
}

TEST_F(SoundEngineTest, EffectsPlayFromTheSoundFolderAndOnlyLoopsKeepHandles) {
  unsigned id = engine()->playEffect(Press_EFFECT);
  EXPECT_EQ(id, SoundEngine::getIDfromStr("Effect/press.ogg"));
  SoundPlayer* p = SoundEngine::effectPlayer(id);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getPath(), full("Effect/press.ogg"));
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->getHandle(), nullptr);  // a one-shot keeps no handle
  EXPECT_EQ(zelsound::entityCount(), 1);
  engine()->stopEffect(id);  // cannot stop what it does not hold
  EXPECT_EQ(zelsound::entityCount(), 1);

  unsigned loopId = engine()->playEffect(Kaizhan_EFFECT, true, false);
  SoundPlayer* l = SoundEngine::effectPlayer(loopId);
  ASSERT_NE(l, nullptr);
  void* h = l->getHandle();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(soundIsPlaying(h));
  engine()->stopEffect(loopId);
  EXPECT_FALSE(soundIsPlaying(h));
  EXPECT_FALSE(l->isPlaying());

  engine()->stopEffect(12345);  // unknown ids are ignored
  EXPECT_EQ(engine()->playEffect(nullptr), 0u);
}

TEST_F(SoundEngineTest, ASecondPreloadKeepsTheFirstPath) {
  std::string abs = full("Effect/press.ogg");
  engine()->preloadEffectMusic(abs.c_str(), true);
  engine()->preloadEffectMusic(abs.c_str(), false);
  SoundPlayer* p = SoundEngine::effectPlayer(SoundEngine::getIDfromStr(abs.c_str()));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getPath(), abs);
}

TEST_F(SoundEngineTest, TheEffectVolumeReachesLoadedAndLaterPlayers) {
  engine()->preloadEffectMusic(Press_EFFECT, false);
  engine()->setEffectMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(SoundEngine::effectPlayer(SoundEngine::getIDfromStr(Press_EFFECT))->getSoundVolume(), 0.5f);
  unsigned later = engine()->playEffect(Kaizhan_EFFECT);
  EXPECT_FLOAT_EQ(SoundEngine::effectPlayer(later)->getSoundVolume(), 0.5f);
  EXPECT_FLOAT_EQ(engine()->getEffectMusicVolume(), 0.5f);
}

TEST_F(SoundEngineTest, MusicLoopsUntilStoppedAndAMissingFileStillReadsPlaying) {
  engine()->playBackgroundMusic(Menu_MUSIC);
  SoundPlayer* m = SoundEngine::musicPlayer();
  EXPECT_EQ(m->getPath(), full("Music/menu.mp3"));
  EXPECT_TRUE(engine()->isBackgroundMusicPlaying());
  void* h = m->getHandle();
  ASSERT_NE(h, nullptr);
  // mp3 plays through the platform player.
  EXPECT_EQ(zelsound::platformPlayerCount(), 1);
  engine()->stopBackgroundMusic();
  EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
  EXPECT_EQ(zelsound::platformPlayerCount(), 0);

  engine()->playBackgroundMusic("Music/none.mp3");
  EXPECT_TRUE(engine()->isBackgroundMusicPlaying());
  EXPECT_EQ(m->getHandle(), nullptr);
  engine()->pauseBackgroundMusic();  // nothing to pause: harmless
  engine()->playBackgroundMusic(nullptr, true, false);
  EXPECT_EQ(m->getPath(), full("Music/none.mp3"));
}

TEST_F(SoundEngineTest, DestroyForgetsEffectsAndTheNextPlayLoadsAgain) {
  unsigned id = engine()->playEffect(Press_EFFECT);
  engine()->playBackgroundMusic(Menu_MUSIC);
  engine()->stopBackgroundMusic();
  SoundEngine::destroyInstance();
  EXPECT_EQ(SoundEngine::effectPlayer(id), nullptr);
  EXPECT_TRUE(SoundEngine::musicPlayer()->getPath().empty());
  engine()->playEffect(Press_EFFECT);
  ASSERT_NE(SoundEngine::effectPlayer(id), nullptr);
  EXPECT_TRUE(SoundEngine::effectPlayer(id)->isPlaying());
}

}  // namespace
