#include "client/Scene/Util/Setting.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/util/PrivateFile.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

const char* const kSettingFileName = "/setting";

namespace {

// Offsets of the fields in the file.
const size_t kOffVersion = 0;
const size_t kOffBackSound = 4;
const size_t kOffEffectSound = 5;
const size_t kOffFightSpeed = 6;
const size_t kOffFeedTimeStamp = 10;
// The versions from which the optional fields are present.
const int32_t kFightSpeedFromVersion = 2;
const int32_t kFeedStampFromVersion = 3;

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

int32_t int32At(const unsigned char* b) {
  int32_t v;
  std::memcpy(&v, b, sizeof v);
  return v;
}

}  // namespace

Setting* Setting::sharedInstance() {
  static Setting* instance = [] {
    Setting* s = new Setting();
    s->readSetting();
    return s;
  }();
  return instance;
}

std::string Setting::filePath() { return zelGetRomDataRoot() + kSettingFileName; }

void Setting::resetDefaults() {
  m_backSound = true;
  m_effectSound = true;
  m_fightSpeed = 0;
  m_feedTimeStamp = 0;
}

void Setting::reload() {
  resetDefaults();
  readSetting();
}

void Setting::readSetting() {
  FilePtr f(CPCUtils::getFile(filePath().c_str(), "rb"));
  if (!f) {
    saveSetting();
    return;
  }
  unsigned char b[kSettingFileSize];
  size_t n = std::fread(b, 1, sizeof b, f.get());
  // A file too short for the version and both flags is damaged: defaults.
  if (n < kOffFightSpeed) return;
  int32_t version = int32At(b + kOffVersion);
  m_backSound = b[kOffBackSound] != 0;
  m_effectSound = b[kOffEffectSound] != 0;
  // Fields the version announces but the file lacks keep their defaults.
  if (version >= kFightSpeedFromVersion && n >= kOffFightSpeed + 4)
    m_fightSpeed = int32At(b + kOffFightSpeed);
  if (version >= kFeedStampFromVersion && n >= kOffFeedTimeStamp + 4)
    m_feedTimeStamp = int32At(b + kOffFeedTimeStamp);
}

void Setting::saveSetting() {
  unsigned char b[kSettingFileSize];
  int32_t version = kSettingVersion;
  std::memcpy(b + kOffVersion, &version, 4);
  b[kOffBackSound] = m_backSound ? 1 : 0;
  b[kOffEffectSound] = m_effectSound ? 1 : 0;
  std::memcpy(b + kOffFightSpeed, &m_fightSpeed, 4);
  std::memcpy(b + kOffFeedTimeStamp, &m_feedTimeStamp, 4);
  writePrivateFile(filePath(), b, sizeof b);  // silent on failure: the values stay in memory
}

void Setting::setCanPlayBackSound(bool on) {
  m_backSound = on;
  if (on)
    SoundEngine::sharedInstance()->playBackgroundMusic(Menu_MUSIC, true, false);
  else
    SoundEngine::sharedInstance()->stopBackgroundMusic();
  saveSetting();
}

void Setting::setCanPlayEffectSound(bool on) {
  m_effectSound = on;
  saveSetting();
}

void Setting::setFightSpeed(int speed) {
  m_fightSpeed = speed;
  saveSetting();
}

void Setting::setFeedTimeStamp(int stamp) {
  m_feedTimeStamp = stamp;
  saveSetting();
}

}  // namespace zelframe
