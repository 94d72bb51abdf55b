// Audio engine on OpenAL Soft's null device: buffer filling, play-once and
// looping ends, volumes, pausing, the feeder thread.
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Platform/ZAduzev/audio/G_AudioEntity.h"
#include "ZEL_Platform/ZAduzev/audio/G_AudioManager.h"
#include "tests/ZEL_Platform/ZAduzev/audio/AudioTestUtil.h"

using namespace ZAduzev;
using audiotest::MemoryStream;
using audiotest::waitFor;

namespace {

const int kBuf = G_AudioEntity::kBufferBytes;

class AudioEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    audiotest::useNullDevice();
    manager = new G_AudioManager();
    G_AudioManager::mInstance = manager;
    manager->initOpenALEnv(false);
    if (!manager->hasOpenALEnv()) GTEST_SKIP() << "no OpenAL device";
  }
  // Entities the manager owns may outlive a test body, so streams live here.
  void TearDown() override {
    delete manager;
    streams.clear();
  }
  MemoryStream& makeStream(size_t bytes, int rate = 96000, float seconds = 0) {
    streams.emplace_back(new MemoryStream(bytes, rate, seconds));
    return *streams.back();
  }
  G_AudioManager* manager = nullptr;
  std::vector<std::unique_ptr<MemoryStream>> streams;
};

TEST_F(AudioEngine, PlayOnceFillsUntilTheStreamEndsAndStopsAtTheEnd) {
  MemoryStream& stream = makeStream(5 * kBuf);
  G_AudioEntity* e = new G_AudioEntity(&stream);
  manager->playAudioEntity(e, true);
  EXPECT_EQ(AUDIO_STATE_PLAYING, e->getAudioState());
  EXPECT_EQ(5, e->queuedBufferCount());
  EXPECT_EQ(6, stream.reads.load());  // the sixth read returned 0
  EXPECT_TRUE(e->isEndReached());
  EXPECT_EQ(5 * kBuf, e->getBytesFed());
  EXPECT_TRUE(manager->isAudioEntityInQueue(e));
  // The owned entity is deleted by the feeder step once the source stopped.
  EXPECT_TRUE(waitFor([&] { return manager->queueSize() == 0; }, 5000, [&] { manager->process(); }));
}

TEST_F(AudioEngine, ShortStreamSetsEndOnItsShortRead) {
  MemoryStream& stream = makeStream(kBuf + 100);
  G_AudioEntity e(&stream);
  e.play();
  EXPECT_EQ(2, e.queuedBufferCount());
  EXPECT_EQ(2, stream.reads.load());
  EXPECT_TRUE(e.isEndReached());
  manager->removeAudioEntity(&e);  // unowned: stopped, not deleted
  EXPECT_EQ(AUDIO_STATE_STOPPED, e.getAudioState());
  EXPECT_FALSE(manager->isAudioEntityInQueue(&e));
}

TEST_F(AudioEngine, EmptyStreamPlaysNothing) {
  MemoryStream& stream = makeStream(0);
  G_AudioEntity e(&stream);
  e.play();
  EXPECT_EQ(AUDIO_STATE_STOPPED, e.getAudioState());
  EXPECT_FALSE(manager->isAudioEntityInQueue(&e));
}

TEST_F(AudioEngine, LoopShorterThanOneFillStartsAgainWhenTheSourceStops) {
  MemoryStream& stream = makeStream(3 * kBuf / 2);
  G_AudioEntity* e = new G_AudioEntity(&stream);
  e->setPlayMode(AUDIO_PLAY_LOOP);
  manager->playAudioEntity(e, true);
  EXPECT_TRUE(e->isEndReached());
  EXPECT_TRUE(waitFor([&] { return stream.readsFromStart >= 3; }, 5000, [&] { manager->process(); }));
  EXPECT_EQ(AUDIO_STATE_PLAYING, e->getAudioState());
  EXPECT_TRUE(manager->isAudioEntityInQueue(e));
}

TEST_F(AudioEngine, LongLoopRefillsFromTheBeginningAndReportsItsPosition) {
  // 10 buffers: more than one fill, so the refill meets the end.
  MemoryStream& stream = makeStream(10 * kBuf, 96000, 10.0f);
  G_AudioEntity* e = new G_AudioEntity(&stream);
  e->setPlayMode(AUDIO_PLAY_LOOP);
  manager->playAudioEntity(e, true);
  EXPECT_FALSE(e->isEndReached());
  EXPECT_EQ(8 * kBuf, e->getBytesFed());
  ASSERT_TRUE(waitFor([&] { return e->getBuffersPlayed() > 0; }, 5000, [&] { manager->process(); }));
  const int played = e->getBuffersPlayed();
  EXPECT_FLOAT_EQ(played * float(kBuf) / (10 * kBuf) * 10.0f, e->getSecondsOffset());
  EXPECT_TRUE(waitFor([&] { return stream.readsFromStart >= 2; }, 5000, [&] { manager->process(); }));
  EXPECT_LT(e->getBytesFed(), 10 * kBuf);
  EXPECT_EQ(AUDIO_STATE_PLAYING, e->getAudioState());
  EXPECT_FALSE(e->isEndReached());
}

TEST_F(AudioEngine, VolumesAreClampedAndBlended) {
  manager->setGlobalVolume(1.5f);
  EXPECT_EQ(1.0f, manager->getGlobalVolume());
  manager->setGlobalVolume(0.99995f);
  EXPECT_EQ(1.0f, manager->getGlobalVolume());
  MemoryStream& stream = makeStream(4 * kBuf);
  G_AudioEntity e(&stream);
  e.setAudioVolume(0.5f);
  e.play();
  EXPECT_FLOAT_EQ(0.5f, e.getGain());
  manager->setGlobalVolume(0.5f);
  EXPECT_FLOAT_EQ(0.25f, e.getGain());
  e.setAudioVolume(-3.0f);
  EXPECT_EQ(0.0f, e.getAudioVolume());
  EXPECT_EQ(0.0f, e.getGain());
  manager->removeAudioEntity(&e);
}

TEST_F(AudioEngine, PausingTheManagerHoldsQueuedAndNewEntities) {
  MemoryStream& a = makeStream(8 * kBuf);
  MemoryStream& b = makeStream(8 * kBuf);
  G_AudioEntity* ea = new G_AudioEntity(&a);
  manager->playAudioEntity(ea, true);
  manager->pause();
  EXPECT_TRUE(manager->hasPaused());
  EXPECT_EQ(AUDIO_STATE_PAUSED, ea->getAudioState());
  G_AudioEntity* eb = new G_AudioEntity(&b);
  manager->playAudioEntity(eb, true);
  EXPECT_EQ(AUDIO_STATE_PAUSED, eb->getAudioState());
  manager->resume();
  EXPECT_FALSE(manager->hasPaused());
  EXPECT_EQ(AUDIO_STATE_PLAYING, ea->getAudioState());
  EXPECT_EQ(AUDIO_STATE_PLAYING, eb->getAudioState());
  EXPECT_FALSE(ea->pause());  // the OpenAL error check: none
  EXPECT_TRUE(ea->pause());   // already paused
  EXPECT_EQ(AUDIO_STATE_PAUSED, ea->getAudioState());
  manager->stop();
  EXPECT_EQ(0, manager->queueSize());
}

TEST_F(AudioEngine, FeederThreadDeletesFinishedOwnedEntitiesAndStopsOnRelease) {
  delete manager;
  manager = new G_AudioManager();
  manager->initOpenALEnv(true);
  ASSERT_TRUE(manager->isFeederRunning());
  MemoryStream& stream = makeStream(kBuf);
  manager->playAudioEntity(new G_AudioEntity(&stream), true);
  EXPECT_TRUE(waitFor([&] { return manager->queueSize() == 0; }, 5000));
  // While paused the feeder waits; releasing wakes and ends it.
  manager->pause();
  manager->releaseOpenALEnv();
  EXPECT_FALSE(manager->isFeederRunning());
  EXPECT_FALSE(manager->hasOpenALEnv());
}

TEST_F(AudioEngine, StreamsAreKeptByPathAndReplaced) {
  MemoryStream* s1 = new MemoryStream(10);
  MemoryStream* s2 = new MemoryStream(10);
  manager->addAudioStream("a.ogg", s1);
  manager->addAudioStream("a.ogg", s1);  // the same stream again is kept
  EXPECT_EQ(s1, manager->getAudioStream("a.ogg"));
  manager->addAudioStream("a.ogg", s2);
  EXPECT_EQ(s2, manager->getAudioStream("a.ogg"));
  EXPECT_EQ(nullptr, manager->getAudioStream("b.ogg"));
  manager->release();
  EXPECT_EQ(nullptr, manager->getAudioStream("a.ogg"));
}

}  // namespace
