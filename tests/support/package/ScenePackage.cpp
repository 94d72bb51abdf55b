#include "support/package/ScenePackage.h"

#include <gtest/gtest.h>

#include <utility>

namespace zeltest {

ScenePackage::ScenePackage(const PackageDir& dir, std::string p) : path(std::move(p)), dir_(dir) {}

int ScenePackage::image(const std::string& name, int w, int h, uint32_t argb) {
  FileRec f;
  f.name = name;
  EXPECT_TRUE(dir_.putRes(path, name, tinyPng(w, h, argb))) << name;
  return writer.addFile(f);
}

int ScenePackage::clip(int res, int w, int h, const CommonRec& common) {
  ClipRec c;
  c.common = common;
  c.res = res;
  c.w = w;
  c.h = h;
  return writer.addClip(c);
}

int ScenePackage::frame(int clip) {
  FrameRec f;
  f.entries = {FrameEntry{0, 0, clip, false}};
  return writer.addFrame(f);
}

int ScenePackage::action(int keys, int duration, int frame) {
  ActionRec a;
  a.layers[0].keys.assign(static_cast<size_t>(keys), KeyFrame{duration, frame, false, false});
  return writer.addAction(a);
}

int ScenePackage::sprites(const std::vector<int>& actions, int count) {
  SpriteRec s;
  s.actions = actions;
  int first = -1;
  for (int i = 0; i < count; ++i) {
    const int index = writer.addSprite(s);
    if (i == 0) first = index;
  }
  return first;
}

int ScenePackage::scene(const std::vector<MapRec>& layers) {
  SceneRec s;
  s.layers = layers;
  return writer.addScene(s);
}

int ScenePackage::fillerTable(const std::string& name) {
  TableRec t;
  t.name = name;
  t.rows = 1;
  t.columns = {{"v", "int", {Cell{"", 0}}}};
  return writer.addTable(t);
}

int ScenePackage::textTable(const std::string& name, const std::string& keyColumn,
                            const std::string& textColumn, const std::vector<std::string>& texts,
                            int firstKey) {
  TableRec t;
  t.name = name;
  t.rows = static_cast<int>(texts.size());
  Column key{keyColumn, "int", {}}, text{textColumn, "String", {}};
  for (size_t i = 0; i < texts.size(); ++i) {
    key.cells.push_back(Cell{"", firstKey + static_cast<int>(i)});
    text.cells.push_back(Cell{texts[i], 0});
  }
  t.columns = {key, text};
  return writer.addTable(t);
}

void ScenePackage::write() const { EXPECT_TRUE(dir_.put(writer, path)) << path; }

MapRec layoutLayer(const std::vector<int>& chipClips, int tile, int w, int h) {
  MapRec m;
  m.layout = true;
  for (int clip : chipClips) m.chips.push_back(PackageWriter::mapChip(clip));
  if (tile > 0) {
    m.tileW = tile;
    m.tileH = tile;
    m.cols = w / tile;
    m.rows = h / tile;
  }
  return m;
}

MapRec spriteLayer(const std::vector<int>& spriteIds) {
  MapRec m;
  m.layout = true;
  for (int id : spriteIds) m.chips.push_back(PackageWriter::spriteChip(id));
  return m;
}

}  // namespace zeltest
