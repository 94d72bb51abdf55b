#include "base/system/zelFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "base/util/PrivateFile.h"
#include "base/system/zelSettings.h"

namespace {

struct Roots {
  std::string res, flash, rom;
};

std::string stripSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string executableFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string p(buf, size_t(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : p.substr(0, slash);
}

std::string defaultDataDir() {
  const char* home = std::getenv("HOME");
  std::string base = home && *home ? std::string(home) : std::string("/tmp");
  return base + "/.local/share/varnok";
}

Roots computeRoots() {
  using zelframe::Settings::get;
  Roots r;
  std::string data = stripSlash(get("zel.data_dir", defaultDataDir()));
  r.res = stripSlash(get("zel.res_root", executableFolder()));
  r.flash = stripSlash(get("zel.flash_root", data + "/Caches"));
  r.rom = stripSlash(get("zel.rom_root", data + "/Documents"));
  // The writable roots always exist, as the platform's own folders do.
  zelCreateDirectory(r.flash.c_str());
  zelCreateDirectory(r.rom.c_str());
  return r;
}

std::atomic<zelframe::RemoveFaultHook> g_removeFault{nullptr};

bool removeRefused(const char* path) {
  zelframe::RemoveFaultHook hook = g_removeFault.load();
  if (!hook || !hook(path)) return false;
  errno = EACCES;
  return true;
}

int removeFile(const char* path) { return removeRefused(path) ? -1 : unlink(path); }
int removeFolder(const char* path) { return removeRefused(path) ? -1 : rmdir(path); }

std::mutex g_rootsLock;
Roots* g_roots = nullptr;

const Roots& roots() {
  std::lock_guard<std::mutex> lock(g_rootsLock);
  if (!g_roots) g_roots = new Roots(computeRoots());
  return *g_roots;
}

bool isFolderNoFollow(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

struct DirId {
  dev_t dev;
  ino_t ino;
};

void collectFolders(const std::string& path, const std::string& prefix, std::vector<DirId>& ancestors,
                    std::vector<std::string>& out) {
  for (const std::string& name : zelGetFilesInPath(path.c_str())) {
    std::string full = path + "/" + name;
    struct stat st;
    if (stat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    std::string rel = prefix.empty() ? name : prefix + "/" + name;
    out.push_back(rel);
    // A link back to a folder above would never end: list it, do not enter.
    bool cycle = false;
    for (const DirId& a : ancestors) cycle = cycle || (a.dev == st.st_dev && a.ino == st.st_ino);
    if (cycle) continue;
    ancestors.push_back({st.st_dev, st.st_ino});
    collectFolders(full, rel, ancestors, out);
    ancestors.pop_back();
  }
}

}  // namespace

namespace zelframe {
void reloadStorageRoots() {
  Roots fresh = computeRoots();
  std::lock_guard<std::mutex> lock(g_rootsLock);
  // Earlier references stay valid: the old strings are kept, updated in place.
  if (!g_roots) {
    g_roots = new Roots(std::move(fresh));
  } else {
    *g_roots = std::move(fresh);
  }
}

void setRemoveFaultHook(RemoveFaultHook hook) { g_removeFault.store(hook); }
}  // namespace zelframe

const std::string& zelGetResRoot() { return roots().res; }
const std::string& zelGetFlashResRoot() { return roots().flash; }
std::string zelGetAppDataRoot() { return roots().flash; }
std::string zelGetRomDataRoot() { return roots().rom; }
std::string zelGetApplicationSourceDir() { return std::string(); }

bool zelCheckFileExist(const char* path) {
  struct stat st;
  return path && stat(path, &st) == 0;
}

bool zelCheckFolderExist(const char* path) { return zelCheckFileExist(path); }

bool zelIsDirectory(const char* path) {
  struct stat st;
  return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool zelCreateDirectory(const char* path) {
  if (!path) return false;
  std::string p(path);
  std::vector<std::string> prefixes;
  for (size_t i = 1; i < p.size(); ++i)
    if (p[i] == '/') prefixes.push_back(p.substr(0, i));
  if (!p.empty() && p.back() != '/') prefixes.push_back(p);
  for (const std::string& q : prefixes) {
    if (zelIsDirectory(q.c_str())) continue;
    if (mkdir(q.c_str(), 0700) != 0) return false;
  }
  return true;
}

std::vector<std::string> zelGetFilesInPath(const char* path) {
  std::vector<std::string> names;
  if (!path) return names;
  DIR* d = opendir(path);
  if (!d) return names;
  while (struct dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.push_back(e->d_name);
  }
  closedir(d);
  return names;
}

std::vector<std::string> zelGetPathsInPathRecursively(const char* path) {
  std::vector<std::string> out;
  if (!path) return out;
  std::vector<DirId> ancestors;
  struct stat st;
  if (stat(path, &st) == 0) ancestors.push_back({st.st_dev, st.st_ino});
  collectFolders(path, std::string(), ancestors, out);
  return out;
}

bool zelDeleteFile(const char* path) {
  if (!path) return false;
  if (removeFile(path) == 0) return true;
  return zelDeleteDirectory(path);
}

bool zelDeleteDirectory(const char* path) {
  // A link to a folder is not entered: deleting through it would empty the
  // folder it points to.
  if (!path || !isFolderNoFollow(path)) return false;
  std::string base(path);
  if (base.empty() || base.back() != '/') base += '/';
  for (const std::string& name : zelGetFilesInPath(path)) {
    if (!zelDeleteFile((base + name).c_str())) return false;
  }
  return removeFolder(path) == 0;
}

bool zelGetFileStat(const char* path, _ZEL_FILE_STATE* state) {
  if (!path || !state) return false;
  struct stat st;
  if (stat(path, &st) != 0) return false;
  state->modifyTime = st.st_mtime < 0 ? 0 : uint64_t(st.st_mtime);
  state->otherTime = 0;
  state->size = uint64_t(st.st_size);
  return true;
}

bool zelWriteFileAtomically(const char* path, const void* data, size_t length, unsigned mode) {
  return path && zelframe::writePrivateFile(path, data, length, mode);
}
