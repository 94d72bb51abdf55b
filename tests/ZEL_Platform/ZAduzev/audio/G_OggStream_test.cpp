// Ogg streams made by sox and oggenc, compared with oggdec's decoding.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cstdio>

#include "ZEL_Platform/ZAduzev/audio/G_OggStream.h"
#include "support/media/MediaFiles.h"

using ZAduzev::G_OggStream;
using zeltest::shellQuote;

namespace {

class OggFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new zeltest::MediaDir();
    s_stereo = makeOgg("stereo", "-r 44100 -c 2", "0.6");
    s_mono = makeOgg("mono", "-r 22050 -c 1", "12.5");
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }
  static std::string makeOgg(const std::string& name, const std::string& format, const std::string& seconds) {
    std::string wav = s_dir->file(name + ".wav"), ogg = s_dir->file(name + ".ogg");
    if (!zeltest::runCommand("sox -n " + format + " -b 16 " + shellQuote(wav) + " synth " + seconds +
                             " sine 440 sine 660"))
      return "";
    if (!zeltest::runCommand("oggenc -Q -q 2 -o " + shellQuote(ogg) + " " + shellQuote(wav))) return "";
    return ogg;
  }
  static std::vector<uint8_t> readAll(G_OggStream& s, unsigned chunk) {
    std::vector<uint8_t> out;
    std::vector<char> buf(chunk);
    for (;;) {
      int n = s.getStreamBuffer(buf.data(), chunk, static_cast<unsigned>(out.size()));
      if (n <= 0) break;
      out.insert(out.end(), buf.begin(), buf.begin() + n);
    }
    return out;
  }
  static zeltest::MediaDir* s_dir;
  static std::string s_stereo, s_mono;
};
zeltest::MediaDir* OggFiles::s_dir = nullptr;
std::string OggFiles::s_stereo, OggFiles::s_mono;

TEST_F(OggFiles, FactsComeFromTheFile) {
  ASSERT_FALSE(s_mono.empty());
  G_OggStream mono(s_mono, false);
  EXPECT_EQ(AL_FORMAT_MONO16, mono.getStreamFormat());
  EXPECT_EQ(22050, mono.getStreamSamplesPerSec());
  EXPECT_EQ(uint64_t(12.5 * 22050) * 2, mono.getStreamTotalBytes());
  EXPECT_FLOAT_EQ(12.5f, mono.getStreamTotalSeconds());
  EXPECT_FALSE(mono.isOpen());  // the constructor closes it again
  G_OggStream stereo(s_stereo, false);
  EXPECT_EQ(AL_FORMAT_STEREO16, stereo.getStreamFormat());
  EXPECT_EQ(uint64_t(0.6 * 44100) * 4, stereo.getStreamTotalBytes());
}

TEST_F(OggFiles, DecodedPcmMatchesTheReferenceDecoder) {
  ASSERT_FALSE(s_stereo.empty());
  std::vector<uint8_t> ref =
      zeltest::commandOutput("oggdec -Q -R -b 16 -e 0 -s 1 -o - " + shellQuote(s_stereo));
  G_OggStream s(s_stereo, false);
  std::vector<uint8_t> pcm = readAll(s, 32768);
  ASSERT_EQ(s.getStreamTotalBytes(), pcm.size());
  ASSERT_EQ(ref.size(), pcm.size());
  int worst = 0;
  for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
    int a = int16_t(pcm[i] | (pcm[i + 1] << 8)), b = int16_t(ref[i] | (ref[i + 1] << 8));
    worst = std::max(worst, std::abs(a - b));
  }
  EXPECT_LE(worst, 8);  // integer decoder against the float one
  EXPECT_EQ(0, s.getStreamBuffer(reinterpret_cast<char*>(pcm.data()), 100,
                                 static_cast<unsigned>(s.getStreamTotalBytes())));
  EXPECT_FALSE(s.isOpen());  // the end closes the stream
}

TEST_F(OggFiles, CachedStreamServesRepeatsFromMemory) {
  ASSERT_FALSE(s_stereo.empty());
  std::string copy = s_dir->file("copy.ogg");
  ASSERT_TRUE(zeltest::writeBytes(copy, zeltest::readBytes(s_stereo)));
  G_OggStream cached(copy, true), plain(copy, false);
  std::vector<uint8_t> first = readAll(cached, 32768);
  EXPECT_EQ(first, readAll(plain, 5000));  // chunk sizes do not matter
  EXPECT_EQ(static_cast<int>(first.size()), cached.getCachedLength());
  std::remove(copy.c_str());
  EXPECT_EQ(first, readAll(cached, 32768));  // no file needed any more
  char buf[64];
  EXPECT_EQ(-1, plain.getStreamBuffer(buf, sizeof buf, 0));
}

TEST_F(OggFiles, BrokenFilesGiveErrors) {
  std::string junk = s_dir->file("junk.ogg");
  ASSERT_TRUE(zeltest::writeBytes(junk, std::vector<uint8_t>(4000, 0x55)));
  G_OggStream bad(junk, false);
  EXPECT_EQ(0u, bad.getStreamTotalBytes());
  EXPECT_FALSE(bad.openStream());
  char buf[64];
  EXPECT_EQ(0, bad.getStreamBuffer(buf, sizeof buf, 0));
  // A file cut in half: what decodes is delivered, then the end or an error.
  ASSERT_FALSE(s_mono.empty());
  std::vector<uint8_t> bytes = zeltest::readBytes(s_mono);
  bytes.resize(bytes.size() / 2);
  std::string cut = s_dir->file("cut.ogg");
  ASSERT_TRUE(zeltest::writeBytes(cut, bytes));
  G_OggStream half(cut, true);
  std::vector<char> big(1 << 20);
  unsigned offset = 0;
  int n;
  while ((n = half.getStreamBuffer(big.data(), static_cast<unsigned>(big.size()), offset)) > 0) offset += n;
  EXPECT_LE(offset, half.getStreamTotalBytes());
  G_OggStream missing(s_dir->file("none.ogg"), false);
  EXPECT_EQ(0u, missing.getStreamTotalBytes());
}

}  // namespace
