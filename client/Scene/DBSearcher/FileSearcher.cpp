#include "client/Scene/DBSearcher/FileSearcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "base/system/zelFileSystem.h"

namespace zelframe {

namespace {

const char kTableFolder[] = "ClientDataTable/";

// A decimal number of a file name; the name is outside input, so a number
// too long for an int is clamped rather than overflowed.
int parseNumber(const std::string& s, size_t first, size_t count) {
  long long v = 0;
  for (size_t i = first; i < first + count && i < s.size(); ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > INT_MAX) return INT_MAX;
  }
  return int(v);
}

bool canonical(const std::string& path, std::string& out) {
  std::unique_ptr<char, void (*)(void*)> real(realpath(path.c_str(), nullptr), std::free);
  if (!real) return false;
  out = real.get();
  return true;
}

}  // namespace

bool FileSearcher::FileDataInfo::isNum(const std::string& s, int first, int count) {
  if (count <= 0) return true;
  for (long long i = first; i < (long long)first + count; ++i) {
    if (i < 0 || i >= (long long)s.size()) continue;
    unsigned char c = static_cast<unsigned char>(s[size_t(i)]);
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void FileSearcher::FileDataInfo::init(const std::string& name) {
  size_t under = name.find('_');
  size_t dot = name.rfind('.');
  if (under == std::string::npos) {
    if (dot == std::string::npos || !isNum(name, 0, int(dot))) return;
    from = to = parseNumber(name, 0, dot);
    return;
  }
  if (!isNum(name, 0, int(under))) return;
  from = parseNumber(name, 0, under);
  // The part between the separator and the extension; empty when the
  // extension dot comes first.
  int rest = dot == std::string::npos ? 0 : int(dot) - int(under + 1);
  if (dot == std::string::npos || !isNum(name, int(under + 1), rest)) {
    from = to = -1;
    return;
  }
  to = rest > 0 ? parseNumber(name, under + 1, size_t(rest)) : 0;
}

std::string FileSearcher::tableRoot() {
  SystemManager* sys = SystemManager::getSystemInstance();
  std::string resPath = sys ? sys->getResPath() : std::string();
  if (resPath.empty()) resPath = "/";
  return zelGetFlashResRoot() + resPath + kTableFolder;
}

FileSearcher::FileSearcher(const char* relativePath, bool isFolder)
    : m_root(tableRoot()), m_fullPath(m_root + (relativePath ? relativePath : "")), m_isFolder(isFolder) {}

// Table files arrive by resource update: whatever the names and links in
// the folder say, a read stays below the table root.
bool FileSearcher::insideRoot(const std::string& path) {
  if (m_canonicalRoot.empty() && !canonical(m_root, m_canonicalRoot)) return false;
  std::string real;
  if (!canonical(path, real)) return false;
  return real.size() > m_canonicalRoot.size() &&
         real.compare(0, m_canonicalRoot.size(), m_canonicalRoot) == 0 && real[m_canonicalRoot.size()] == '/';
}

void FileSearcher::lazyInit() {
  if (m_loaded) return;
  m_loaded = true;
  if (!m_isFolder) {
    FileDataInfo whole;
    whole.path = m_fullPath;
    m_entries.push_back(whole);
    return;
  }
  if (!insideRoot(m_fullPath)) return;
  // The entries as the file system lists them, but "." and ".."; the
  // listing tells each entry's kind, so only links cost a look of their own.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(m_fullPath.c_str()), closedir);
  if (!dir) return;
  while (struct dirent* e = readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // Made in its place: the path is built once, never copied.
    m_entries.emplace_back();
    FileDataInfo& info = m_entries.back();
    info.init(name);
    info.path.reserve(m_fullPath.size() + name.size());
    info.path.append(m_fullPath).append(name);
    unsigned char kind = e->d_type;
    struct stat st;
    if (kind == DT_UNKNOWN) {
      if (lstat(info.path.c_str(), &st) != 0)
        kind = DT_DIR;  // gone: not readable
      else
        kind = S_ISLNK(st.st_mode) ? DT_LNK : S_ISREG(st.st_mode) ? DT_REG : DT_DIR;
    }
    if (kind == DT_LNK)
      info.readable = insideRoot(info.path) && stat(info.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    else
      info.readable = kind == DT_REG;
  }
}

int FileSearcher::getFilesCount() {
  lazyInit();
  return int(m_entries.size());
}

namespace {

FileSearcher::FileDataInfo::Stamp stampOf(const struct stat& st) {
  FileSearcher::FileDataInfo::Stamp s;
  s.exists = true;
  s.dev = (unsigned long long)st.st_dev;
  s.ino = (unsigned long long)st.st_ino;
  s.size = (unsigned long long)st.st_size;
  s.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  return s;
}

FileSearcher::FileDataInfo::Stamp stampOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return FileSearcher::FileDataInfo::Stamp();
  return stampOf(st);
}

// An open file, closed on every way out.
struct FileDescriptor {
  // Not blocking, so that a pipe in a table's place cannot hold the open.
  explicit FileDescriptor(const char* path) : fd(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int fd;
};

// All n bytes from the start of the file, or false.
bool readAll(int fd, char* to, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd, to + got, n - got, off_t(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += size_t(r);
  }
  return true;
}

}  // namespace

const char* FileSearcher::fail(FileDataInfo& entry, const FileDataInfo::Stamp& stamp) {
  entry.failed = true;
  entry.failedAs = stamp;
  return nullptr;
}

void FileSearcher::markLastFailed() {
  if (m_last) fail(*m_last, m_lastStamp);
}

const char* FileSearcher::loadData(int* outLength, int key) {
  lazyInit();
  m_last = nullptr;
  FileDataInfo* chosen = nullptr;
  for (FileDataInfo& e : m_entries) {
    if (e.from <= key && key <= e.to) {
      chosen = &e;
      break;
    }
  }
  if (!chosen) return nullptr;
  m_lastPath = chosen->path;
  if (!chosen->readable) return nullptr;
  // One look at the file against a read and a decode that failed before:
  // a broken or missing table costs each look-up no more than that.
  if (chosen->failed && stampOf(chosen->path) == chosen->failedAs) return nullptr;
  chosen->failed = false;
  // The single file is checked when it is read: it may appear after the
  // searcher was made.
  if (!m_isFolder && !insideRoot(chosen->path)) return fail(*chosen, stampOf(chosen->path));
  // The open file's own look gives the length and the stamp, so it is
  // opened, sized and read in three calls.
  FileDescriptor file(chosen->path.c_str());
  struct stat st;
  const bool opened = file.fd >= 0 && fstat(file.fd, &st) == 0;
  const FileDataInfo::Stamp stamp = opened ? stampOf(st) : stampOf(chosen->path);
  if (!opened || !S_ISREG(st.st_mode) || st.st_size < 0 || st.st_size > INT_MAX) return fail(*chosen, stamp);
  const size_t n = size_t(st.st_size);
  // One byte more than the file, so an empty file still has an address.
  if (m_bytes.size() < n + 1) m_bytes.resize(n + 1);
  if (!readAll(file.fd, m_bytes.data(), n)) return fail(*chosen, stamp);
  m_last = chosen;
  m_lastStamp = stamp;
  if (outLength) *outLength = int(n);
  return m_bytes.data();
}

}  // namespace zelframe
