// The game's sounds for tests, made once by sox, oggenc and lame: a
// two-second effect and a second's music, placed under the sound folder.
#pragma once
#include <string>

#include "support/media/MediaFiles.h"
#include "support/package/PackageWriter.h"

namespace soundtest {

const char* const kSoundPath = "/res/Varnok/Sound/";

class SoundFiles {
 public:
  SoundFiles() {
    using zeltest::shellQuote;
    std::string wav = dir_.file("tone.wav");
    ok_ =
        zeltest::runCommand("sox -n -r 44100 -c 2 -b 16 " + shellQuote(wav) + " synth 2.0 sine 440") &&
        zeltest::runCommand("oggenc -Q -q 0 -o " + shellQuote(dir_.file("e.ogg")) + " " + shellQuote(wav)) &&
        zeltest::runCommand("lame --quiet " + shellQuote(wav) + " " + shellQuote(dir_.file("m.mp3")));
  }
  // Copies the effects and the menu music under root + the sound folder.
  bool installInto(const std::string& root) const {
    if (!ok_) return false;
    std::string base = root + kSoundPath;
    bool done = true;
    for (const char* e : {"Effect/press.ogg", "Effect/kaizhan.ogg"})
      done = done && zeltest::writeFile(base + e, zeltest::readBytes(dir_.file("e.ogg")));
    return done && zeltest::writeFile(base + "Music/menu.mp3", zeltest::readBytes(dir_.file("m.mp3")));
  }

 private:
  zeltest::MediaDir dir_;
  bool ok_ = false;
};

}  // namespace soundtest
