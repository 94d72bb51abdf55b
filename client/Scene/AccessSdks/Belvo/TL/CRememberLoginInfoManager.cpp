#include "client/Scene/AccessSdks/Belvo/TL/CRememberLoginInfoManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/util/PrivateFile.h"
#include "base/util/zelLog.h"
#include "base/system/zelFileSystem.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

namespace rememberlogin {

const char* const kLogTag = "RememberLogin";
// The record is a few hundred bytes; a larger file is not read.
const long kMaxFileSize = 64 * 1024;

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

std::string path() { return zelGetRomDataRoot() + CRememberLoginInfoManager::kFileName; }

// The whole file; false when it is missing or cannot be read.
bool readAll(const std::string& p, std::vector<unsigned char>& out) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(p.c_str(), "rb"));
  if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return false;
  long size = std::ftell(f.get());
  if (size < 0 || size > kMaxFileSize) return false;
  std::rewind(f.get());
  out.resize(size_t(size));
  return size == 0 || std::fread(out.data(), 1, out.size(), f.get()) == out.size();
}

}  // namespace rememberlogin

const char* const CRememberLoginInfoManager::kFileName = "/lInfo.dat";

CRememberLoginInfoManager* CRememberLoginInfoManager::shareRLoginInfoManager() {
  static CRememberLoginInfoManager instance;
  return &instance;
}

CRememberLoginInfoManager::CRememberLoginInfoManager() { loadLoginInfo(); }

void CRememberLoginInfoManager::reloadForTesting() {
  m_info = RememberLoginInfo();
  loadLoginInfo();
}

void CRememberLoginInfoManager::saveTAVVILoginInfo(const std::string& openId, const std::string& accessToken,
                                                   unsigned long long accessTokenEnd,
                                                   const std::string& refreshToken,
                                                   unsigned long long refreshTokenEnd) {
  m_info.platform = 1;
  m_info.tavviKey.openId.assign(openId.begin(), openId.end());
  m_info.tavviKey.accessToken.assign(accessToken.begin(), accessToken.end());
  m_info.tavviKey.refreshToken.assign(refreshToken.begin(), refreshToken.end());
  m_info.tavviKey.accessTokenEnd = static_cast<long long>(accessTokenEnd);
  m_info.tavviKey.refreshTokenEnd = static_cast<long long>(refreshTokenEnd);
  saveLoginInfo();
}

void CRememberLoginInfoManager::saveLumoLoginInfo(LumoLoginKey key) {
  m_info.platform = 2;
  m_info.lumoKey.uin = key.uin;
  saveLoginInfo();
}

// A logout leaves no token and no account behind, of either platform.
void CRememberLoginInfoManager::clearTAVVILoginInfo() {
  m_info = RememberLoginInfo();
  saveLoginInfo();
}

void CRememberLoginInfoManager::clearLumoLoginInfo() {
  m_info = RememberLoginInfo();
  saveLoginInfo();
}

void CRememberLoginInfoManager::saveLoginInfo() {
  oyb::WyzWriter os;
  m_info.writeTo(os);
  // The length (4 bytes, low first), then the record; sized once (g++ 12
  // took the growing of a 4-byte vector for a write past its end).
  const uint32_t n = static_cast<uint32_t>(os.getLength());
  std::vector<unsigned char> plain(4 + size_t(n));
  for (int i = 0; i < 4; ++i) plain[size_t(i)] = static_cast<unsigned char>(n >> (8 * i));
  std::copy(os.getBuffer(), os.getBuffer() + n, plain.begin() + 4);
  std::vector<unsigned char> key, sealed;
  if (!TicketsFile::loadOrCreateKey(zelGetRomDataRoot(), key) || !TicketsFile::seal(plain, key, sealed)) {
    log(rememberlogin::kLogTag, "remembered login not saved: no key");
    return;
  }
  if (!writePrivateFile(rememberlogin::path(), sealed.data(), sealed.size()))
    log(rememberlogin::kLogTag, "remembered login not saved: the file was not written");
}

void CRememberLoginInfoManager::loadLoginInfo() {
  const std::string p = rememberlogin::path();
  std::vector<unsigned char> bytes;
  if (!rememberlogin::readAll(p, bytes) || bytes.empty()) return;
  std::vector<unsigned char> key, plain;
  bool opened = TicketsFile::loadOrCreateKey(zelGetRomDataRoot(), key) &&
                TicketsFile::open(bytes.data(), bytes.size(), key, plain);
  uint32_t n = 0;
  if (opened && plain.size() >= 4) {
    for (int i = 0; i < 4; ++i) n |= uint32_t(plain[size_t(i)]) << (8 * i);
  }
  if (!opened || plain.size() < 4 || n != plain.size() - 4) {
    log(rememberlogin::kLogTag, "remembered login unreadable; removed");
    zelDeleteFile(p.c_str());
    return;
  }
  try {
    oyb::WyzReader is(plain.data() + 4, n);
    m_info.readFrom(is);
  } catch (const std::exception& e) {
    log(rememberlogin::kLogTag, "remembered login damaged (%s); removed", e.what());
    zelDeleteFile(p.c_str());
  }
}

}  // namespace zelframe
