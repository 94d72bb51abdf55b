#include "support/package/PackageDir.h"

#include <cstdlib>
#include <string>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Platform/platform/zelFileSystem.h"
#include "ZEL_Platform/platform/zelSettings.h"

namespace zeltest {

PackageDir::PackageDir() {
  char tmpl[] = "/tmp/zelpkgXXXXXX";
  char* d = mkdtemp(tmpl);
  base_ = d ? d : "/tmp/zelpkg";
  flash_ = base_ + "/flash";
  bundle_ = base_ + "/bundle";
  makeDirs(flash_);
  makeDirs(bundle_);
  zelframe::Settings::set("zel.flash_root", flash_);
  zelframe::Settings::set("zel.res_root", bundle_);
  zelframe::reloadStorageRoots();
  zelframe::CProject::resetPathFix();
}

PackageDir::~PackageDir() {
  zelframe::Settings::unset("zel.flash_root");
  zelframe::Settings::unset("zel.res_root");
  zelframe::reloadStorageRoots();
  std::string cmd = "rm -rf '" + base_ + "'";
  if (base_.rfind("/tmp/zelpkg", 0) == 0) (void)!std::system(cmd.c_str());
}

bool PackageDir::put(const PackageWriter& w, const std::string& relPath, bool inFlash) const {
  return putBytes(w.bytes(), relPath, inFlash);
}

bool PackageDir::putBytes(const Bytes& b, const std::string& relPath, bool inFlash) const {
  return writeFile((inFlash ? flash_ : bundle_) + relPath, b);
}

bool PackageDir::putRes(const std::string& pkgPath, const std::string& name, const Bytes& b, bool inFlash) const {
  return writeFile((inFlash ? flash_ : bundle_) + resDirOf(pkgPath) + "/" + name, b);
}

}  // namespace zeltest
