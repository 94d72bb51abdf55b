#include "client/Scene/Logo/upgrade/ResPackageInstaller.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <vector>

#include "base/util/PrivateFile.h"
#include "base/util/SignedText.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"

namespace zelframe {

const char* const kResDownloadFolder = "resdownload";
const char* const kRemovalListFile = "remove.txt";
const char* const kUpdateMaxEntriesSetting = "update.max_entries";
const char* const kUpdateMaxUnpackedSetting = "update.max_unpacked_mb";

namespace {

const char* const kInstallLogTag = "Update";
const char* const kResFolder = "res";
const char* const kStageFolder = "stage";
const char* const kOldFolder = "old";
const char* const kSwapMark = "installing";
const int kDefaultMaxEntries = 20000;
const int kDefaultMaxUnpackedMb = 512;

bool isDirNoFollow(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool existsNoFollow(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool copyFileBytes(const std::string& from, const std::string& to) {
  std::vector<char> bytes;
  if (!FileUtil::getContentsOfFile(from.c_str(), bytes)) {
    FILE* f = openPrivateFile(to, "wbx");  // an empty file stays empty
    return f && std::fclose(f) == 0;
  }
  return FileUtil::setContentsOfFile(to.c_str(), bytes.data(), int(bytes.size())) == 1;
}

// The installed tree as hard links (copies where links fail): an entry of
// the package replaces a link, never writes through it. Links and other
// special files are left out.
bool cloneTree(const std::string& from, const std::string& to) {
  if (::mkdir(to.c_str(), 0700) != 0) return false;
  for (const std::string& name : zelGetFilesInPath(from.c_str())) {
    std::string a = from + "/" + name, b = to + "/" + name;
    struct stat st;
    if (::lstat(a.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
      if (!cloneTree(a, b)) return false;
    } else if (S_ISREG(st.st_mode)) {
      if (::link(a.c_str(), b.c_str()) != 0 && !copyFileBytes(a, b)) return false;
    } else {
      log(kInstallLogTag, "not carried into the update: %s (not a file or folder)", a.c_str());
    }
  }
  return true;
}

bool safeRemovalWord(const std::string& word) {
  if (word.empty() || word[0] == '/') return false;
  std::stringstream parts(word);
  std::string part;
  bool first = true;
  while (std::getline(parts, part, '/')) {
    if (part == "..") return false;
    if (first && part != kResFolder) return false;
    first = false;
  }
  return true;
}

size_t settingOr(const char* key, int fallback) {
  int v = Settings::getInt(key, fallback);
  return size_t(v > 0 ? v : fallback);
}

ResPackageInstaller::Result failed(ResPackageInstaller::Result r, std::string& why, const std::string& what) {
  why = what;
  return r;
}

}  // namespace

namespace ResPackageInstaller {

std::string downloadFolder(const std::string& root) { return root + "/" + kResDownloadFolder; }

bool interruptedInstall(const std::string& root) {
  return existsNoFollow(downloadFolder(root) + "/" + kSwapMark);
}

int applyRemovalList(const std::string& tree, const std::string& listPath) {
  std::vector<char> bytes;
  if (!FileUtil::getContentsOfFile(listPath.c_str(), bytes)) return 0;
  std::istringstream words(std::string(bytes.begin(), bytes.end()));
  std::string word;
  int skipped = 0;
  while (words >> word) {
    if (!safeRemovalWord(word)) {
      log(kInstallLogTag, "removal list: \"%s\" skipped (not a path in %s/)", word.c_str(), kResFolder);
      ++skipped;
      continue;
    }
    zelDeleteFile((tree + "/" + word).c_str());
  }
  return skipped;
}

Result install(const std::string& root, const std::string& zipPath, const std::string& sha256, bool full,
               std::string& why, const std::function<void()>& unpacking) {
  if (!SignedText::isSha256Text(sha256))
    return failed(kHashMismatch, why, "the configuration names no SHA-256 for the package");
  std::string actual = SignedText::sha256OfFile(zipPath);
  if (!SignedText::sameSha256(actual, sha256))
    return failed(kHashMismatch, why,
                  "SHA-256 " + (actual.empty() ? "unreadable" : actual) + ", signed " + sha256);
  if (unpacking) unpacking();

  const std::string download = downloadFolder(root), stage = download + "/" + kStageFolder;
  const std::string installed = root + "/" + kResFolder, old = download + "/" + kOldFolder;
  zelDeleteDirectory(stage.c_str());
  zelDeleteDirectory(old.c_str());
  if (!zelCreateDirectory(stage.c_str())) return failed(kUnpackFailed, why, "no staging folder");
  // An incremental package changes the installed tree; a full one replaces it.
  if (!full && isDirNoFollow(installed) && !cloneTree(installed, stage + "/" + kResFolder))
    return failed(kUnpackFailed, why, "the installed resources could not be staged");
  FileUtil::UnzipLimits limits;
  limits.maxEntries = settingOr(kUpdateMaxEntriesSetting, kDefaultMaxEntries);
  limits.maxTotalBytes = uint64_t(settingOr(kUpdateMaxUnpackedSetting, kDefaultMaxUnpackedMb)) << 20;
  limits.refuseLinks = true;
  limits.replaceFiles = true;
  std::string unzipWhy;
  if (FileUtil::unCompressFile(zipPath.c_str(), (stage + "/").c_str(), limits, &unzipWhy) != 1) {
    zelDeleteDirectory(stage.c_str());
    return failed(kUnpackFailed, why, unzipWhy);
  }
  for (const std::string& name : zelGetFilesInPath(stage.c_str())) {
    if (name == kResFolder || name == kRemovalListFile) continue;
    zelDeleteDirectory(stage.c_str());
    return failed(kUnpackFailed, why, "an entry outside the resource folder: " + name);
  }
  // Only the verified package's own list counts, applied to the staged tree.
  const std::string list = stage + "/" + kRemovalListFile;
  applyRemovalList(stage, list);
  zelDeleteFile(list.c_str());
  if (!isDirNoFollow(stage + "/" + kResFolder) && !zelCreateDirectory((stage + "/" + kResFolder).c_str()))
    return failed(kUnpackFailed, why, "no staged resource folder");

  const std::string mark = download + "/" + kSwapMark;
  if (!zelWriteFileAtomically(mark.c_str(), "", 0, 0600)) return failed(kSwapFailed, why, "no swap mark");
  bool hadInstalled = existsNoFollow(installed);
  if (hadInstalled && ::rename(installed.c_str(), old.c_str()) != 0) {
    zelDeleteFile(mark.c_str());
    return failed(kSwapFailed, why, "the installed resources could not be moved aside");
  }
  if (::rename((stage + "/" + kResFolder).c_str(), installed.c_str()) != 0) {
    // The mark stays when the old tree cannot go back: the start-up then recovers.
    if (!hadInstalled || ::rename(old.c_str(), installed.c_str()) == 0) zelDeleteFile(mark.c_str());
    return failed(kSwapFailed, why, "the staged resources could not be moved in");
  }
  zelDeleteFile(mark.c_str());
  zelDeleteDirectory(old.c_str());
  zelDeleteDirectory(stage.c_str());
  return kInstalled;
}

}  // namespace ResPackageInstaller

}  // namespace zelframe
