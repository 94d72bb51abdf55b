// The application's folders and whole-file reads and writes.
//
//   home       "zel.data_dir" (default $HOME/.local/share/varnok)
//   Documents  the engine's rom root ("zel.rom_root", default home/Documents)
//   Caches     the engine's flash root ("zel.flash_root", default home/Caches)
//   Library    home/Library (preferences and the keychain file)
//   tmp        home/tmp
// Every folder is made (mode 0700) when asked for. No trailing '/'.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fnd {

std::string homeDirectory();
// The user's data folder, shared by the user's programs: $HOME/.local/share
// (/tmp/.local/share without a home).
std::string userShareDirectory();
std::string documentsDirectory();
std::string cachesDirectory();
std::string libraryDirectory();
std::string temporaryDirectory();

// Replaces the file as a whole: the bytes go to a new file in the same
// folder (created exclusively, never through a link), are flushed to disk
// and renamed over the path, so a reader sees the old file or the new one,
// never a part. The file gets `mode`, by default readable by its owner
// alone. False (old file untouched) on failure.
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode = 0600);
// The file's bytes; nothing when it cannot be read, is not a plain file or
// is larger than maxSize.
constexpr size_t kMaxFileRead = size_t(64) << 20;
std::optional<std::vector<uint8_t>> readFile(const std::string& path, size_t maxSize = kMaxFileRead);

// Makes the folder and those above it (mode 0700); true when it exists.
bool makeDirectories(const std::string& path);
// The folder part of a path ("." without one).
std::string folderOfPath(const std::string& path);

// An exclusive lock on a lock file (made 0600 when missing) that other
// processes take too; held for the object's life.
class FileLock {
 public:
  explicit FileLock(const std::string& lockPath);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool ok() const { return m_fd >= 0; }

 private:
  int m_fd;
};

}  // namespace fnd
