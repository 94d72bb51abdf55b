#include "ZEL_Framework/framework/util/zelLog.h"

#include <cstdarg>
#include <cstdio>

#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelTime.h"

namespace zelframe {

void log(const char* tag, const char* format, ...) {
  char message[4096];
  message[0] = '\0';
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
  }
  struct tm now = zelGetCurDate();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%2d-%2d %2d:%2d:%2d", now.tm_mon, now.tm_mday, now.tm_hour,
                now.tm_min, now.tm_sec);
  char head[4096];
  std::snprintf(head, sizeof head, "[ZEL_%s] %s", stamp, tag ? tag : "");
  zelLogout(0, head, message);
}

}  // namespace zelframe
