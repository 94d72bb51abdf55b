// A test client of the local server's game and directory wire.
#pragma once
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "server/GameTestServer.h"
#include "support/net/NetTestUtil.h"

namespace zeltest {

// A client of the local server on loopback, written from the wire layout
// with the server's own framing: one request, its reply read with the
// client's generated structure. The directory's go plain, the game's
// enciphered under the server's key.
class LocalWire {
 public:
  LocalWire(GameTestServer& server, uint32_t uin) : LocalWire(server, uin, server.options().sessionKey, "") {}
  // An account the safe login gave keys: its body key and option.
  LocalWire(GameTestServer& server, uint32_t uin, const std::string& key, const std::string& option)
      : m_server(server), m_uin(uin), m_key(key), m_option(option), m_fd(connectToLoopback(server.port())) {}
  ~LocalWire() {
    if (m_fd >= 0) ::close(m_fd);
  }

  // A request of raw payload bytes, answered or not.
  bool send(int id, const std::vector<unsigned char>& payload, bool directory = false) {
    GamePacket p;
    p.uin = m_uin;
    p.msgId = uint16_t(id);
    p.flags = directory ? 0 : 1;
    p.service = directory ? 181 : 180;
    p.payload = payload;
    if (!directory) p.option = m_option;
    std::vector<unsigned char> bytes = frameGamePacket(p, m_key);
    return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  }

  template <typename Req, typename Rsp>
  ::testing::AssertionResult ask(int id, const Req& req, Rsp& rsp, bool directory = false) {
    GamePacket p;
    p.uin = m_uin;
    p.msgId = uint16_t(id);
    p.flags = directory ? 0 : 1;
    p.service = directory ? 181 : 180;
    p.payload = wyzPayload(req);
    if (!directory) p.option = m_option;
    const std::string& key = m_key;
    std::vector<unsigned char> bytes = frameGamePacket(p, key);
    if (::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size()))
      return ::testing::AssertionFailure() << "request " << id << " not sent";
    // Pushes of other ids may come before the reply, as to any client.
    for (;;) {
      std::vector<unsigned char> in;
      if (!readPacket(in)) return ::testing::AssertionFailure() << "no reply to " << id;
      GamePacket r;
      std::string why;
      if (!parseGamePacket(in, key, r, &why)) return ::testing::AssertionFailure() << why;
      if (r.msgId != id) {
        m_pushes.push_back(r);
        continue;
      }
      if (!readWyzPayload(r, rsp))
        return ::testing::AssertionFailure() << "reply to " << id << " does not read";
      return ::testing::AssertionSuccess();
    }
  }

  // The packets of other ids that came while a reply was awaited.
  const std::vector<GamePacket>& pushes() const { return m_pushes; }

  // The next packet the server sends, deciphered under this client's key.
  ::testing::AssertionResult next(GamePacket& out) {
    std::vector<unsigned char> in;
    if (!readPacket(in)) return ::testing::AssertionFailure() << "nothing arrived";
    std::string why;
    if (!parseGamePacket(in, m_key, out, &why)) return ::testing::AssertionFailure() << why;
    return ::testing::AssertionSuccess();
  }

 private:
  // One whole packet; bytes past it stay for the next.
  bool readPacket(std::vector<unsigned char>& out) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (m_buffer.size() < 2 || m_buffer.size() < size_t((m_buffer[0] << 8) | m_buffer[1])) {
      const int left =
          int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                  .count());
      pollfd pfd{m_fd, POLLIN, 0};
      if (left <= 0 || ::poll(&pfd, 1, left) <= 0) return false;
      unsigned char buf[4096];
      const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      m_buffer.insert(m_buffer.end(), buf, buf + n);
    }
    const size_t length = size_t((m_buffer[0] << 8) | m_buffer[1]);
    out.assign(m_buffer.begin(), m_buffer.begin() + long(length));
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + long(length));
    return true;
  }

  GameTestServer& m_server;
  uint32_t m_uin;
  std::string m_key;
  std::string m_option;
  int m_fd;
  std::vector<unsigned char> m_buffer;
  std::vector<GamePacket> m_pushes;
};

}  // namespace zeltest
