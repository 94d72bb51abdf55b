// The platform player decodes mp3 files whole: an ID3v2 tag that declares
// far more bytes than the file holds must not make the decoder allocate
// them, while files with real tags still play.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/audio/AVAudioPlayer.h"
#include "support/media/MediaFiles.h"

using zeltest::shellQuote;

namespace {

long vmPeakKiB() {
  std::ifstream in("/proc/self/status");
  std::string word;
  while (in >> word)
    if (word == "VmPeak:") {
      long kib = 0;
      in >> kib;
      return kib;
    }
  return -1;
}

struct Outcome {
  bool decoded = false;
  long peakGrowthMiB = -1;
};

// Runs the open in a child, whose peak address space starts at its current
// size, and reports how far the peak grew.
Outcome measured(const std::function<bool()>& open) {
  int fds[2];
  EXPECT_EQ(0, pipe(fds));
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    long before = vmPeakKiB();
    long report[2] = {open() ? 1 : 0, 0};
    report[1] = (vmPeakKiB() - before) / 1024;
    ssize_t wrote = write(fds[1], report, sizeof report);
    _exit(wrote == sizeof report ? 0 : 1);
  }
  close(fds[1]);
  long report[2] = {0, -1};
  ssize_t got = read(fds[0], report, sizeof report);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome out;
  if (got == sizeof report && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    out.decoded = report[0] != 0;
    out.peakGrowthMiB = report[1];
  }
  return out;
}

// Far below the 256 MiB the largest ID3v2 size field can state.
const long kPeakBoundMiB = 32;

TEST(Mp3Player, DeclaredTagSizesCostNothingBeyondTheFile) {
  zeltest::MediaDir dir;
  const std::string wav = dir.file("tone.wav");
  ASSERT_TRUE(zeltest::runCommand("sox -n -r 22050 -c 1 -b 16 " + shellQuote(wav) + " synth 0.3 sine 440"));
  ASSERT_TRUE(zeltest::runCommand("lame --quiet " + shellQuote(wav) + " " + shellQuote(dir.file("plain.mp3"))));
  ASSERT_TRUE(zeltest::runCommand("lame --quiet --add-id3v2 --tt Title --ta Artist " + shellQuote(wav) + " " +
                                  shellQuote(dir.file("tagged.mp3"))));
  const std::vector<uint8_t> plain = zeltest::readBytes(dir.file("plain.mp3"));
  ASSERT_FALSE(plain.empty());
  // A 10-byte ID3v2.3 header whose size field (7 bits a byte) says 256 MiB.
  std::vector<uint8_t> huge = {'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
  huge.insert(huge.end(), plain.begin(), plain.end());
  ASSERT_TRUE(zeltest::writeBytes(dir.file("huge-tag.mp3"), huge));

  struct Case {
    const char* name;
    bool plays;
  };
  const Case cases[] = {
      {"plain.mp3", true},
      {"tagged.mp3", true},
      {"huge-tag.mp3", false},  // the tag swallows the whole file
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    Outcome o = measured([&] {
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
