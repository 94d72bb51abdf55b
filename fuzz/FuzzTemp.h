// A private scratch folder for targets whose decoder reads a path, removed
// when the fuzzer exits.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zelfuzz {

inline std::string& scratchHolder() {
  static std::string dir;
  return dir;
}

inline void removeScratch() {
  std::string const& d = scratchHolder();
  if (d.empty()) return;
  // Only ever our own mkdtemp folder: no quoting trouble in its name.
  std::string cmd = "rm -rf '" + d + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "fuzz: could not remove %s\n", d.c_str());
}

// The folder, ending in '/'.
inline std::string const& scratchDir() {
  std::string& d = scratchHolder();
  if (d.empty()) {
    char const* base = std::getenv("TMPDIR");
    std::string t = std::string(base && *base ? base : "/tmp") + "/zel-fuzz-XXXXXX";
    if (!mkdtemp(&t[0])) std::abort();
    d = t + "/";
    std::atexit(removeScratch);
  }
  return d;
}

inline bool writeFile(std::string const& path, uint8_t const* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace zelfuzz
