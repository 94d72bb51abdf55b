#include "support/media/MediaFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace zeltest {

MediaDir::MediaDir() {
  char tmpl[] = "/tmp/zelmedia.XXXXXX";
  char* p = mkdtemp(tmpl);
  m_path = p ? p : "/tmp";
}

MediaDir::~MediaDir() {
  if (m_path.rfind("/tmp/zelmedia.", 0) == 0) runCommand("rm -rf " + shellQuote(m_path));
}

std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

bool runCommand(const std::string& cmd) {
  std::string full = cmd + " >/dev/null 2>&1";
  return std::system(full.c_str()) == 0;
}

std::vector<uint8_t> commandOutput(const std::string& cmd) {
  std::vector<uint8_t> out;
  FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.insert(out.end(), buf, buf + n);
  pclose(p);
  return out;
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::vector<uint8_t> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::string imageMagick() {
  struct stat st;
  if (stat("/usr/bin/convert", &st) == 0) return "/usr/bin/convert";
  return "convert";
}

std::vector<uint8_t> testPicture(int w, int h, int channels) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * channels];
      p[0] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
      if (channels > 1) p[1] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
      if (channels > 2) p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 0xFF);
      if (channels > 3) p[3] = static_cast<uint8_t>(255 - ((x + y) * 3 & 0xFF));
    }
  return px;
}

bool encodeRaw(const std::vector<uint8_t>& raw, int w, int h, const std::string& kind, const std::string& out,
               const std::string& options, const std::string& outPrefix) {
  std::string rawPath = out + ".raw";
  if (!writeBytes(rawPath, raw)) return false;
  std::string cmd = imageMagick() + " -size " + std::to_string(w) + "x" + std::to_string(h) + " -depth 8 " +
                    kind + ":" + shellQuote(rawPath) + " " + options + " " + shellQuote(outPrefix + out);
  bool ok = runCommand(cmd);
  unlink(rawPath.c_str());
  return ok;
}

std::vector<uint8_t> referencePixels(const std::string& file, const std::string& kind) {
  return commandOutput(imageMagick() + " " + shellQuote(file) + " -depth 8 " + kind + ":-");
}

}  // namespace zeltest
