#include "tools/demores/DemoRes.h"

#include "tools/demores/Description.h"

namespace demores {

std::string builtRoot() { return DEMORES_BUILT_ROOT; }
std::string bundleRoot() { return builtRoot() + "/" + kBundleDir; }
std::string flashRoot() { return builtRoot() + "/" + kFlashDir; }
std::string replyPath(const std::string& name) { return builtRoot() + "/replies/" + name + ".wyz"; }

}  // namespace demores
