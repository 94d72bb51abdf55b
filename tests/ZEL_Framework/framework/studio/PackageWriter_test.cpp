// The package writer checked byte by byte against the documented layouts,
// so that writer and loader cannot share one misreading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "support/package/PackageDir.h"
#include "support/package/PackageWriter.h"

using zeltest::Bytes;
using zeltest::PackageWriter;

namespace {

Bytes hex(std::initializer_list<int> v) {
  Bytes b;
  for (int x : v) b.push_back(static_cast<uint8_t>(x));
  return b;
}

TEST(PackageWriterGolden, VariableIntegersUseTheDocumentedForms) {
  struct Case {
    int value;
    Bytes bytes;
  };
  const Case cases[] = {
      {5, hex({0x05})},
      {-5, hex({0x45})},
      {0, hex({0x00})},
      {63, hex({0x3F})},
      {-63, hex({0x7F})},
      {256, hex({0x81, 0x00})},
      {-256, hex({0xA1, 0x00})},
      {0x12345, hex({0xC1, 0x23, 0x45})},
      {-0x123456, hex({0xE8, 0x12, 0x34, 0x56})},
      {0x7FFFFFFF, hex({0xF0, 0x7F, 0xFF, 0xFF, 0xFF})},
  };
  for (const Case& c : cases) EXPECT_EQ(zeltest::encodeVarint(c.value), c.bytes) << c.value;
}

TEST(PackageWriterGolden, ClipWordsMatchTheWorkedExample) {
  PackageWriter w(4, 2);
  zeltest::ClipRec c;
  c.res = 5;
  c.x = 300;
  c.y = 100;
  c.transparency = 5;
  c.transform = 1;
  c.w = 200;
  c.h = 200;
  // common record (empty property array) then the two words
  EXPECT_EQ(w.clip(c), hex({0x00, 0x00, 0x05, 0x12, 0xC0, 0x64, 0x0A, 0x46, 0x40, 0xC8}));

  c.res = 300;  // needs the 16-bit index from 4.2 on
  Bytes wide = w.clip(c);
  ASSERT_EQ(wide.size(), 12u);
  EXPECT_EQ(wide[2], 0xFF);
  EXPECT_EQ(wide[10], 0x01);
  EXPECT_EQ(wide[11], 0x2C);

  zeltest::ClipRec none;
  none.noImage = true;
  EXPECT_EQ(PackageWriter(3, 0).clip(none), hex({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  none.res = 3;
  EXPECT_EQ(PackageWriter(4, 2).clip(none),
            hex({0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x03}));
}

TEST(PackageWriterGolden, FrameEntriesPackOffsetsAndClip) {
  PackageWriter w(3, 0);
  zeltest::FrameRec f;
  f.entries = {{-1, -1022, 5, false}, {2000, -3, 7, false}};
  EXPECT_EQ(w.frame(f), hex({0x00, 0x02, 0x7F, 0xE0, 0x08, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0xD0, 0xFF,
                             0xFD, 0x00, 0x07}));
}

TEST(PackageWriterGolden, KeyFramesUseShortOrLongForm) {
  zeltest::LayerRec l;
  l.keys = {{3, 5, true, false}, {64, 1024, false, false}};
  // 4.0: no loop byte, a tween byte per key frame
  EXPECT_EQ(PackageWriter(4, 0).layer(l),
            hex({0x00, 0x02, 0x0C, 0x05, 0x01, 0xFF, 0xFF, 0x40, 0x04, 0x00, 0x00}));
  // 3.9: no tween bytes; 7.0: a loop byte first
  EXPECT_EQ(PackageWriter(3, 9).layer(l), hex({0x00, 0x02, 0x0C, 0x05, 0xFF, 0xFF, 0x40, 0x04, 0x00}));
  l.loop = true;
  Bytes v7 = PackageWriter(7, 0).layer(l);
  ASSERT_FALSE(v7.empty());
  EXPECT_EQ(v7[0], 0x01);
}

TEST(PackageWriterGolden, MapChipRecords) {
  EXPECT_EQ(PackageWriter::mapChip(5), hex({0x00, 0x05}));
  EXPECT_EQ(PackageWriter::mapChip(0x1234), hex({0x0F, 0xFF, 0x12, 0x34}));
  EXPECT_EQ(PackageWriter::spriteChip(9), hex({0x00, 0x09}));
}

TEST(PackageWriterGolden, HeaderAndTableOrderPerVersion) {
  PackageWriter v30(3, 0);
  v30.fps = 15;
  Bytes expect = hex({0, 0, 0, 0, 3, 0, 1, 0, 0, 0, 15, 10});
  for (int i = 0; i < 10; ++i) {
    expect.push_back(0);
    expect.push_back(0);
  }
  EXPECT_EQ(v30.bytes(), expect);

  // 3.1 carries the project's common record right after the version.
  PackageWriter v31(3, 1);
  v31.project.props = {7};
  Bytes b = v31.bytes();
  EXPECT_EQ(Bytes(b.begin() + 4, b.begin() + 11), hex({3, 1, 0x00, 0x01, 0x07, 1, 0}));

  // Before 3.3 the data tables come seventh; from 3.3 first.
  EXPECT_EQ(PackageWriter(3, 2).tableType(0), 1);
  EXPECT_EQ(PackageWriter(3, 2).tableType(6), 0);
  EXPECT_EQ(PackageWriter(3, 3).tableType(0), 0);
  EXPECT_EQ(PackageWriter(3, 3).tableType(6), 6);
}

TEST(PackageWriterGolden, ResourceRecordsByFormat) {
  zeltest::FileRec f;
  f.name = "a.png";
  f.data = hex({1, 2, 3});
  EXPECT_EQ(PackageWriter(3, 0, zeltest::PAKX).file(f), hex({0, 5, 'a', '.', 'p', 'n', 'g'}));
  EXPECT_EQ(PackageWriter(3, 0, zeltest::PAK).file(f), hex({0, 3, 1, 2, 3}));
  f.longLength = true;
  EXPECT_EQ(PackageWriter(3, 0, zeltest::PAK).file(f), hex({0xFF, 0xFF, 0, 0, 0, 3, 1, 2, 3}));
  // particle files carry the name in both formats
  f.longLength = false;
  EXPECT_EQ(PackageWriter(3, 0, zeltest::PAK).particle(f),
            hex({0, 3, 1, 2, 3, 0, 5, 'a', '.', 'p', 'n', 'g'}));
}

TEST(PackageWriterGolden, TableCellsByColumnType) {
  PackageWriter w(3, 5);
  zeltest::TableRec t;
  t.name = "T";
  t.rows = 1;
  zeltest::Cell c;
  c.value = -2;
  zeltest::Cell e;
  e.enumTable = 2;
  e.enumRow = 5;
  t.columns = {{"a", "short", {c}}, {"b", "Value", {c}}, {"c", "Enum", {e}}};
  EXPECT_EQ(w.table(t),
            hex({0,   0,            // common
                 0,   1,   'T',     // name
                 0,   3,   0,   1,  // columns, rows
                 0,   1,   'a', 0,   5,    's', 'h', 'o', 'r', 't', 0xFF, 0xFE, 0,   1,   'b', 0, 5, 'V',
                 'a', 'l', 'u', 'e', 0x42, 0,   1,   'c', 0,   4,   'E',  'n',  'u', 'm', 0,   2, 0, 5}));
}

// Every kind of record the writer makes, in every layout it knows, is read
// back by the loader to the package's last byte: a record the two lay out
// differently would leave bytes over (or fail the load).
struct Layout {
  int major, minor;
  zeltest::PackFormat format;
};

class PackageWriterRoundTrip : public ::testing::TestWithParam<Layout> {};

TEST_P(PackageWriterRoundTrip, TheLoaderConsumesEveryByte) {
  using namespace zeltest;
  const Layout& l = GetParam();
  PackageWriter w(l.major, l.minor, l.format);
  w.extension = hex({1, 2, 3});
  w.project.props = {0, 0, 0, 0, 0, 2};
  w.project.user = {7, -8};
  FileRec f;
  f.name = "a.png";
  f.data = hex({1, 2, 3, 4});
  f.longLength = true;
  w.addFile(f);
  ClipRec clip;
  clip.w = 4;
  clip.h = 4;
  clip.common.props = {1, 2};
  w.addClip(clip);
  ClipRec none;
  none.noImage = true;
  w.addClip(none);
  FrameRec frame;
  frame.entries = {{1, 2, 0, false}, {3, 4, 1, true}};
  w.addFrame(frame);
  ActionRec action;
  action.layers = {LayerRec{true, {{2, 0, true, false}, {70, 0, false, true}}}, LayerRec{}};
  w.addAction(action);
  SpriteRec sprite;
  sprite.actions = {0};
  w.addSprite(sprite);
  SceneRec scene;
  MapRec grid;
  grid.chips = {PackageWriter::mapChip(0), PackageWriter::mapChip(0x1FFF)};
  grid.tileW = 8;
  grid.tileH = 8;
  grid.rows = 1;
  grid.cols = 2;
  grid.tiles = {0, 255};
  MapRec sprites;
  sprites.layout = true;
  sprites.chips = {PackageWriter::spriteChip(0)};
  sprites.entries = {{0, 1, 2}, {255, 0, 0}};
  MapRec events;
  events.layout = true;
  events.entries = {{0, 5, 5}};
  scene.layers = {grid, sprites, events, sprites};
  w.addScene(scene);
  TableRec table;
  table.name = "All";
  table.rows = 2;
  const char* types[] = {"String", "byte",   "short", "int",     "boolean",  "Value",
                         "Enum",   "Sprite", "Path",  "File",    "Particle", "Clip",
                         "Frame",  "Action", "Scene", "IDAlias", "Table",    "Combiner"};
  for (const char* type : types) {
    Cell a, b;
    a.text = "x";
    b.textAbsent = true;
    a.value = 1;
    b.value = -70000;
    a.enumTable = 0;
    a.enumRow = 1;
    table.columns.push_back({std::string("c_") + type, type, {a, b}});
  }
  w.addTable(table);
  PathRec path;
  path.points = {{0, 0, 0, 0}, {5, 6, 100, 9}};
  w.addPath(path);
  w.addParticle(f);
  CombinerRec combiner;
  combiner.classType = 5;
  combiner.actionCode = 1;  // a sequence of two delays
  combiner.actionRecord = ByteWriter().s8(2).u8(21).be32(100).u8(21).be32(200).bytes();
  w.addCombiner(combiner);
  CombinerRec wide;
  wide.wide = true;
  wide.x = -5000;
  w.addCombiner(wide);

  PackageDir dir;
  const std::string pkg = l.format == PAK ? "/res/RoundTrip/p.pak" : "/res/RoundTrip/p.pakx";
  ASSERT_TRUE(dir.put(w, pkg));
  zelframe::CProject loaded(pkg, 0);
  ASSERT_TRUE(loaded.isLoaded());
  EXPECT_EQ(loaded.getTrailingBytes(), 0);
  const int counts[] = {1, 1, 2, 1, 1, 1, 1, 1, 1, 2};
  for (int type = 0; type < zelframe::ATYPE_MAX_NUM; ++type)
    EXPECT_EQ(loaded.GetSize(type), counts[type]) << type;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PackageWriterRoundTrip,
                         ::testing::Values(Layout{3, 0, zeltest::PAKX}, Layout{3, 1, zeltest::PAK},
                                           Layout{3, 2, zeltest::PAKX}, Layout{3, 3, zeltest::PAK},
                                           Layout{3, 5, zeltest::PAKX}, Layout{4, 0, zeltest::PAK},
                                           Layout{4, 2, zeltest::PAKX}, Layout{7, 0, zeltest::PAK},
                                           Layout{7, 0, zeltest::PAKX}),
                         [](const ::testing::TestParamInfo<Layout>& param) {
                           return "v" + std::to_string(param.param.major) + "_" +
                                  std::to_string(param.param.minor) +
                                  (param.param.format == zeltest::PAK ? "_pak" : "_pakx");
                         });

}  // namespace
