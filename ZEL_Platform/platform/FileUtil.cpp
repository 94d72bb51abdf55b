#include "ZEL_Platform/platform/FileUtil.h"

#include <unzip.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/util/CCrypt.h"
#include "base/util/PrivateFile.h"
#include "base/util/zelLog.h"
#include "base/util/zel_ifstream.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"

namespace zelframe {

namespace {

const int kChunk = 131072;
const int kCopy = 8192;
const char kInflateLimitKey[] = "zel.inflate_limit_mb";
const int kDefaultInflateLimitMb = 64;

void tooLarge(const char* what, size_t limit) {
  log("ZCLOG", "inflating %s refused: it grows beyond %u MiB (setting %s)", what,
      static_cast<unsigned>(limit >> 20), kInflateLimitKey);
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
typedef std::unique_ptr<FILE, FileCloser> FileHandle;

// Closing the archive also closes an entry left open.
struct ZipCloser {
  void operator()(void* zip) const { unzClose(zip); }
};
typedef std::unique_ptr<void, ZipCloser> ZipHandle;

// fclose reports the last write; the handle is given up either way.
bool closeChecked(FileHandle& f) { return std::fclose(f.release()) == 0; }

// Absolute names and ".." components would land outside the target folder.
bool unsafeEntryName(const char* name) {
  if (name[0] == '/') return true;
  const char* p = name;
  while (*p) {
    const char* end = p;
    while (*end && *end != '/') ++end;
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return true;
    if (!*end) break;
    p = end + 1;
  }
  return false;
}

// minizip cannot open an archive that holds nothing but its end record; such
// an archive is still a valid zip with no entries.
bool isEmptyZip(const char* path) {
  std::vector<char> b;
  if (!FileUtil::getContentsOfFile(path, b) || b.size() < 22) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data());
  auto le16 = [&](size_t at) { return unsigned(p[at]) | (unsigned(p[at + 1]) << 8); };
  return p[0] == 'P' && p[1] == 'K' && p[2] == 5 && p[3] == 6 && le16(8) == 0 && le16(10) == 0 &&
         22 + le16(20) == b.size();
}

// An empty block leaves an empty file but reports 0, as a write of no item.
int writeWhole(const char* path, const char* data, int length) {
  if (!path) return 0;
  if (length <= 0 || !data) {
    writePrivateFile(path, nullptr, 0);
    return 0;
  }
  return writePrivateFile(path, data, size_t(length)) ? 1 : 0;
}

}  // namespace

bool FileUtil::getContentsOfFile(const char* path, std::vector<char>& out) {
  if (!path) return false;
  zel_ifstream in(path);
  if (in.fail()) return false;
  in.seek(0, 2);
  long length = in.tell();
  // The reads and the callers count in int.
  if (length <= 0 || length > 0x7FFFFFFFL - 512) return false;
  in.seek(0, 0);
  std::vector<char> buf(static_cast<size_t>(length));
  if (in.read(buf.data(), int(length)) != int(length)) return false;
  out.swap(buf);
  return true;
}

int FileUtil::getContentsOfFile(const char* path, std::vector<char>& out, const char* key, int keyLength) {
  std::vector<char> cipher;
  if (!getContentsOfFile(path, cipher)) return 0;
  int length = int(cipher.size());
  cipher.push_back('\0');
  std::vector<unsigned char> plain(size_t(length) + 256);
  int capacity = int(plain.size());
  CCrypt crypt;
  crypt.SetKey(reinterpret_cast<const unsigned char*>(key), keyLength);
  if (crypt.Decrypt(reinterpret_cast<const unsigned char*>(cipher.data()), length, plain.data(), capacity) !=
      1)
    return 0;
  out.insert(out.begin(), plain.begin(), plain.begin() + capacity);
  return 1;
}

int FileUtil::setContentsOfFile(const char* path, const char* data, int length) {
  return writeWhole(path, data, length);
}

int FileUtil::setContentsOfFile(const char* path, const char* data, int length, const char* key,
                                int keyLength) {
  if (!path) return 0;
  if (length < 0) length = 0;
  std::vector<unsigned char> cipher(size_t(length) + 256);
  int outLength = int(cipher.size());
  CCrypt crypt;
  crypt.SetKey(reinterpret_cast<const unsigned char*>(key), keyLength);
  crypt.Encrypt(reinterpret_cast<const unsigned char*>(data), length, cipher.data(), outLength);
  return writeWhole(path, reinterpret_cast<const char*>(cipher.data()), outLength);
}

int FileUtil::compress(const char* data, int length, std::vector<char>& out, int level) {
  if (length < 0 || (length > 0 && !data)) return 0;
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (deflateInit(&zs, level) != Z_OK) return 0;
  std::vector<char> chunk(kChunk);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  zs.avail_in = uInt(length);
  while (zs.avail_in > 0) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
    zs.avail_out = kChunk;
    if (deflate(&zs, Z_NO_FLUSH) < 0) {
      deflateEnd(&zs);
      return 0;
    }
    out.insert(out.end(), chunk.data(), chunk.data() + (kChunk - zs.avail_out));
  }
  int r;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
    zs.avail_out = kChunk;
    r = deflate(&zs, Z_FINISH);
    if (r < 0) {
      deflateEnd(&zs);
      return 0;
    }
    out.insert(out.end(), chunk.data(), chunk.data() + (kChunk - zs.avail_out));
  } while (r != Z_STREAM_END);
  deflateEnd(&zs);
  return 1;
}

size_t FileUtil::inflateLimit() {
  int mb = Settings::getInt(kInflateLimitKey, kDefaultInflateLimitMb);
  if (mb <= 0) mb = kDefaultInflateLimitMb;
  return static_cast<size_t>(mb) << 20;
}

int FileUtil::unCompress(const char* data, int length, std::vector<char>& out) {
  if (length < 0 || (length > 0 && !data)) return 0;
  const size_t before = out.size();
  const size_t limit = inflateLimit();
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (inflateInit(&zs) != Z_OK) return 0;
  std::vector<char> chunk(kChunk);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  zs.avail_in = uInt(length);
  int r;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
    zs.avail_out = kChunk;
    r = inflate(&zs, Z_NO_FLUSH);
    const size_t produced = kChunk - zs.avail_out;
    if (out.size() - before + produced > limit) {
      inflateEnd(&zs);
      out.resize(before);
      out.shrink_to_fit();
      tooLarge("a zlib stream", limit);
      return kInflateTooLarge;
    }
    out.insert(out.end(), chunk.data(), chunk.data() + produced);
    if (r == Z_NEED_DICT || r == Z_DATA_ERROR || r == Z_MEM_ERROR || r == Z_STREAM_ERROR) break;
    if (r == Z_BUF_ERROR) break;  // no progress: the input ended early
  } while (r != Z_STREAM_END && (zs.avail_in > 0 || zs.avail_out == 0));
  inflateEnd(&zs);
  // A stream cut short is an error, not a smaller result.
  return r == Z_STREAM_END ? 1 : 0;
}

int FileUtil::unCompressFile(const char* zipPath, const char* targetFolder) {
  return unCompressFile(zipPath, targetFolder, UnzipLimits(), nullptr);
}

int FileUtil::unCompressFile(const char* zipPath, const char* targetFolder, const UnzipLimits& limits,
                             std::string* why) {
  auto fail = [why](const std::string& what) {
    if (why) *why = what;
    return 0;
  };
  if (!zipPath || !targetFolder) return fail("no archive");
  ZipHandle zip(unzOpen(zipPath));
  if (!zip) return isEmptyZip(zipPath) ? 1 : fail("not a zip archive");
  unz_global_info global;
  if (unzGetGlobalInfo(zip.get(), &global) != UNZ_OK) return fail("no directory");
  if (limits.maxEntries && global.number_entry > limits.maxEntries)
    return fail(std::to_string(global.number_entry) + " entries, more than " +
                std::to_string(limits.maxEntries));
  uint64_t total = 0;
  for (uLong i = 0; i < global.number_entry; ++i) {
    char name[512];
    unz_file_info info;
    // An unreadable entry means the rest is not unpacked: that is a failure.
    if (unzGetCurrentFileInfo(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      return fail("an unreadable entry");
    // A name that did not fit would be unpacked under a cut name: refuse it.
    if (info.size_filename >= sizeof name || unsafeEntryName(name))
      return fail(std::string("an entry leaving the folder: ") + name);
    // Made on a system keeping Unix modes, the mode's type says link.
    const unsigned kUnixMadeBy = 3, kTypeMask = 0170000, kLinkType = 0120000;
    if (limits.refuseLinks && (info.version >> 8) == kUnixMadeBy &&
        ((info.external_fa >> 16) & kTypeMask) == kLinkType)
      return fail(std::string("a link entry: ") + name);
    std::string target = std::string(targetFolder) + name;
    size_t len = std::strlen(name);
    if (len > 0 && name[len - 1] == '/') {
      zelCreateDirectory(target.c_str());
    } else {
      if (limits.replaceFiles) {
        size_t slash = target.rfind('/');
        if (slash != std::string::npos) zelCreateDirectory(target.substr(0, slash).c_str());
        std::remove(target.c_str());
      }
      if (unzOpenCurrentFile(zip.get()) != UNZ_OK) return fail(std::string("an entry not opened: ") + name);
      FileHandle f(openPrivateFile(target, limits.replaceFiles ? "wbx" : "wb"));
      if (!f) return fail(std::string("not written: ") + name);
      char buf[kCopy];
      size_t written = 0;
      for (;;) {
        int n = unzReadCurrentFile(zip.get(), buf, kCopy);
        if (n < 0 || (n > 0 && std::fwrite(buf, size_t(n), 1, f.get()) != 1))
          return fail(std::string("not unpacked: ") + name);
        if (n == 0) break;
        written += size_t(n);
        total += uint64_t(n);
        if (written > inflateLimit()) {
          f.reset();
          std::remove(target.c_str());
          tooLarge(name, inflateLimit());
          return fail(std::string("an entry too large: ") + name);
        }
        if (limits.maxTotalBytes && total > limits.maxTotalBytes)
          return fail("more than " + std::to_string(limits.maxTotalBytes) + " bytes in all");
      }
      if (!closeChecked(f)) return fail(std::string("not written: ") + name);
      // Closing checks the entry's CRC: a damaged entry fails the archive.
      if (unzCloseCurrentFile(zip.get()) != UNZ_OK) return fail(std::string("a damaged entry: ") + name);
    }
    if (i + 1 < global.number_entry && unzGoToNextFile(zip.get()) != UNZ_OK)
      return fail("a damaged directory");
  }
  return 1;
}

}  // namespace zelframe
