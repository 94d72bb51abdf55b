#include "support/vny/VnyFixture.h"

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/PropertyList.h"
#include "sources/common/AnaModel.h"
#include "support/fs/TestDir.h"

namespace vnytest {

namespace {
const char* const kRootSettings[] = {"zel.data_dir", "zel.rom_root", "zel.flash_root", "zel.res_root",
                                     "vny.system_version_plist"};
}

void VnyTest::SetUp() {
  home_ = zeltest::testFile("home");
  res_ = zeltest::testFile("res");
  fnd::makeDirectories(res_);
  zelframe::Settings::set("zel.data_dir", home_);
  zelframe::Settings::set("zel.rom_root", home_ + "/Documents");
  zelframe::Settings::set("zel.flash_root", home_ + "/Caches");
  zelframe::Settings::set("zel.res_root", res_);
  zelframe::reloadStorageRoots();
  writeInfo(fnd::Dictionary{{"CFBundleIdentifier", fnd::Value("com.varnok.game")},
                            {"CFBundleVersion", fnd::Value("917")}});
  vny::AnaModel::resetForTesting();
}

void VnyTest::TearDown() {
  vny::AnaModel::resetForTesting();
  for (const char* key : kRootSettings) zelframe::Settings::unset(key);
  zelframe::reloadStorageRoots();
  fnd::NSBundle::mainBundle()->reload();
}

void VnyTest::writeInfo(const fnd::Dictionary& info) {
  fnd::writePropertyListFile(res_ + "/Info.plist", fnd::Value(info));
  fnd::NSBundle::mainBundle()->reload();
}

void VnyTest::restart() { vny::AnaModel::resetForTesting(); }

std::string VnyTest::documents() const { return fnd::documentsDirectory(); }
std::string VnyTest::caches() const { return fnd::cachesDirectory(); }

}  // namespace vnytest
