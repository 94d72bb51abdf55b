// Every root the stores use, moved into the test's own folder for the
// test's life; the stores forget what they read before and after.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "support/fs/TestDir.h"

namespace zeltest {

class StoreRoots : public ::testing::Test {
 protected:
  void SetUp() override {
    home = testFile("home");
    res = testFile("res");
    zelCreateDirectory(res.c_str());
    zelframe::Settings::set("zel.data_dir", home);
    zelframe::Settings::set("zel.rom_root", home + "/Documents");
    zelframe::Settings::set("zel.flash_root", home + "/Caches");
    zelframe::Settings::set("zel.res_root", res);
    zelframe::Settings::set("zel.pasteboard_dir", testFile("pasteboards"));
    forget();
  }
  void TearDown() override {
    for (const char* k :
         {"zel.data_dir", "zel.rom_root", "zel.flash_root", "zel.res_root", "zel.pasteboard_dir"}) {
      zelframe::Settings::unset(k);
    }
    forget();
  }
  static void forget() {
    zelframe::reloadStorageRoots();
    fnd::NSBundle::mainBundle()->reload();
    fnd::NSUserDefaults::standardUserDefaults()->reload();
  }

  std::string home, res;
};

}  // namespace zeltest
