// Storage roots, files and folders.
//
// The three roots are settings (read once, on first use):
//   "zel.res_root"    read-only resources shipped with the client
//                     (default: the folder of the executable)
//   "zel.flash_root"  flash resources and app data, also the cache root
//                     (default: <data dir>/Caches)
//   "zel.rom_root"    tickets, remembered logins, settings
//                     (default: <data dir>/Documents)
// where <data dir> is "zel.data_dir", default $HOME/.local/share/varnok.
// Roots have no trailing '/'; callers append "/" and the rest.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct _ZEL_FILE_STATE {
  uint64_t modifyTime;  // seconds since 1970-01-01 UTC
  uint64_t otherTime;   // always 0 here
  uint64_t size;        // bytes
};

const std::string& zelGetResRoot();
const std::string& zelGetFlashResRoot();
std::string zelGetAppDataRoot();
std::string zelGetRomDataRoot();
std::string zelGetApplicationSourceDir();

// True when anything exists at the path (the two are the same test).
bool zelCheckFileExist(const char* path);
bool zelCheckFolderExist(const char* path);
bool zelIsDirectory(const char* path);
// Creates the folder and every missing folder above it (mode 0700).
bool zelCreateDirectory(const char* path);
// Entry names without "." and "..", in the system's order.
std::vector<std::string> zelGetFilesInPath(const char* path);
// Relative paths of all folders below, each folder before its contents.
std::vector<std::string> zelGetPathsInPathRecursively(const char* path);
// Removes a file; when that fails, the path as a folder tree.
bool zelDeleteFile(const char* path);
// Removes a folder with everything in it; false for anything but a folder.
bool zelDeleteDirectory(const char* path);
bool zelGetFileStat(const char* path, _ZEL_FILE_STATE* state);
// Writes the bytes to a new file beside `path`, made for this write alone
// (never a leftover or a link planted there) with exactly `mode`, and
// renames it over `path`: a reader sees the old content or all of the new.
bool zelWriteFileAtomically(const char* path, const void* data, size_t length, unsigned mode);

namespace zelframe {
// Reads the root settings again (hosts after loading settings, tests).
void reloadStorageRoots();

// Test hook: while set, a removal (of a file or an empty folder) whose path
// the hook returns true for fails as if the system had refused it. Set it
// only while no other thread removes files.
typedef bool (*RemoveFaultHook)(const char* path);
void setRemoveFaultHook(RemoveFaultHook hook);
}  // namespace zelframe
