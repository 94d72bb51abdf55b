#include "base/util/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace zelframe {

namespace {

// Tries of a fresh temporary name before giving up.
const int kNameTries = 64;

bool writeAll(int fd, const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= size_t(n);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A name beside `path` nobody has used, opened exclusively.
int createTemporary(const std::string& path, std::string& temp) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  for (int i = 0; i < kNameTries; ++i) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
    temp = path + suffix;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool writePrivateFile(const std::string& path, const void* data, size_t length, unsigned mode) {
  if (path.empty() || path.back() == '/' || (length && !data)) return false;
  std::string temp;
  int fd = createTemporary(path, temp);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, mode_t(mode)) == 0 && writeAll(fd, static_cast<const char*>(data), length) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return false;
  }
  // The rename itself reaches the disk with the folder.
  int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

FILE* openPrivateFile(const std::string& path, const char* mode) {
  if (!mode || path.empty()) {
    errno = EINVAL;
    return nullptr;
  }
  bool plus = std::strchr(mode, '+') != nullptr;
  bool fresh = std::strchr(mode, 'x') != nullptr;
  int flags = O_NOFOLLOW | O_CLOEXEC;
  switch (mode[0]) {
    case 'r': flags |= plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
  }
  if (fresh && (flags & O_CREAT)) flags |= O_EXCL;
  int fd = ::open(path.c_str(), flags, kPrivateFileMode);
  if (fd < 0) return nullptr;
  struct stat st;
  errno = 0;
  bool writing = (flags & O_ACCMODE) != O_RDONLY;
  // A leftover of another mode is brought to ours; only a plain file is ours.
  if (::fstat(fd, &st) != 0 || (writing && !S_ISREG(st.st_mode)) ||
      (writing && (st.st_mode & 07777) != kPrivateFileMode && ::fchmod(fd, kPrivateFileMode) != 0)) {
    int saved = errno ? errno : EINVAL;
    ::close(fd);
    errno = saved;
    return nullptr;
  }
  // fdopen's mode without the 'x', which only open knows.
  char streamMode[4] = {mode[0], 'b', plus ? '+' : '\0', '\0'};
  FILE* f = ::fdopen(fd, streamMode);
  if (!f) {
    int saved = errno;
    ::close(fd);
    errno = saved;
  }
  return f;
}

}  // namespace zelframe
