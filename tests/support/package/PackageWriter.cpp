#include "support/package/PackageWriter.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace zeltest {

ByteWriter& ByteWriter::u8(unsigned v) {
  b_.push_back(static_cast<uint8_t>(v & 0xFF));
  return *this;
}

ByteWriter& ByteWriter::be16(int v) {
  u8((static_cast<unsigned>(v) >> 8) & 0xFF);
  return u8(static_cast<unsigned>(v) & 0xFF);
}

ByteWriter& ByteWriter::be32(int64_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  u8(u >> 24);
  u8(u >> 16);
  u8(u >> 8);
  return u8(u);
}

ByteWriter& ByteWriter::raw(const Bytes& b) {
  b_.insert(b_.end(), b.begin(), b.end());
  return *this;
}

ByteWriter& ByteWriter::raw(const std::string& s) {
  b_.insert(b_.end(), s.begin(), s.end());
  return *this;
}

ByteWriter& ByteWriter::str16(const std::string& s) {
  be16(static_cast<int>(s.size()));
  return raw(s);
}

Bytes encodeVarint(int v) {
  bool neg = v < 0;
  uint32_t m = neg ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  ByteWriter w;
  if (m <= 0x3F) {
    w.u8((neg ? 0x40 : 0) | m);
  } else if (m <= 0x1FFF) {
    w.u8(0x80 | (neg ? 0x20 : 0) | (m >> 8)).u8(m);
  } else if (m <= 0xFFFFF) {
    w.u8(0xC0 | (neg ? 0x10 : 0) | (m >> 16)).u8(m >> 8).u8(m);
  } else if (m <= 0x7FFFFFF) {
    w.u8(0xE0 | (neg ? 0x08 : 0) | (m >> 24)).u8(m >> 16).u8(m >> 8).u8(m);
  } else {
    w.u8(0xF0 | (neg ? 0x04 : 0)).u8(m >> 24).u8(m >> 16).u8(m >> 8).u8(m);
  }
  return w.bytes();
}

ByteWriter& ByteWriter::varint(int v) { return raw(encodeVarint(v)); }

ByteWriter& ByteWriter::arr5(const std::vector<int>& v) {
  be16(static_cast<int>(v.size()));
  for (int x : v) varint(x);
  return *this;
}

ByteWriter& ByteWriter::arr3(const Bytes& b, bool forceLong) {
  if (forceLong || b.size() >= 0xFFFF) {
    be16(0xFFFF);
    be32(static_cast<int64_t>(b.size()));
  } else {
    be16(static_cast<int>(b.size()));
  }
  return raw(b);
}

ByteWriter& ByteWriter::arr3(const std::string& s, bool forceLong) {
  return arr3(Bytes(s.begin(), s.end()), forceLong);
}

PackageWriter::PackageWriter(int major, int minor, PackFormat format)
    : major_(major), minor_(minor), format_(format) {}

bool PackageWriter::atLeast(int major, int minor) const {
  return major_ > major || (major_ == major && minor_ >= minor);
}

Bytes PackageWriter::common(const CommonRec& c) const {
  ByteWriter w;
  w.arr5(c.props);
  if (c.props.size() > 5 && c.props[5] > 0) w.arr5(c.user);
  return w.bytes();
}

Bytes PackageWriter::clip(const ClipRec& c) const {
  ByteWriter w;
  if (atLeast(3, 1)) w.raw(common(c.common));
  if (c.noImage) {
    // The top byte is 0xFF like any wide index, so from 4.2 on the 16-bit
    // index follows here too.
    w.be32(-1).be32(-1);
    if (atLeast(4, 2)) w.be16(c.res);
    return w.bytes();
  }
  bool wideIndex = atLeast(4, 2) && c.res >= 0xFF;
  uint32_t idx8 = wideIndex ? 0xFFu : static_cast<uint32_t>(c.res & 0xFF);
  uint32_t w0 = (idx8 << 24) | ((c.x & 0xFFFu) << 12) | (c.y & 0xFFFu);
  uint32_t w1 =
      ((c.transparency & 0x7Fu) << 25) | ((c.transform & 7u) << 22) | ((c.w & 0x7FFu) << 11) | (c.h & 0x7FFu);
  w.be32(w0).be32(w1);
  if (atLeast(4, 2) && (w0 >> 24) == 0xFF) w.be16(c.res);
  return w.bytes();
}

Bytes PackageWriter::frame(const FrameRec& f) const {
  ByteWriter w;
  if (atLeast(3, 1)) w.raw(common(f.common));
  w.be16(static_cast<int>(f.entries.size()));
  for (const FrameEntry& e : f.entries) {
    bool fits = e.x >= -1024 && e.x <= 1023 && e.y >= -1024 && e.y <= 1023 && e.clip >= 0 && e.clip < 1024;
    uint32_t word = (static_cast<uint32_t>(e.x + 1024) << 21) | (static_cast<uint32_t>(e.y + 1024) << 10) |
                    static_cast<uint32_t>(e.clip & 0x3FF);
    if (e.wide || !fits || word == 0xFFFFFFFFu) {
      w.be32(-1).be16(e.x).be16(e.y).be16(e.clip);
    } else {
      w.be32(word);
    }
  }
  return w.bytes();
}

Bytes PackageWriter::layer(const LayerRec& l) const {
  ByteWriter w;
  if (atLeast(7, 0)) w.u8(l.loop ? 1 : 0);
  w.be16(static_cast<int>(l.keys.size()));
  for (const KeyFrame& k : l.keys) {
    unsigned v = (static_cast<unsigned>(k.d) << 10) | static_cast<unsigned>(k.frame);
    if (k.wide || k.d < 0 || k.d > 63 || k.frame < 0 || k.frame > 1023 || v == 0xFFFF) {
      w.be16(0xFFFF).u8(k.d).be16(k.frame);
    } else {
      w.be16(static_cast<int>(v));
    }
    if (atLeast(4, 0)) w.u8(k.tween ? 1 : 0);
  }
  return w.bytes();
}

Bytes PackageWriter::action(const ActionRec& a) const {
  ByteWriter w;
  if (atLeast(3, 1)) w.raw(common(a.common));
  if (atLeast(7, 0)) w.be16(static_cast<int>(a.layers.size()));
  if (a.layers.empty()) {
    w.raw(layer(LayerRec{}));
    return w.bytes();
  }
  w.raw(layer(a.layers[0]));
  if (atLeast(7, 0)) {
    for (size_t i = 1; i < a.layers.size(); ++i) w.raw(layer(a.layers[i]));
  }
  return w.bytes();
}

Bytes PackageWriter::sprite(const SpriteRec& s) const {
  ByteWriter w;
  if (atLeast(3, 1)) w.raw(common(s.common));
  w.be16(static_cast<int>(s.actions.size()));
  for (int a : s.actions) w.be16(a);
  return w.bytes();
}

Bytes PackageWriter::mapChip(int clipId) {
  ByteWriter w;
  if (clipId >= 0 && clipId < 0xFFF) {
    w.be16(clipId);
  } else {
    w.be16(0x0FFF).be16(clipId);
  }
  return w.bytes();
}

Bytes PackageWriter::spriteChip(int spriteId) {
  ByteWriter w;
  w.be16(spriteId);
  return w.bytes();
}

Bytes PackageWriter::map(const MapRec& m) const {
  ByteWriter w;
  w.u8(m.layout ? 0x80 : 0x00);
  w.be16(static_cast<int>(m.chips.size()));
  for (const Bytes& c : m.chips) w.raw(c);
  w.be16(m.tileW).be16(m.tileH).be16(m.rows).be16(m.cols);
  if (!m.layout) {
    w.raw(m.tiles);
  } else {
    w.be16(static_cast<int>(m.entries.size()));
    for (const LayoutEntry& e : m.entries) w.u8(e.chip).be16(e.x).be16(e.y);
  }
  return w.bytes();
}

Bytes PackageWriter::scene(const SceneRec& s) const {
  ByteWriter w;
  if (atLeast(3, 1)) w.raw(common(s.common));
  w.be16(static_cast<int>(s.layers.size()));
  for (const MapRec& m : s.layers) w.raw(map(m));
  return w.bytes();
}

Bytes PackageWriter::table(const TableRec& t) const {
  ByteWriter w;
  if (atLeast(3, 1)) w.raw(common(t.common));
  if (atLeast(3, 5)) w.arr3(t.name);
  w.be16(static_cast<int>(t.columns.size()));
  w.be16(t.rows);
  for (const Column& c : t.columns) {
    w.arr3(c.name);
    w.arr3(c.type);
    for (int r = 0; r < t.rows; ++r) {
      Cell cell = r < static_cast<int>(c.cells.size()) ? c.cells[r] : Cell{};
      const std::string& ty = c.type;
      if (ty == "String" || ty == "IDAlias") {
        if (cell.textAbsent)
          w.be16(0);
        else
          w.arr3(cell.text);
      } else if (ty == "byte" || ty == "boolean") {
        w.u8(cell.value);
      } else if (ty == "short") {
        w.be16(cell.value);
      } else if (ty == "Value") {
        w.varint(cell.value);
      } else if (ty == "Enum") {
        w.be16(cell.enumTable).be16(cell.enumRow);
      } else {
        w.be32(cell.value);
      }
    }
  }
  return w.bytes();
}

Bytes PackageWriter::combiner(const CombinerRec& c) const {
  ByteWriter w;
  w.raw(common(c.common));
  bool fits =
      c.x >= -1024 && c.x <= 1023 && c.y >= -1024 && c.y <= 1023 && c.component >= 0 && c.component < 1024;
  uint32_t word = (static_cast<uint32_t>(c.x + 1024) << 21) | (static_cast<uint32_t>(c.y + 1024) << 10) |
                  static_cast<uint32_t>(c.component & 0x3FF);
  if (c.wide || !fits || word == 0xFFFFFFFFu) {
    w.be32(-1).be16(c.x).be16(c.y).be16(c.component);
  } else {
    w.be32(word);
  }
  w.s8(c.classType);
  w.u8(c.actionCode);
  if (c.actionCode != 255) w.raw(c.actionRecord);
  return w.bytes();
}

Bytes PackageWriter::path(const PathRec& p) const {
  ByteWriter w;
  w.raw(common(p.common));
  w.be16(static_cast<int>(p.points.size()));
  for (const PathPointRec& pt : p.points) w.be16(pt.x).be16(pt.y).be32(pt.time).be32(pt.extra);
  return w.bytes();
}

Bytes PackageWriter::file(const FileRec& f) const {
  ByteWriter w;
  if (atLeast(3, 1)) w.raw(common(f.common));
  if (format_ == PAK)
    w.arr3(f.data, f.longLength);
  else
    w.str16(f.name);
  return w.bytes();
}

Bytes PackageWriter::particle(const FileRec& f) const {
  ByteWriter w;
  if (atLeast(3, 1)) w.raw(common(f.common));
  if (format_ == PAK) w.arr3(f.data, f.longLength);
  w.str16(f.name);
  return w.bytes();
}

int PackageWriter::addRaw(int type, const Bytes& record) {
  records_[type].push_back(record);
  return static_cast<int>(records_[type].size()) - 1;
}

int PackageWriter::addSceneConfig(const std::vector<std::string>& classNames,
                                  const std::vector<std::string>& titles,
                                  const std::vector<std::string>& enNames) {
  TableRec t;
  t.name = "SceneConfig";
  t.rows = static_cast<int>(classNames.size());
  Column cls{"LayoutConfig", "String", {}};
  Column en{"enName", "String", {}};
  Column ti{"titleName", "String", {}};
  for (size_t i = 0; i < classNames.size(); ++i) {
    Cell c;
    c.text = classNames[i];
    cls.cells.push_back(c);
    c.text = i < enNames.size() ? enNames[i] : "";
    en.cells.push_back(c);
    c.text = i < titles.size() ? titles[i] : "";
    ti.cells.push_back(c);
  }
  // Column order differs from the class fields on purpose: the reader
  // matches columns by name.
  t.columns = {ti, cls, en};
  return addTable(t);
}

int PackageWriter::tableType(int i) const {
  static const int newer[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  static const int older[10] = {1, 2, 3, 4, 5, 6, 0, 7, 8, 9};
  if (i < 0 || i >= 10) return -1;
  return atLeast(3, 3) ? newer[i] : older[i];
}

Bytes PackageWriter::bytes() const {
  ByteWriter w;
  w.be32(head).u8(major_).u8(minor_);
  if (atLeast(3, 1)) w.raw(common(project));
  w.u8(second0).u8(second1);
  w.be16(static_cast<int>(extension.size())).raw(extension);
  w.u8(fps);
  w.u8(tableCount);
  for (int i = 0; i < tableCount; ++i) {
    int type = tableType(i);
    if (type < 0) {
      w.be16(0);
      continue;
    }
    const std::vector<Bytes>& recs = records_[type];
    w.be16(static_cast<int>(recs.size()));
    for (const Bytes& r : recs) w.raw(r);
  }
  return w.bytes();
}

bool makeDirs(const std::string& dir) {
  if (dir.empty()) return true;
  std::string cur;
  for (size_t i = 0; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '/') {
      if (!cur.empty() && mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (i < dir.size()) cur.push_back(dir[i]);
  }
  return true;
}

bool writeFile(const std::string& path, const Bytes& data) {
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && !makeDirs(path.substr(0, slash))) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  size_t n = data.empty() ? 0 : std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  return n == data.size();
}

bool PackageWriter::write(const std::string& root, const std::string& relPath) const {
  return writeFile(root + relPath, bytes());
}

std::string resDirOf(const std::string& pkgPath) {
  size_t slash = pkgPath.rfind('/');
  if (slash == std::string::npos) return pkgPath + "/res";
  return pkgPath.substr(0, slash) + "/res";
}

namespace {
void chunk(ByteWriter& w, const char* type, const Bytes& data) {
  w.be32(static_cast<int64_t>(data.size()));
  // Sized once: growing a 4-byte vector by insert made g++ 12 see a copy
  // past its end that is not there (-Warray-bounds).
  Bytes td(4 + data.size());
  std::copy(type, type + 4, td.begin());
  std::copy(data.begin(), data.end(), td.begin() + 4);
  w.raw(td);
  w.be32(static_cast<int64_t>(crc32(0, td.data(), static_cast<uInt>(td.size()))));
}
}  // namespace

Bytes tinyPng(int w, int h, uint32_t argb) { return tinyPngSplit(w, h, argb, argb); }

Bytes tinyPngSplit(int w, int h, uint32_t left, uint32_t right) {
  ByteWriter out;
  const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  out.raw(Bytes(sig, sig + 8));
  ByteWriter ihdr;
  ihdr.be32(w).be32(h).u8(8).u8(6).u8(0).u8(0).u8(0);
  chunk(out, "IHDR", ihdr.bytes());
  Bytes raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      uint32_t argb = x < w / 2 ? left : right;
      raw.push_back((argb >> 16) & 0xFF);
      raw.push_back((argb >> 8) & 0xFF);
      raw.push_back(argb & 0xFF);
      raw.push_back((argb >> 24) & 0xFF);
    }
  }
  uLongf clen = compressBound(static_cast<uLong>(raw.size()));
  Bytes comp(clen);
  compress(comp.data(), &clen, raw.data(), static_cast<uLong>(raw.size()));
  comp.resize(clen);
  chunk(out, "IDAT", comp);
  chunk(out, "IEND", {});
  return out.bytes();
}

}  // namespace zeltest
