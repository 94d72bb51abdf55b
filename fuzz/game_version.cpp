// The "/gameVersion" record of the first-run copy, a property list in the
// writable resource root that decides whether the shipped resources are
// copied again. A version read back must survive being written and read.
#include <cstdint>
#include <string>

#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelResourceCopy.h"
#include "base/system/zelSettings.h"
#include "fuzz/FuzzTemp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zelframe::Settings::set("zel.flash_root", zelfuzz::scratchDir() + "Caches");
  zelframe::Settings::set("zel.data_dir", zelfuzz::scratchDir() + "data");
  zelCreateDirectory((zelfuzz::scratchDir() + "Caches").c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (256u << 10)) return 0;
  static std::string const path = ZELGeneralPlatformRequestResponser::versionRecordPath();
  if (!zelfuzz::writeFile(path, data, size)) return 0;
  ZELGeneralPlatformRequestResponser responser;
  int const version = responser.loadGameVersion();
  if (version != -1) {
    if (!responser.saveGameVersion(version)) __builtin_trap();
    if (responser.loadGameVersion() != version) __builtin_trap();
  }
  return 0;
}
