#include "server/GameTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "base/util/CCrypt.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "server/LoopbackListener.h"
#include "server/RequestCatalogue.h"
#include "server/SafeLoginService.h"
#include "server/WireText.h"

namespace zeltest {

namespace {

// The wire layout, written out here rather than taken from the client.
const size_t kLengthBytes = 2;
const size_t kFixedCSHead = 16;  // length bytes included, option excluded
const size_t kMsgHeadWithSize = 16;
const uint8_t kEncipheredBit = 0x01;
const uint8_t kGameService = 180;
const int kBookRouterId = msg::BookRouter::kId;
const int kLoginId = msg::GameLogin::kId;
const int kNoticeId = msg::ServerNotice::kId;
const int kSpeedTestId = msg::SpeedTest::kId;
const int kBroadcastId = msg::Broadcast::kId;
const int kPollMs = 10;
const size_t kReadChunk = 4096;
const size_t kWriteChunk = 64 * 1024;
const size_t kMaxPacketLength = 65535;

uint16_t be16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
void put16(std::vector<unsigned char>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
void put32(std::vector<unsigned char>& out, uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

int listenOnLoopback(uint16_t wanted, uint16_t& port) {
  return localserver::listenOnLoopback(8, wanted, port);
}

bool parseGamePacket(const std::vector<unsigned char>& bytes, const std::string& key, GamePacket& out,
                     std::string* error) {
  if (bytes.size() < kFixedCSHead) return fail(error, "shorter than the client/server head");
  const unsigned char* b = bytes.data();
  GamePacket p;
  p.totalLength = be16(b);
  if (p.totalLength != bytes.size()) return fail(error, "length field differs from the packet");
  p.reserved = be16(b + 2);
  p.sequence = int32_t(be32(b + 4));
  p.dialogId = int16_t(be16(b + 8));
  p.uin = be32(b + 10);
  p.flags = b[14];
  size_t optionLength = b[15];
  if (bytes.size() < kFixedCSHead + optionLength) return fail(error, "option runs past the packet");
  p.option.assign(reinterpret_cast<const char*>(b + kFixedCSHead), optionLength);
  std::vector<unsigned char> body(bytes.begin() + long(kFixedCSHead + optionLength), bytes.end());
  if (p.flags & kEncipheredBit) {
    if (key.size() < 16) return fail(error, "enciphered but no key");
    zelframe::CCrypt crypt;
    crypt.SetArith(0, 0);
    crypt.SetKey(reinterpret_cast<const unsigned char*>(key.data()), 16);
    std::vector<unsigned char> plain(body.size() + 16);
    int plainLength = int(plain.size());
    if (!crypt.Decrypt(body.data(), int(body.size()), plain.data(), plainLength))
      return fail(error, "body does not decipher");
    plain.resize(size_t(plainLength));
    body.swap(plain);
  }
  if (body.size() < kMsgHeadWithSize) return fail(error, "shorter than the message head");
  const unsigned char* m = body.data();
  p.msgId = be16(m);
  p.svrMsgType = be16(m + 2);
  p.msgSequence = int32_t(be32(m + 4));
  p.msgReserved = m[8];
  p.service = m[9];
  p.msgReserved2 = be16(m + 10);
  p.flag = be16(m + 12);
  p.size = be16(m + 14);
  p.payload.assign(body.begin() + long(kMsgHeadWithSize), body.end());
  if (size_t(p.size) != p.payload.size() + 2) return fail(error, "size field differs from the payload");
  out = std::move(p);
  return true;
}

std::vector<unsigned char> frameGamePacket(const GamePacket& p, const std::string& key) {
  std::vector<unsigned char> body;
  put16(body, p.msgId);
  put16(body, p.svrMsgType);
  put32(body, uint32_t(p.msgSequence));
  body.push_back(p.msgReserved);
  body.push_back(p.service);
  put16(body, p.msgReserved2);
  put16(body, p.flag);
  put16(body, uint32_t(p.payload.size() + 2));
  body.insert(body.end(), p.payload.begin(), p.payload.end());
  if ((p.flags & kEncipheredBit) && key.size() >= 16) {
    zelframe::CCrypt crypt;
    crypt.SetArith(0, 0);
    crypt.SetKey(reinterpret_cast<const unsigned char*>(key.data()), 16);
    std::vector<unsigned char> cipher(body.size() + 32);
    int cipherLength = int(cipher.size());
    crypt.Encrypt(body.data(), int(body.size()), cipher.data(), cipherLength);
    cipher.resize(size_t(cipherLength));
    body.swap(cipher);
  }
  std::vector<unsigned char> out;
  size_t total = kFixedCSHead + p.option.size() + body.size();
  // The length field is 16 bits: a longer packet cannot be framed, and a
  // wrapped length would break the stream for everything after it.
  if (total > kMaxPacketLength) return out;
  put16(out, uint32_t(total));
  put16(out, p.reserved);
  put32(out, uint32_t(p.sequence));
  put16(out, uint16_t(p.dialogId));
  put32(out, p.uin);
  out.push_back(p.flags);
  out.push_back(uint8_t(p.option.size()));
  out.insert(out.end(), p.option.begin(), p.option.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

GameTestServer::GameTestServer() : GameTestServer(Options()) {}

GameTestServer::GameTestServer(const Options& options) : m_options(options) {
  m_installingDefaults = true;
  installDefaults();
  m_installingDefaults = false;
}

GameTestServer::~GameTestServer() { stop(); }

void GameTestServer::installDefaults() {
  // Every request of the feature screens: read with its generated reader,
  // answered with a default reply; a body that does not read is an error.
  for (const CatalogueEntry& e : requestCatalogue()) {
    if (e.http) continue;
    const CatalogueEntry* entry = &e;
    m_handlers[e.id] = [this, entry](const GamePacket& req) {
      std::string why;
      if (!entry->read(req.payload, &why)) {
        refuse(entry->request, why);
        return std::vector<GamePacket>();
      }
      {
        std::lock_guard<std::mutex> guard(m_lock);
        m_defaultAnswers.push_back(entry->id);
      }
      if (m_options.log || m_options.logDefaults) {
        std::printf("zel_localserver: request %d (%s) answered with a bare default reply\n", entry->id,
                    entry->request);
        std::fflush(stdout);
      }
      return std::vector<GamePacket>{reply(entry->id, entry->reply(), true)};
    };
  }
  installDirectory(*this, m_options.directory);
  // The booking is answered with its id and no structure.
  m_handlers[kBookRouterId] = [this](const GamePacket&) {
    return std::vector<GamePacket>{reply(kBookRouterId, {}, true)};
  };
  m_handlers[kLoginId] = [this](const GamePacket& req) {
    GameSvrClientProto::TUserLoginRsp rsp;
    rsp.stUserInfo.iUin = req.uin;
    rsp.iReturn = m_options.loginReturn;
    GamePacket r = reply(kLoginId, wyzPayload(rsp), true);
    r.dialogId = m_options.loginDialogId;
    return std::vector<GamePacket>{r};
  };
}

bool GameTestServer::on(int msgId, Handler handler) {
  std::lock_guard<std::mutex> guard(m_lock);
  // The defaults give way to services; two services of one id before the
  // run are a fault of the run's make-up, which start() refuses. A running
  // server takes a new handler in place of the old one (tests change their
  // replies between cases so).
  if (!m_installingDefaults && !m_served.insert(msgId).second && !m_running) {
    const CatalogueEntry* entry = findCatalogueEntry(msgId, false);
    m_registrationErrors.push_back("request " + std::to_string(msgId) +
                                   (entry ? std::string(" (") + entry->request + ")" : "") +
                                   " is served twice");
    return false;
  }
  m_handlers[msgId] = std::move(handler);
  return true;
}

bool GameTestServer::catalogueReads(const GamePacket& p, int msgId, const char** name, std::string* why,
                                    bool* catalogued) const {
  const CatalogueEntry* entry = findCatalogueEntry(msgId, false);
  *catalogued = entry != nullptr;
  if (!entry) return true;
  *name = entry->request;
  return entry->read(p.payload, why);
}

bool GameTestServer::refuse(const char* name, const std::string& why) {
  if (m_options.log || m_options.logDefaults) {
    // The program's log names each refusal, as it names each bare reply.
    std::printf("zel_localserver: request refused, %s: %s\n", name, why.c_str());
    std::fflush(stdout);
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_errors.push_back(std::string(name) + ": " + why);
  return false;
}

void GameTestServer::refuseRegistration(const std::string& why) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_registrationErrors.push_back(why);
}

std::vector<std::string> GameTestServer::registrationErrors() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_registrationErrors;
}

GamePacket GameTestServer::reply(int msgId, const std::vector<unsigned char>& payload, bool encipher) const {
  GamePacket p;
  p.sequence = 0;
  p.dialogId = -1;
  p.flags = encipher ? kEncipheredBit : 0;
  p.msgId = uint16_t(msgId);
  p.service = kGameService;
  p.msgReserved2 = 0xFFFF;
  p.flag = 1;
  p.payload = payload;
  return p;
}

bool GameTestServer::start() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_registrationErrors.empty()) return false;
  }
  m_listen = listenOnLoopback(m_options.port, m_port);
  if (m_listen < 0) return false;
  m_running = true;
  m_thread = std::thread([this] { run(); });
  return true;
}

void GameTestServer::stop() {
  if (!m_running.exchange(false)) return;
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> guard(m_lock);
  closeConnectionLocked();
  if (m_listen >= 0) ::close(m_listen);
  m_listen = -1;
}

void GameTestServer::closeConnectionLocked() {
  if (m_conn >= 0) ::close(m_conn);
  m_conn = -1;
  m_connUin = 0;
  m_queued.clear();
  m_queuedSent = 0;
  m_changed.notify_all();
}

void GameTestServer::dropConnection() { m_dropNow = true; }

bool GameTestServer::sendOn(int fd, const std::vector<unsigned char>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

GamePacket GameTestServer::addressed(const GamePacket& p) const {
  GamePacket out = p;
  // A push names no account: it goes to the connected one, under its key
  // (the server's own key is not the one that account deciphers with).
  if (out.uin == 0) {
    std::lock_guard<std::mutex> guard(m_lock);
    out.uin = m_connUin;
  }
  return out;
}

bool GameTestServer::push(const GamePacket& p) {
  const GamePacket out = addressed(p);
  std::vector<unsigned char> bytes = frameGamePacket(out, keyFor(out.uin));
  if (bytes.empty()) return tooLong(out);
  return pushRaw(bytes);
}

bool GameTestServer::tooLong(const GamePacket& p) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_errors.push_back("packet " + std::to_string(p.msgId) + " of " + std::to_string(p.payload.size()) +
                     " payload bytes does not fit a packet; not sent");
  return false;
}

bool GameTestServer::pushRaw(const std::vector<unsigned char>& bytes) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_conn < 0) return false;
  return sendOrQueueLocked(m_conn, bytes);
}

bool GameTestServer::sendOrQueueLocked(int fd, const std::vector<unsigned char>& bytes) {
  if (m_queued.empty()) return sendOn(fd, bytes);
  m_queued.insert(m_queued.end(), bytes.begin(), bytes.end());
  return true;
}

bool GameTestServer::pushBurst(const std::vector<GamePacket>& packets) {
  std::vector<unsigned char> bytes;
  for (const GamePacket& p : packets) {
    const GamePacket out = addressed(p);
    std::vector<unsigned char> one = frameGamePacket(out, keyFor(out.uin));
    if (one.empty()) return tooLong(out);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_conn < 0) return false;
  m_queued.insert(m_queued.end(), bytes.begin(), bytes.end());
  return true;
}

bool GameTestServer::waitForBurstSent(int timeoutMs) const {
  std::unique_lock<std::mutex> lock(m_lock);
  return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_queued.empty(); });
}

void GameTestServer::writeQueued(int fd) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_conn != fd || m_queued.empty()) return;
  size_t n = std::min(kWriteChunk, m_queued.size() - m_queuedSent);
  ssize_t sent = ::send(fd, m_queued.data() + m_queuedSent, n, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (sent <= 0) {
    closeConnectionLocked();
    return;
  }
  m_queuedSent += size_t(sent);
  if (m_queuedSent == m_queued.size()) {
    m_queued.clear();
    m_queuedSent = 0;
    m_changed.notify_all();
  }
}

bool GameTestServer::pushNotice(int notifyId) {
  GameSvrClientProto::TNotifySvrMsg msg;
  msg.iNotifyID = notifyId;
  return push(reply(kNoticeId, wyzPayload(msg)));
}

bool GameTestServer::pushSpeedTest(int sec, int usec) {
  GameSvrClientProto::TMsgPushSpeedTestAck msg;
  msg.iSec = sec;
  msg.iUSec = usec;
  return push(reply(kSpeedTestId, wyzPayload(msg)));
}

bool GameTestServer::pushBroadcast(const std::vector<std::string>& lines) {
  GameSvrClientProto::TNotifyBroadCast msg;
  for (const std::string& l : lines) msg.vecBroadCastMsg.push_back(wireText(l));
  return push(reply(kBroadcastId, wyzPayload(msg)));
}

std::vector<int> GameTestServer::defaultAnswers() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_defaultAnswers;
}

std::vector<GamePacket> GameTestServer::received() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_received;
}

size_t GameTestServer::receivedCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_received.size();
}

std::vector<std::string> GameTestServer::errors() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_errors;
}

bool GameTestServer::waitForRequests(size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(m_lock);
  return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return m_received.size() >= count; });
}

bool GameTestServer::waitForRequest(int msgId, GamePacket* out, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(m_lock);
  const GamePacket* found = nullptr;
  bool ok = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    for (const GamePacket& p : m_received)
      if (p.msgId == msgId) found = &p;
    return found != nullptr;
  });
  if (ok && out) *out = *found;
  return ok;
}

bool GameTestServer::waitForConnections(int count, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(m_lock);
  return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_accepted >= count; });
}

void GameTestServer::run() {
  std::vector<unsigned char> buffer;
  while (m_running) {
    if (m_dropNow.exchange(false)) {
      std::lock_guard<std::mutex> guard(m_lock);
      closeConnectionLocked();
      buffer.clear();
    }
    int conn;
    bool queued;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      conn = m_conn;
      queued = !m_queued.empty();
    }
    pollfd fds[2] = {{m_listen, POLLIN, 0}, {conn, short(POLLIN | (queued ? POLLOUT : 0)), 0}};
    int n = ::poll(fds, conn >= 0 ? 2 : 1, kPollMs);
    if (n <= 0) continue;
    if (fds[0].revents & POLLIN) {
      int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        std::lock_guard<std::mutex> guard(m_lock);
        // One client at a time: a new connection replaces the old one.
        closeConnectionLocked();
        m_conn = fd;
        conn = fd;
        buffer.clear();
        ++m_accepted;
        if (m_options.log) std::printf("connection %d accepted\n", int(m_accepted));
      }
      m_changed.notify_all();
    }
    if (conn >= 0 && (fds[1].revents & POLLOUT)) writeQueued(conn);
    if (conn >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      unsigned char chunk[kReadChunk];
      ssize_t got = ::recv(conn, chunk, sizeof chunk, MSG_DONTWAIT);
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (got <= 0) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_conn == conn) closeConnectionLocked();
        buffer.clear();
        continue;
      }
      buffer.insert(buffer.end(), chunk, chunk + got);
      handleBytes(conn, buffer);
    }
  }
}

void GameTestServer::handleBytes(int fd, std::vector<unsigned char>& buffer) {
  while (buffer.size() >= kLengthBytes) {
    size_t length = be16(buffer.data());
    if (length < kFixedCSHead) {
      std::lock_guard<std::mutex> guard(m_lock);
      m_errors.push_back("length field below the head");
      closeConnectionLocked();
      buffer.clear();
      return;
    }
    if (buffer.size() < length) return;
    std::vector<unsigned char> packet(buffer.begin(), buffer.begin() + long(length));
    buffer.erase(buffer.begin(), buffer.begin() + long(length));
    GamePacket p;
    std::string why, option;
    const std::string key = keyFor(be32(packet.data() + 10), &option);
    // An account's enciphered packets carry its option; the head shows it
    // before the body is deciphered. Plain ones (the directory's) need none.
    const size_t optionLength = packet[15];
    const bool enciphered = (packet[14] & kEncipheredBit) != 0;
    bool parsed = option.empty() || !enciphered ||
                  (packet.size() >= kFixedCSHead + optionLength &&
                   std::string(packet.begin() + long(kFixedCSHead),
                               packet.begin() + long(kFixedCSHead + optionLength)) == option);
    if (!parsed) why = "option is not the account's key";
    if (parsed) parsed = parseGamePacket(packet, key, p, &why);
    if (!parsed) {
      std::lock_guard<std::mutex> guard(m_lock);
      m_errors.push_back(why);
      if (m_options.log) std::printf("malformed request: %s\n", why.c_str());
      continue;
    }
    handlePacket(fd, p);
  }
}

void GameTestServer::handlePacket(int fd, const GamePacket& p) {
  Handler handler;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_received.push_back(p);
    if (p.uin != 0 && m_conn == fd) m_connUin = p.uin;
    auto it = m_handlers.find(p.msgId);
    if (it != m_handlers.end()) handler = it->second;
  }
  m_changed.notify_all();
  if (m_options.log)
    std::printf("request %u seq %d dialog %d uin %u flags 0x%02X service %u, %zu payload bytes\n",
                unsigned(p.msgId), int(p.sequence), int(p.dialogId), unsigned(p.uin), unsigned(p.flags),
                unsigned(p.service), p.payload.size());
  if (m_dropOn == int(p.msgId)) {
    m_dropOn = -1;
    std::lock_guard<std::mutex> guard(m_lock);
    closeConnectionLocked();
    return;
  }
  if (m_silent || !handler) return;
  const std::vector<GamePacket> answers = handler(p);
  if (m_dropAfter == int(p.msgId)) {
    m_dropAfter = -1;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      closeConnectionLocked();
    }
    for (const Answered& listener : m_answered) listener(p, answers);
    return;
  }
  for (GamePacket r : answers) {
    r.sequence = p.sequence;
    r.msgSequence = p.sequence;
    r.uin = p.uin;
    std::vector<unsigned char> bytes = frameGamePacket(r, keyFor(p.uin));
    if (bytes.empty()) {
      tooLong(r);
      continue;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_conn != fd) return;
    sendOrQueueLocked(fd, bytes);
  }
  for (const Answered& listener : m_answered) listener(p, answers);
}

void GameTestServer::onAnswered(Answered listener) { m_answered.push_back(std::move(listener)); }

std::string GameTestServer::keyFor(uint32_t uin, std::string* option) const {
  AccountKeys::Keys keys;
  if (m_accountKeys && m_accountKeys->find(uin, keys)) {
    if (option) *option = keys.option;
    return keys.bodyKey;
  }
  return m_options.sessionKey;
}

}  // namespace zeltest
