// Script files: the reading procedure shared by the module searcher and
// executeScriptFile, the script key, and the roots scripts may read from.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zelframe {

// The 16-byte key of enciphered scripts: the setting "script.key", by
// default the built-in key.
std::string scriptKey();

// True when the path lies inside the writable or the read-only resource
// root (after resolving "." , ".." and links).
bool isInsideScriptRoots(const std::string& path);
// The same, or inside the persistent data root: every file a script may
// reach.
bool isInsideClientRoots(const std::string& path);

// True when the path lies inside the folder (both resolved as above).
bool isInsideFolder(const std::string& path, const std::string& folder);
// True when the path lies inside one of the engine's script search folders,
// which scripts may read but not change: what a script planted there the
// engine would load as its own, precompiled or not.
bool isInsideScriptFolders(const std::string& path);

// The path below the root that holds it ("Script/common/X.lua"), which
// names its chunk; the path itself outside the roots.
std::string chunkNameOf(const std::string& path);

// True when the bytes are a precompiled chunk (its first byte is ESC), which
// the loader does not check and which can corrupt memory: such chunks load
// only from the script files readScriptFile reads, never from strings or
// files a script names.
bool isPrecompiledChunk(const char* data, size_t length);
// The error text of a refused precompiled chunk.
extern const char kPrecompiledRefused[];

// The file operations of scripts, made so that no link leads them out of the
// client's roots at any moment, however the folders change meanwhile: the
// path is walked from "/" one directory handle at a time, each link read
// through its own handle and followed by hand, and the last step is the
// *at() call that refuses a link. A step is inside once it passes a root's
// own folder (by device and inode) and until a ".." leaves that folder.
// Results: a descriptor or 0, -1 with errno set, or one of these.
const int kOutsideRoots = -2;
const int kInScriptFolders = -3;  // a change below one of the script folders
// The file opened with the flags (links at the end followed; O_NOFOLLOW
// and O_CLOEXEC added); `writes` keeps it out of the script folders.
int openInsideClientRoots(const std::string& path, int flags, mode_t mode, bool writes);
// The file or empty folder removed (a link itself, not its target).
int removeInsideClientRoots(const std::string& path);
// Renamed as rename() does, a link at either end taken as it is.
int renameInsideClientRoots(const std::string& from, const std::string& to);
// Calls `use` with a name bound to the file opened (read-only) inside the
// roots, for the functions that take a name: the name of its descriptor
// under /proc, which stays that file whatever the folders become. False
// when it does not open or `use` fails.
bool readInsideClientRoots(const std::string& path, const std::function<bool(const char* name)>& use);
// Calls `use` with a name for the path whose folder is bound to the folder
// walked to inside the roots ("/proc/self/fd/N/<last component>"), for the
// functions that take a name and change what is there: whatever the folders
// on the way become, the change lands in that folder. The last component is
// taken as it is (a link there is replaced or removed, not followed).
bool changeInsideClientRoots(const std::string& path, const std::function<bool(const char* name)>& use);
// Called with each component before the walk steps onto it: lets a test
// change the folders between two steps. Empty in the engine.
void setPathWalkHook(std::function<void(const std::string& component)> hook);

// Reads a script file in any of its four forms (plain, compressed,
// enciphered, compressed then enciphered) into `chunk`. False when the file
// is missing, empty, or outside the roots.
bool readScriptFile(const std::string& path, std::vector<char>& chunk);

}  // namespace zelframe
