// Where icons take their UI packages: the resource manager fills this when
// it starts; without it every icon stays empty.
#pragma once

namespace zelframe {

class CProject;

class IconPackageSource {
 public:
  virtual ~IconPackageSource() {}
  // The package by file name (for example "shop.pakx"), or null.
  virtual CProject* takePackage(const char* name) = 0;
  virtual void releasePackage(const char* name) = 0;
};

void setIconPackageSource(IconPackageSource* source);
IconPackageSource* iconPackageSource();

}  // namespace zelframe
