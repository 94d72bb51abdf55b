// The platform player decodes mp3 files whole: an ID3v2 tag that declares
// far more bytes than the file holds must not make the decoder allocate
// them, while files with real tags still play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/audio/AVAudioPlayer.h"
#include "support/media/MediaFiles.h"
#include "support/process/PeakGrowth.h"

using zeltest::shellQuote;

namespace {

// Far below the 256 MiB the largest ID3v2 size field can state.
const long kPeakBoundMiB = 32;

TEST(Mp3Player, DeclaredTagSizesCostNothingBeyondTheFile) {
  zeltest::MediaDir dir;
  const std::string wav = dir.file("tone.wav");
  ASSERT_TRUE(zeltest::runCommand("sox -n -r 22050 -c 1 -b 16 " + shellQuote(wav) + " synth 0.3 sine 440"));
  ASSERT_TRUE(
      zeltest::runCommand("lame --quiet " + shellQuote(wav) + " " + shellQuote(dir.file("plain.mp3"))));
  ASSERT_TRUE(zeltest::runCommand("lame --quiet --add-id3v2 --tt Title --ta Artist " + shellQuote(wav) + " " +
                                  shellQuote(dir.file("tagged.mp3"))));
  const std::vector<uint8_t> plain = zeltest::readBytes(dir.file("plain.mp3"));
  ASSERT_FALSE(plain.empty());
  // A 10-byte ID3v2.3 header whose size field (7 bits a byte) says 256 MiB.
  // Made at its whole size: GCC 12 takes an insert behind a fixed-size
  // start for an overflow.
  const uint8_t tag[] = {'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
  std::vector<uint8_t> huge(sizeof tag + plain.size());
  std::copy(tag, tag + sizeof tag, huge.begin());
  std::copy(plain.begin(), plain.end(), huge.begin() + sizeof tag);
  ASSERT_TRUE(zeltest::writeBytes(dir.file("huge-tag.mp3"), huge));

  struct Case {
    const char* name;
    bool plays;
  };
  const Case cases[] = {
      {"plain.mp3", true}, {"tagged.mp3", true}, {"huge-tag.mp3", false},  // the tag swallows the whole file
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    zeltest::PeakOutcome o = zeltest::measurePeakGrowth([&] {
      std::string error;
      AVAudioPlayer* p = AVAudioPlayer::initWithContentsOfURL(path, &error);
      bool ok = p && p->duration() > 0.2 && p->duration() < 0.5;
      delete p;
      return ok;
    });
    EXPECT_EQ(c.plays, o.decoded) << c.name;
    EXPECT_GE(o.peakGrowthMiB, 0) << c.name;
    EXPECT_LT(o.peakGrowthMiB, kPeakBoundMiB) << c.name;
  }
}

}  // namespace
