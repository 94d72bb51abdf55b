// The engine log line: "[ZEL_<stamp>] <tag> : <message>".
#pragma once
#include <ctime>

namespace zelframe {

// Formats the message (cut to 4,095 characters), stamps it with the local
// month, day and time, and hands it to the log output. A line equal to the
// one before it (same tag, same text) is counted instead of written; the
// count goes out as one line when a different line comes or on flushLog().
void log(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes the count of repeats held back, if any; the next line is written
// whatever came before. The frame loop calls it at the end of every frame.
void flushLog();

// The system log and the engine clock lie in the platform layer above this
// one, which installs them here (zelUtilHooks.cpp). Until then lines go to
// standard error with an empty date.
struct LogOutput {
  void (*write)(int type, const char* head, const char* text);
  struct tm (*localDate)();
};
void setLogOutput(LogOutput output);
// The output installed now: a listener that sets its own passes lines on to it.
LogOutput logOutput();

}  // namespace zelframe
