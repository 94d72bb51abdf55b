#pragma once
// Icon packages for tests and benchmarks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Scene/Util/IconPackages.h"
#include "support/package/PackageDir.h"
#include "support/package/PackageWriter.h"

namespace zeltest {

// Builds a package of solid images: one file, clip, frame and action per
// image, so that action i shows image i.
// Packages by file name, as the resource manager hands them to icons, with
// the count of each taken and not yet released.
class IconSource : public zelframe::IconPackageSource {
 public:
  zelframe::CProject* takePackage(const char* name) override {
    auto it = projects.find(name);
    if (it == projects.end()) return nullptr;
    taken[name]++;
    return it->second.get();
  }
  void releasePackage(const char* name) override { taken[name]--; }
  // Loads the package written at `path` under its file name.
  bool load(const std::string& path) {
    auto project = std::make_unique<zelframe::CProject>(path, 0);
    if (!project->isLoaded()) return false;
    projects[path.substr(path.rfind('/') + 1)] = std::move(project);
    return true;
  }
  std::map<std::string, std::unique_ptr<zelframe::CProject>> projects;
  std::map<std::string, int> taken;
};

struct IconPack {
  explicit IconPack(std::string p) : path(std::move(p)) {}
  int image(const PackageDir& dir, int w, int h, uint32_t colour) {
    const int i = count++;
    FileRec f;
    // Names unique over all packages: the texture cache keys by name.
    f.name = path.substr(path.rfind('/') + 1, 4) + std::to_string(i) + ".png";
    writer.addFile(f);
    EXPECT_TRUE(dir.putRes(path, f.name, tinyPng(w, h, colour)));
    ClipRec c;
    c.res = i, c.w = w, c.h = h;
    writer.addClip(c);
    FrameRec fr;
    fr.entries = {FrameEntry{0, 0, i, false}};
    writer.addFrame(fr);
    ActionRec a;
    a.layers[0].keys = {KeyFrame{1, i, false, false}};
    return writer.addAction(a);
  }
  // An icon table: column 0 the action id, column 1 the key.
  void table(const std::vector<std::pair<int, int>>& keyToAction) { table(keyToAction, 1, 0, 2); }
  // A table of `columns` int columns with the key and the action id in the
  // columns given; the others hold 0.
  void table(const std::vector<std::pair<int, int>>& keyToAction, int keyColumn, int valueColumn,
             int columns) {
    TableRec t;
    t.name = "icons";
    t.rows = (int)keyToAction.size();
    t.columns.assign((size_t)columns, Column{"c", "int", {}});
    for (int c = 0; c < columns; c++) t.columns[(size_t)c].name = "c" + std::to_string(c);
    for (auto& kv : keyToAction) {
      for (int c = 0; c < columns; c++) {
        Cell cell;
        cell.value = c == keyColumn ? kv.first : c == valueColumn ? kv.second : 0;
        t.columns[(size_t)c].cells.push_back(cell);
      }
    }
    writer.addTable(t);
  }
  // A sprite whose frames are the actions given, in order.
  int sprite(const std::vector<int>& actions) {
    SpriteRec sp;
    sp.actions = actions;
    return writer.addSprite(sp);
  }
  std::string path;
  PackageWriter writer{4, 2};
  int count = 0;
};

}  // namespace zeltest
