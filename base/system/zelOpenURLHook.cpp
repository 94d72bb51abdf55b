#include "base/system/zelOpenURLHook.h"

#include <mutex>

namespace {
std::mutex g_handlerLock;
std::function<bool(const std::string&)>& handler() {
  static std::function<bool(const std::string&)> h;
  return h;
}
}  // namespace

bool zelHandleOpenURL(const std::string& url) {
  std::function<bool(const std::string&)> h;
  {
    std::lock_guard<std::mutex> g(g_handlerLock);
    h = handler();
  }
  return h ? h(url) : false;
}

namespace zelframe {
void zelSetOpenURLHandler(std::function<bool(const std::string&)> h) {
  std::lock_guard<std::mutex> g(g_handlerLock);
  handler() = std::move(h);
}
}  // namespace zelframe
