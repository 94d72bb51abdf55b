// Whole-file read and write (plain or enciphered with CCrypt under the
// caller's key), zlib compression of buffers, and zip unpacking.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelframe {

class FileUtil {
 public:
  // True when the file opened and is not empty; out holds its bytes.
  // False leaves out untouched.
  static bool getContentsOfFile(const char* path, std::vector<char>& out);
  // Deciphers the whole file; the plain bytes go in front of out. 1 or 0.
  static int getContentsOfFile(const char* path, std::vector<char>& out, const char* key, int keyLength);

  // Creates or truncates the file and writes the block; 1 when written
  // (0 also for length 0, which still leaves an empty file).
  static int setContentsOfFile(const char* path, const char* data, int length);
  static int setContentsOfFile(const char* path, const char* data, int length, const char* key,
                               int keyLength);

  // Appends one zlib stream (level -1 default, 0 to 9). 1 or 0.
  static int compress(const char* data, int length, std::vector<char>& out, int level);
  // Appends the inflated bytes of one zlib stream; 0 when the data is not a
  // complete zlib stream (what was inflated before stays appended). Bytes
  // after the end of the stream are ignored. A stream that inflates beyond
  // inflateLimit() is refused with a log line: kInflateTooLarge, and out is
  // left as it was.
  static int unCompress(const char* data, int length, std::vector<char>& out);
  static constexpr int kInflateTooLarge = -1;

  // Unpacks every entry below targetFolder (which ends in '/'). Entries
  // with an absolute name or a ".." component, or one inflating beyond
  // inflateLimit(), make it fail. 1 or 0.
  static int unCompressFile(const char* zipPath, const char* targetFolder);

  // What an unpacking of outside archives allows besides the above.
  struct UnzipLimits {
    size_t maxEntries = 0;       // 0: any number
    uint64_t maxTotalBytes = 0;  // of all entries together; 0: no cap
    bool refuseLinks = false;    // an entry marked as a symbolic link fails it
    // Folders above an entry are made, and a file already there is removed
    // first (never written through: it may be a link to another file).
    bool replaceFiles = false;
  };
  // As above under the limits; `why` (when given) says what failed.
  static int unCompressFile(const char* zipPath, const char* targetFolder, const UnzipLimits& limits,
                            std::string* why);

  // The most bytes one inflated stream or zip entry may become: the setting
  // "zel.inflate_limit_mb" in MiB, 64 by default.
  static size_t inflateLimit();
};

}  // namespace zelframe
