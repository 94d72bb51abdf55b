// On-disk state of one resumable download: the data file P + ".td", as long
// as the target from the start and filled fragment by fragment, and the
// fragment file P + ".fg" with the download's identity and progress.
#pragma once
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zelframe {

enum eChecksumType {
  eChecksumNone = 0,
  eChecksumCRC32 = 3,  // eight upper-case hexadecimal digits
};

struct HttpDownloadFlagment {
  uint32_t index;
  uint32_t size;
  uint32_t offset;
  uint32_t downloaded;
};

struct HttpDownloadFileHeader {
  int32_t magic = 111;
  std::string url;
  std::string path;
  uint32_t downloadedSize = 0;
  uint32_t totalSize = 0;
  uint32_t flagmentSize = 0;
  uint32_t flagmentCount = 0;
  int32_t checksumType = 0;
  char checksum[40] = {0};

  // Bytes written or read at the stream's position; 0 on a failed read.
  size_t writeToFile(FILE* file) const;
  size_t readFromFile(FILE* file);
  bool isEqualTo(HttpDownloadFileHeader const& other) const;
  // Size of the header on disk (where the first record starts).
  size_t diskSize() const { return 72 + url.size() + path.size(); }
};

class HttpDownloadFile {
 public:
  HttpDownloadFile(char const* path, char const* url, eChecksumType type, std::string const& checksum);

  int createWithFlagmentCount(unsigned int total, unsigned int count);
  int createWithFlagmentSize(unsigned int total, unsigned int fragmentSize);
  int createTempFile();
  void prepareFlagments();
  int createFlagmentsFile();
  int loadFlagmentFile();
  int isTempFileExist();
  int isFlagmentFileExist();
  int saveFlagmentHeader();
  int saveFlagmentInfo(unsigned int index);
  int appendBufferToTempFile(unsigned int index, unsigned char const* data, unsigned int length);
  HttpDownloadFlagment* getFlagmentForDownload(unsigned int from);
  HttpDownloadFlagment* getFlagmentByIndex(unsigned int index);
  // Safe from any thread: a copy kept beside the counters.
  unsigned int getFileSizeDownloaded() const { return m_shownDownloaded.load(); }
  unsigned int getFileSizeTotal() const { return m_shownTotal.load(); }
  std::string const& getFilePath() const { return m_header.path; }
  std::string const& getTempFilePath() const { return m_tempPath; }
  std::string const& getFlagmentFilePath() const { return m_flagmentPath; }
  HttpDownloadFileHeader const& getHeader() const { return m_header; }
  unsigned int getFlagmentCount() const { return static_cast<unsigned int>(m_flagments.size()); }
  bool hasDownloadFinished() const;
  int hasFlagmentDownloadFinished(unsigned int index);
  // 0 done, 1 rename failed, 2 checksum mismatch, 3 not complete.
  int notifyFinishDownload();
  int checksumTempFile();
  void resetFlagmentByIndex(unsigned int index);
  void reset();

 private:
  // With the sizes set: new temp and fragment files; the temp file goes
  // again when the fragment file cannot be made.
  int createFiles();
  void publish();
  bool flagmentsConsistent(HttpDownloadFileHeader const& saved) const;
  // The fragment file as this object last wrote it, so that the check of
  // every write need not read it back while nobody else touched it.
  void rememberFlagmentStamp();
  void forgetFlagmentStamp();

  std::string m_tempPath;
  std::string m_flagmentPath;
  HttpDownloadFileHeader m_header;
  std::vector<HttpDownloadFlagment> m_flagments;
  std::atomic<unsigned int> m_shownDownloaded;
  std::atomic<unsigned int> m_shownTotal;
  struct stat m_flagmentStamp;
  bool m_flagmentStampValid;
};

}  // namespace zelframe
