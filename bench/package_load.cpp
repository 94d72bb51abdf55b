// Loading a package of 2,000 objects and 20 MiB of resources, against
// reading the same bytes from disk in the same run into a buffer left
// unfilled before the read (as the loader's own is).
#include <chrono>
#include <cstdio>
#include <memory>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "bench_report.h"
#include "support/package/PackageDir.h"

using namespace zeltest;

int main() {
  if (!zelbench::wanted("package-load")) return 0;
  PackageDir dir;
  PackageWriter w(7, 0, PAK);
  w.fps = 30;
  const int files = 20;
  for (int i = 0; i < files; ++i) {
    FileRec f;
    f.data.assign(1 << 20, static_cast<uint8_t>(i));
    w.addFile(f);
  }
  for (int i = 0; i < 800; ++i) {
    ClipRec c;
    c.res = i % files;
    c.x = i % 64;
    c.w = 32;
    c.h = 32;
    w.addClip(c);
  }
  for (int i = 0; i < 500; ++i) {
    FrameRec f;
    f.entries = {{0, 0, i % 800, false}, {16, 8, (i + 1) % 800, false}};
    w.addFrame(f);
  }
  for (int i = 0; i < 400; ++i) {
    ActionRec a;
    a.layers[0].keys = {{2, i % 500, true, false}, {3, (i + 7) % 500, false, false}};
    w.addAction(a);
  }
  for (int i = 0; i < 270; ++i) {
    SpriteRec s;
    s.actions = {i % 400, (i + 1) % 400};
    w.addSprite(s);
  }
  for (int i = 0; i < 10; ++i) {
    SceneRec sc;
    MapRec sprites;
    sprites.layout = true;
    for (int k = 0; k < 20; ++k) sprites.chips.push_back(PackageWriter::spriteChip((i * 20 + k) % 270));
    for (int k = 0; k < 40; ++k) sprites.entries.push_back({k % 20, k * 10, k * 5});
    MapRec grid;
    grid.chips = {PackageWriter::mapChip(0)};
    grid.tileW = 32;
    grid.tileH = 32;
    grid.rows = 10;
    grid.cols = 10;
    grid.tiles.assign(100, 0);
    sc.layers = {grid, sprites};
    w.addScene(sc);
  }
  const char* path = "/res/Bench/big.pak";
  if (!dir.put(w, path)) {
    std::fprintf(stderr, "cannot write the package\n");
    return 1;
  }
  std::string full = dir.bundle() + path;

  const int rounds = 5;
  double readMs = 1e30, loadMs = 1e30;
  size_t bytes = 0;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    FILE* f = std::fopen(full.c_str(), "rb");
    if (f) {
      std::fseek(f, 0, SEEK_END);
      const size_t n = static_cast<size_t>(std::ftell(f));
      std::fseek(f, 0, SEEK_SET);
      std::unique_ptr<char[]> buf(new char[n]);  // not zeroed
      bytes = std::fread(buf.get(), 1, n, f);
      std::fclose(f);
    }
    double t = zelbench::msSince(t0);
    if (t < readMs) readMs = t;

    t0 = std::chrono::steady_clock::now();
    {
      zelframe::CProject p(path, 0);
      if (!p.isLoaded() || p.GetSize(zelframe::ATYPE_FILE) != files) {
        std::fprintf(stderr, "package did not load\n");
        return 1;
      }
      t = zelbench::msSince(t0);
    }
    if (t < loadMs) loadMs = t;
  }
  (void)bytes;
  zelbench::report("package-load", loadMs, "ms", readMs > 0 ? loadMs / readMs : 0, "file-read");
  return 0;
}
