// Test inputs made by real encoders (ImageMagick, cwebp, oggenc, lame, sox)
// in a private temporary folder, and reference decodes by ImageMagick.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zeltest {

// A fresh folder under /tmp, removed by the destructor.
class MediaDir {
 public:
  MediaDir();
  ~MediaDir();
  MediaDir(const MediaDir&) = delete;
  MediaDir& operator=(const MediaDir&) = delete;
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// Runs a shell command; true when it exits with 0. Output is discarded.
bool runCommand(const std::string& cmd);
// Runs a shell command and returns its standard output bytes.
std::vector<uint8_t> commandOutput(const std::string& cmd);
std::vector<uint8_t> readBytes(const std::string& path);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Quotes a path for the shell.
std::string shellQuote(const std::string& s);
// The ImageMagick converter.
std::string imageMagick();

// A deterministic test picture: w x h pixels of `channels` bytes (3 or 4),
// rows top to bottom, with every channel varying across the picture.
std::vector<uint8_t> testPicture(int w, int h, int channels);
// Writes raw pixels ("rgb", "rgba" or "gray") and converts them with
// ImageMagick into `out`, with extra options placed before the output.
bool encodeRaw(const std::vector<uint8_t>& raw, int w, int h, const std::string& kind, const std::string& out,
               const std::string& options = "", const std::string& outPrefix = "");
// ImageMagick's own decoding of a file as 8-bit samples of `kind`.
std::vector<uint8_t> referencePixels(const std::string& file, const std::string& kind);

}  // namespace zeltest
