// Opening the sound environment: the device list, and going on without sound
// when no device opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/audio/G_AudioManager.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "base/system/zelSettings.h"
#include "support/media/MediaFiles.h"
#include "tests/ZEL_Platform/ZAduzev/audio/AudioTestUtil.h"

using ZAduzev::G_AudioManager;

namespace {

class AudioDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    audiotest::useNullDevice();
    zelframe::setLogHook([this](int, const char* tag, const char* text) {
      if (std::string(tag).find("Audio") != std::string::npos) logged.push_back(text);
    });
  }
  void TearDown() override {
    releaseAudioEnv();
    delete manager;
    G_AudioManager::mInstance = nullptr;
    zelframe::setLogHook({});
    zelframe::Settings::unset(G_AudioManager::kDevicesKey);
  }
  // A manager of its own, opened with the device list given.
  G_AudioManager* open(const std::string& devices) {
    zelframe::Settings::set(G_AudioManager::kDevicesKey, devices);
    manager = new G_AudioManager();
    manager->initOpenALEnv(true);
    return manager;
  }
  std::vector<std::string> logged;
  G_AudioManager* manager = nullptr;
};

TEST_F(AudioDevice, DevicesAreTriedInOrderUntilOneOpens) {
  struct Case {
    const char* devices;
    bool opens;
  };
  // The null back end opens its default device and nothing by another name.
  const Case cases[] = {
      {"default", true},
      {"no such device, default", true},
      {" , no such device ,default ", true},
      {"no such device", false},
      {"no such device, nor this one", false},
      {"", false},
  };
  for (const Case& c : cases) {
    logged.clear();
    G_AudioManager* m = open(c.devices);
    EXPECT_EQ(m->hasOpenALEnv(), c.opens) << c.devices;
    EXPECT_EQ(m->isFeederRunning(), c.opens) << c.devices;
    // Without a device: exactly one line says so.
    EXPECT_EQ(logged.size(), c.opens ? 0u : 1u) << c.devices;
    for (const std::string& line : logged) EXPECT_NE(line.find("without sound"), std::string::npos) << line;
    delete m;
    manager = nullptr;
  }
}

TEST_F(AudioDevice, WithoutADeviceTheSoundApiMakesNoSound) {
  zeltest::MediaDir dir;
  std::string wav = dir.file("s.wav"), ogg = dir.file("s.ogg");
  ASSERT_TRUE(
      zeltest::runCommand("sox -n -r 44100 -c 2 -b 16 " + zeltest::shellQuote(wav) + " synth 0.2 sine 440"));
  ASSERT_TRUE(
      zeltest::runCommand("oggenc -Q -q 0 -o " + zeltest::shellQuote(ogg) + " " + zeltest::shellQuote(wav)));
  zelframe::Settings::set(G_AudioManager::kDevicesKey, "no such device");
  initAudioEnv();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(soundPlay(ogg.c_str(), false, 1.0f, false, true), nullptr);
  EXPECT_EQ(soundPlay(wav.c_str(), false, 1.0f, false, true), nullptr);
  EXPECT_EQ(zelsound::entityCount(), 0);
  EXPECT_EQ(zelsound::platformPlayerCount(), 0);
  // Everything else goes on as with sound.
  soundPause();
  soundResume();
  soundVolume(0.5f);
  soundStop();
  releaseAudioEnv();
  EXPECT_EQ(logged.size(), 1u);
}

TEST_F(AudioDevice, OpenALIsToldToKeepQuietUnlessTheUserAskedOtherwise) {
  const char* before = std::getenv("ALSOFT_LOGLEVEL");
  std::string saved = before ? before : "";
  unsetenv("ALSOFT_LOGLEVEL");
  delete open("default");
  manager = nullptr;
  ASSERT_NE(std::getenv("ALSOFT_LOGLEVEL"), nullptr);
  EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "0");

  setenv("ALSOFT_LOGLEVEL", "3", 1);
  delete open("default");
  manager = nullptr;
  EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "3");
  if (before)
    setenv("ALSOFT_LOGLEVEL", saved.c_str(), 1);
  else
    unsetenv("ALSOFT_LOGLEVEL");
}

}  // namespace
