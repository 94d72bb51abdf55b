// A Lumo app on the same "device" for tests: installing it registers its
// URL schemes; answer() takes the last URL handed to it, reads the login
// request from the pasteboard the URL names, writes the reply there and
// opens the client's callback URL (through the application's URL handler).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"

namespace zeltest {

// The data of a type on a named (or the general) pasteboard as another
// process reads it; nothing when there is none.
std::optional<fnd::Bytes> readPasteboardInChild(const std::string& board, const std::string& type,
                                                bool general);

class FakeLumoApp {
 public:
  // Level 4: every scheme, the general pasteboard; 1: the login scheme only.
  explicit FakeLumoApp(int level = 4);
  ~FakeLumoApp();
  FakeLumoApp(const FakeLumoApp&) = delete;
  FakeLumoApp& operator=(const FakeLumoApp&) = delete;

  // What the app answers (written archived where the request lay).
  void setReply(const fnd::Dictionary& reply) { reply_ = reply; }
  // Leaves the pasteboard as the app found it (the reply is gone).
  void setWriteNoReply(bool on) { writeNoReply_ = on; }

  // Whether a login URL was waiting; the request it read and the callback
  // URL it opened, and what the client's handler answered.
  bool answer();
  const fnd::Value& lastRequest() const { return request_; }
  const std::string& lastURL() const { return url_; }
  const std::string& callbackURL() const { return callback_; }
  bool handled() const { return handled_; }

  // Also answers the share schemes ("mlumo", "mlumoapi").
  void takeShares();
  struct Share {
    std::string url;
    fnd::Dictionary items;  // the query, Base64 texts decoded
    fnd::Value largeData;   // read by another process
    bool fromGeneralPasteboard = false;
  };
  // Takes the last share URL handed over, reads its large data in a child
  // process (the Lumo app is another program) and answers `error` on the
  // URL's callback scheme. False when no share URL waited.
  bool answerShare(const std::string& error = "0");
  const Share& lastShare() const { return share_; }
  int sharesTaken() const { return shares_; }
  bool usedGeneralPasteboard() const { return general_; }
  const std::string& pasteboard() const { return where_; }

 private:
  fnd::Dictionary reply_;
  bool writeNoReply_ = false;
  fnd::Value request_;
  std::string url_, callback_, where_;
  bool handled_ = false, general_ = false;
  std::vector<std::string> before_;
  Share share_;
  int shares_ = 0;
};

}  // namespace zeltest
