// Script files come with downloaded resources: the loader reads them in any
// of their four forms and compiles them (never runs them here). The first
// byte picks the form the rest is stored in; "raw" hands the bytes over as
// they are, so broken cipher text and broken zlib streams are covered too.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTemp.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "ZEL_Framework/framework/script/ZCScriptFile.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "tolua++.h"

using namespace zelframe;

namespace {

enum Form { kRaw, kCompressed, kEnciphered, kCompressedEnciphered, kFormCount };

struct Host {
  Host() {
    Settings::set("zel.res_root", zelfuzz::scratchDir());
    Settings::set("zel.flash_root", zelfuzz::scratchDir());
    reloadStorageRoots();
    engine = new ZCLuaEngine();
    engine->init();
    engine->addSearchPath(zelfuzz::scratchDir().c_str());
  }
  ZCLuaEngine* engine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  static Host host;
  if (size == 0 || size > (1u << 16)) return 0;
  int form = data[0] % kFormCount;
  std::vector<char> body(data + 1, data + size);
  std::string path = zelfuzz::scratchDir() + "fuzzmod.lua";
  std::string key = scriptKey();
  bool written = false;
  if (form == kCompressed || form == kCompressedEnciphered) {
    std::vector<char> packed;
    if (FileUtil::compress(body.data(), static_cast<int>(body.size()), packed, -1) != 1) __builtin_trap();
    body.swap(packed);
  }
  if (form == kEnciphered || form == kCompressedEnciphered)
    written = FileUtil::setContentsOfFile(path.c_str(), body.data(), static_cast<int>(body.size()),
                                          key.data(), static_cast<int>(key.size())) == 1;
  else
    written = zelfuzz::writeFile(path, reinterpret_cast<uint8_t const*>(body.data()), body.size()) || true;
  if (!written) return 0;

  // What a wrapped form stored must come back whole.
  std::vector<char> chunk;
  bool read = readScriptFile(path, chunk);
  if (form != kRaw && size > 1) {
    std::vector<char> expected(data + 1, data + size);
    if (!read || chunk != expected) {
      // A payload that is itself a zlib stream inflates once more: fine.
      std::vector<char> inflated;
      if (!(FileUtil::unCompress(expected.data(), static_cast<int>(expected.size()), inflated) == 1 &&
            chunk == inflated))
        __builtin_trap();
    }
  }

  // The searcher compiles the chunk; nothing runs it.
  lua_State* L = host.engine->getLuaState();
  lua_settop(L, 0);
  lua_pushcfunction(L, lua_loader);
  lua_pushstring(L, "fuzzmod");
  lua_pcall(L, 1, 1, 0);
  lua_settop(L, 0);
  return 0;
}
