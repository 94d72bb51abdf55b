// The system log of this platform: standard error, plus an optional hook
// (the host copies lines into its --log file, tests capture them).
#pragma once
#include <functional>

// Writes tag, " : ", text and a line feed as one entry. The text is written
// as it is, never used as a format. The type is accepted and not used.
void zelLogout(int type, const char* tag, const char* text);

namespace zelframe {

using LogHook = std::function<void(int type, const char* tag, const char* text)>;

// Called for every entry after it was written; an empty hook removes it.
// Repeats the engine log holds back are written first.
void setLogHook(LogHook hook);
// Whether entries go to standard error (on by default).
void setLogToStderr(bool on);

}  // namespace zelframe
