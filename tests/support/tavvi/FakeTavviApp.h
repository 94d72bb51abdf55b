// A Tavvi app on the same "device" for tests: installing it registers its
// URL schemes; it answers the game's authorisation URL with the callback
// URL of the game's scheme, reads a share record from the shared
// pasteboard in a child process (the Tavvi app is another program) and
// answers it with its own record, and sends launch requests.
#pragma once
#include <string>
#include <vector>

#include "compat/foundation/Value.h"

namespace zeltest {

class FakeTavviApp {
 public:
  // `withApi`: also answers "tavvi://" (the link's API).
  FakeTavviApp(const std::string& gameAppId, bool withApi = true);
  ~FakeTavviApp();
  FakeTavviApp(const FakeTavviApp&) = delete;
  FakeTavviApp& operator=(const FakeTavviApp&) = delete;

  // Takes the last authorisation URL and opens "<id>://oauth?code=...&
  // state=..." (the state it was given unless `state` replaces it). False
  // when none waited.
  bool answerAuth(const std::string& code, const std::string* state = nullptr);
  // Takes the last "sendreq" URL, reads the record of the game's slot from
  // the general pasteboard, writes a send-message response (command 2020)
  // with `result` and opens the game's URL. False when none waited.
  bool answerShare(int result);
  // Writes a launch request (2040) or a show request (1010, app-extend
  // object with `extInfo`) from `openId` and opens the game's URL.
  bool sendLaunch(const std::string& openId);
  bool sendShow(const std::string& openId, const std::string& extInfo);

  const std::string& lastURL() const { return url_; }
  const fnd::Dictionary& lastRecord() const { return record_; }
  const std::string& authState() const { return state_; }
  bool handled() const { return handled_; }

 private:
  bool deliver(const fnd::Dictionary& record);
  std::string takeURL(const std::string& prefix);
  std::string id_;
  std::vector<std::string> before_;
  std::string url_, state_;
  fnd::Dictionary record_;
  bool handled_ = false;
};

}  // namespace zeltest
