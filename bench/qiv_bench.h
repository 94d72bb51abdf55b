// The data roots of the analytics figures, in a folder of their own.
#pragma once
#include <string>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/NSUserDefaults.h"

namespace zelbench {

inline void useQivRoots(const std::string& dir) {
  zelframe::Settings::set("zel.data_dir", dir);
  zelframe::Settings::set("zel.rom_root", dir + "/Documents");
  zelframe::Settings::set("zel.flash_root", dir + "/Caches");
  zelframe::Settings::set("zel.pasteboard_dir", dir + "/pasteboards");
  zelframe::reloadStorageRoots();
  fnd::NSUserDefaults::standardUserDefaults()->reload();
}

}  // namespace zelbench
