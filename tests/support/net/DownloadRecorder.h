// A download listener that records every call, for tests to wait on.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpDownloadListener.h"

namespace zeltest {

class DownloadRecorder : public zelframe::CHttpDownloadListener {
 public:
  struct Event {
    std::string kind;  // "started", "recving", "finished", "error"
    bool taskLevel;    // null transfer
    int error;
  };

  void onStarted(zelframe::CHttpDownloadTransfer* t, zelframe::CHttpDownloadTask*) override {
    add({"started", t == nullptr, -1});
  }
  void onRecving(zelframe::CHttpDownloadTransfer* t, zelframe::CHttpDownloadTask*) override {
    add({"recving", t == nullptr, -1});
  }
  void onFinished(zelframe::CHttpDownloadTransfer* t, zelframe::CHttpDownloadTask*) override {
    add({"finished", t == nullptr, -1});
  }
  void onError(zelframe::CHttpDownloadTransfer* t, zelframe::CHttpDownloadTask*,
               zelframe::eDownloadError e) override {
    add({"error", t == nullptr, static_cast<int>(e)});
  }

  std::vector<Event> events() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_events;
  }
  // True once the download ended, either way.
  bool ended() const { return finished() || firstError() >= 0; }
  bool finished() const { return count("finished") > 0; }
  // The first error code, -1 when none.
  int firstError() const {
    std::lock_guard<std::mutex> g(m_lock);
    for (auto const& e : m_events)
      if (e.kind == "error") return e.error;
    return -1;
  }
  int count(std::string const& kind) const {
    std::lock_guard<std::mutex> g(m_lock);
    int n = 0;
    for (auto const& e : m_events) n += e.kind == kind;
    return n;
  }

 private:
  void add(Event const& e) {
    std::lock_guard<std::mutex> g(m_lock);
    m_events.push_back(e);
  }
  mutable std::mutex m_lock;
  std::vector<Event> m_events;
};

}  // namespace zeltest
