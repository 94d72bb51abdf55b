// File cache for downloaded files (above all network images): a URL maps to
// a file in "NetFileCache" under the application-data root, which is either
// there already or fetched through the download manager.
#pragma once
#include <cstdint>
#include <string>

#include "base/util/CMD5.h"

namespace zelframe {

class CHttpDownloadListener;
class CHttpDownloadTask;

class NetFileManager {
 public:
  static NetFileManager* shareInstance();

  // 32 lower-case hexadecimal digits of the MD5 digest.
  std::string toMD5Str(unsigned char const* data, int length);
  // The cache folder (application-data root + "/NetFileCache").
  std::string getCacheFolder() const;
  // The cache file of `url` under `key`: key + "_" + MD5 of the URL.
  std::string getCacheFileName(std::string const& key, std::string const& url);

  // 0: the file exists and `path` names it. 1: a download to it started
  // and `task` is set. -1: refused (for one, the file is already being
  // fetched; or a key that is no plain name). A download of more than
  // `maxBytes` (when not 0) fails with eDownloadErrorTooLarge.
  int getFilePath(CHttpDownloadListener* listener, std::string const& key, std::string const& url,
                  std::string& path, CHttpDownloadTask*& task, bool force, uint64_t maxBytes = 0);
  int releaseLoad(CHttpDownloadTask* task);

 private:
  NetFileManager();
  ~NetFileManager();
  NetFileManager(NetFileManager const&) = delete;
  NetFileManager& operator=(NetFileManager const&) = delete;

  CMD5 m_md5;
};

}  // namespace zelframe
