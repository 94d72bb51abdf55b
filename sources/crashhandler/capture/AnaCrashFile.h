// The crash files: what the signal handler leaves in Documents/.vny_crash
// for the next start, one file "<ms>-<pid>.crash" per crashed run.
//
// At the next start the crash records call, once the data root is set:
//
//   for (const std::string& path : AnaCrashFile::pendingFiles()) {
//     if (auto data = AnaCrashFile::read(path)) store(*data);  // merge, save
//     AnaCrashFile::remove(path);  // also when unreadable: it never will be
//   }
//
// The file holds "VNYCRASH 1\n" and then fields "<key> <length>\n<bytes>\n";
// keys that repeat make lists ("bin", "stackName", "allName", "expAddress").
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "sources/crashhandler/capture/CrashReportData.h"

namespace vny {

class AnaCrashFile {
 public:
  static constexpr const char* kFolderName = ".vny_crash";
  static constexpr const char* kSuffix = ".crash";
  // Files larger than this are not read.
  static constexpr size_t kMaxFileSize = 4u << 20;

  // Documents/.vny_crash (made when asked for).
  static std::string folder();
  // The complete crash files there, oldest first (by name, which begins
  // with the crash time); files still being written are not listed.
  static std::vector<std::string> pendingFiles();
  // The same for another folder (a copy folder's).
  static std::vector<std::string> pendingFilesIn(const std::string& folder);
  // The record a crashed run wrote; nothing when the file is missing,
  // too large or not a crash file.
  static std::optional<CrashReportData> read(const std::string& path);
  // Parses the bytes of a crash file.
  static std::optional<CrashReportData> parse(const std::string& bytes);
  static bool remove(const std::string& path);

  // Signal handler side: the folder is fixed when the handler is installed,
  // the file's name at the first crash. Both write only through write(2).
  static bool prepareFolder();
  // A second reader's folder (made now): each crash file is also written
  // there, for that reader to take and remove on its own.
  static bool prepareCopyFolder(const std::string& path);
  static bool writeFromHandler();
};

}  // namespace vny
