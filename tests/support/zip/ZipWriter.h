// Writes small zip archives entry by entry with any names, including the
// ones real tools refuse to store (absolute names, ".." components), so that
// the unpacker's refusals can be tested. Entries are stored or deflated.
#pragma once
#include <string>
#include <vector>

namespace zeltest {

// The deflate stream of `data` with zlib's window bits (-15 raw, 15 zlib,
// 31 gzip) and level.
std::string zlibDeflate(const std::string& data, int windowBits, int level);

class ZipWriter {
 public:
  // A name ending in '/' is a folder entry (its data is ignored).
  void add(const std::string& name, const std::string& data, bool deflated = false);
  // A symbolic link entry as Unix zip tools store one: the data is the target.
  void addLink(const std::string& name, const std::string& target);
  // The whole archive: local entries, central directory, end record.
  std::string bytes() const;
  bool writeTo(const std::string& path) const;

 private:
  struct Entry {
    std::string name;
    std::string stored;  // bytes as in the archive
    unsigned long crc;
    unsigned long size;
    unsigned short method;
    bool link = false;
  };
  std::vector<Entry> entries_;
};

}  // namespace zeltest
