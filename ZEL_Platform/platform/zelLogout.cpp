#include "ZEL_Platform/platform/zelLogout.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "base/util/zelLog.h"

namespace {

std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
zelframe::LogHook& logHook() {
  static zelframe::LogHook h;
  return h;
}
bool g_toStderr = true;

}  // namespace

void zelLogout(int type, const char* tag, const char* text) {
  if (!tag) tag = "";
  if (!text) text = "";
  std::lock_guard<std::mutex> lock(logMutex());
  if (g_toStderr) {
    // One write per entry so lines from several threads do not interleave.
    std::string line;
    line.reserve(64);
    line += tag;
    line += " : ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  if (logHook()) logHook()(type, tag, text);
}

namespace zelframe {

void setLogHook(LogHook hook) {
  // A count held back goes to the hook it belongs to, and the new hook
  // sees every line from here in full.
  flushLog();
  std::lock_guard<std::mutex> lock(logMutex());
  logHook() = std::move(hook);
}

void setLogToStderr(bool on) {
  std::lock_guard<std::mutex> lock(logMutex());
  g_toStderr = on;
}

}  // namespace zelframe
