#include "support/package/PackageDir.h"

#include <cstdlib>
#include <string>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"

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

bool PackageDir::putRes(const std::string& pkgPath, const std::string& name, const Bytes& b,
                        bool inFlash) const {
  return writeFile((inFlash ? flash_ : bundle_) + resDirOf(pkgPath) + "/" + name, b);
}

bool PackageDir::putCheckerboard(PackFormat fmt, const std::string& relPath) const {
  PackageWriter w(4, 2, fmt);
  Bytes red = tinyPng(16, 16, 0xFFFF0000), blue = tinyPng(16, 16, 0xFF0000FF);
  FileRec r, b;
  r.name = "red.png";
  r.data = red;
  b.name = "blue.png";
  b.data = blue;
  w.addFile(r);
  w.addFile(b);
  if (fmt == PAKX && !(putRes(relPath, "red.png", red) && putRes(relPath, "blue.png", blue))) return false;
  ClipRec cr, cb;
  cr.res = 0;
  cr.w = 16;
  cr.h = 16;
  cb.res = 1;
  cb.w = 16;
  cb.h = 16;
  w.addClip(cr);
  w.addClip(cb);
  SceneRec sc;
  MapRec grid;
  grid.chips = {PackageWriter::mapChip(0), PackageWriter::mapChip(1)};
  grid.tileW = 16;
  grid.tileH = 16;
  grid.rows = 4;
  grid.cols = 4;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) grid.tiles.push_back(static_cast<uint8_t>((row + col) % 2));
  sc.layers = {grid};
  w.addScene(sc);
  return put(w, relPath);
}

}  // namespace zeltest
