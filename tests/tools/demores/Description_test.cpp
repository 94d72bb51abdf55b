// The description's objects become the package records, table rows and
// files the engine reads; bad descriptions are refused with their place.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "support/fs/TestDir.h"
#include "tools/demores/Description.h"
#include "tools/demores/WyzJson.h"

namespace fs = std::filesystem;
using zeltest::Bytes;

namespace {

Json::Value parse(const std::string& text) {
  Json::CharReaderBuilder b;
  Json::Value v;
  std::string errs;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  EXPECT_TRUE(r->parse(text.data(), text.data() + text.size(), &v, &errs)) << errs;
  return v;
}

const char kSmallPackage[] = R"({
  "images": [{"name": "red", "w": 20, "h": 10, "colour": "#FF0000"}],
  "clips": [{"name": "bg", "image": "red"}],
  "scenes": [{"index": 0, "w": 20, "h": 10, "items": [{"id": 1, "clip": "bg", "x": 3, "y": 4}]}],
  "tables": [{"index": 0, "name": "t", "columns": [{"name": "n", "type": "int"}, {"name": "s", "type": "String"}],
              "rows": [[7, "好"]]}]
})";

demores::PackageModel small() {
  return demores::buildPackage("Demo.pakx", {{"demo.json", parse(kSmallPackage)}});
}

}  // namespace

// Records worked out by hand from the package layout of version 4.2.
TEST(DemoDescription, SmallPackageGivesTheRecordsWorkedOutByHand) {
  demores::PackageModel m = small();
  zeltest::PackageWriter w = m.writer();
  ASSERT_EQ(m.images.size(), 1u);
  EXPECT_EQ(m.images[0].name, "Demo_red.png");
  ASSERT_EQ(m.clips.size(), 1u);
  // Common record (no properties), image 0 at 0,0, then 20 x 10.
  EXPECT_EQ(w.clip(m.clips[0]), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x0A}));
  ASSERT_EQ(m.scenes.size(), 1u);
  const Bytes emptyLayer = {0x80, 0x00, 0x00, 0x00, 0x14, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
  Bytes scene = {0x00, 0x00, 0x00, 0x03,
                 // the items: chips 0 and 1 (both clip 0), one 20 x 10 tile,
                 // one entry: chip 1 at 3,4
                 0x80, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x01,
                 0x00, 0x01, 0x01, 0x00, 0x03, 0x00, 0x04};
  scene.insert(scene.end(), emptyLayer.begin(), emptyLayer.end());  // the sprites
  scene.insert(scene.end(), emptyLayer.begin(), emptyLayer.end());  // the events
  EXPECT_EQ(w.scene(m.scenes[0]), scene);
  ASSERT_EQ(m.tables.size(), 1u);
  // Name "t", 2 columns of 1 row: "n" int 7, "s" String in UTF-8.
  EXPECT_EQ(w.table(m.tables[0]),
            (Bytes{0x00, 0x00, 0x00, 0x01, 't',  0x00, 0x02, 0x00, 0x01, 0x00, 0x01, 'n',  0x00,
                   0x03, 'i',  'n',  't',  0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 's',  0x00, 0x06,
                   'S',  't',  'r',  'i',  'n',  'g',  0x00, 0x03, 0xE5, 0xA5, 0xBD}));
}

TEST(DemoDescription, FragmentsShareNamesAndFillIndexGaps) {
  demores::PackageModel m = demores::buildPackage(
      "Two.pakx",
      {{"a.json",
        parse(R"({"buttons": [{"name": "ok", "w": 20, "h": 10, "colour": "#00FF00", "pressed": "#008000"}],
                            "scenes": [{"index": 2, "w": 40, "h": 20,
                                        "sprites": [{"id": 0, "sprite": "ok", "x": 5, "y": 5}]}]})")},
       {"b.json", parse(R"({"scenes": [{"index": 0, "w": 20, "h": 20,
                                        "items": [{"id": 4, "w": 20, "h": 20, "colour": "#0000FF"}]}]})")}});
  ASSERT_EQ(m.scenes.size(), 3u);
  EXPECT_TRUE(m.scenes[1].layers[0].entries.empty());
  ASSERT_EQ(m.sprites.size(), 1u);
  // Action 0 shows the button at rest, action 1 pressed.
  EXPECT_EQ(m.sprites[0].actions, (std::vector<int>{0, 1}));
  EXPECT_EQ(m.images[1].png, zeltest::tinyPng(20, 10, 0xFF008000));
  ASSERT_EQ(m.scenes[2].layers[1].entries.size(), 1u);
  EXPECT_EQ(m.scenes[2].layers[1].chips[0], zeltest::PackageWriter::spriteChip(0));
  // The rectangle item got an image and clip of its own, as chip 4.
  ASSERT_EQ(m.scenes[0].layers[0].chips.size(), 5u);
  EXPECT_EQ(m.scenes[0].layers[0].chips[4], zeltest::PackageWriter::mapChip(m.clipIndex.at("scene0.item4")));
  EXPECT_EQ(m.images.back().png, zeltest::tinyPng(20, 20, 0xFF0000FF));
}

// A chip-only sprite is a chip a screen copies out: it has no layout entry,
// so it is drawn only where the screen puts its copy.
TEST(DemoDescription, AChipOnlySpriteHasItsChipButNoEntry) {
  demores::PackageModel m = demores::buildPackage(
      "Chip.pakx",
      {{"a.json",
        parse(R"({"buttons": [{"name": "ok", "w": 20, "h": 10, "colour": "#00FF00", "pressed": "#008000"},
                                     {"name": "help", "w": 10, "h": 10, "colour": "#0000FF", "pressed": "#000080"}],
                          "scenes": [{"index": 0, "w": 40, "h": 20,
                                      "sprites": [{"id": 0, "sprite": "ok", "x": 5, "y": 5},
                                                  {"id": 1, "sprite": "help", "x": 0, "y": 0, "chipOnly": true}]}]})")}});
  ASSERT_EQ(m.scenes.size(), 1u);
  const zeltest::MapRec& sprites = m.scenes[0].layers[1];
  ASSERT_EQ(sprites.chips.size(), 2u);
  EXPECT_EQ(sprites.chips[1], zeltest::PackageWriter::spriteChip(m.spriteIndex.at("help")));
  ASSERT_EQ(sprites.entries.size(), 1u);
  EXPECT_EQ(sprites.entries[0].chip, 0);
}

// A guide page's item carries its role in the editor's user ints; tables
// name the package's objects, which the tool turns into their indices.
TEST(DemoDescription, ItemsCarryUserIntsAndCellsNameObjects) {
  demores::PackageModel m = demores::buildPackage(
      "Page.pakx",
      {{"p.json",
        parse(R"({"buttons": [{"name": "ok", "w": 20, "h": 10, "colour": "#00FF00", "pressed": "#008000"}],
                            "scenes": [{"index": 0, "w": 40, "h": 40, "items": [{"id": 0, "x": 5, "y": 5,
                                        "w": 30, "h": 20, "colour": "#FF0000", "user": [2, 0, 0]}]}],
                            "tables": [{"index": 0, "name": "t",
                                        "columns": [{"name": "a", "type": "int"}, {"name": "s", "type": "int"}],
                                        "rows": [[{"action": "ok.pressed"}, {"sprite": "ok"}]]}]})")}});
  zeltest::PackageWriter w = m.writer();
  // The button made clips 0 and 1 and images 0 and 1: the item's clip is 2 on image 2.
  const int clip = m.clipIndex.at("scene0.item0");
  ASSERT_EQ(clip, 2);
  // Properties: 6 slots, slot 5 = 1 (user ints follow); user ints 2, 0, 0;
  // image 2 at 0,0; 30 x 20.
  EXPECT_EQ(w.clip(m.clips[clip]), (Bytes{0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x03, 0x02,
                                          0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x14}));
  ASSERT_EQ(m.tables.size(), 1u);
  EXPECT_EQ(m.tables[0].columns[0].cells[0].value, 1);
  EXPECT_EQ(m.tables[0].columns[1].cells[0].value, 0);
}

// Sprites the client looks up by number keep the index given, whichever
// fragment gives them; the others take the free indices in order.
TEST(DemoDescription, SpritesKeepTheirIndicesAcrossFragments) {
  demores::PackageModel m = demores::buildPackage(
      "Main.pakx",
      {{"a.json", parse(R"({"buttons": [{"name": "ok", "index": 5, "w": 10, "h": 10, "colour": "#00FF00",
                                         "pressed": "#008000"}],
                            "sprites": [{"name": "free", "actions": ["ok"]}]})")},
       {"b.json", parse(R"({"sprites": [{"name": "two", "index": 2, "actions": ["ok.pressed"]},
                                        {"name": "next", "actions": ["ok", "ok.pressed"]}],
                            "scenes": [{"index": 0, "w": 20, "h": 20,
                                        "sprites": [{"id": 0, "sprite": "ok", "x": 0, "y": 0}]}]})")}});
  ASSERT_EQ(m.sprites.size(), 6u);
  EXPECT_EQ(m.spriteIndex.at("free"), 0);
  EXPECT_EQ(m.spriteIndex.at("next"), 1);
  EXPECT_EQ(m.spriteIndex.at("two"), 2);
  EXPECT_EQ(m.spriteIndex.at("ok"), 5);
  EXPECT_EQ(m.sprites[5].actions, (std::vector<int>{0, 1}));
  EXPECT_TRUE(m.sprites[3].actions.empty());  // a gap
  EXPECT_EQ(m.scenes[0].layers[1].chips[0], zeltest::PackageWriter::spriteChip(5));
  try {
    demores::buildPackage("Two.pakx",
                          {{"a.json", parse(R"({"buttons": [{"name": "a", "index": 3, "w": 1, "h": 1,
                                            "colour": "#000000", "pressed": "#000000"}]})")},
                           {"b.json", parse(R"({"sprites": [{"name": "b", "index": 3,
                                            "actions": ["a"]}]})")}});
    ADD_FAILURE() << "two sprites at index 3 accepted";
  } catch (const demores::Error& e) {
    EXPECT_NE(e.message.find("b.json"), std::string::npos) << e.message;
    EXPECT_NE(e.message.find("sprite 3 is also a"), std::string::npos) << e.message;
  }
}

namespace {

// An image of the set decoded as the engine decodes it.
struct Decoded {
  explicit Decoded(const Bytes& png)
      : t(zelDecodeTexture(reinterpret_cast<const char*>(png.data()), static_cast<unsigned>(png.size()),
                           ZAduzev::IMAGE_TYPE_PNG)) {}
  ~Decoded() { delete t; }
  uint32_t rgb(int x, int y) const {
    uint32_t v = t->getPixel(x, y, ZAduzev::BYTE_ORDER_MEMORY, 0);  // R, G, B, A in memory
    return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
  }
  // Pixels far from the ground colour; the lightest and darkest channel
  // among them.
  int ink(uint32_t ground, int* lightest = nullptr, int* darkest = nullptr) const {
    int n = 0, top = 0, bottom = 255;
    for (int y = 0; y < static_cast<int>(t->getOriginalHeight(0)); ++y)
      for (int x = 0; x < static_cast<int>(t->getOriginalWidth(0)); ++x) {
        uint32_t p = rgb(x, y);
        int far = 0, high = 0, low = 255;
        for (int sh : {16, 8, 0}) {
          int c = int(p >> sh & 0xFF);
          far = std::max(far, std::abs(c - int(ground >> sh & 0xFF)));
          high = std::max(high, c);
          low = std::min(low, c);
        }
        if (far > 80) ++n, top = std::max(top, high), bottom = std::min(bottom, low);
      }
    if (lightest) *lightest = top;
    if (darkest) *darkest = bottom;
    return n;
  }
  ZAduzev::G_ABaseTexture* t;
};

}  // namespace

// A labelled image keeps its size and colour round the text; the text is
// white on dark grounds and dark on light ones.
TEST(DemoDescription, LabelsAreDrawnIntoTheirImages) {
  demores::PackageModel m = demores::buildPackage("Labels.pakx", {{"labels.json", parse(R"({
    "images": [{"name": "plain", "w": 120, "h": 50, "colour": "#203040"},
               {"name": "named", "w": 120, "h": 50, "colour": "#203040", "label": "主城"},
               {"name": "light", "w": 120, "h": 50, "colour": "#F0E0C0", "label": "OK"}],
    "buttons": [{"name": "switch", "w": 80, "h": 40, "colour": "#3C8D40", "pressed": "#7A2E20",
                 "label": "开", "pressedLabel": "关"}],
    "scenes": [{"index": 0, "w": 200, "h": 100,
                "items": [{"id": 0, "x": 0, "y": 0, "w": 160, "h": 80, "colour": "#B71C1C", "label": "武将"}]}]
  })")}});
  auto image = [&](const char* name) -> const Bytes& { return m.images.at(m.imageIndex.at(name)).png; };
  int bright = 0, dark = 255;
  Decoded plain(image("plain")), named(image("named")), light(image("light"));
  ASSERT_TRUE(plain.t && named.t && light.t);
  EXPECT_EQ(plain.ink(0x203040), 0);
  EXPECT_EQ(named.t->getOriginalWidth(0), 120u);
  EXPECT_EQ(named.t->getOriginalHeight(0), 50u);
  for (auto xy : {std::make_pair(1, 1), {118, 1}, {1, 48}, {118, 48}, {5, 25}})
    EXPECT_EQ(named.rgb(xy.first, xy.second), 0x203040u) << xy.first << "," << xy.second;
  EXPECT_GT(named.ink(0x203040, &bright), 60);
  EXPECT_GT(bright, 200);
  EXPECT_GT(light.ink(0xF0E0C0, nullptr, &dark), 30);
  EXPECT_LT(dark, 60);

  Decoded on(image("switch")), off(image("switch.pressed"));
  ASSERT_TRUE(on.t && off.t);
  EXPECT_GT(on.ink(0x3C8D40), 20);
  EXPECT_GT(off.ink(0x7A2E20), 20);
  EXPECT_NE(on.ink(0x3C8D40), off.ink(0x7A2E20));  // two different words

  Decoded item(image("scene0.item0"));
  ASSERT_TRUE(item.t);
  EXPECT_GT(item.ink(0xB71C1C), 60);
}

TEST(DemoDescription, BadDescriptionsAreRefusedWithTheirPlace) {
  struct Case {
    const char* json;
    const char* says;
  } cases[] = {
      {R"({"clips": [{"name": "c", "image": "missing"}]})", "no image named \"missing\""},
      {R"({"images": [{"name": "a", "w": 1, "h": 1, "colour": "red"}]})", "bad colour"},
      {R"({"images": [{"name": "a", "w": 1, "h": 1, "colour": "#000000"}, {"name": "a", "w": 1, "h": 1,
          "colour": "#000000"}]})",
       "named twice"},
      {R"({"scenes": [{"index": 0, "w": 10, "h": 10}, {"index": 0, "w": 10, "h": 10}]})", "given twice"},
      {R"({"scenes": [{"index": 0, "w": 0, "h": 10}]})", "positive size"},
      {R"({"scenes": [{"index": 0, "w": 10, "h": 10, "items": [{"id": 300, "w": 1, "h": 1, "colour": "#000000"}]}]})",
       "out of 0..254"},
      {R"({"tables": [{"index": 0, "name": "t", "columns": [{"name": "n", "type": "int"}], "rows": [["x"]]}]})",
       "holds numbers"},
      {R"({"tables": [{"index": 0, "name": "t", "columns": [{"name": "n", "type": "float"}]}]})",
       "unknown column type"},
      {R"({"scene": []})", "unknown section"},
      {R"({"images": [{"name": "a", "w": 3000, "h": 1, "colour": "#000000"}], "clips": [{"name": "c", "image": "a"}]})",
       "1..2047 pixels wide"},
      {R"({"tables": [{"index": 0, "name": "t", "columns": [{"name": "n", "type": "int"}],
          "rows": [[{"action": "nothing"}]]}]})",
       "no action named \"nothing\""},
      {R"({"tables": [{"index": 0, "name": "t", "columns": [{"name": "n", "type": "int"}],
          "rows": [[{"scene": "x"}]]}]})",
       "not \"scene\""},
      {R"({"scenes": [{"index": 0, "w": 10, "h": 10, "items": [{"id": 0, "w": 1, "h": 1, "colour": "#000000",
          "user": ["role"]}]}]})",
       "list of whole numbers"},
      {R"({"images": [{"name": "a", "w": 40, "h": 20, "colour": "#000000", "label": "@/etc/hostname"}]})",
       "a label is plain text"},
      {R"({"buttons": [{"name": "b", "w": 40, "h": 20, "colour": "#000000", "pressed": "#000000",
          "label": "50%"}]})",
       "a label is plain text"},
      {R"({"combiners": [{"index": 0, "object": {"sprite": "none"}}]})", "no sprite named \"none\""},
      {R"({"images": [{"name": "a", "w": 1, "h": 1, "colour": "#000000"}], "clips": [{"name": "a", "image": "a"}],
          "combiners": [{"index": 0, "object": {"clip": "a"}, "tree": {"jump": {"ms": 1}}}]})",
       "a node is one of"},
      {R"({"images": [{"name": "a", "w": 1, "h": 1, "colour": "#000000"}], "clips": [{"name": "a", "image": "a"}],
          "combiners": [{"index": 0, "object": {"clip": "a"}, "tree": {"seq": [{"delay": {"ms": 1}, "id": 1}]}}]})",
       "this node is number 0, not 1"},
      {R"({"images": [{"name": "a", "w": 1, "h": 1, "colour": "#000000"}], "clips": [{"name": "a", "image": "a"}],
          "combiners": [{"index": 0, "object": {"clip": "a"}, "tree": {"delay": {"ms": -5}}}]})",
       "is not negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      demores::buildPackage("Bad.pakx", {{"bad.json", parse(c.json)}});
      ADD_FAILURE() << "accepted";
    } catch (const demores::Error& e) {
      EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
      EXPECT_NE(e.message.find("bad.json"), std::string::npos) << e.message;
    }
  }
}

// A combiner's record and its action tree, worked out by hand from the
// combiner record and the records of each node kind.
TEST(DemoDescription, CombinerTreeGivesTheRecordWorkedOutByHand) {
  const char kCombiner[] = R"({
    "images": [{"name": "dot", "w": 4, "h": 4, "colour": "#FFFFFF"}],
    "clips": [{"name": "dot", "image": "dot"}],
    "frames": [{"name": "dot", "clips": [{"clip": "dot"}]}],
    "actions": [{"name": "dot", "keys": [{"frame": "dot"}]}],
    "sprites": [{"name": "dot", "actions": ["dot"], "index": 2}],
    "combiners": [{"index": 1, "object": {"sprite": "dot"}, "x": 10, "y": -4,
      "tree": {"id": 7, "seq": [
        {"moveTo": {"ms": 150, "x": 12, "y": -3}, "id": 0},
        {"spawn": [{"scale": {"ms": 500, "x": 1.5, "y": 2}}, {"delay": {"ms": 1000}, "id": 2}], "id": 3},
        {"call": {"name": "close", "seconds": 0.25}, "id": 4},
        {"place": {"object": {"sprite": "dot"}, "x": 4, "y": 5, "run": {"fadeOut": {"ms": 300}, "id": 5}}, "id": 6}
      ]}}]
  })";
  demores::PackageModel m = demores::buildPackage("Demo.pakx", {{"demo.json", parse(kCombiner)}});
  ASSERT_EQ(m.combiners.size(), 2u);
  zeltest::PackageWriter w = m.writer();
  // Index 0 is a gap: no tree (action code 255) on sprite 0 at the origin.
  EXPECT_EQ(w.combiner(m.combiners[0]), (Bytes{0x00, 0x00, 0x80, 0x10, 0x00, 0x00, 0x04, 0xFF}));
  const Bytes expected = {
      0x00, 0x00,              // common record: no properties
      0x81, 0x4F, 0xF0, 0x02,  // x 10 + 1024 << 21 | y -4 + 1024 << 10 | component 2
      0x05,                    // a sprite
      0x01,                    // the root: a sequence
      0x04,                    // of four
      0x07, 0x00, 0x00, 0x00, 0x96, 0x00, 0x00, 0x2E, 0xE0, 0xFF, 0xFF, 0xF4,
      0x48,        // move to 12,-3 in 150 ms
      0x02, 0x02,  // spawn of two
      0x09, 0x00, 0x00, 0x01, 0xF4, 0x00, 0x00, 0x05, 0xDC, 0x00, 0x00, 0x07,
      0xD0,                                                                    // scale to 1.5,2 in 500 ms
      0x15, 0x00, 0x00, 0x03, 0xE8,                                            // delay 1000 ms
      0x2D, 0x00, 0x05, 'c',  'l',  'o',  's',  'e',  0x00, 0x00, 0x00, 0xFA,  // call "close", 0.25 s
      0x2F, 0x01, 0x0C, 0x00, 0x00, 0x01, 0x2C,        // placed object running a fade-out of 300 ms
      0x05, 0x00, 0x00, 0x00, 0x02,                    // sprite 2
      0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 0x13, 0x88,  // at 4,5
      0x00, 0x00, 0x00, 0x00,                          // unturned
      0x00, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x03, 0xE8,  // unscaled
      0x00, 0x00, 0x00, 0xFF, 0x01,                    // opaque, visible
  };
  EXPECT_EQ(w.combiner(m.combiners[1]), expected);
}

class DemoWyz : public ::testing::Test {
 protected:
  DemoWyz() {
    std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
    for (const char* d : {"GameDBConfigProto.wyz", "ClientDataTable.wyz"})
      cat.load(src + "/client/Scene/DBSearcher/desc/" + d);
  }
  demores::WyzCatalogue cat;
};

// Bytes worked out by hand: heads are (tag << 4) | type; an optional field
// left out is not written, a required one is written as its zero.
TEST_F(DemoWyz, RowBytesAreWorkedOutByHand) {
  struct Case {
    const char* type;
    const char* json;
    std::vector<unsigned char> bytes;
  } cases[] = {
      // tag 0 the number 5 in its one-byte form, tag 1 the two-byte text
      {"GameDBConfigProto::TErrorInfo",
       R"({"iID": 5, "sErrorDesc": "ab"})",
       {0x00, 0x05, 0x16, 0x02, 'a', 'b'}},
      {"GameDBConfigProto::TErrorInfo", R"({"sErrorDesc": "ab"})", {0x16, 0x02, 'a', 'b'}},
      {"GameDBConfigProto::TErrorInfo", "{}", {}},
      // the required map: its head, then the count 0 as a zero field
      {"ClientDataTable::TDErrorInfo", "{}", {0x08, 0x0C}},
      // one row: count 1, key 7, then the row as structure tag 1 around tag 0 = 7
      {"ClientDataTable::TDErrorInfo",
       R"({"mapData": {"7": {"iID": 7}}})",
       {0x08, 0x00, 0x01, 0x00, 0x07, 0x1A, 0x00, 0x07, 0x0B}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(cat.encode(c.type, parse(c.json)), c.bytes);
  }
}

TEST_F(DemoWyz, TableRowsReadBackThroughTheGeneratedStructure) {
  auto body = cat.encode("ClientDataTable::TDErrorInfo",
                         parse(R"({"mapData": {"12": {"iID": 12, "sErrorDesc": "错误"}, "3": {"iID": 3}}})"));
  ClientDataTable::TDErrorInfo t;
  oyb::WyzReader is(body.data(), body.size());
  t.readFrom(is);
  ASSERT_EQ(t.mapData.size(), 2u);
  EXPECT_EQ(t.mapData[12].sErrorDesc, ZAduzev::G_CodeConverter::toGbk("错误"));
  EXPECT_EQ(t.mapData[3].iID, 3);
}

TEST_F(DemoWyz, UnknownFieldsAndWrongKindsAreRefused) {
  const char* bad[] = {R"({"iId": 5})", R"({"iID": "five"})", R"({"sErrorDesc": 5})"};
  for (const char* b : bad) {
    SCOPED_TRACE(b);
    EXPECT_THROW(cat.encode("GameDBConfigProto::TErrorInfo", parse(b)), demores::Error);
  }
}

// The whole set from a description folder: packages with their images
// beside them, tables under the writable root, sounds under the sound path,
// scripts below the script folder.
TEST_F(DemoWyz, SetIsLaidOutAsTheResourceRootsExpect) {
  const std::string base = zeltest::testDir();
  fs::path desc = fs::path(base) / "desc";
  fs::create_directories(desc / "packages/Demo.pakx");
  fs::create_directories(desc / "tables");
  fs::create_directories(desc / "media");
  std::ofstream(desc / "packages/Demo.pakx/demo.json") << kSmallPackage;
  std::ofstream(desc / "tables/errors.json")
      << R"({"tables": [{"type": "TDErrorInfo", "file": "errorinfo/1_20.d", "rows": {"12": {"iID": 12}}}]})";
  fs::create_directories(desc / "scripts/common");
  std::ofstream(desc / "scripts/common/Pick.lua") << "Pick = {}\n";
  std::ofstream(desc / "scripts/notes.txt") << "not a script";
  std::ofstream(desc / "media/sounds.json")
      << R"({"files": [{"path": "res/Varnok/Sound/Effect/press.ogg", "hz": 880, "ms": 50},
                       {"path": "res/Varnok/ScreenSize.640x1024/Video/donghua.mp4", "text": "film"}]})";
  std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
  std::string out = base + "/out";
  demores::buildAll(desc.string(),
                    {src + "/client/Scene/DBSearcher/desc/GameDBConfigProto.wyz",
                     src + "/client/Scene/DBSearcher/desc/ClientDataTable.wyz"},
                    out);
  const std::string res = out + "/bundle/res/Varnok/ScreenSize.640x1024/";
  EXPECT_EQ(fs::file_size(res + "Demo.pakx"), small().writer().bytes().size());
  EXPECT_TRUE(fs::exists(res + "res/Demo_red.png"));
  EXPECT_TRUE(fs::exists(res + "Video/donghua.mp4"));
  std::ifstream script(res + "Script/common/Pick.lua", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(script), std::istreambuf_iterator<char>()),
            "Pick = {}\n");
  EXPECT_FALSE(fs::exists(res + "Script/notes.txt"));
  std::ifstream ogg(out + "/bundle/res/Varnok/Sound/Effect/press.ogg", std::ios::binary);
  char magic[4] = {};
  ogg.read(magic, 4);
  EXPECT_EQ(std::string(magic, 4), "OggS");
  EXPECT_TRUE(fs::exists(out + "/flash/res/Varnok/ScreenSize.640x1024/ClientDataTable/errorinfo/1_20.d"));
  EXPECT_FALSE(fs::exists(out + ".tmp"));
}

// A table two fragments give rows of: each row lands at the index its first
// column names, the rows between are empty (their index, no text).
TEST(DemoDescription, ATableSharedByFragmentsPutsEachRowAtItsIndex) {
  const char* columns = R"("columns": [{"name": "row", "type": "int"}, {"name": "text", "type": "String"}])";
  demores::PackageModel m = demores::buildPackage(
      "Shared.pakx", {{"a.json", parse(std::string(R"({"tables": [{"index": 1, "name": "texts", )") +
                                       columns + R"(, "rows": [[3, "三"], [0, "零"]]}]})")},
                      {"b.json", parse(std::string(R"({"tables": [{"index": 1, "name": "texts", )") +
                                       columns + R"(, "rows": [[5, "五"]]}]})")}});
  ASSERT_EQ(m.tables.size(), 2u);
  const zeltest::TableRec& t = m.tables[1];
  ASSERT_EQ(t.rows, 6);
  const std::vector<int> index = {0, 1, 2, 3, 4, 5};
  const std::vector<std::string> text = {"零", "", "", "三", "", "五"};
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(t.columns[0].cells[r].value, index[r]) << r;
    EXPECT_EQ(t.columns[1].cells[r].text, text[r]) << r;
  }
  // Alone, a table keeps its rows in their order.
  demores::PackageModel alone = demores::buildPackage(
      "One.pakx", {{"a.json", parse(std::string(R"({"tables": [{"index": 0, "name": "t", )") + columns +
                                    R"(, "rows": [[3, "三"], [0, "零"]]}]})")}});
  EXPECT_EQ(alone.tables[0].rows, 2);
  EXPECT_EQ(alone.tables[0].columns[0].cells[0].value, 3);
}

TEST(DemoDescription, ASharedTableRefusesRepeatsAndOtherColumns) {
  const char* head =
      R"({"tables": [{"index": 1, "name": "texts", "columns": [{"name": "row", "type": "int"}, )";
  struct Case {
    const char* second;
    const char* says;
  } cases[] = {
      {R"({"name": "text", "type": "String"}], "rows": [[2, "again"]]}]})", "row 2 of table 1 given twice"},
      {R"({"name": "other", "type": "String"}], "rows": [[4, "x"]]}]})", "differs from table 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    try {
      demores::buildPackage(
          "Bad.pakx", {{"a.json", parse(std::string(head) +
                                        R"({"name": "text", "type": "String"}], "rows": [[2, "x"]]}]})")},
                       {"b.json", parse(std::string(head) + c.second)}});
      ADD_FAILURE() << "accepted";
    } catch (const demores::Error& e) {
      EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
    }
  }
}

namespace {

// The labels of a sprite's frames in a package description, by the
// sprite's index: each frame is the action of the image of its name.
std::vector<std::string> frameLabels(const std::string& file, int sprite) {
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Json::Value d = parse(text);
  std::vector<std::string> out;
  for (const Json::Value& s : d["sprites"]) {
    if (s.get("index", -1).asInt() != sprite) continue;
    for (const Json::Value& a : s["actions"])
      for (const Json::Value& i : d["images"])
        if (i["name"] == a) out.push_back(i.get("label", "").asString());
  }
  return out;
}

}  // namespace

// A hero's profession picks the same frame of every profession badge
// sprite: each package's frames show the troops in one order.
TEST(DemoDescription, EveryProfessionBadgeShowsTheTroopsInOneOrder) {
  const std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
  const std::string packages = src + "/tools/demores/desc/packages/";
  const std::vector<std::string> heroList = frameLabels(packages + "Heros.pakx/shared.json", 22);
  ASSERT_EQ(heroList.size(), 4u);
  struct Case {
    const char* file;
    int sprite;
  } cases[] = {{"Character.pakx/heros.json", 38}, {"Lord.pakx/position.json", 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(frameLabels(packages + c.file, c.sprite), heroList);
  }
}

namespace {

// A description file of the demo set, comments allowed.
Json::Value readDescription(const std::string& file) {
  std::ifstream in(file);
  return parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

}  // namespace

// Heroes share the demo's portraits (one icon id for several): a portrait
// names no hero, or the slot a hero sits in would show another's name, and
// no picture's number either.
TEST(DemoDescription, NoSharedPortraitNamesAHero) {
  const std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
  const std::string desc = src + "/tools/demores/desc/";
  std::map<int, std::vector<std::string>> wearers;  // icon id -> heroes
  const Json::Value heroes = readDescription(desc + "tables/heros.json");
  for (const Json::Value& t : heroes["tables"]) {
    if (t["file"].asString().rfind("general/", 0) != 0) continue;
    for (const Json::Value& r : t["rows"])
      if (r.isMember("iIcon")) wearers[r["iIcon"].asInt()].push_back(r["sName"].asString());
  }
  ASSERT_FALSE(wearers.empty());
  std::set<std::string> names;
  for (const auto& w : wearers) names.insert(w.second.begin(), w.second.end());
  const Json::Value characters = readDescription(desc + "packages/Character.pakx/fight.json");
  for (const Json::Value& i : characters["images"]) {
    const std::string name = i["name"].asString();
    if (name.rfind("card.hero", 0) != 0) continue;
    const int icon = std::atoi(name.c_str() + 9);
    SCOPED_TRACE(name);
    if (wearers[icon].size() > 1) {
      EXPECT_EQ(names.count(i.get("label", "").asString()), 0u);
    }
    // Nor a number: 头像3 on an official position read as a placeholder's name.
    EXPECT_EQ(i.get("label", "").asString().find_first_of("0123456789"), std::string::npos);
  }
}

// Each general's portrait (column 2 of table 0, by its icon id) is a card
// that names it: the holder of an official position, or any card, shows
// which hero it is, not a shared word.
TEST(DemoDescription, EveryGeneralsPortraitNamesIt) {
  const std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
  const std::string desc = src + "/tools/demores/desc/";
  // Action -> frame -> clip -> image label, over every fragment of the package.
  std::map<std::string, std::string> actionFrame, frameClip, clipImage, imageLabel;
  for (const auto& entry : std::filesystem::directory_iterator(desc + "packages/Character.pakx")) {
    const Json::Value d = readDescription(entry.path().string());
    for (const Json::Value& a : d["actions"])
      if (!a["keys"].empty()) actionFrame[a["name"].asString()] = a["keys"][0]["frame"].asString();
    for (const Json::Value& f : d["frames"])
      if (!f["clips"].empty()) frameClip[f["name"].asString()] = f["clips"][0]["clip"].asString();
    for (const Json::Value& c : d["clips"]) clipImage[c["name"].asString()] = c["image"].asString();
    for (const Json::Value& i : d["images"]) imageLabel[i["name"].asString()] = i.get("label", "").asString();
  }
  std::map<int, std::string> portraits;  // icon id -> the portrait's label
  const Json::Value fight = readDescription(desc + "packages/Character.pakx/fight.json");
  for (const Json::Value& t : fight["tables"]) {
    if (t["index"].asInt() != 0) continue;
    for (const Json::Value& r : t["rows"])
      portraits[r[0].asInt()] = imageLabel[clipImage[frameClip[actionFrame[r[2]["action"].asString()]]]];
  }
  int generals = 0;
  const Json::Value heroes = readDescription(desc + "tables/heros.json");
  for (const Json::Value& t : heroes["tables"]) {
    if (t["file"].asString().rfind("general/", 0) != 0) continue;
    for (const Json::Value& r : t["rows"]) {
      SCOPED_TRACE(r["sName"].asString());
      ++generals;
      ASSERT_EQ(portraits.count(r["iIcon"].asInt()), 1u);
      EXPECT_EQ(portraits[r["iIcon"].asInt()], r["sName"].asString());
    }
  }
  EXPECT_GT(generals, 0);
}

// A hero's HP is his troops: the hero screens' marks of it read the name
// the lord page gives the lord's troops (兵力), not a second word for it.
TEST(DemoDescription, EveryTroopsMarkReadsTheLordPagesName) {
  const std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
  const std::string packages = src + "/tools/demores/desc/packages/";
  auto label = [&packages](const std::string& file, const std::string& image) {
    const Json::Value d = readDescription(packages + file);
    for (const Json::Value& i : d["images"])
      if (i["name"].asString() == image) return i.get("label", "").asString();
    return std::string("(no image ") + image + ")";
  };
  const std::string lord = label("Lord.pakx/info.json", "lord.mark.troops");
  ASSERT_EQ(lord.rfind("兵力", 0), 0u) << lord;
  struct Case {
    const char* file;
    const char* image;
  } cases[] = {
      {"Heros.pakx/shared.json", "icon.hp"},
      {"Character.pakx/heros.json", "card.l.hp"},
      {"GroupSceneRes.pakx/formation.json", "gs.attr.hp"},
      {"Equipment.pakx/equipment.json", "attr2"},
      {"Equipment.pakx/detail.json", "equip.attr2"},
  };
  for (const Case& c : cases) {
    const std::string mark = label(c.file, c.image);
    // A one-letter mark is the name's first letter.
    EXPECT_FALSE(mark.empty()) << c.image;
    EXPECT_EQ(lord.rfind(mark, 0), 0u) << c.file << " " << c.image << " reads " << mark;
  }
}

// A description is read by the player: it names no table id (装备500 said
// nothing) and calls the troops 兵力 as every screen does.
TEST(DemoDescription, NoDescriptionShowsAnIdOrASecondNameForTheTroops) {
  const std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
  const Json::Value d = readDescription(src + "/tools/demores/desc/tables/heros.json");
  int read = 0;
  for (const Json::Value& t : d["tables"])
    for (const Json::Value& r : t["rows"]) {
      if (!r.isMember("sDesc") || !r.isMember("iID")) continue;
      const std::string desc = r["sDesc"].asString();
      SCOPED_TRACE(t["file"].asString() + " " + desc);
      // Small ids are left out: their digits stand in the figures (提高10%).
      if (r["iID"].asInt() >= 100) {
        EXPECT_EQ(desc.find(std::to_string(r["iID"].asInt())), std::string::npos);
      }
      EXPECT_EQ(desc.find("生命"), std::string::npos);
      ++read;
    }
  EXPECT_GT(read, 0);
}

// An item's or currency's picture carries its name, the one its item row
// gives (神龙鳞 beside a picture saying 龙鳞 named it twice); an icon draws
// the count held over the picture's foot (x2000 on a daily reward), so the
// name stands above the band the count takes and both read.
TEST(DemoDescription, ItemAndCurrencyNamesStandAboveTheirCounts) {
  const std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
  std::map<std::string, std::string> itemNames;  // "item<icon>" -> the row's name
  for (const auto& e : fs::directory_iterator(src + "/tools/demores/desc/tables")) {
    const Json::Value d = readDescription(e.path().string());
    for (const Json::Value& t : d["tables"]) {
      if (t["type"].asString() != "TDItem") continue;
      for (const Json::Value& r : t["rows"])
        if (r.isMember("iIcon") && r.isMember("sName"))
          itemNames["item" + std::to_string(r["iIcon"].asInt())] = r["sName"].asString();
    }
  }
  const fs::path dir = src + "/tools/demores/desc/packages/shop.pakx";
  std::vector<std::pair<std::string, Json::Value>> fragments;
  std::vector<Json::Value> images;
  for (const auto& e : fs::directory_iterator(dir)) {
    fragments.emplace_back(e.path().filename().string(), readDescription(e.path().string()));
    for (const Json::Value& i : fragments.back().second["images"]) images.push_back(i);
  }
  const demores::PackageModel m = demores::buildPackage("shop.pakx", fragments);
  // The count's digits are 18 high, 16 above the frame's foot at most.
  const int kCountBand = 16 + 18;
  int checked = 0;
  for (const Json::Value& i : images) {
    const std::string name = i["name"].asString();
    if (!i.isMember("label") || (name.rfind("item", 0) != 0 && name.rfind("currency", 0) != 0)) continue;
    SCOPED_TRACE(name);
    if (itemNames.count(name)) {
      EXPECT_EQ(i["label"].asString(), itemNames[name]);
    }
    const uint32_t left = demores::parseColour(i["colour"].asString()) & 0xFFFFFF;
    const uint32_t right =
        i.isMember("right") ? demores::parseColour(i["right"].asString()) & 0xFFFFFF : left;
    Decoded d(m.images.at(m.imageIndex.at(name)).png);
    ASSERT_TRUE(d.t);
    const int w = static_cast<int>(d.t->getOriginalWidth(0)), h = static_cast<int>(d.t->getOriginalHeight(0));
    int inkAbove = 0, inkInBand = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = d.rgb(x, y);
        if (p == left || p == right) continue;
        ++(y >= h - kCountBand ? inkInBand : inkAbove);
      }
    EXPECT_GT(inkAbove, 30);
    EXPECT_EQ(inkInBand, 0);
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

namespace {

struct MapBox {
  int x, y, w, h;
  bool meets(const MapBox& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// Layer 0 item `id` of map scene `index` of a description.
MapBox sceneItem(const Json::Value& d, int index, int id) {
  for (const Json::Value& s : d["scenes"])
    if (s["index"].asInt() == index)
      for (const Json::Value& i : s["items"])
        if (i["id"].asInt() == id) return {i["x"].asInt(), i["y"].asInt(), i["w"].asInt(), i["h"].asInt()};
  ADD_FAILURE() << "scene " << index << " has no item " << id;
  return {0, 0, 0, 0};
}

}  // namespace

// Each demo chapter's stages on its map: a boss draws its portrait and stars
// in the boss frame (scene 3) from its place, the others fill their place;
// no stage covers another's (the chest stood on stage 3's stars).
TEST(DemoDescription, NoStageOnAChapterMapCoversAnother) {
  const std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
  const Json::Value screens =
      readDescription(src + "/tools/demores/desc/packages/PVESceneRes.pakx/screens.json");
  const Json::Value campaign = readDescription(src + "/tools/demores/desc/tables/campaign.json");
  const MapBox portrait = sceneItem(screens, 3, 0), stars = sceneItem(screens, 3, 1);
  const int kFirstChapterScene = 6, kBoss = 2, kSpecialBoss = 3, kRewardType = 1;
  int chapters = 0;
  for (const Json::Value& t : campaign["tables"]) {
    if (t["type"].asString() != "TDQuest") continue;
    const int chapter = std::atoi(t["file"].asString().c_str() + 6);  // "quest/N.d"
    std::vector<std::pair<int, MapBox>> drawn;                        // stage index, what it covers
    for (const std::string& key : t["rows"].getMemberNames()) {
      const Json::Value& r = t["rows"][key];
      const int index = std::atoi(key.c_str());
      const MapBox place = sceneItem(screens, kFirstChapterScene + chapter, index);
      const int difficulty = r["iDifficulty"].asInt();
      if (r["iType"].asInt() != kRewardType && (difficulty == kBoss || difficulty == kSpecialBoss)) {
        drawn.push_back({index, {place.x + portrait.x, place.y + portrait.y, portrait.w, portrait.h}});
        drawn.push_back({index, {place.x + stars.x, place.y + stars.y, stars.w, stars.h}});
      } else {
        drawn.push_back({index, place});
      }
    }
    for (size_t a = 0; a < drawn.size(); ++a)
      for (size_t b = a + 1; b < drawn.size(); ++b)
        if (drawn[a].first != drawn[b].first) {
          EXPECT_FALSE(drawn[a].second.meets(drawn[b].second))
              << "chapter " << chapter << ": stages " << drawn[a].first << " and " << drawn[b].first;
        }
    ++chapters;
  }
  EXPECT_EQ(chapters, 3);
}

// A reward cell holds an item's icon (its frame 80 x 80, centred in the
// icon's place) and the goods' name under it: the place is as tall as the
// frame and the name starts below it (the gift packs' names ran over the
// frame's foot).
TEST(DemoDescription, RewardCellsPutTheNameBelowTheIconsFrame) {
  const std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
  const int kFrame = 80;
  struct Case {
    const char* file;
    int scene, icon, name;
  } cases[] = {{"Mainscene.pakx/giftbag.json", 14, 0, 1}, {"Mainscene.pakx/daily.json", 9, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Json::Value d = readDescription(src + "/tools/demores/desc/packages/" + c.file);
    const MapBox icon = sceneItem(d, c.scene, c.icon), name = sceneItem(d, c.scene, c.name);
    EXPECT_GE(icon.h, kFrame);
    EXPECT_GE(name.y, icon.y + icon.h / 2 + kFrame / 2);
  }
}

namespace {

// The label a package description gives an image, a button or a scene's
// rectangle item ("scene.item": "2.41").
std::string describedLabel(const std::string& file, const std::string& name) {
  const Json::Value d = readDescription(file);
  const size_t dot = name.find('.');
  if (dot != std::string::npos && std::isdigit(static_cast<unsigned char>(name[0]))) {
    const int scene = std::atoi(name.c_str()), item = std::atoi(name.c_str() + dot + 1);
    for (const Json::Value& s : d["scenes"])
      if (s["index"].asInt() == scene)
        for (const Json::Value& i : s["items"])
          if (i["id"].asInt() == item) return i.get("label", "").asString();
  }
  for (const char* section : {"images", "buttons"})
    for (const Json::Value& i : d[section])
      if (i["name"].asString() == name) return i.get("label", "").asString();
  return "(nothing named " + name + ")";
}

}  // namespace

// One figure, one word: a skill's power reads as the lord's skills read it
// (威力, as the skills' descriptions say), not as a team's strength (战力).
TEST(DemoDescription, EverySkillPowerMarkReadsOneWord) {
  const std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
  const std::string packages = src + "/tools/demores/desc/packages/";
  struct Case {
    const char* file;
    const char* name;
  } cases[] = {{"Lord.pakx/page.json", "lord.skill.power"},
               {"Lord.pakx/page.json", "12.42"},  // the lord skill's upgrade page
               {"Skill.pakx/base.json", "2.41"},  // a hero skill's upgrade page
               {"Skill.pakx/icons.json", "row.label.power"}};
  for (const Case& c : cases)
    EXPECT_EQ(describedLabel(packages + c.file, c.name), "威力") << c.file << " " << c.name;
}

// A tab names what it opens: the store's fourth tab opens the settings page,
// whose own 帮助 button opens the help.
TEST(DemoDescription, TheStoresSettingsTabIsNamedForWhatItOpens) {
  const std::string src = std::getenv("ZEL_SOURCE_DIR") ? std::getenv("ZEL_SOURCE_DIR") : ZEL_TEST_SOURCE_DIR;
  const std::string store = src + "/tools/demores/desc/packages/Store.pakx/";
  const std::string tab = describedLabel(store + "store.json", "store.tab.help");
  EXPECT_EQ(tab, "设置");
  EXPECT_NE(tab, describedLabel(store + "settings.json", "page.help"));
}
