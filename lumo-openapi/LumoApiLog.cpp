#include "lumo-openapi/LumoApiLog.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

#include "compat/foundation/Clock.h"
#include "base/util/PrivateFile.h"
#include "compat/foundation/Paths.h"

namespace lumo {

namespace {

constexpr long kRotateAbove = 1048576;
constexpr long kKeepBytes = 524288;
constexpr size_t kCopyChunk = 16384;

struct LogState {
  std::mutex lock;
  FILE* file = nullptr;
  std::string last;
};
LogState& logState() {
  static LogState s;
  return s;
}

std::tm localNow(int* ms) {
  uint64_t now = fnd::Clock::nowMs();
  time_t secs = static_cast<time_t>(now / 1000);
  if (ms) *ms = static_cast<int>(now % 1000);
  std::tm tm{};
  localtime_r(&secs, &tm);
  return tm;
}

std::string documentsFile(const char* name) { return fnd::documentsDirectory() + "/" + name; }

// Keeps the last half megabyte of a log grown past one megabyte.
void rotate(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || st.st_size <= kRotateAbove) return;
  std::string temp = documentsFile("LumoApiTemp.log");
  std::remove(temp.c_str());
  FILE* in = std::fopen(path.c_str(), "rb");
  FILE* out = in ? zelframe::openPrivateFile(temp, "wb") : nullptr;
  if (!in || !out) {
    if (in) std::fclose(in);
    return;
  }
  std::fseek(in, st.st_size - kKeepBytes, SEEK_SET);
  std::vector<char> buf(kCopyChunk);
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0) std::fwrite(buf.data(), 1, n, out);
  std::fclose(in);
  std::fclose(out);
  if (std::remove(path.c_str()) == 0)
    std::rename(temp.c_str(), path.c_str());
  else
    std::remove(temp.c_str());
}

FILE* openLog() {
  std::string path = lumoApiLogPath();
  rotate(path);
  FILE* f = zelframe::openPrivateFile(path, "a+");
  if (!f) return nullptr;
  std::tm tm = localNow(nullptr);
  std::fprintf(f, "\n\n\n\n\n********** BEGIN LOG ON %04d-%02d-%02d %02d:%02d:%02d **********\n",
               tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::fflush(f);
  return f;
}

}  // namespace

std::string LumoApiGetLastPathComponent(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.substr(0, 63);
}

std::string lumoApiLogPath() { return documentsFile("LumoApi.log"); }

std::string lumoApiLastLogLine() {
  LogState& s = logState();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.last;
}

void lumoApiLogReset() {
  LogState& s = logState();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.last.clear();
}

void LumoApiLog(const char* file, int line, const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string message(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(&message[0], message.size() + 1, format, args);
  va_end(args);

  int ms = 0;
  std::tm tm = localNow(&ms);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%.4d-%.2d-%.2d:%.2d:%.2d:%.2d:%.3d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  std::string where;
  std::string name = LumoApiGetLastPathComponent(file ? file : "");
  if (!name.empty()) where = name + ":" + std::to_string(line) + " ";
  std::string body = "-LUMOAPI- " + where + message + "\n";

  std::fputs((std::string(stamp) + " " + body).c_str(), stdout);
  LogState& s = logState();
  std::lock_guard<std::mutex> guard(s.lock);
  s.last = message;
  if (!s.file) s.file = openLog();
  if (!s.file) return;
  std::fputs((stamp + body).c_str(), s.file);
  std::fflush(s.file);
}

}  // namespace lumo
