// Where the build put the demo resource set, for tests and the harness.
#pragma once
#include <string>

namespace demores {

// The built set's root (holding "bundle", "flash" and "replies").
std::string builtRoot();
// The engine's resource root of the set.
std::string bundleRoot();
// The tables and whatever else lies under the writable root; copy it into a
// folder of your own before pointing the writable root at it.
std::string flashRoot();
// The bytes of a demo reply ("login" for replies/login.json).
std::string replyPath(const std::string& name);

}  // namespace demores
