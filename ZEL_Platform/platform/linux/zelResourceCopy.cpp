#include "ZEL_Platform/platform/zelResourceCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/util/PrivateFile.h"
#include "base/util/zelLog.h"
#include "base/system/zelFileSystem.h"

ZELGeneralPlatformRequestResponser globalResponser;

namespace {

const char kResRoot[] = "/res";
const char kResFolder[] = "/res/Varnok/ScreenSize.640x1024";
// The new resource folder is made beside the old one and swapped in whole,
// so a failed copy leaves the old folder (and its updates) as it was.
const char kStaging[] = "/res.copying";
const char kRetired[] = "/res.old";
const char* const kCopiedFolders[] = {"Script", "ClientDataTable", "Activity"};
const char kVersionKey[] = "keyGameVersion";
const int kMaxDepth = 64;             // a link loop must not recurse for ever
const size_t kMaxRecord = 64 * 1024;  // the record is a few hundred bytes

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
struct FolderCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

bool readWhole(const std::string& path, std::vector<char>& out) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    out.insert(out.end(), buf, buf + n);
    if (out.size() > kMaxRecord) return false;
  }
  return !std::ferror(f.get());
}

bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool copyFile(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out =
      ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, zelframe::kPrivateFileMode);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    ssize_t r = ::read(in, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    if (r <= 0) break;
    if (!writeAll(out, buf, static_cast<size_t>(r))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  if (::close(out) != 0) ok = false;
  return ok;
}

// Copies the folder tree; every entry must copy for the result to be true.
bool copyTree(const std::string& from, const std::string& to, int depth) {
  if (depth > kMaxDepth) return false;
  struct stat st;
  if (::stat(from.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (::mkdir(to.c_str(), 0700) != 0 && errno != EEXIST) return false;
  std::unique_ptr<DIR, FolderCloser> dir(::opendir(from.c_str()));
  if (!dir) return false;
  bool ok = true;
  while (struct dirent* e = ::readdir(dir.get())) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    std::string src = from + "/" + e->d_name;
    std::string dst = to + "/" + e->d_name;
    struct stat es;
    if (::stat(src.c_str(), &es) != 0) {
      ok = false;
    } else if (S_ISDIR(es.st_mode)) {
      ok = copyTree(src, dst, depth + 1) && ok;
    } else if (S_ISREG(es.st_mode)) {
      ok = copyFile(src, dst) && ok;
    }  // sockets, pipes and devices are not resources: skipped
  }
  return ok;
}

bool isFolder(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Removes whatever is at the path; true when nothing is left there.
bool removeAll(const std::string& path) {
  if (!exists(path)) return true;
  zelDeleteFile(path.c_str());
  return !exists(path);
}

// Puts `fresh` where `current` is; the old content is left at `fresh` or at
// `retired` for the caller to remove. On failure `current` is as it was.
bool swapIn(const std::string& fresh, const std::string& current, const std::string& retired) {
  if (!exists(current)) return ::rename(fresh.c_str(), current.c_str()) == 0;
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, current.c_str(), RENAME_EXCHANGE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without an atomic exchange: two renames, undone on failure.
  if (::rename(current.c_str(), retired.c_str()) != 0) return false;
  if (::rename(fresh.c_str(), current.c_str()) == 0) return true;
  ::rename(retired.c_str(), current.c_str());
  return false;
}

}  // namespace

std::string ZELGeneralPlatformRequestResponser::versionRecordPath() {
  return zelGetFlashResRoot() + "/gameVersion";
}
std::string ZELGeneralPlatformRequestResponser::copySource() { return zelGetResRoot() + kResFolder; }
std::string ZELGeneralPlatformRequestResponser::copyTarget() { return zelGetFlashResRoot() + kResFolder; }

int zelGeneralPlatformRequest(int type, const char* data, int length,
                              zelGeneralPlatformRequestFunc function) {
  if (type == 1) globalResponser.startResCopy(1, data, length, function);
  return type;
}

void ZELGeneralPlatformRequestResponser::startResCopy(int type, const char* /*data*/, int /*length*/,
                                                      zelGeneralPlatformRequestFunc function) {
  requestType_ = type;
  function_ = function;
  // A copy already on its way reports to the new function; a second one
  // over the same folders would spoil both.
  if (copying_) return;
  if (loadGameVersion() == kGameVersion) {
    if (function_) function_(requestType_, "Nothing", 4);
    return;
  }
  copying_ = true;
  copyOk_ = false;
  copyType_ = requestType_;
  asynStart(nullptr);
}

int ZELGeneralPlatformRequestResponser::loadGameVersion() {
  std::vector<char> bytes;
  if (!readWhole(versionRecordPath(), bytes) || bytes.empty()) return -1;
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) return -1;
  int version = -1;
  if (plist_get_node_type(root) == PLIST_DICT) {
    plist_t item = plist_dict_get_item(root, kVersionKey);
    if (item && plist_get_node_type(item) == PLIST_STRING) {
      // The copying getter asserts on a NUL inside the text; a record
      // holding one is broken, not fatal.
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(item, &length);
      if (text && *text && length == std::strlen(text)) {
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(text, &end, 10);
        if (errno == 0 && *end == '\0' && v >= -2147483647L && v <= 2147483647L)
          version = static_cast<int>(v);
      }
    }
  }
  plist_free(root);
  return version;
}

bool ZELGeneralPlatformRequestResponser::saveGameVersion(int version) {
  plist_t dict = plist_new_dict();
  plist_dict_set_item(dict, kVersionKey, plist_new_string(std::to_string(version).c_str()));
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(dict, &xml, &length);
  plist_free(dict);
  if (!xml) return false;

  bool ok = zelWriteFileAtomically(versionRecordPath().c_str(), xml, length, 0600);
  plist_to_xml_free(xml);
  return ok;
}

bool ZELGeneralPlatformRequestResponser::runResCopy() {
  const std::string root = zelGetFlashResRoot();
  const std::string res = root + kResRoot;
  const std::string staging = root + kStaging;
  const std::string retired = root + kRetired;
  const std::string source = copySource();
  // Leftovers of a copy that was cut short.
  if (!removeAll(staging) || !removeAll(retired)) {
    zelframe::log("ResCopy", "cannot clear the folders of an earlier copy");
    return false;
  }
  const std::string target = staging + (kResFolder + sizeof kResRoot - 1);
  bool ok = zelCreateDirectory(target.c_str()) && isFolder(target);
  if (!ok) zelframe::log("ResCopy", "cannot create %s", target.c_str());
  for (const char* folder : kCopiedFolders) {
    if (!ok) break;
    if (!copyTree(source + "/" + folder, target + "/" + folder, 0)) {
      zelframe::log("ResCopy", "copy of %s failed", folder);
      ok = false;
    }
  }
  if (ok && !swapIn(staging, res, retired)) {
    zelframe::log("ResCopy", "cannot put the new resource folder in place");
    ok = false;
  }
  removeAll(staging);
  // The old folder is out of the way already; what cannot be removed now
  // goes at the next copy.
  removeAll(retired);
  return ok;
}

void ZELGeneralPlatformRequestResponser::asyncLoading(void* /*data*/) {
  copyOk_ = copyType_ == 1 ? runResCopy() : false;
}

void ZELGeneralPlatformRequestResponser::asyncLoadedNotify(void* /*data*/) {
  copying_ = false;
  // The record is written only after a whole copy, so a failed one is
  // tried again at the next start.
  bool ok = copyOk_ && saveGameVersion(kGameVersion);
  if (function_) function_(requestType_, ok ? "Copy" : "Fail", 4);
}
