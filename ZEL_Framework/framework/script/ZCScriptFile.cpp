#include "ZEL_Framework/framework/script/ZCScriptFile.h"

#include <cstring>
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

std::filesystem::path resolved(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) return {};
  std::filesystem::path c = std::filesystem::weakly_canonical(p, ec);
  return ec ? std::filesystem::path() : c;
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

bool isInsideClientRoots(const std::string& path) {
  std::filesystem::path p = resolved(path);
  return within(p, zelGetFlashResRoot()) || within(p, zelGetResRoot()) || within(p, zelGetRomDataRoot());
}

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
