// The share API's log: every line goes to standard output and to
// Documents/LumoApi.log, which is cut to its last half megabyte once it
// grows past one megabyte (at the first line of a process).
#pragma once
#include <string>

namespace lumo {

// One line from the source file and line, "%s"/"%d" style. Formats are the
// code's own, never data.
void LumoApiLog(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The part of a path behind its last '/', at most 63 characters.
std::string LumoApiGetLastPathComponent(const std::string& path);
// The log file's path; the last line written (tests).
std::string lumoApiLogPath();
std::string lumoApiLastLogLine();
// Closes the file so that the next line opens it again (tests).
void lumoApiLogReset();

}  // namespace lumo

#define LUMO_API_LOG(...) ::lumo::LumoApiLog(__FILE__, __LINE__, __VA_ARGS__)
