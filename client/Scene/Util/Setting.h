// The player's local preferences (music, effects, fight speed, the newest
// territory feed seen), kept in "/setting" under the persistent data root
// and written after every change.
#pragma once
#include <cstdint>
#include <string>

#include "client/Sound/SoundEngine.h"

namespace zelframe {

// The layout of "/setting": 14 bytes, native byte order.
const int kSettingVersion = 3;
const size_t kSettingFileSize = 14;
extern const char* const kSettingFileName;  // "/setting"

class Setting {
 public:
  static Setting* sharedInstance();

  bool getCanPlayBackSound() const { return m_backSound; }
  // Starts the menu music looping when true, stops the music when false.
  void setCanPlayBackSound(bool on);
  bool getCanPlayEffectSound() const { return m_effectSound; }
  void setCanPlayEffectSound(bool on);
  int getFightSpeed() const { return m_fightSpeed; }
  void setFightSpeed(int speed);
  int getFeedTimeStamp() const { return m_feedTimeStamp; }
  void setFeedTimeStamp(int stamp);

  void readSetting();
  void saveSetting();

  static std::string filePath();
  // Back to the defaults and read the file again (tests).
  void reload();

 private:
  Setting() = default;
  void resetDefaults();

  bool m_backSound = true;
  bool m_effectSound = true;
  int32_t m_fightSpeed = 0;
  int32_t m_feedTimeStamp = 0;
};

}  // namespace zelframe

// Plays an effect only when effects are on.
#define PLAY_EFFECT(name)                                               \
  do {                                                                  \
    if (::zelframe::Setting::sharedInstance()->getCanPlayEffectSound()) \
      ::zelframe::SoundEngine::sharedInstance()->playEffect(name);      \
  } while (0)
