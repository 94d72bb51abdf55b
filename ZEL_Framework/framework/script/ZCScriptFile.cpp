#include "ZEL_Framework/framework/script/ZCScriptFile.h"

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>

#include "ZEL_Platform/platform/FileUtil.h"
#include "ZEL_Framework/framework/util/zelLog.h"
#include "ZEL_Platform/platform/zelFileSystem.h"
#include "ZEL_Platform/platform/zelSettings.h"

namespace zelframe {

namespace {

const char kDefaultScriptKey[] = "KROMVATELUDISWEP";
const size_t kScriptKeyLength = 16;
// As many links as the system follows on one path.
const int kMaxLinks = 40;

// Where the path leads once every link on the way is followed, one
// component at a time, a link whose target does not exist yet included: a
// write through it lands at its target. Components past the first missing
// one are taken as they stand. Empty on a loop of links or an error.
std::filesystem::path resolved(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  if (ec) return {};
  fs::path relative = p.relative_path();
  std::deque<fs::path> rest(relative.begin(), relative.end());
  fs::path done = p.root_path();
  int links = 0;
  while (!rest.empty()) {
    fs::path part = rest.front();
    rest.pop_front();
    if (part.empty() || part == ".") continue;
    // `done` holds no link, so its parent is the real one.
    if (part == "..") {
      done = done.parent_path();
      continue;
    }
    fs::path next = done / part;
    struct stat st;
    if (::lstat(next.c_str(), &st) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return {};
      done = next;
      continue;
    }
    if (!S_ISLNK(st.st_mode)) {
      done = next;
      continue;
    }
    if (++links > kMaxLinks) return {};
    fs::path target = fs::read_symlink(next, ec);
    if (ec) return {};
    if (target.is_absolute()) done = target.root_path();
    fs::path below = target.relative_path();
    rest.insert(rest.begin(), below.begin(), below.end());
  }
  return done;
}

bool within(const std::filesystem::path& p, const std::string& root) {
  if (root.empty() || p.empty()) return false;
  std::filesystem::path r = resolved(root);
  if (r.empty()) return false;
  auto pi = p.begin();
  for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
    if (ri->empty()) continue;  // a trailing separator
    if (pi == p.end() || *pi != *ri) return false;
  }
  return true;
}

// The two header bytes of a zlib stream without a preset dictionary.
bool looksCompressed(const std::vector<char>& d) {
  if (d.size() < 6) return false;
  unsigned cmf = static_cast<unsigned char>(d[0]), flg = static_cast<unsigned char>(d[1]);
  return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (flg & 0x20) == 0 && ((cmf << 8) | flg) % 31 == 0;
}

// What a failed decipherment leaves when the file was enciphered after
// all: whole cipher blocks of bytes that neither source text nor a
// precompiled chunk holds.
bool looksEnciphered(const std::vector<char>& d) {
  if (d.size() < 16 || d.size() % 8 != 0) return false;
  // A precompiled chunk; a lone escape byte is as likely as any other
  // first cipher byte.
  if (std::memcmp(d.data(), "\x1bLua", 4) == 0) return false;
  for (char c : d) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != '\v') return true;
  }
  return false;
}

enum Inflated { kInflated, kKept, kRefused };

// Inflated bytes when the data is one zlib stream, else the data itself.
// Unless `deciphered`, bytes that look enciphered log that deciphering
// failed; bytes that look compressed but do not inflate log that; either
// way they are then loaded as they are.
Inflated inflateOrKeep(const std::string& path, std::vector<char>& data, std::vector<char>& chunk,
                       bool deciphered) {
  std::vector<char> inflated;
  int rc = FileUtil::unCompress(data.data(), static_cast<int>(data.size()), inflated);
  if (rc == FileUtil::kInflateTooLarge) {
    log("ZCLOG", "script %s refused: it inflates beyond the limit", path.c_str());
    return kRefused;
  }
  if (rc == 1 && !inflated.empty()) {
    chunk.swap(inflated);
    return kInflated;
  }
  if (!deciphered && looksEnciphered(data))
    log("ZCLOG", "script %s: deciphering failed; loading it as it is", path.c_str());
  if (looksCompressed(data)) log("ZCLOG", "script %s: inflating failed; loading it as it is", path.c_str());
  chunk.swap(data);
  return kKept;
}

}  // namespace

std::string scriptKey() {
  std::string key = Settings::get("script.key", kDefaultScriptKey);
  if (key.size() != kScriptKeyLength) {
    log("ZCLOG", "script.key must be %d bytes; using the built-in key", static_cast<int>(kScriptKeyLength));
    key = kDefaultScriptKey;
  }
  return key;
}

bool isInsideScriptRoots(const std::string& path) {
  std::filesystem::path p = resolved(path);
  return within(p, zelGetFlashResRoot()) || within(p, zelGetResRoot());
}

std::string chunkNameOf(const std::string& path) {
  std::filesystem::path p = resolved(path);
  for (const std::string& root : {zelGetFlashResRoot(), zelGetResRoot()}) {
    if (!within(p, root)) continue;
    std::filesystem::path below = p.lexically_relative(resolved(root));
    if (!below.empty()) return below.generic_string();
  }
  return path;
}

bool isInsideFolder(const std::string& path, const std::string& folder) {
  return within(resolved(path), folder);
}

bool isInsideScriptFolders(const std::string& path) {
  std::filesystem::path p = resolved(path);
  for (const std::string& folder : ZCLuaEngine::searchPaths())
    if (within(p, folder)) return true;
  return false;
}

bool isInsideClientRoots(const std::string& path) {
  std::filesystem::path p = resolved(path);
  return within(p, zelGetFlashResRoot()) || within(p, zelGetResRoot()) || within(p, zelGetRomDataRoot());
}

const char kPrecompiledRefused[] = "precompiled chunks are refused";

bool isPrecompiledChunk(const char* data, size_t length) { return length > 0 && data[0] == '\x1b'; }

bool readScriptFile(const std::string& path, std::vector<char>& chunk) {
  chunk.clear();
  if (!isInsideScriptRoots(path)) return false;
  std::string key = scriptKey();
  std::vector<char> buffer;
  if (FileUtil::getContentsOfFile(path.c_str(), buffer, key.data(), static_cast<int>(key.size())) == 1 &&
      !buffer.empty())
    return inflateOrKeep(path, buffer, chunk, true) != kRefused;
  buffer.clear();
  if (FileUtil::getContentsOfFile(path.c_str(), buffer) && !buffer.empty())
    return inflateOrKeep(path, buffer, chunk, false) != kRefused;
  return false;
}

}  // namespace zelframe
