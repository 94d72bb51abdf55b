// A game and directory server on loopback that speaks the real framing:
// two length bytes, the client/server head, the message head with the
// service byte, the TEA-enciphered body, and a Wyz payload read and written
// through the generated structures. Its packet reader and writer are its
// own, written from the wire layout, so that the client's framers are
// checked against an independent reading.
//
// It answers the zone list and the resource configuration (Directory.h),
// the router booking and the game login, records every request, and on cue
// pushes notices, stays silent or drops the connection. Later features
// register replies of their own with serve<M>() (or on(), by id).
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/WyzStream.h"
#include "server/Directory.h"

namespace zeltest {

class AccountKeys;

// One packet as it travels, heads decoded.
struct GamePacket {
  // Client/server head.
  uint16_t totalLength = 0;
  uint16_t reserved = 0;
  int32_t sequence = 0;
  int16_t dialogId = 0;
  uint32_t uin = 0;
  uint8_t flags = 0;
  std::string option;
  // Message head.
  uint16_t msgId = 0;
  uint16_t svrMsgType = 0;
  int32_t msgSequence = 0;
  uint8_t msgReserved = 0;
  uint8_t service = 0;
  uint16_t msgReserved2 = 0;
  uint16_t flag = 0;
  uint16_t size = 0;
  std::vector<unsigned char> payload;
};

// A listening socket on 127.0.0.1 (`wanted` 0: a free port, given in
// `port`); -1 when it cannot be had.
int listenOnLoopback(uint16_t wanted, uint16_t& port);

// Reads one whole packet (length bytes included); deciphers with `key`
// when flags bit 0 is set. False with a reason for anything malformed.
bool parseGamePacket(const std::vector<unsigned char>& bytes, const std::string& key, GamePacket& out,
                     std::string* error = nullptr);
// Frames a packet; the body is enciphered with `key` when p.flags has bit 0.
// Empty when the packet would be longer than its 16-bit length can say.
std::vector<unsigned char> frameGamePacket(const GamePacket& p, const std::string& key);

// The payload bytes of a generated structure written at the top level.
template <typename T>
std::vector<unsigned char> wyzPayload(const T& s) {
  oyb::WyzWriter os;
  s.writeTo(os);
  return std::vector<unsigned char>(os.getBuffer(), os.getBuffer() + os.getLength());
}

// Reads a request's payload into a generated structure; false when it does
// not read.
template <typename T>
bool readWyzPayload(const GamePacket& p, T& out) {
  try {
    oyb::WyzReader is(p.payload.data(), p.payload.size());
    out.readFrom(is);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The messages a rule sends after its reply, each of its traits type.
class Pushes {
 public:
  template <typename M>
  void push(const typename M::Reply& message) {
    m_items.push_back({M::kId, wyzPayload(message)});
  }

 private:
  friend class GameTestServer;
  struct Item {
    int id;
    std::vector<unsigned char> payload;
  };
  std::vector<Item> m_items;
};

// Calls a rule with the request and those of the pushes and the packet it
// takes, in that order.
template <typename F, typename Request>
decltype(auto) callRule(const F& rule, const Request& req, Pushes& pushes, const GamePacket& p) {
  if constexpr (std::is_invocable<const F&, const Request&, Pushes&, const GamePacket&>::value)
    return rule(req, pushes, p);
  else if constexpr (std::is_invocable<const F&, const Request&, Pushes&>::value)
    return rule(req, pushes);
  else if constexpr (std::is_invocable<const F&, const Request&, const GamePacket&>::value)
    return rule(req, p);
  else
    return rule(req);
}

class GameTestServer {
 public:
  struct Options {
    uint16_t port = 0;  // 0: an ephemeral port
    std::string sessionKey = "0123456789ABCDEF";
    int16_t loginDialogId = 0x0102;  // the dialog id the login reply carries
    int loginReturn = 0;
    DirectoryOptions directory;  // the zone list and the resource configuration
    bool log = false;            // print each packet (the program's --verbose)
    // Print a line for each request answered with a bare default reply
    // (the program does, so that a run shows what no service answers).
    bool logDefaults = false;
  };

  // Handler of a request id: returns the replies to send (may be none).
  using Handler = std::function<std::vector<GamePacket>(const GamePacket& request)>;

  GameTestServer();
  explicit GameTestServer(const Options& options);
  ~GameTestServer();
  GameTestServer(const GameTestServer&) = delete;
  GameTestServer& operator=(const GameTestServer&) = delete;

  // False when the port cannot be had, or when an id was served twice
  // (registrationErrors() names each).
  bool start();
  void stop();
  uint16_t port() const { return m_port; }
  const Options& options() const { return m_options; }

  // Serves `msgId` with `handler` in place of its default reply. Before the
  // run one id has one service: a second is refused (false) and start()
  // fails; once running, a new handler replaces the last.
  bool on(int msgId, Handler handler);
  std::vector<std::string> registrationErrors() const;
  // A fault of the run's make-up found by a service (a kind owned twice):
  // recorded beside the ids served twice, it fails start().
  void refuseRegistration(const std::string& why);
  // Told of every request once its replies are sent, on the server's
  // thread: services that follow what others answered (the daily tasks)
  // listen here. Added before the run.
  using Answered = std::function<void(const GamePacket& request, const std::vector<GamePacket>& replies)>;
  void onAnswered(Answered listener);
  // Serves the message M (a msg:: traits type): its request is read as
  // strictly as the request catalogue reads it, and one that does not read
  // is refused as the catalogue refuses it (recorded in errors(), never
  // answered). `handler` is called as handler(request[, pushes][, packet])
  // and gives the M::Reply to send (an empty optional sends none); the
  // pushes it adds follow the reply.
  template <typename M, typename F>
  bool serve(F handler) {
    using Request = typename M::Request;
    static_assert(!std::is_void<Request>::value, "a served message has a request");
    return on(M::kId, [this, handler](const GamePacket& p) {
      Request req;
      if (!readStrictly(p, M::kId, M::kRequestName, req)) return std::vector<GamePacket>();
      Pushes pushes;
      std::vector<GamePacket> out = replies<M>(callRule(handler, req, pushes, p));
      for (const Pushes::Item& item : pushes.m_items) out.push_back(reply(item.id, item.payload));
      return out;
    });
  }
  // The request as serve() reads it: false, with the fault recorded, when
  // it does not read as the catalogue's reader (or, for an id the catalogue
  // lacks, a body of exactly the fields of T) reads it.
  template <typename T>
  bool readStrictly(const GamePacket& p, int msgId, const char* name, T& out) {
    std::string why;
    bool catalogued = false;
    if (!catalogueReads(p, msgId, &name, &why, &catalogued)) return refuse(name, why);
    try {
      oyb::WyzReader is(p.payload.data(), p.payload.size());
      out.readFrom(is);
    } catch (const std::exception& e) {
      return refuse(name, e.what());
    }
    if (!catalogued && wyzPayload(out) != p.payload)
      return refuse(name, "the body is not the fields of its structure in tag order");
    return true;
  }
  // The keys of accounts that logged in at the safe-login service: a packet
  // of such an account must carry its option and is read and answered
  // under its body key; other packets keep the server's own key.
  void setAccountKeys(AccountKeys* keys) { m_accountKeys = keys; }

  // A reply or push packet in the game server's framing: service 180,
  // enciphered with the session key when `encipher`.
  GamePacket reply(int msgId, const std::vector<unsigned char>& payload, bool encipher = true) const;
  // Sends to the current connection; false without one. A packet of no
  // account (uin 0) goes to the account of the connection's requests.
  bool push(const GamePacket& p);
  // Pushes the message M (a msg:: traits type) as the game server frames it.
  template <typename M>
  bool push(const typename M::Reply& message) {
    return push(reply(M::kId, wyzPayload(message)));
  }
  bool pushRaw(const std::vector<unsigned char>& bytes);
  bool pushNotice(int notifyId);
  bool pushSpeedTest(int sec, int usec);
  bool pushBroadcast(const std::vector<std::string>& lines);
  // Queues the packets as one stream that the server's thread writes as
  // fast as the client takes it, so the caller may pump the client while
  // megabytes go out. Later pushes and replies follow it in order. False
  // without a connection.
  bool pushBurst(const std::vector<GamePacket>& packets);
  // Waits (real time) until everything queued has been handed to the socket.
  bool waitForBurstSent(int timeoutMs = 5000) const;

  // While silent, requests are recorded but nothing is answered.
  void setSilent(bool on) { m_silent = on; }
  // Closes the current connection now, or when the request `msgId` arrives.
  void dropConnection();
  void dropOnRequest(int msgId) { m_dropOn = msgId; }
  // Carries out the next request `msgId` and closes the connection before
  // its replies leave: a reply lost after the server took the request.
  void dropAfterRequest(int msgId) { m_dropAfter = msgId; }

  // Requests received so far, in order.
  std::vector<GamePacket> received() const;
  size_t receivedCount() const;
  // Waits (real time) until `count` requests have arrived.
  bool waitForRequests(size_t count, int timeoutMs = 5000) const;
  // Waits for a request of that id and gives the last one.
  bool waitForRequest(int msgId, GamePacket* out = nullptr, int timeoutMs = 5000) const;
  int connectionsAccepted() const { return m_accepted; }
  bool waitForConnections(int count, int timeoutMs = 5000) const;
  // Malformed requests seen (each logged with its reason).
  std::vector<std::string> errors() const;
  // The ids of the requests answered with a bare default reply, in order.
  std::vector<int> defaultAnswers() const;

 private:
  void run();
  void handleBytes(int fd, std::vector<unsigned char>& buffer);
  void handlePacket(int fd, const GamePacket& p);
  void installDefaults();
  template <typename M>
  std::vector<GamePacket> replies(const typename M::Reply& r) const {
    GamePacket packet = reply(M::kId, wyzPayload(r));
    // The login's reply carries the dialog id of the run's options.
    if constexpr (std::is_same<M, msg::GameLogin>::value) packet.dialogId = m_options.loginDialogId;
    return std::vector<GamePacket>{packet};
  }
  template <typename M>
  std::vector<GamePacket> replies(const std::optional<typename M::Reply>& r) const {
    return r ? replies<M>(*r) : std::vector<GamePacket>();
  }
  template <typename M>
  std::vector<GamePacket> replies(std::vector<GamePacket> packets) const {
    return packets;
  }
  // The catalogue's strict read of an id it names (`name` becomes its
  // name there); true for an id it does not name.
  bool catalogueReads(const GamePacket& p, int msgId, const char** name, std::string* why,
                      bool* catalogued) const;
  // Records a request that does not read; false.
  bool refuse(const char* name, const std::string& why);
  bool sendOn(int fd, const std::vector<unsigned char>& bytes);
  // Sends at once, or behind what is still queued.
  bool sendOrQueueLocked(int fd, const std::vector<unsigned char>& bytes);
  void writeQueued(int fd);
  void closeConnectionLocked();
  // Records a packet too long to frame; false.
  bool tooLong(const GamePacket& p);
  // The packet addressed to the connected account when it names none.
  GamePacket addressed(const GamePacket& p) const;
  // The body key of a packet of `uin`, and its option ("" for any).
  std::string keyFor(uint32_t uin, std::string* option = nullptr) const;

  Options m_options;
  int m_listen = -1;
  uint16_t m_port = 0;
  std::thread m_thread;
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_silent{false};
  std::atomic<int> m_dropOn{-1};
  std::atomic<int> m_dropAfter{-1};
  std::atomic<bool> m_dropNow{false};
  std::atomic<int> m_accepted{0};

  mutable std::mutex m_lock;
  mutable std::condition_variable m_changed;
  int m_conn = -1;
  uint32_t m_connUin = 0;  // the account of the connection's requests
  std::map<int, Handler> m_handlers;
  std::vector<Answered> m_answered;
  std::set<int> m_served;  // ids given to services with on()
  bool m_installingDefaults = false;
  std::vector<std::string> m_registrationErrors;
  std::vector<GamePacket> m_received;
  std::vector<std::string> m_errors;
  std::vector<int> m_defaultAnswers;
  std::vector<unsigned char> m_queued;
  size_t m_queuedSent = 0;
  int32_t m_sequence = 0;
  AccountKeys* m_accountKeys = nullptr;
};

}  // namespace zeltest
