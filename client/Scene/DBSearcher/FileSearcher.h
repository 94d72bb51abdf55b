// Finds the file of a configuration table that holds a key and reads it
// whole. A table is one ".d" file, or a folder of files named by the key
// range they cover: "from_to.d" (both included) or "id.d".
#pragma once
#include <string>
#include <vector>

namespace zelframe {

class FileSearcher {
 public:
  // The key a single-file table is read with.
  static const int kWholeTableKey = -1;

  struct FileDataInfo {
    std::string path;
    int from = -1;
    int to = -1;
    // False for an entry that must not be read: not a regular file, or a
    // link that leads outside the table root.
    bool readable = true;
    // The file as it was when its read or decode last failed: while it
    // stays so, it is not read again.
    bool failed = false;
    struct Stamp {
      bool exists = false;
      unsigned long long dev = 0, ino = 0, size = 0;
      long long mtimeNs = 0;
      bool operator==(const Stamp& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtimeNs == o.mtimeNs;
      }
    } failedAs;

    // Sets from and to from a file name; a name that does not parse keeps
    // -1..-1 and covers no key of 0 or more.
    void init(const std::string& name);
    // True when the `count` characters from `first` that lie inside the
    // string are ASCII digits (always for a count of 0 or less).
    static bool isNum(const std::string& s, int first, int count);
  };

  // relativePath lies under the table root; a folder's ends in "/".
  FileSearcher(const char* relativePath, bool isFolder);

  // The whole content of the file that covers the key, its length stored
  // in outLength; null when no entry covers the key or the file cannot be
  // read (outLength is then left as it was). The bytes are the searcher's
  // own, kept for the next file: valid until the next loadData.
  // A file that failed is not read again until it changes.
  const char* loadData(int* outLength, int key);
  // The file the last loadData read does not decode: remembered as failed.
  void markLastFailed();
  // Entries of the table: the names in the folder, or 1 for a single file.
  int getFilesCount();
  // Lists the folder once; later files are seen only by a new searcher.
  void lazyInit();

  const std::string& fullPath() const { return m_fullPath; }
  // Path of the file the last loadData chose, for messages.
  const std::string& lastPath() const { return m_lastPath; }
  const std::vector<FileDataInfo>& entries() const { return m_entries; }

  // Table root: flash resource root + the system object's resource path +
  // "ClientDataTable/".
  static std::string tableRoot();

 private:
  bool insideRoot(const std::string& path);
  const char* fail(FileDataInfo& entry, const FileDataInfo::Stamp& stamp);

  std::string m_root;
  std::string m_fullPath;
  bool m_isFolder;
  bool m_loaded = false;
  std::vector<FileDataInfo> m_entries;
  std::string m_canonicalRoot;
  std::string m_lastPath;
  FileDataInfo* m_last = nullptr;
  FileDataInfo::Stamp m_lastStamp;
  std::vector<char> m_bytes;
};

}  // namespace zelframe
