#include "ZEL_Framework/framework/util/zelLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace zelframe {

namespace {

void writeToStderr(int, const char* head, const char* text) { std::fprintf(stderr, "%s : %s\n", head, text); }

struct tm noDate() {
  return tm{};
}

// Constant-initialised, so an output installed by another file's static
// initialiser is never overwritten by this one's.
std::atomic<void (*)(int, const char*, const char*)> g_write{&writeToStderr};
std::atomic<struct tm (*)()> g_localDate{&noDate};

}  // namespace

void setLogOutput(LogOutput output) {
  g_write.store(output.write ? output.write : &writeToStderr);
  g_localDate.store(output.localDate ? output.localDate : &noDate);
}

void log(const char* tag, const char* format, ...) {
  char message[4096];
  message[0] = '\0';
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
  }
  struct tm now = g_localDate.load()();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%2d-%2d %2d:%2d:%2d", now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min,
                now.tm_sec);
  char head[4096];
  std::snprintf(head, sizeof head, "[ZEL_%s] %s", stamp, tag ? tag : "");
  g_write.load()(0, head, message);
}

}  // namespace zelframe
