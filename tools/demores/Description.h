// The demo resource set: packages, configuration tables and sounds read
// from a checked-in description (JSON) and written into a resource folder
// laid out as the engine's resource roots expect.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/package/PackageWriter.h"

namespace Json {
class Value;
}

namespace demores {

// The folders of a built set, below its root.
const char* const kBundleDir = "bundle";  // the engine's resource root
const char* const kFlashDir = "flash";    // copied into a writable root
const char* const kResPath = "res/Varnok/ScreenSize.640x1024/";
const char* const kSoundPath = "res/Varnok/Sound/";
const char* const kTableFolder = "ClientDataTable/";
const char* const kScriptFolder = "Script/";
// The description's folder of scripts (copied below kScriptFolder).
const char* const kScriptDescDir = "scripts";
// What the client's first-run copy takes from the bundle.
const char* const kFirstRunFolders[] = {"Script", "ClientDataTable", "Activity"};
// The package format version the set is written in.
const int kPackageMajor = 4, kPackageMinor = 2;

struct ImageFile {
  std::string name;  // file name in the package's resource folder
  int w = 0, h = 0;
  zeltest::Bytes png;
};

// One package's objects in the order of their indices.
struct PackageModel {
  std::string name;  // "CommonScene.pakx"
  std::vector<ImageFile> images;
  std::vector<zeltest::ClipRec> clips;
  std::vector<zeltest::FrameRec> frames;
  std::vector<zeltest::ActionRec> actions;
  std::vector<zeltest::SpriteRec> sprites;
  std::vector<zeltest::SceneRec> scenes;
  std::vector<zeltest::TableRec> tables;
  std::vector<zeltest::CombinerRec> combiners;
  // Objects by name, for the tests and the screens' checks.
  std::map<std::string, int> clipIndex, spriteIndex, actionIndex, frameIndex, imageIndex;

  zeltest::PackageWriter writer() const;
};

// A description error names the file and what is wrong with it.
struct Error : std::runtime_error {
  explicit Error(const std::string& m) : std::runtime_error(m), message(m) {}
  std::string message;
};

// Builds one package from its fragments (already parsed, in file-name
// order). Throws Error.
PackageModel buildPackage(const std::string& name,
                          const std::vector<std::pair<std::string, Json::Value>>& fragments);

// The record of a combiner's action tree: the root's type code and what
// follows it (the description's node form, README). Throws Error; `where`
// names the place in the description. `objects` gives the index of a named
// object of the package: (kind, name) -> index, throwing when unknown.
struct TreeRecord {
  int code = 255;
  zeltest::Bytes record;
  int rootId = 0;  // the root's node number
};
TreeRecord encodeActionTree(const Json::Value& tree, const std::string& where,
                            const std::function<int(const std::string&, const std::string&)>& objects);

// "#RRGGBB" or "#AARRGGBB" as ARGB. Throws Error.
uint32_t parseColour(const std::string& text);

// Builds the whole set from the description folder into outRoot (replaced).
// wyzDescriptions: the structure descriptions the tables and the login
// reply are written with. Throws Error.
void buildAll(const std::string& descRoot, const std::vector<std::string>& wyzDescriptions,
              const std::string& outRoot);

}  // namespace demores
