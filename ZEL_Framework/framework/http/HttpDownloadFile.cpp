#include "ZEL_Framework/framework/http/HttpDownloadFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "base/util/CRC32.h"
#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

namespace {

void putU32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

uint32_t getU32(unsigned char const* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool writeU32(FILE* f, uint32_t v) {
  unsigned char b[4];
  putU32(b, v);
  return std::fwrite(b, 1, 4, f) == 4;
}

bool readU32(FILE* f, uint32_t& v) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, f) != 4) return false;
  v = getU32(b);
  return true;
}

// Bytes from the stream's position to its end; -1 when unknown.
long bytesLeft(FILE* f) {
  struct stat st;
  long pos = std::ftell(f);
  if (pos < 0 || ::fstat(fileno(f), &st) != 0) return -1;
  return static_cast<long>(st.st_size) - pos;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
typedef std::unique_ptr<FILE, FileCloser> FileHandle;

FileHandle openFile(std::string const& path, char const* mode) {
  return FileHandle(CPCUtils::getFile(path.c_str(), mode));
}

// Closes a file that was written; false when the data may not have reached it.
bool closeOk(FileHandle& f) { return std::fclose(f.release()) == 0; }

bool sameStamp(struct stat const& a, struct stat const& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

// ------------------------------------------------------------ the header

size_t HttpDownloadFileHeader::writeToFile(FILE* file) const {
  if (!file) return 0;
  bool ok = writeU32(file, static_cast<uint32_t>(magic)) &&
            writeU32(file, static_cast<uint32_t>(url.size())) &&
            (url.empty() || std::fwrite(url.data(), 1, url.size(), file) == url.size()) &&
            writeU32(file, static_cast<uint32_t>(path.size())) &&
            (path.empty() || std::fwrite(path.data(), 1, path.size(), file) == path.size()) &&
            writeU32(file, downloadedSize) && writeU32(file, totalSize) && writeU32(file, flagmentSize) &&
            writeU32(file, flagmentCount) && writeU32(file, static_cast<uint32_t>(checksumType)) &&
            std::fwrite(checksum, 1, sizeof checksum, file) == sizeof checksum;
  return ok ? diskSize() : 0;
}

size_t HttpDownloadFileHeader::readFromFile(FILE* file) {
  if (!file) return 0;
  HttpDownloadFileHeader h;
  uint32_t v = 0;
  if (!readU32(file, v)) return 0;
  h.magic = static_cast<int32_t>(v);
  // String lengths are checked against the file, so a damaged file can
  // neither make us allocate wildly nor read past its end.
  for (std::string* s : {&h.url, &h.path}) {
    uint32_t len = 0;
    if (!readU32(file, len)) return 0;
    long left = bytesLeft(file);
    if (left < 0 || static_cast<unsigned long>(len) > static_cast<unsigned long>(left)) return 0;
    s->resize(len);
    if (len && std::fread(&(*s)[0], 1, len, file) != len) return 0;
  }
  uint32_t type = 0;
  if (!readU32(file, h.downloadedSize) || !readU32(file, h.totalSize) || !readU32(file, h.flagmentSize) ||
      !readU32(file, h.flagmentCount) || !readU32(file, type))
    return 0;
  h.checksumType = static_cast<int32_t>(type);
  if (std::fread(h.checksum, 1, sizeof h.checksum, file) != sizeof h.checksum) return 0;
  *this = h;
  return diskSize();
}

bool HttpDownloadFileHeader::isEqualTo(HttpDownloadFileHeader const& other) const {
  if (magic != other.magic || path != other.path || url != other.url) return false;
  if (totalSize != 0 && other.totalSize != 0 && totalSize != other.totalSize) return false;
  if (checksumType != 0 && other.checksumType != 0 &&
      std::memcmp(checksum, other.checksum, sizeof checksum) != 0)
    return false;
  return true;
}

// -------------------------------------------------------------- the file

HttpDownloadFile::HttpDownloadFile(char const* path, char const* url, eChecksumType type,
                                   std::string const& checksum)
    : m_shownDownloaded(0), m_shownTotal(0), m_flagmentStampValid(false) {
  m_header.path = path ? path : "";
  m_header.url = url ? url : "";
  m_header.checksumType = type;
  std::memcpy(m_header.checksum, checksum.data(),
              checksum.size() < sizeof m_header.checksum ? checksum.size() : sizeof m_header.checksum);
  m_tempPath = m_header.path + ".td";
  m_flagmentPath = m_header.path + ".fg";
}

void HttpDownloadFile::publish() {
  m_shownTotal = m_header.totalSize;
  m_shownDownloaded = m_header.downloadedSize;
}

int HttpDownloadFile::createWithFlagmentCount(unsigned int total, unsigned int count) {
  if (total == 0 || count == 0) return 0;
  if (count > total) count = total;
  m_header.totalSize = total;
  m_header.flagmentCount = count;
  m_header.flagmentSize = total / count;
  return createFiles();
}

int HttpDownloadFile::createWithFlagmentSize(unsigned int total, unsigned int fragmentSize) {
  if (total == 0 || fragmentSize == 0) return 0;
  if (fragmentSize > total) fragmentSize = total;
  m_header.totalSize = total;
  m_header.flagmentSize = fragmentSize;
  m_header.flagmentCount =
      static_cast<uint32_t>((static_cast<uint64_t>(total) + fragmentSize - 1) / fragmentSize);
  return createFiles();
}

int HttpDownloadFile::createFiles() {
  m_header.downloadedSize = 0;
  publish();
  if (!createTempFile()) return 0;
  prepareFlagments();
  if (!createFlagmentsFile()) {
    CPCUtils::removeFile(m_tempPath.c_str());
    return 0;
  }
  return 1;
}

int HttpDownloadFile::createTempFile() {
  FileHandle f = openFile(m_tempPath, "wb+");
  if (!f) return 0;
  bool sized = ::ftruncate(fileno(f.get()), static_cast<off_t>(m_header.totalSize)) == 0;
  return closeOk(f) && sized ? 1 : 0;
}

void HttpDownloadFile::prepareFlagments() {
  m_flagments.clear();
  uint64_t offset = 0;
  uint32_t index = 0;
  uint32_t total = m_header.totalSize;
  uint32_t nominal = m_header.flagmentSize;
  if (nominal == 0) return;
  while (offset < total) {
    uint32_t left = static_cast<uint32_t>(total - offset);
    uint32_t size = nominal < left ? nominal : left;
    if (index + 1 == m_header.flagmentCount) size = left;
    m_flagments.push_back({index, size, static_cast<uint32_t>(offset), 0});
    offset += size;
    ++index;
  }
}

int HttpDownloadFile::createFlagmentsFile() {
  forgetFlagmentStamp();
  FileHandle f = openFile(m_flagmentPath, "wb+");
  if (!f) return 0;
  bool ok = m_header.writeToFile(f.get()) != 0;
  for (auto const& fr : m_flagments) {
    if (!ok) break;
    ok = writeU32(f.get(), fr.index) && writeU32(f.get(), fr.size) && writeU32(f.get(), fr.offset) &&
         writeU32(f.get(), fr.downloaded);
  }
  ok = closeOk(f) && ok;
  if (!ok) {
    CPCUtils::removeFile(m_flagmentPath.c_str());
    return 0;
  }
  rememberFlagmentStamp();
  return 1;
}

bool HttpDownloadFile::flagmentsConsistent(HttpDownloadFileHeader const& saved) const {
  // A damaged file must never steer writes outside the target.
  if (saved.totalSize == 0 || saved.flagmentSize == 0 || m_flagments.empty()) return false;
  uint64_t offset = 0;
  uint64_t downloaded = 0;
  for (size_t i = 0; i < m_flagments.size(); ++i) {
    auto const& f = m_flagments[i];
    if (f.index != i || f.offset != offset || f.downloaded > f.size) return false;
    offset += f.size;
    downloaded += f.downloaded;
  }
  return offset == saved.totalSize && downloaded == saved.downloadedSize;
}

int HttpDownloadFile::loadFlagmentFile() {
  FileHandle f = openFile(m_flagmentPath, "rb");
  if (!f) return 0;
  HttpDownloadFileHeader saved;
  if (!saved.readFromFile(f.get())) return 0;
  if (!saved.isEqualTo(m_header)) return 1;  // another download's state: the caller starts afresh
  long left = bytesLeft(f.get());
  if (left < 0 || static_cast<uint64_t>(saved.flagmentCount) * 16 > static_cast<uint64_t>(left)) return 0;
  std::vector<HttpDownloadFlagment> records(saved.flagmentCount);
  for (auto& r : records) {
    if (!readU32(f.get(), r.index) || !readU32(f.get(), r.size) || !readU32(f.get(), r.offset) ||
        !readU32(f.get(), r.downloaded))
      return 0;
  }
  f.reset();
  std::vector<HttpDownloadFlagment> kept;
  kept.swap(m_flagments);
  m_flagments = records;
  if (!flagmentsConsistent(saved)) {
    m_flagments.swap(kept);
    return 0;
  }
  m_header.downloadedSize = saved.downloadedSize;
  m_header.totalSize = saved.totalSize;
  m_header.flagmentSize = saved.flagmentSize;
  m_header.flagmentCount = saved.flagmentCount;
  publish();
  return isTempFileExist() ? 1 : 0;
}

int HttpDownloadFile::isTempFileExist() {
  struct stat st;
  if (::stat(m_tempPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<uint64_t>(st.st_size) == m_header.totalSize ? 1 : 0;
}

int HttpDownloadFile::isFlagmentFileExist() {
  // Unchanged since this object wrote it: it still holds our header.
  struct stat st;
  if (m_flagmentStampValid && ::stat(m_flagmentPath.c_str(), &st) == 0 && sameStamp(st, m_flagmentStamp))
    return 1;
  FileHandle f = openFile(m_flagmentPath, "rb");
  if (!f) return 0;
  HttpDownloadFileHeader saved;
  return saved.readFromFile(f.get()) != 0 && saved.isEqualTo(m_header) ? 1 : 0;
}

int HttpDownloadFile::saveFlagmentHeader() {
  if (!isFlagmentFileExist()) return createWithFlagmentSize(m_header.totalSize, m_header.flagmentSize);
  forgetFlagmentStamp();
  FileHandle f = openFile(m_flagmentPath, "rb+");
  if (!f) return 0;
  bool ok = std::fseek(f.get(), 0, SEEK_SET) == 0 && m_header.writeToFile(f.get()) != 0;
  ok = closeOk(f) && ok;
  if (ok) rememberFlagmentStamp();
  return ok ? 1 : 0;
}

int HttpDownloadFile::saveFlagmentInfo(unsigned int index) {
  if (index >= m_flagments.size()) return 0;
  if (!isFlagmentFileExist()) return createWithFlagmentSize(m_header.totalSize, m_header.flagmentSize);
  forgetFlagmentStamp();
  FileHandle f = openFile(m_flagmentPath, "rb+");
  if (!f) return 0;
  auto const& r = m_flagments[index];
  long at = static_cast<long>(m_header.diskSize() + 16u * index);
  bool ok = std::fseek(f.get(), at, SEEK_SET) == 0 && writeU32(f.get(), r.index) &&
            writeU32(f.get(), r.size) && writeU32(f.get(), r.offset) && writeU32(f.get(), r.downloaded);
  ok = closeOk(f) && ok;
  if (ok) rememberFlagmentStamp();
  return ok ? 1 : 0;
}

int HttpDownloadFile::appendBufferToTempFile(unsigned int index, unsigned char const* data,
                                             unsigned int length) {
  if (index >= m_flagments.size() || !data || length == 0 || m_header.downloadedSize == m_header.totalSize)
    return 0;
  uint64_t position;
  if (isTempFileExist() && isFlagmentFileExist()) {
    auto const& fr = m_flagments[index];
    if (static_cast<uint64_t>(fr.downloaded) + length > fr.size) return 0;
    position = static_cast<uint64_t>(fr.offset) + fr.downloaded;
  } else {
    auto const& fr = m_flagments[index];
    if (fr.downloaded != 0 || length > fr.size) return 0;
    if (!createWithFlagmentSize(m_header.totalSize, m_header.flagmentSize)) return 0;
    if (index >= m_flagments.size()) return 0;
    position = m_flagments[index].offset;
  }
  FileHandle f = openFile(m_tempPath, "rb+");
  if (!f) return 0;
  // Unbuffered: the block goes to the file in one write.
  std::setvbuf(f.get(), nullptr, _IONBF, 0);
  bool ok = std::fseek(f.get(), static_cast<long>(position), SEEK_SET) == 0 &&
            std::fwrite(data, 1, length, f.get()) == length;
  ok = closeOk(f) && ok;
  if (!ok) return 0;
  HttpDownloadFlagment& fr = m_flagments[index];
  fr.downloaded += length;
  m_header.downloadedSize += length;
  if (!saveFlagmentHeader() || !saveFlagmentInfo(index)) {
    fr.downloaded -= length;
    m_header.downloadedSize -= length;
    return 0;
  }
  publish();
  return 1;
}

HttpDownloadFlagment* HttpDownloadFile::getFlagmentForDownload(unsigned int from) {
  for (auto& f : m_flagments)
    if (f.index >= from && f.downloaded < f.size) return &f;
  return nullptr;
}

HttpDownloadFlagment* HttpDownloadFile::getFlagmentByIndex(unsigned int index) {
  return index < m_flagments.size() ? &m_flagments[index] : nullptr;
}

bool HttpDownloadFile::hasDownloadFinished() const {
  return m_header.totalSize != 0 && m_header.downloadedSize == m_header.totalSize;
}

int HttpDownloadFile::hasFlagmentDownloadFinished(unsigned int index) {
  if (index >= m_flagments.size()) return 0;
  auto const& f = m_flagments[index];
  return f.size == 0 || f.downloaded == f.size ? 1 : 0;
}

int HttpDownloadFile::checksumTempFile() {
  if (m_header.checksumType != eChecksumCRC32) return 1;
  unsigned int crc = CRC32::getCrc32(m_tempPath.c_str());
  if (crc == 0) return 0;
  char text[9];
  std::snprintf(text, sizeof text, "%08X", crc);
  return std::memcmp(text, m_header.checksum, 8) == 0 ? 1 : 0;
}

int HttpDownloadFile::notifyFinishDownload() {
  if (m_header.totalSize == 0 || m_header.downloadedSize != m_header.totalSize) return 3;
  if (!checksumTempFile()) return 2;
  if (access(m_header.path.c_str(), F_OK) == 0) CPCUtils::removeFile(m_header.path.c_str());
  if (std::rename(m_tempPath.c_str(), m_header.path.c_str()) != 0) return 1;
  CPCUtils::removeFile(m_flagmentPath.c_str());
  return 0;
}

void HttpDownloadFile::resetFlagmentByIndex(unsigned int index) {
  if (index >= m_flagments.size()) return;
  m_header.downloadedSize -= m_flagments[index].downloaded;
  m_flagments[index].downloaded = 0;
  publish();
}

void HttpDownloadFile::rememberFlagmentStamp() {
  m_flagmentStampValid = ::stat(m_flagmentPath.c_str(), &m_flagmentStamp) == 0;
}

void HttpDownloadFile::forgetFlagmentStamp() { m_flagmentStampValid = false; }

void HttpDownloadFile::reset() {
  forgetFlagmentStamp();
  m_header.downloadedSize = 0;
  prepareFlagments();
  publish();
  CPCUtils::removeFile(m_tempPath.c_str());
  CPCUtils::removeFile(m_flagmentPath.c_str());
}

}  // namespace zelframe
