#include "ZEL_Framework/framework/script/ZCScriptFile.h"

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

// Inflated bytes when the data is one zlib stream, else the data itself.
void inflateOrKeep(std::vector<char>& data, std::vector<char>& chunk) {
  std::vector<char> inflated;
  if (FileUtil::unCompress(data.data(), static_cast<int>(data.size()), inflated) == 1 && !inflated.empty())
    chunk.swap(inflated);
  else
    chunk.swap(data);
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
      !buffer.empty()) {
    inflateOrKeep(buffer, chunk);
    return true;
  }
  buffer.clear();
  if (FileUtil::getContentsOfFile(path.c_str(), buffer) && !buffer.empty()) {
    inflateOrKeep(buffer, chunk);
    return true;
  }
  return false;
}

}  // namespace zelframe
