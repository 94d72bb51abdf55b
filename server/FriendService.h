// The friends service of a run on a loopback port of its own: HTTP POSTs
// to kPath of one THttpComm envelope each, answered in the same envelope.
// Rules of this server's own:
// - the envelope's head must name the run's player (its uin) and carry the
//   run's HTTP ticket (the road issues none: empty); anything else is
//   refused with 403 (but see 10000), a body that does not read with 400;
// - 10004 gives the feed flag and the top-feed flag, both 1 until 10006
//   cancels the top flag (its reply keeps the feed flag);
// - 10005 gives the ladder feed at the player's server time: one fight of
//   each kind (the player's challenge won, another's challenge lost, rank
//   changed or not) at every age border the feed shows (59 s, 60 s, an
//   hour, an hour and a second, a day, a day and a second, three days,
//   three days and a second), and the day's fended attacks;
// - 10000 lists the book's friends (server/FriendBook.h) with its requests
//   at tag 2 when there are any, 10001 adds by nickname, 10002 deletes,
//   10003 gives the request flag (a request pending) and the fight flag;
//   a list asked with another ticket is answered
//   VK_FRIEND_RET_SESSION_VERIFY_FAILED;
// - a command given a handler (setCommand) is answered by it;
// - other commands are answered with the envelope of result
//   VK_FRIEND_RET_ERROR.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/Protocol/HttpProto.h"
#include "server/LoopbackAcceptor.h"

namespace zeltest {

class FriendBook;
class PlayerWorld;

class FriendService {
 public:
  static const char* const kPath;  // "/friends"
  static constexpr int kFendedAttacks = 2;

  // Over a book of its own, or the run's (shared with the game services).
  explicit FriendService(PlayerWorld& world, std::string ticket = std::string(), uint16_t port = 0);
  FriendService(PlayerWorld& world, FriendBook& book, std::string ticket = std::string(), uint16_t port = 0);
  ~FriendService();
  FriendService(const FriendService&) = delete;
  FriendService& operator=(const FriendService&) = delete;

  // The body of a request envelope of `cmd` into the reply envelope's
  // command and body; false sends no reply.
  using Command = std::function<bool(const std::vector<char>& body, int* replyCommand,
                                     std::vector<unsigned char>* replyBody)>;
  void setCommand(int cmd, Command handler);

  bool start();
  void stop();
  uint16_t port() const { return m_acceptor.port(); }
  std::string url() const;  // "http://127.0.0.1:<port>/friends"
  // The commands answered so far, in order.
  std::vector<int> commands() const;
  // Envelopes refused for their uin or ticket.
  int refusals() const;
  // The ages (server time less fight time) of the feed's fights, in order.
  static std::vector<int> feedAges();

 private:
  void serve(int fd);
  void answer(int fd, const std::string& head, const std::string& body);

  // Its own answers, by message: the request read strictly (a body that
  // does not read is refused with 400) into the reply's body.
  using Rule =
      std::function<bool(const HttpProto::THttpComm& env, uint32_t uin, std::vector<unsigned char>* reply)>;
  template <typename M, typename F>
  void rule(F answer);
  void installRules();
  std::vector<unsigned char> feedInfo();

  PlayerWorld& m_world;
  std::unique_ptr<FriendBook> m_ownBook;
  FriendBook& m_book;
  std::string m_ticket;
  uint16_t m_wanted;
  std::map<int, Rule> m_rules;  // made in the constructor, read only after
  mutable std::mutex m_lock;
  std::vector<int> m_commands;
  int m_refusals = 0;
  bool m_topFlag = true;
  std::map<int, Command> m_handlers;
  localserver::LoopbackAcceptor m_acceptor;
};

}  // namespace zeltest
