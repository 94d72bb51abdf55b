// Script files: the reading procedure shared by the module searcher and
// executeScriptFile, the script key, and the roots scripts may read from.
#pragma once
#include <cstddef>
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

// Reads a script file in any of its four forms (plain, compressed,
// enciphered, compressed then enciphered) into `chunk`. False when the file
// is missing, empty, or outside the roots.
bool readScriptFile(const std::string& path, std::vector<char>& chunk);

}  // namespace zelframe
