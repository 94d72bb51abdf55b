#include "ZEL_Framework/framework/script/ZCScriptFile.h"

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>
#include <utility>

#include "ZEL_Platform/platform/FileUtil.h"
#include "base/util/zelLog.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"

namespace zelframe {

namespace {

const char kDefaultScriptKey[] = "KROMVATELUDISWEP";
const size_t kScriptKeyLength = 16;
// As many links as the system follows on one path.
const int kMaxLinks = 40;

// Where the path leads once every link on the way is followed, one
// component at a time, a link whose target does not exist yet included: a
// write through it lands at its target. Components past the first missing
// one are taken as they stand. Empty on a loop of links or an error.
std::filesystem::path resolved(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  if (ec) return {};
  fs::path relative = p.relative_path();
  std::deque<fs::path> rest(relative.begin(), relative.end());
  fs::path done = p.root_path();
  int links = 0;
  while (!rest.empty()) {
    fs::path part = rest.front();
    rest.pop_front();
    if (part.empty() || part == ".") continue;
    // `done` holds no link, so its parent is the real one.
    if (part == "..") {
      done = done.parent_path();
      continue;
    }
    fs::path next = done / part;
    struct stat st;
    if (::lstat(next.c_str(), &st) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return {};
      done = next;
      continue;
    }
    if (!S_ISLNK(st.st_mode)) {
      done = next;
      continue;
    }
    if (++links > kMaxLinks) return {};
    fs::path target = fs::read_symlink(next, ec);
    if (ec) return {};
    if (target.is_absolute()) done = target.root_path();
    fs::path below = target.relative_path();
    rest.insert(rest.begin(), below.begin(), below.end());
  }
  return done;
}

// A descriptor closed when it goes.
class Handle {
 public:
  explicit Handle(int fd = -1) : m_fd(fd) {}
  Handle(Handle&& o) noexcept : m_fd(std::exchange(o.m_fd, -1)) {}
  Handle& operator=(Handle&& o) noexcept {
    std::swap(m_fd, o.m_fd);
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int get() const { return m_fd; }
  int release() { return std::exchange(m_fd, -1); }

 private:
  int m_fd;
};

struct Identity {
  dev_t dev;
  ino_t ino;
  bool operator==(const Identity& o) const { return dev == o.dev && ino == o.ino; }
};

bool identityOf(int fd, Identity& id) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  id = {st.st_dev, st.st_ino};
  return true;
}

// The folders named, as they are now; a folder that is not there is left out.
std::vector<Identity> identitiesOf(const std::vector<std::string>& folders) {
  std::vector<Identity> ids;
  for (const std::string& folder : folders) {
    struct stat st;
    if (!folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      ids.push_back({st.st_dev, st.st_ino});
  }
  return ids;
}

bool contains(const std::vector<Identity>& ids, const Identity& id) {
  for (const Identity& i : ids)
    if (i == id) return true;
  return false;
}

std::function<void(const std::string&)>& walkHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

void aboutToStep(const std::string& component) {
  if (walkHook()) walkHook()(component);
}

// The last step of a walk: the directory holding the component, its name.
// -1 with ELOOP, when links at the end are followed, asks the walk to follow
// the link there.
using LastStep = std::function<int(int dir, const char* name)>;

// Walks the path to its last component's folder and takes the last step
// there, as described in the header. By hand rather than with openat2:
// RESOLVE_BENEATH refuses every absolute link, those that stay inside the
// roots too, and RESOLVE_IN_ROOT would read them against the root.
int walkInside(const std::string& path, bool followLast, bool writes, const LastStep& last) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec || path.empty()) {
    errno = ENOENT;
    return -1;
  }
  const std::vector<Identity> roots =
      identitiesOf({zelGetFlashResRoot(), zelGetResRoot(), zelGetRomDataRoot()});
  const std::vector<Identity> guarded =
      writes ? identitiesOf(ZCLuaEngine::searchPaths()) : std::vector<Identity>();
  fs::path relative = absolute.relative_path();
  std::deque<std::string> rest;
  for (const fs::path& part : relative) rest.push_back(part.string());
  Handle dir;
  // The folders from the root in to `dir`; empty while outside.
  std::vector<Identity> chain;
  auto restart = [&]() {
    dir = Handle(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    chain.clear();
    Identity id;
    if (dir.get() >= 0 && identityOf(dir.get(), id) && contains(roots, id)) chain.push_back(id);
    return dir.get() >= 0;
  };
  if (!restart()) return -1;
  auto followLink = [&](int at, const char* name, int& links) {
    if (++links > kMaxLinks) {
      errno = ELOOP;
      return false;
    }
    std::string target(PATH_MAX, '\0');
    ssize_t n = ::readlinkat(at, name, &target[0], target.size());
    if (n < 0) return false;
    target.resize(static_cast<size_t>(n));
    fs::path t(target);
    fs::path below = t.relative_path();
    std::deque<std::string> parts;
    for (const fs::path& part : below) parts.push_back(part.string());
    rest.insert(rest.begin(), parts.begin(), parts.end());
    return !t.is_absolute() || restart();
  };
  auto inside = [&]() {
    if (chain.empty()) return kOutsideRoots;
    for (const Identity& id : chain)
      if (contains(guarded, id)) return kInScriptFolders;
    return 0;
  };
  int links = 0;
  while (true) {
    std::string part = rest.empty() ? std::string(".") : rest.front();
    if (!rest.empty()) rest.pop_front();
    bool isLast = rest.empty();
    if (part.empty() || part == ".") {
      if (!isLast) continue;
      part = ".";
    } else if (part == "..") {
      aboutToStep(part);
      Handle up(::openat(dir.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (up.get() < 0) return -1;
      dir = std::move(up);
      if (!chain.empty()) chain.pop_back();
      Identity id;
      if (chain.empty() && identityOf(dir.get(), id) && contains(roots, id)) chain.push_back(id);
      if (!isLast) continue;
      part = ".";
    }
    if (isLast) {
      if (int refused = inside()) return refused;
      aboutToStep(part);
      int done = last(dir.get(), part.c_str());
      if (done != -1 || errno != ELOOP || !followLast || part == ".") return done;
      // The name is a link (or became one): follow it, or take the step again
      // when it is a link no more.
      if (!followLink(dir.get(), part.c_str(), links)) {
        if (errno != EINVAL && errno != ENOENT) return -1;
        rest.push_front(part);
      }
      continue;
    }
    aboutToStep(part);
    Handle next(::openat(dir.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) return -1;
    struct stat st;
    if (::fstat(next.get(), &st) != 0) return -1;
    if (S_ISLNK(st.st_mode)) {
      // Read through the link's own handle: what was checked is what is read.
      if (!followLink(next.get(), "", links)) return -1;
      continue;
    }
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return -1;
    }
    Identity id{st.st_dev, st.st_ino};
    if (!chain.empty() || contains(roots, id)) chain.push_back(id);
    dir = std::move(next);
  }
}

bool within(const std::filesystem::path& p, const std::string& root) {
  if (root.empty() || p.empty()) return false;
  std::filesystem::path r = resolved(root);
  if (r.empty()) return false;
  auto pi = p.begin();
  for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
    if (ri->empty()) continue;  // a trailing separator
    if (pi == p.end() || *pi != *ri) return false;
  }
  return true;
}

// The two header bytes of a zlib stream without a preset dictionary.
bool looksCompressed(const std::vector<char>& d) {
  if (d.size() < 6) return false;
  unsigned cmf = static_cast<unsigned char>(d[0]), flg = static_cast<unsigned char>(d[1]);
  return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (flg & 0x20) == 0 && ((cmf << 8) | flg) % 31 == 0;
}

// What a failed decipherment leaves when the file was enciphered after
// all: whole cipher blocks of bytes that neither source text nor a
// precompiled chunk holds.
bool looksEnciphered(const std::vector<char>& d) {
  if (d.size() < 16 || d.size() % 8 != 0) return false;
  // A precompiled chunk; a lone escape byte is as likely as any other
  // first cipher byte.
  if (std::memcmp(d.data(), "\x1bLua", 4) == 0) return false;
  for (char c : d) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != '\v') return true;
  }
  return false;
}

enum Inflated { kInflated, kKept, kRefused };

// Inflated bytes when the data is one zlib stream, else the data itself.
// Unless `deciphered`, bytes that look enciphered log that deciphering
// failed; bytes that look compressed but do not inflate log that; either
// way they are then loaded as they are.
Inflated inflateOrKeep(const std::string& path, std::vector<char>& data, std::vector<char>& chunk,
                       bool deciphered) {
  std::vector<char> inflated;
  int rc = FileUtil::unCompress(data.data(), static_cast<int>(data.size()), inflated);
  if (rc == FileUtil::kInflateTooLarge) {
    log("ZCLOG", "script %s refused: it inflates beyond the limit", path.c_str());
    return kRefused;
  }
  if (rc == 1 && !inflated.empty()) {
    chunk.swap(inflated);
    return kInflated;
  }
  if (!deciphered && looksEnciphered(data))
    log("ZCLOG", "script %s: deciphering failed; loading it as it is", path.c_str());
  if (looksCompressed(data)) log("ZCLOG", "script %s: inflating failed; loading it as it is", path.c_str());
  chunk.swap(data);
  return kKept;
}

}  // namespace

std::string scriptKey() {
  std::string key = Settings::get("script.key", kDefaultScriptKey);
  if (key.size() != kScriptKeyLength) {
    log("ZCLOG", "script.key must be %d bytes; using the built-in key", static_cast<int>(kScriptKeyLength));
    key = kDefaultScriptKey;
  }
  return key;
}

bool isInsideScriptRoots(const std::string& path) {
  std::filesystem::path p = resolved(path);
  return within(p, zelGetFlashResRoot()) || within(p, zelGetResRoot());
}

std::string chunkNameOf(const std::string& path) {
  std::filesystem::path p = resolved(path);
  for (const std::string& root : {zelGetFlashResRoot(), zelGetResRoot()}) {
    if (!within(p, root)) continue;
    std::filesystem::path below = p.lexically_relative(resolved(root));
    if (!below.empty()) return below.generic_string();
  }
  return path;
}

bool isInsideFolder(const std::string& path, const std::string& folder) {
  return within(resolved(path), folder);
}

bool isInsideScriptFolders(const std::string& path) {
  std::filesystem::path p = resolved(path);
  for (const std::string& folder : ZCLuaEngine::searchPaths())
    if (within(p, folder)) return true;
  return false;
}

bool isInsideClientRoots(const std::string& path) {
  std::filesystem::path p = resolved(path);
  return within(p, zelGetFlashResRoot()) || within(p, zelGetResRoot()) || within(p, zelGetRomDataRoot());
}

int openInsideClientRoots(const std::string& path, int flags, mode_t mode, bool writes) {
  return walkInside(path, true, writes, [&](int dir, const char* name) {
    return ::openat(dir, name, flags | O_NOFOLLOW | O_CLOEXEC, mode);
  });
}

int removeInsideClientRoots(const std::string& path) {
  return walkInside(path, false, true, [](int dir, const char* name) {
    int done = ::unlinkat(dir, name, 0);
    if (done != 0 && (errno == EISDIR || errno == EPERM)) done = ::unlinkat(dir, name, AT_REMOVEDIR);
    return done;
  });
}

int renameInsideClientRoots(const std::string& from, const std::string& to) {
  Handle fromDir, toDir;
  std::string fromName, toName;
  auto hold = [](Handle& held, std::string& heldName) {
    return [&held, &heldName](int dir, const char* name) {
      held = Handle(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
      heldName = name;
      return held.get() < 0 ? -1 : 0;
    };
  };
  int done = walkInside(from, false, true, hold(fromDir, fromName));
  if (done != 0) return done;
  done = walkInside(to, false, true, hold(toDir, toName));
  if (done != 0) return done;
  return ::renameat(fromDir.get(), fromName.c_str(), toDir.get(), toName.c_str());
}

bool readInsideClientRoots(const std::string& path, const std::function<bool(const char* name)>& use) {
  Handle file(openInsideClientRoots(path, O_RDONLY, 0, false));
  if (file.get() < 0) return false;
  char name[32];
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", file.get());
  return use(name);
}

bool changeInsideClientRoots(const std::string& path, const std::function<bool(const char* name)>& use) {
  Handle folder;
  std::string last;
  int held = walkInside(path, false, true, [&](int dir, const char* name) {
    folder = Handle(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
    last = name;
    return folder.get() < 0 ? -1 : 0;
  });
  if (held != 0 || last == "." || last == "..") return false;
  std::string name = "/proc/self/fd/" + std::to_string(folder.get()) + "/" + last;
  return use(name.c_str());
}

void setPathWalkHook(std::function<void(const std::string& component)> hook) { walkHook() = std::move(hook); }

const char kPrecompiledRefused[] = "precompiled chunks are refused";

bool isPrecompiledChunk(const char* data, size_t length) { return length > 0 && data[0] == '\x1b'; }

bool readScriptFile(const std::string& path, std::vector<char>& chunk) {
  chunk.clear();
  if (!isInsideScriptRoots(path)) return false;
  std::string key = scriptKey();
  std::vector<char> buffer;
  bool deciphered = false;
  // Both readings through the one file opened inside the roots.
  bool read = readInsideClientRoots(path, [&](const char* name) {
    deciphered = FileUtil::getContentsOfFile(name, buffer, key.data(), static_cast<int>(key.size())) == 1 &&
                 !buffer.empty();
    if (deciphered) return true;
    buffer.clear();
    return FileUtil::getContentsOfFile(name, buffer) && !buffer.empty();
  });
  return read && inflateOrKeep(path, buffer, chunk, deciphered) != kRefused;
}

}  // namespace zelframe
