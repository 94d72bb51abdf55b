// Writes editor packages (".pakx" / ".pak") for tests and benchmarks.
// Every record layout the loader reads can be produced here, for any package
// version, so tests can hand the loader exactly the bytes an editor would.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zeltest {

using Bytes = std::vector<uint8_t>;

// Big-endian byte builder with the package's compound encodings.
class ByteWriter {
 public:
  ByteWriter& u8(unsigned v);
  ByteWriter& s8(int v) { return u8(static_cast<unsigned>(v) & 0xFF); }
  ByteWriter& be16(int v);
  ByteWriter& be32(int64_t v);
  ByteWriter& raw(const Bytes& b);
  ByteWriter& raw(const std::string& s);
  // Stream string: signed 16-bit length, then the bytes.
  ByteWriter& str16(const std::string& s);
  // Variable-length signed integer in its shortest form.
  ByteWriter& varint(int v);
  // Array of kind 5: unsigned 16-bit count, then that many variable ints.
  ByteWriter& arr5(const std::vector<int>& v);
  // Array of kind 3: unsigned 16-bit length (or FFFF and a 32-bit length).
  ByteWriter& arr3(const Bytes& b, bool forceLong = false);
  ByteWriter& arr3(const std::string& s, bool forceLong = false);
  const Bytes& bytes() const { return b_; }
  size_t size() const { return b_.size(); }

 private:
  Bytes b_;
};

// Variable-length encoding of one value (shortest form).
Bytes encodeVarint(int v);

// The editor's property values and user ints, written before most records.
struct CommonRec {
  std::vector<int> props;  // slot i = value i; slot 5 > 0 means user ints follow
  std::vector<int> user;
};

struct ClipRec {
  CommonRec common;
  bool noImage = false;  // both words all ones
  int res = 0;           // resource index (or a 65280+ / 65520+ code)
  int x = 0, y = 0, w = 0, h = 0;
  int transparency = 0;  // percent
  int transform = 0;
};

struct FrameEntry {
  int x = 0, y = 0, clip = 0;
  bool wide = false;  // force the -1 + three shorts form
};
struct FrameRec {
  CommonRec common;
  std::vector<FrameEntry> entries;
};

struct KeyFrame {
  int d = 1;  // duration in editor frames
  int frame = 0;
  bool tween = false;
  bool wide = false;  // force the 0xFFFF form
};
struct LayerRec {
  bool loop = false;
  std::vector<KeyFrame> keys;
};
struct ActionRec {
  CommonRec common;
  std::vector<LayerRec> layers{LayerRec{}};
};

struct SpriteRec {
  CommonRec common;
  std::vector<int> actions;
};

struct LayoutEntry {
  int chip = 0;  // byte
  int x = 0, y = 0;
};
struct MapRec {
  bool layout = false;
  // Chip records already encoded for the layer's kind (see mapChip/spriteChip).
  std::vector<Bytes> chips;
  int tileW = 0, tileH = 0, rows = 0, cols = 0;
  std::vector<uint8_t> tiles;  // rows * cols
  std::vector<LayoutEntry> entries;
};
struct SceneRec {
  CommonRec common;
  std::vector<MapRec> layers;
};

struct Cell {
  std::string text;  // String / IDAlias
  int value = 0;     // every other type
  int enumTable = 0, enumRow = 0;
  bool textAbsent = false;  // write an empty array (count 0) for a text cell
};
struct Column {
  std::string name;
  std::string type;         // "String", "int", ...
  std::vector<Cell> cells;  // one per row
};
struct TableRec {
  CommonRec common;
  std::string name;
  int rows = 0;
  std::vector<Column> columns;
};

struct CombinerRec {
  CommonRec common;
  int x = 0, y = 0, component = 0;
  bool wide = false;
  int classType = 4;
  int actionCode = 255;
  Bytes actionRecord;  // the stored tree's record, written as given
};

struct PathPointRec {
  int x = 0, y = 0, time = 0, extra = 0;
};
struct PathRec {
  CommonRec common;
  std::vector<PathPointRec> points;
};

struct FileRec {
  CommonRec common;
  std::string name;         // ".pakx"
  Bytes data;               // ".pak"
  bool longLength = false;  // write FFFF + 32-bit length
};

enum PackFormat { PAKX = 0, PAK = 1 };

// One package of a given version and format. Add objects per type, then
// bytes() / write(). Records follow the version's layouts.
class PackageWriter {
 public:
  PackageWriter(int major, int minor, PackFormat format = PAKX);

  bool atLeast(int major, int minor) const;
  int major() const { return major_; }
  int minor() const { return minor_; }
  PackFormat format() const { return format_; }

  // Header fields.
  int32_t head = 0;
  int fps = 30;
  uint8_t second0 = 1, second1 = 0;
  Bytes extension;
  CommonRec project;
  int tableCount = 10;  // T; more than 10 adds empty typeless tables

  // Record encoders (also usable alone for golden tests).
  Bytes common(const CommonRec& c) const;
  Bytes clip(const ClipRec& c) const;
  Bytes frame(const FrameRec& f) const;
  Bytes layer(const LayerRec& l) const;
  Bytes action(const ActionRec& a) const;
  Bytes sprite(const SpriteRec& s) const;
  Bytes map(const MapRec& m) const;
  Bytes scene(const SceneRec& s) const;
  Bytes table(const TableRec& t) const;
  Bytes combiner(const CombinerRec& c) const;
  Bytes path(const PathRec& p) const;
  Bytes file(const FileRec& f) const;
  Bytes particle(const FileRec& f) const;
  // Chip records of the standard layer kinds.
  static Bytes mapChip(int clipId);       // 12-bit form, or 0xFFF + 16-bit
  static Bytes spriteChip(int spriteId);  // sprite and sky layers

  // Object adders; each returns the object's index in its type.
  int addRaw(int type, const Bytes& record);
  int addFile(const FileRec& f) { return addRaw(1, file(f)); }
  int addClip(const ClipRec& c) { return addRaw(2, clip(c)); }
  int addFrame(const FrameRec& f) { return addRaw(3, frame(f)); }
  int addAction(const ActionRec& a) { return addRaw(4, action(a)); }
  int addSprite(const SpriteRec& s) { return addRaw(5, sprite(s)); }
  int addScene(const SceneRec& s) { return addRaw(6, scene(s)); }
  int addTable(const TableRec& t) { return addRaw(0, table(t)); }
  int addPath(const PathRec& p) { return addRaw(7, path(p)); }
  int addParticle(const FileRec& f) { return addRaw(8, particle(f)); }
  int addCombiner(const CombinerRec& c) { return addRaw(9, combiner(c)); }

  // A "SceneConfig" table naming the given class names, one row each.
  int addSceneConfig(const std::vector<std::string>& classNames, const std::vector<std::string>& titles = {},
                     const std::vector<std::string>& enNames = {});

  // Type stored at table position i for this version.
  int tableType(int i) const;

  Bytes bytes() const;
  // Writes root + relPath, creating folders.
  bool write(const std::string& root, const std::string& relPath) const;

 private:
  int major_, minor_;
  PackFormat format_;
  std::vector<Bytes> records_[10];
};

// Folder helpers for the package file search.
bool writeFile(const std::string& path, const Bytes& data);
bool makeDirs(const std::string& dir);
// ".pakx" resource folder of a package path (dirname + "/res").
std::string resDirOf(const std::string& pkgPath);

// A tiny valid PNG of w x h in one ARGB colour (for resource files).
Bytes tinyPng(int w, int h, uint32_t argb);
// The left half in one colour, the right half in another.
Bytes tinyPngSplit(int w, int h, uint32_t left, uint32_t right);

}  // namespace zeltest
