// The promises the screens log while one lives ("NAME key=value ...", the
// text of each "promise" line), after the game login's milestone, which a
// play's run has reached by then (a promise is logged only after it).
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelMilestones.h"

namespace zeltest {

class PromiseLines {
 public:
  PromiseLines() : m_reached(zelframe::zelMilestoneReached(kLogin)) {
    if (!m_reached) zelframe::zelReachMilestone(kLogin);
    zelframe::setLogHook([this](int, const char* tag, const char* text) {
      if (std::string(tag).find("] promise") == std::string::npos) return;
      std::lock_guard<std::mutex> hold(m_lock);
      m_lines.push_back(text);
    });
  }
  ~PromiseLines() {
    zelframe::setLogHook(zelframe::LogHook());
    if (!m_reached) zelframe::zelResetMilestones();
  }
  PromiseLines(const PromiseLines&) = delete;
  PromiseLines& operator=(const PromiseLines&) = delete;

  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lines;
  }

 private:
  static constexpr const char* kLogin = "game-login-answered";
  const bool m_reached;
  std::mutex m_lock;
  std::vector<std::string> m_lines;
};

}  // namespace zeltest
