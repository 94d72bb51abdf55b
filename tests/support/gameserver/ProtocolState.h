// Gives a test a fresh protocol state: its own data root for the tickets
// files, the sequence counter at its start, the dialog id of a fresh
// process, empty tickets and login record; all put back afterwards.
#pragma once
#include <string>

#include "support/net/NetTestUtil.h"

namespace zeltest {

class ProtocolState {
 public:
  ProtocolState();
  ~ProtocolState();
  ProtocolState(const ProtocolState&) = delete;
  ProtocolState& operator=(const ProtocolState&) = delete;

  const std::string& dataRoot() const { return m_dir.path(); }
  // A logged-in state: uin, zone, a 16-byte session key, option and ticket.
  void login(const std::string& uin = "10001", int zone = 7);

  static const char* const kSessionKey;  // "0123456789ABCDEF"
  static const char* const kOption;      // "opt"
  static const char* const kHttpTicket;  // "ticket"

 private:
  TempDir m_dir;
};

}  // namespace zeltest
