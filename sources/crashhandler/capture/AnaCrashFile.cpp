#include "sources/crashhandler/capture/AnaCrashFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "compat/foundation/Paths.h"
#include "sources/crashhandler/capture/AnaCrashState.h"

namespace vny {

namespace {

const char kMagic[] = "VNYCRASH 1\n";
const char kPartSuffix[] = ".part";
char g_folder[1024];
char g_path[1200];
char g_partPath[1210];
// A second folder that gets its own copy of each crash file.
char g_copyFolder[1024];
char g_copyPath[1200];
char g_copyPartPath[1210];
bool g_named = false;

bool endsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// ---- Writing, inside the signal handler -----------------------------------

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool field(int fd, const char* key, const char* value, size_t length) {
  char head[64];
  AnaCrashText h(head, sizeof head);
  h.text(key).ch(' ').udec(length).ch('\n');
  return writeAll(fd, h.data(), h.size()) && writeAll(fd, value, length) && writeAll(fd, "\n", 1);
}

bool field(int fd, const char* key, const char* value) {
  return field(fd, key, value, vny_text_length(value, static_cast<size_t>(-1)));
}

bool numberField(int fd, const char* key, long long value) {
  char text[24];
  AnaCrashText t(text, sizeof text);
  t.dec(value);
  return field(fd, key, t.data(), t.size());
}

bool imageField(int fd, const char* key, int index) {
  const MachImageInfo& image = AnaCrashImages::image(static_cast<size_t>(index));
  return field(fd, key, image.shortName);
}

// name, architecture, build id and load address, tab-separated.
bool binField(int fd, const char* key, const MachImageInfo& image) {
  char text[256];
  char uuid[2 * MachImageInfo::kBuildIdSize + 1];
  vny_encode16(image.uuid, image.uuidLength, uuid);
  AnaCrashText t(text, sizeof text);
  t.text(image.shortName).ch('\t').text(image.arch).ch('\t').text(uuid).ch('\t').hexPad10(image.loadAddress);
  return field(fd, key, t.data(), t.size());
}

bool writeFields(int fd) {
  AnaCrashState& s = anaCrashState();
  bool ok = writeAll(fd, kMagic, sizeof kMagic - 1);
  ok = ok && numberField(fd, "time", s.time);
  if (s.hasType) ok = ok && field(fd, "type", s.type);
  if (s.hasError) ok = ok && field(fd, "error", s.error);
  ok = ok && field(fd, "address", s.address) && field(fd, "thread", s.thread);
  ok = ok && numberField(fd, "crashThread", s.crashThread) && field(fd, "handler", s.handler);
  if (s.appImage >= 0) ok = ok && binField(fd, "app", AnaCrashImages::image(static_cast<size_t>(s.appImage)));
  // The other images a backtrace touched, in list order.
  for (size_t i = 0; ok && i < AnaCrashImages::count(); ++i) {
    if (static_cast<int>(i) == s.appImage) continue;
    for (int k = 0; k < s.allImageCount; ++k) {
      if (s.allImages[k] == static_cast<int>(i)) {
        ok = binField(fd, "bin", AnaCrashImages::image(i));
        break;
      }
    }
  }
  for (int k = 0; ok && k < s.crashStackImageCount; ++k)
    ok = imageField(fd, "stackName", s.crashStackImages[k]);
  for (int k = 0; ok && k < s.allImageCount; ++k) ok = imageField(fd, "allName", s.allImages[k]);
  if (s.hasAddresses) ok = ok && field(fd, "addresses", s.addresses.data(), s.addresses.size());
  if (s.hasErrorStack) ok = ok && field(fd, "errorStack", s.errorStack.data(), s.errorStack.size());
  if (s.hasExp.load()) {
    ok = ok && field(fd, "expName", s.expName) && field(fd, "expReason", s.expReason);
    for (int k = 0; ok && k < s.expAddressCount; ++k) {
      char text[24];
      AnaCrashText t(text, sizeof text);
      t.udec(s.expAddresses[k]);
      ok = field(fd, "expAddress", t.data(), t.size());
    }
  }
  return ok && field(fd, "crashlog", s.crashlog.data(), s.crashlog.size());
}

}  // namespace

std::string AnaCrashFile::folder() {
  std::string path = fnd::documentsDirectory() + "/" + kFolderName;
  fnd::makeDirectories(path);
  return path;
}

bool AnaCrashFile::prepareFolder() {
  std::string path = folder();
  if (path.size() + 64 > sizeof g_folder) return false;
  // Once the process has crashed its file keeps its name and folder, so a
  // later capture adds to it instead of leaving a second file.
  if (!g_named) vny_copy_text(g_folder, sizeof g_folder, path.c_str());
  return true;
}

bool AnaCrashFile::prepareCopyFolder(const std::string& path) {
  if (path.empty() || path.size() + 64 > sizeof g_copyFolder || !fnd::makeDirectories(path)) return false;
  if (!g_named) vny_copy_text(g_copyFolder, sizeof g_copyFolder, path.c_str());
  return true;
}

namespace {

void nameFile(char* path, size_t pathSize, char* partPath, size_t partSize, const char* folder) {
  AnaCrashText p(path, pathSize);
  p.text(folder).ch('/').dec(anaCrashState().time).ch('-').dec(getpid()).text(AnaCrashFile::kSuffix);
  AnaCrashText q(partPath, partSize);
  q.text(path).text(kPartSuffix);
}

bool writeFile(const char* path, const char* partPath) {
  int fd = open(partPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = writeFields(fd);
  ok = close(fd) == 0 && ok;
  // Whole or not at all: the reader lists only renamed files.
  if (!ok || rename(partPath, path) != 0) {
    unlink(partPath);
    return false;
  }
  return true;
}

}  // namespace

bool AnaCrashFile::writeFromHandler() {
  if (!g_folder[0] && !g_copyFolder[0]) return false;
  if (!g_named) {
    // Named once: a second entry rewrites the same file with both parts.
    if (g_folder[0]) nameFile(g_path, sizeof g_path, g_partPath, sizeof g_partPath, g_folder);
    if (g_copyFolder[0])
      nameFile(g_copyPath, sizeof g_copyPath, g_copyPartPath, sizeof g_copyPartPath, g_copyFolder);
    g_named = true;
  }
  bool ok = !g_folder[0] || writeFile(g_path, g_partPath);
  if (g_copyFolder[0]) ok = writeFile(g_copyPath, g_copyPartPath) && ok;
  return ok;
}

std::vector<std::string> AnaCrashFile::pendingFiles() { return pendingFilesIn(folder()); }

std::vector<std::string> AnaCrashFile::pendingFilesIn(const std::string& dir) {
  std::vector<std::string> out;
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
  if (!d) return out;
  while (dirent* e = readdir(d.get())) {
    std::string name = e->d_name;
    if (name[0] == '.' || !endsWith(name, kSuffix)) continue;
    out.push_back(dir + "/" + name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<CrashReportData> AnaCrashFile::read(const std::string& path) {
  auto bytes = fnd::readFile(path, kMaxFileSize);
  if (!bytes) return std::nullopt;
  return parse(std::string(bytes->begin(), bytes->end()));
}

bool AnaCrashFile::remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

namespace {

bool toNumber(const std::string& text, long long& out) {
  if (text.empty() || text.size() > 20) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end == text.c_str() + text.size();
}

bool toUnsigned(const std::string& text, unsigned long long& out) {
  if (text.empty() || text.size() > 20 || text[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(text.c_str(), &end, 10);
  return errno == 0 && end == text.c_str() + text.size();
}

std::optional<CrashBinInfo> binOf(const std::string& value) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t tab = value.find('\t', start);
    parts.push_back(value.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  if (parts.size() != 4) return std::nullopt;
  return CrashBinInfo(parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace

std::optional<CrashReportData> AnaCrashFile::parse(const std::string& bytes) {
  const size_t magicLength = sizeof kMagic - 1;
  if (bytes.compare(0, magicLength, kMagic) != 0) return std::nullopt;
  CrashReportData d;
  CrashException exp;
  bool hasExp = false;
  size_t pos = magicLength;
  while (pos < bytes.size()) {
    size_t eol = bytes.find('\n', pos);
    if (eol == std::string::npos || eol - pos > 64) return std::nullopt;
    std::string head = bytes.substr(pos, eol - pos);
    size_t blank = head.find(' ');
    unsigned long long length = 0;
    if (blank == std::string::npos || !toUnsigned(head.substr(blank + 1), length)) return std::nullopt;
    std::string key = head.substr(0, blank);
    pos = eol + 1;
    if (length > bytes.size() - pos || bytes.size() - pos - length < 1 || bytes[pos + length] != '\n')
      return std::nullopt;
    std::string value = bytes.substr(pos, length);
    pos += length + 1;

    long long number = 0;
    if (key == "time") {
      if (!toNumber(value, number)) return std::nullopt;
      d.time = number;
    } else if (key == "crashThread") {
      if (!toNumber(value, number)) return std::nullopt;
      d.crashThread = static_cast<int32_t>(number);
    } else if (key == "type") {
      d.type = value;
    } else if (key == "error") {
      d.error = value;
    } else if (key == "address") {
      d.address = value;
    } else if (key == "thread") {
      d.thread = value;
    } else if (key == "handler") {
      d.handler = value;
    } else if (key == "app") {
      auto bin = binOf(value);
      if (!bin) return std::nullopt;
      d.setAppInfo(bin->processName, bin->processArch, bin->processUUID, bin->processAddr);
    } else if (key == "bin") {
      auto bin = binOf(value);
      if (!bin) return std::nullopt;
      d.crashBinInfos.push_back(*bin);
    } else if (key == "stackName") {
      d.appendStackShortName(value);
    } else if (key == "allName") {
      d.appendAllStackShortName(value);
    } else if (key == "addresses") {
      d.addresses = value;
    } else if (key == "errorStack") {
      d.errorStack = value;
    } else if (key == "expName") {
      exp.name = value;
      hasExp = true;
    } else if (key == "expReason") {
      exp.reason = value;
      hasExp = true;
    } else if (key == "expAddress") {
      unsigned long long address = 0;
      if (!toUnsigned(value, address)) return std::nullopt;
      exp.callStackReturnAddresses.push_back(address);
    } else if (key == "crashlog") {
      d.crashlog = value;
    }
    // Other keys come from a later version: skipped.
  }
  if (hasExp) d.exp = exp;
  return d;
}

}  // namespace vny
