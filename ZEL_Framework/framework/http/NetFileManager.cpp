#include "ZEL_Framework/framework/http/NetFileManager.h"

#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"
#include "base/util/CMD5.h"
#include "base/system/zelFileSystem.h"

namespace zelframe {

NetFileManager* NetFileManager::shareInstance() {
  static NetFileManager* instance = new NetFileManager();
  return instance;
}

NetFileManager::NetFileManager() {}

NetFileManager::~NetFileManager() {}

std::string NetFileManager::toMD5Str(unsigned char const* data, int length) {
  static const char hex[] = "0123456789abcdef";
  unsigned char digest[16];
  m_md5.MessageDigest(data, length > 0 ? static_cast<unsigned int>(length) : 0u, digest, 1);
  std::string out;
  for (unsigned char b : digest) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

std::string NetFileManager::getCacheFolder() const { return zelGetAppDataRoot() + "/NetFileCache"; }

std::string NetFileManager::getCacheFileName(std::string const& key, std::string const& url) {
  return getCacheFolder() + "/" + key + "_" +
         toMD5Str(reinterpret_cast<unsigned char const*>(url.data()), static_cast<int>(url.size()));
}

int NetFileManager::getFilePath(CHttpDownloadListener* listener, std::string const& key,
                                std::string const& url, std::string& path, CHttpDownloadTask*& task,
                                bool force, uint64_t maxBytes) {
  task = nullptr;
  path.clear();
  // The key is part of a file name: it must not lead out of the cache.
  if (key.find('/') != std::string::npos || key.find('\0') != std::string::npos) return -1;
  std::string name = getCacheFileName(key, url);
  if (!force && zelCheckFileExist(name.c_str())) {
    path = name;
    return 0;
  }
  task = CHttpDownloadManager::getInstance()->startDownload(
      url.c_str(), name.c_str(), listener, 1048576, 1, 1, 0, eChecksumNone, std::string(), false, maxBytes);
  return task ? 1 : -1;
}

int NetFileManager::releaseLoad(CHttpDownloadTask* task) {
  CHttpDownloadManager::getInstance()->stopTask(task);
  return 0;
}

}  // namespace zelframe
