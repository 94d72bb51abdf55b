#pragma once
// Icon packages for tests and benchmarks.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/package/PackageDir.h"
#include "support/package/PackageWriter.h"

namespace zeltest {

// Builds a package of solid images: one file, clip, frame and action per
// image, so that action i shows image i.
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
  void table(const std::vector<std::pair<int, int>>& keyToAction) {
    TableRec t;
    t.name = "icons";
    t.rows = (int)keyToAction.size();
    Column value{"action", "int", {}}, key{"key", "int", {}};
    for (auto& kv : keyToAction) {
      Cell k, v;
      k.value = kv.first, v.value = kv.second;
      key.cells.push_back(k), value.cells.push_back(v);
    }
    t.columns = {value, key};
    writer.addTable(t);
  }
  std::string path;
  PackageWriter writer{4, 2};
  int count = 0;
};

}  // namespace zeltest
