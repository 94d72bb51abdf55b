#include "compat/foundation/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/util/PrivateFile.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"

namespace fnd {

namespace {

std::string stripSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string madeFolder(const std::string& path) {
  makeDirectories(path);
  return path;
}

}  // namespace

std::string userShareDirectory() {
  const char* env = std::getenv("HOME");
  return (env && *env ? std::string(env) : std::string("/tmp")) + "/.local/share";
}

std::string homeDirectory() {
  return madeFolder(stripSlash(zelframe::Settings::get("zel.data_dir", userShareDirectory() + "/varnok")));
}

std::string documentsDirectory() { return madeFolder(zelGetRomDataRoot()); }
std::string cachesDirectory() { return madeFolder(zelGetFlashResRoot()); }
std::string libraryDirectory() { return madeFolder(homeDirectory() + "/Library"); }
std::string temporaryDirectory() { return madeFolder(homeDirectory() + "/tmp"); }

bool makeDirectories(const std::string& path) {
  if (path.empty()) return false;
  return zelCreateDirectory(path.c_str()) || zelIsDirectory(path.c_str());
}

std::string folderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

FileLock::FileLock(const std::string& lockPath)
    : m_fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
  if (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

FileLock::~FileLock() {
  if (m_fd >= 0) ::close(m_fd);
}

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
  return zelframe::writePrivateFile(path, bytes.data(), bytes.size(), unsigned(mode));
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path, size_t maxSize) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxSize) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > maxSize) {
      ::close(fd);
      return std::nullopt;
    }
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return out;
}

}  // namespace fnd
