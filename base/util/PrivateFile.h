// Files the client keeps under its data folder: readable by its own user
// alone, never written through a link someone planted, and replaced whole
// so that a reader sees the old content or all of the new.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace zelframe {

// The mode of every file the client writes.
const unsigned kPrivateFileMode = 0600;

// Writes the bytes to a new file beside `path`, made for this write alone
// (O_CREAT | O_EXCL | O_NOFOLLOW: never a leftover or a link) with exactly
// `mode`, flushes it and renames it over `path`. False, with `path`
// untouched and no temporary file left, on any failure.
bool writePrivateFile(const std::string& path, const void* data, size_t length,
                      unsigned mode = kPrivateFileMode);

// Opens `path` for a file written in place (resumable downloads, logs that
// grow): never through a link; a file it creates gets kPrivateFileMode, one
// that exists is brought to it when opened for writing. `mode` is fopen's:
// "rb", "rb+", "wb", "wb+", "ab", "ab+" ("x" after them: only a new file).
// Null on failure, with errno set.
FILE* openPrivateFile(const std::string& path, const char* mode);

}  // namespace zelframe
