// A throw-away pair of resource roots (writable and bundle) for package
// tests; the engine's roots point at them while the object lives.
#pragma once
#include <string>

#include "support/package/PackageWriter.h"

namespace zeltest {

class PackageDir {
 public:
  PackageDir();
  ~PackageDir();
  PackageDir(const PackageDir&) = delete;
  PackageDir& operator=(const PackageDir&) = delete;

  const std::string& flash() const { return flash_; }
  const std::string& bundle() const { return bundle_; }
  // Writes a package under the bundle (or writable) root at relPath.
  bool put(const PackageWriter& w, const std::string& relPath, bool inFlash = false) const;
  bool putBytes(const Bytes& b, const std::string& relPath, bool inFlash = false) const;
  // A resource of a ".pakx" package at pkgPath.
  bool putRes(const std::string& pkgPath, const std::string& name, const Bytes& b,
              bool inFlash = false) const;
  // A package whose one scene is a 4 x 4 board of red and blue 16-pixel
  // tiles, red at the top left, its images beside it for ".pakx".
  bool putCheckerboard(PackFormat fmt, const std::string& relPath) const;

 private:
  std::string base_, flash_, bundle_;
};

}  // namespace zeltest
