// Sound files that are not Ogg, as the platform player opens them: mp3 (or
// anything else) decoded whole with libmpg123. Nothing is played.
#include <cstdint>
#include <memory>
#include <string>

#include "ZEL_Platform/ZAduzev/audio/AVAudioPlayer.h"
#include "fuzz/FuzzTemp.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (256u << 10)) return 0;  // decoding is linear but slow per byte
  static std::string const path = zelfuzz::scratchDir() + "sound.mp3";
  if (!zelfuzz::writeFile(path, data, size)) return 0;
  std::string error;
  std::unique_ptr<AVAudioPlayer> player(AVAudioPlayer::initWithContentsOfURL(path, &error));
  if (player) {
    if (!(player->duration() > 0)) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  return 0;
}
