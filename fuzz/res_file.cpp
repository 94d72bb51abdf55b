// Images of a downloaded package as its resource files decode them: held in
// the package (".pak") or named beside it (".pakx"). The first byte picks
// the version and the kind, two more give the length of the file records;
// the bytes after them are the image every named file gets.
#include <cstdint>
#include <string>

#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "fuzz/PackageTarget.h"

using namespace zelframe;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string const flash = zelfuzz::scratchDir() + "flash";
  Settings::set("zel.flash_root", flash);
  Settings::set("zel.res_root", zelfuzz::scratchDir() + "bundle");
  Settings::set("zel.data_dir", zelfuzz::scratchDir() + "data");
  zelCreateDirectory((flash + "/res").c_str());
  return 0;
}

namespace {

void checkTexture(CResFile& file) {
  ProxyTexture* texture = file.getProxyTexture();
  if (!texture) return;
  if (file.getWidth() != texture->getWidth() || file.getHeight() != texture->getHeight()) __builtin_trap();
  if (texture->getOriginalWidth() > texture->getWidth() ||
      texture->getOriginalHeight() > texture->getHeight())
    __builtin_trap();
  if (texture->getTextureID() != 0) __builtin_trap();  // nothing here uploads
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size < 3 || size > (1u << 20)) return 0;
  zelfuzz::PackageVersion const v = zelfuzz::packageVersion(data[0] >> 1);
  bool const named = data[0] & 1;
  size_t records = (size_t(data[1]) << 8) | data[2];
  if (records > size - 3) records = size - 3;
  uint8_t const* image = data + 3 + records;
  size_t const imageSize = size - 3 - records;

  int const index = zelfuzz::newTableOrder(v) ? 1 : 0;  // where resource files sit
  std::unique_ptr<CProject> project = zelfuzz::loadPackage(zelfuzz::packageHead(v, index), data + 3, records,
                                                           named ? "images.pakx" : "images.pak");
  if (!project) return 0;
  for (int i = 0; i < project->GetSize(ATYPE_FILE); ++i) {
    CResFile* file = dynamic_cast<CResFile*>(project->GetObject(i, ATYPE_FILE));
    if (!file) __builtin_trap();
    if (named && !file->getFileName().empty()) {
      std::string const target = zelGetFlashResRoot() + "/res/" + file->getFileName();
      zelCreateDirectory(target.substr(0, target.rfind('/')).c_str());
      if (!zelfuzz::writeFile(target, image, imageSize)) continue;
      // Safe names stay inside the package's resource folder.
      if (file->getImagePath() != target) __builtin_trap();
    }
    file->decodeImage();
    checkTexture(*file);
    // A second user shares the texture; the last one to leave frees it.
    if (file->AddUsedTime() != 1 || file->AddUsedTime() != 2) __builtin_trap();
    checkTexture(*file);
    file->releaseImage();
    if (file->DecUsedTime() != 1 || file->DecUsedTime() != 0) __builtin_trap();
    if (file->getProxyTexture()) __builtin_trap();
    (void)file->GetFileData().size();
  }
  return 0;
}
