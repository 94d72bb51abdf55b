#include "support/zip/ZipWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace zeltest {

namespace {

void le16(std::string& s, unsigned v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void le32(std::string& s, unsigned long v) {
  le16(s, unsigned(v & 0xFFFF));
  le16(s, unsigned((v >> 16) & 0xFFFF));
}

}  // namespace

std::string zlibDeflate(const std::string& data, int windowBits, int level) {
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, uLong(data.size())) + 16, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = uInt(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

void ZipWriter::add(const std::string& name, const std::string& data, bool deflated) {
  Entry e;
  e.name = name;
  std::string content = !name.empty() && name.back() == '/' ? std::string() : data;
  e.crc = crc32(0L, reinterpret_cast<const Bytef*>(content.data()), uInt(content.size()));
  e.size = content.size();
  e.method = deflated ? 8 : 0;
  e.stored = deflated ? zlibDeflate(content, -15, Z_BEST_COMPRESSION) : content;
  entries_.push_back(e);
}

void ZipWriter::addLink(const std::string& name, const std::string& target) {
  add(name, target);
  entries_.back().link = true;
}

std::string ZipWriter::bytes() const {
  std::string out, central;
  for (const Entry& e : entries_) {
    unsigned long offset = out.size();
    le32(out, 0x04034b50);
    le16(out, 20);  // version needed
    le16(out, 0);   // flags
    le16(out, e.method);
    le16(out, 0);     // time
    le16(out, 0x21);  // date: 1980-01-01
    le32(out, e.crc);
    le32(out, e.stored.size());
    le32(out, e.size);
    le16(out, unsigned(e.name.size()));
    le16(out, 0);
    out += e.name;
    out += e.stored;

    le32(central, 0x02014b50);
    le16(central, 0x031E);  // made by: Unix, 3.0
    le16(central, 20);
    le16(central, 0);
    le16(central, e.method);
    le16(central, 0);
    le16(central, 0x21);
    le32(central, e.crc);
    le32(central, e.stored.size());
    le32(central, e.size);
    le16(central, unsigned(e.name.size()));
    le16(central, 0);  // extra
    le16(central, 0);  // comment
    le16(central, 0);  // disk
    le16(central, 0);  // internal attributes
    bool folder = !e.name.empty() && e.name.back() == '/';
    le32(central, (e.link ? 0120777ul : folder ? 040755ul : 0100644ul) << 16);
    le32(central, offset);
    central += e.name;
  }
  unsigned long centralOffset = out.size();
  out += central;
  le32(out, 0x06054b50);
  le16(out, 0);
  le16(out, 0);
  le16(out, unsigned(entries_.size()));
  le16(out, unsigned(entries_.size()));
  le32(out, central.size());
  le32(out, centralOffset);
  le16(out, 0);
  return out;
}

bool ZipWriter::writeTo(const std::string& path) const {
  std::string b = bytes();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace zeltest
