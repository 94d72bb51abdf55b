// Zip archives from resource updates, unpacked by FileUtil into a folder.
// Nothing may land outside that folder, whatever the entry names say.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "ZEL_Platform/platform/FileUtil.h"
#include "fuzz/FuzzTemp.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  // Deflate inflates up to about 1000 to 1, and every byte goes to disk.
  if (size > (1u << 14)) return 0;
  static std::string const base = zelfuzz::scratchDir() + "zip/";
  static std::string const target = base + "inside/out/";
  std::error_code ec;
  fs::remove_all(base, ec);
  fs::create_directories(target, ec);
  std::string const archive = base + "inside/in.zip";
  if (!zelfuzz::writeFile(archive, data, size)) return 0;

  (void)zelframe::FileUtil::unCompressFile(archive.c_str(), target.c_str());

  // Only the archive and the target folder may sit beside each other, and
  // nothing at all beside "inside".
  for (auto const& e : fs::directory_iterator(zelfuzz::scratchDir(), ec))
    if (e.path().filename() != "zip") __builtin_trap();
  for (auto const& e : fs::directory_iterator(base, ec))
    if (e.path().filename() != "inside") __builtin_trap();
  for (auto const& e : fs::directory_iterator(base + "inside", ec)) {
    std::string n = e.path().filename().string();
    if (n != "in.zip" && n != "out") __builtin_trap();
  }
  for (auto it = fs::recursive_directory_iterator(target, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_symlink(ec)) __builtin_trap();  // a link could point anywhere
  }
  fs::remove_all(base, ec);
  return 0;
}
