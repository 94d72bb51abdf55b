// The engine log line: "[ZEL_<stamp>] <tag> : <message>".
#pragma once

namespace zelframe {

// Formats the message (cut to 4,095 characters), stamps it with the local
// month, day and time, and hands it to zelLogout.
void log(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace zelframe
