#include "base/util/zelLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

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

// The last line written and how often it came again since. Lines are
// written outside the lock, so an output that logs cannot deadlock.
struct Repeats {
  std::mutex lock;
  bool held = false;
  std::string tag, text;
  int count = 0;
};
Repeats& repeats() {
  static Repeats* r = new Repeats();  // never destroyed: lines may come at exit
  return *r;
}

void writeLine(const char* tag, const char* message) {
  struct tm now = g_localDate.load()();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%2d-%2d %2d:%2d:%2d", now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min,
                now.tm_sec);
  char head[4096];
  std::snprintf(head, sizeof head, "[ZEL_%s] %s", stamp, tag);
  g_write.load()(0, head, message);
}

void writeCount(const std::string& tag, const std::string& text, int count) {
  char message[4096];
  // The count first, so a cut never loses it.
  std::snprintf(message, sizeof message, "repeated %d more times: %s", count, text.c_str());
  writeLine(tag.c_str(), message);
}

}  // namespace

void setLogOutput(LogOutput output) {
  g_write.store(output.write ? output.write : &writeToStderr);
  g_localDate.store(output.localDate ? output.localDate : &noDate);
}

LogOutput logOutput() { return LogOutput{g_write.load(), g_localDate.load()}; }

void log(const char* tag, const char* format, ...) {
  char message[4096];
  message[0] = '\0';
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
  }
  if (!tag) tag = "";
  std::string heldTag, heldText;
  int heldCount = 0;
  {
    Repeats& r = repeats();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.held && r.tag == tag && r.text == message) {
      ++r.count;
      return;
    }
    if (r.count > 0) {
      heldTag.swap(r.tag);
      heldText.swap(r.text);
      heldCount = r.count;
    }
    r.held = true;
    r.tag = tag;
    r.text = message;
    r.count = 0;
  }
  if (heldCount > 0) writeCount(heldTag, heldText, heldCount);
  writeLine(tag, message);
}

void flushLog() {
  std::string heldTag, heldText;
  int heldCount = 0;
  {
    Repeats& r = repeats();
    std::lock_guard<std::mutex> guard(r.lock);
    heldTag.swap(r.tag);
    heldText.swap(r.text);
    heldCount = r.count;
    r.held = false;
    r.count = 0;
  }
  if (heldCount > 0) writeCount(heldTag, heldText, heldCount);
}

}  // namespace zelframe
