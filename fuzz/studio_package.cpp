// Editor packages (".pakx" and ".pak") as a resource update delivers them:
// the first byte picks the format, the rest is the package file. Every
// object the load keeps is then looked up once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "fuzz/FuzzTemp.h"

using namespace zelframe;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  static std::string const root = zelfuzz::scratchDir();
  std::string const name = (data[0] & 1) ? "package.pak" : "package.pakx";
  if (!zelfuzz::writeFile(root + name, data + 1, size - 1)) return 0;

  // No package by that name: the constructor's own search finds nothing.
  std::unique_ptr<CProject> project(new CProject("none", 0));
  bool loaded = project->LoadResPackageL(root, name);
  (void)loaded;
  for (int type = 0; type < ATYPE_MAX_NUM; ++type) {
    int n = project->GetSize(type);
    if (n < 0) __builtin_trap();
    std::vector<CABase*>* list = project->GetObjectList(type);
    if (list && static_cast<int>(list->size()) != n) __builtin_trap();
    for (int i = 0; i < n; ++i) {
      CABase* o = project->GetObject(i, static_cast<ActionType>(type));
      if (o) (void)project->SearchActionID(type, o);
    }
    (void)project->GetObject(n, static_cast<ActionType>(type));
    (void)project->GetObject(-1, static_cast<ActionType>(type));
  }
  return 0;
}
