// Installing a downloaded resource package into the writable root: its
// SHA-256 must equal the signed one; it is unpacked into a staging copy of
// the resource folder "res" (empty for a full package, the installed one
// for an incremental), its removal list is applied there, and only then is
// the staged folder swapped in. Until the swap the installed resources are
// untouched; a mark covers the swap itself, so that a start-up after an
// interrupted one can tell.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace zelframe {

extern const char* const kResDownloadFolder;         // "resdownload"
extern const char* const kRemovalListFile;           // "remove.txt"
extern const char* const kUpdateMaxEntriesSetting;   // "update.max_entries", 20000
extern const char* const kUpdateMaxUnpackedSetting;  // "update.max_unpacked_mb", 512

namespace ResPackageInstaller {

enum Result { kInstalled = 0, kHashMismatch = 1, kUnpackFailed = 2, kSwapFailed = 3 };

// `root` is the writable resource root (no trailing '/'). `unpacking`, when
// given, is called once the package is known to be the signed one, just
// before it is unpacked.
Result install(const std::string& root, const std::string& zipPath, const std::string& sha256, bool full,
               std::string& why, const std::function<void()>& unpacking = nullptr);
// Deletes what the list in `listPath` names below `tree` (a copy of the
// root): words at white space, each a path starting at the resource folder
// "res"; absolute paths, ".." components and other folders are skipped.
// The number of words skipped.
int applyRemovalList(const std::string& tree, const std::string& listPath);
// A swap was begun and never ended: the resources may be half installed.
bool interruptedInstall(const std::string& root);
std::string downloadFolder(const std::string& root);

}  // namespace ResPackageInstaller

}  // namespace zelframe
