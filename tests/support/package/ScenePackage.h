// Builds the small ".pakx" packages that screen tests load: solid-colour
// images, clips over them, one-frame actions, sprites, map scenes of layout
// layers and keyed text tables, written at a resource path of a PackageDir.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/package/PackageDir.h"
#include "support/package/PackageWriter.h"

namespace zeltest {

class ScenePackage {
 public:
  // `path`: the package's path under the bundle root.
  ScenePackage(const PackageDir& dir, std::string path);

  // A resource file of one colour; returns its file index.
  int image(const std::string& name, int w, int h, uint32_t argb);
  // A clip of w x h over resource `res`; returns its index.
  int clip(int res, int w, int h, const CommonRec& common = CommonRec());
  // A frame showing `clip` at its origin.
  int frame(int clip);
  // An action of `keys` key frames, each showing `frame` for `duration`
  // editor frames.
  int action(int keys = 1, int duration = 1, int frame = 0);
  // `count` alike sprites of the actions given; returns the first index.
  int sprites(const std::vector<int>& actions, int count);
  int scene(const std::vector<MapRec>& layers);
  // A table of one int column and one row of 0, for a slot nothing reads.
  int fillerTable(const std::string& name = "other");
  // An int key column (firstKey, firstKey + 1, ...) and a String column
  // holding the texts, one row each.
  int textTable(const std::string& name, const std::string& keyColumn, const std::string& textColumn,
                const std::vector<std::string>& texts, int firstKey = 0);
  int table(const TableRec& t) { return writer.addTable(t); }
  // Writes the package (its images are written as they are added).
  void write() const;

  PackageWriter writer{4, 2};
  const std::string path;

 private:
  const PackageDir& dir_;
};

// A layout layer: empty, or one chip per clip id given (item layers) over
// a w x h board of `tile`-pixel tiles.
MapRec layoutLayer(const std::vector<int>& chipClips = {}, int tile = 0, int w = 0, int h = 0);
// A layout layer of sprite chips, one per sprite id given.
MapRec spriteLayer(const std::vector<int>& spriteIds);

}  // namespace zeltest
