// The settings file ("key=value" lines) a run reads at start, and the
// host's --set assignments: every key the file sets must read back.
#include <cstdint>
#include <string>

#include "base/system/zelSettings.h"
#include "fuzz/FuzzTemp.h"

namespace Settings = zelframe::Settings;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (64u << 10)) return 0;
  static std::string const path = zelfuzz::scratchDir() + "settings.conf";
  if (!zelfuzz::writeFile(path, data, size)) return 0;
  Settings::clear();
  if (!Settings::loadFile(path)) __builtin_trap();
  std::string const text(reinterpret_cast<char const*>(data), size);
  // Each line on its own, as the host's flag hands it over.
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string const line = text.substr(start, end - start);
    if (Settings::parseAssignment(line)) {
      std::string key = line.substr(0, line.find('='));
      size_t b = key.find_first_not_of(" \t\r\n"), e = key.find_last_not_of(" \t\r\n");
      if (b == std::string::npos) __builtin_trap();  // an empty key was taken
      key = key.substr(b, e - b + 1);
      if (!Settings::has(key)) __builtin_trap();
      (void)Settings::getInt(key, -1);
    }
    start = end + 1;
  }
  Settings::clear();
  return 0;
}
