#include "FaultHttpServer.h"

#include "NetTestUtil.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace zeltest {

bool HttpConnection::send(std::string const& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool HttpConnection::sendPieces(std::string const& bytes, size_t pieceSize, int pauseMs) {
  if (pieceSize == 0) pieceSize = 1;
  for (size_t at = 0; at < bytes.size(); at += pieceSize) {
    if (!send(bytes.substr(at, pieceSize))) return false;
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
  return true;
}

void HttpConnection::stall() {
  m_server.m_conns.waitUntilStopped();
  m_close = true;
}

FaultHttpServer::FaultHttpServer(Handler handler) : m_handler(std::move(handler)), m_listen(-1), m_port(0) {
  m_listen = listenOnLoopback(16, m_port);
  m_conns.start(m_listen, [this](int fd, int id) { serve(fd, id); });
}

FaultHttpServer::~FaultHttpServer() { stop(); }

std::string FaultHttpServer::url(std::string const& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<HttpRequest> FaultHttpServer::requests() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_requests;
}

size_t FaultHttpServer::requestCount() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_requests.size();
}

void FaultHttpServer::stop() {
  m_conns.stop();
  if (m_listen >= 0) ::close(m_listen);
  m_listen = -1;
}

void FaultHttpServer::serve(int fd, int id) {
  std::string pending;
  char buf[16384];
  bool open = true;
  // One more read into pending; false once the peer closed or failed.
  auto readMore = [&] {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    pending.append(buf, static_cast<size_t>(n));
    return true;
  };
  while (open && !m_conns.stopping()) {
    size_t headEnd;
    while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
      if (!readMore()) {
        open = false;
        break;
      }
    }
    if (!open) break;
    HttpRequest req;
    req.connection = id;
    std::string head = pending.substr(0, headEnd);
    pending.erase(0, headEnd + 4);
    size_t lineEnd = head.find("\r\n");
    std::string line = head.substr(0, lineEnd);
    size_t s1 = line.find(' '), s2 = line.find(' ', s1 + 1);
    if (s1 != std::string::npos && s2 != std::string::npos) {
      req.method = line.substr(0, s1);
      req.path = line.substr(s1 + 1, s2 - s1 - 1);
      req.version = line.substr(s2 + 1);
    }
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
      size_t e = head.find("\r\n", pos);
      if (e == std::string::npos) e = head.size();
      std::string f = head.substr(pos, e - pos);
      size_t c = f.find(": ");
      if (c != std::string::npos) req.headers[f.substr(0, c)] = f.substr(c + 2);
      pos = e + 2;
    }
    size_t bodyLen = static_cast<size_t>(std::atol(req.header("Content-Length").c_str()));
    while (pending.size() < bodyLen) {
      if (!readMore()) {
        open = false;
        break;
      }
    }
    if (!open) break;
    req.body = pending.substr(0, bodyLen);
    pending.erase(0, bodyLen);
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_requests.push_back(req);
    }
    HttpConnection conn(*this, fd, id);
    m_handler(req, conn);
    if (conn.m_close) open = false;
  }
}

std::string FaultHttpServer::reply(int status, std::string const& reason, std::string const& body,
                                   std::string const& extraHeaders) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" +
         "Content-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

std::string FaultHttpServer::chunkedReply(std::string const& body, std::vector<size_t> const& chunks) {
  std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  size_t at = 0;
  for (size_t n : chunks) {
    if (at + n > body.size()) n = body.size() - at;
    char size[24];
    std::snprintf(size, sizeof size, "%zx\r\n", n);
    out += size;
    out += body.substr(at, n);
    out += "\r\n";
    at += n;
  }
  out += "0\r\n\r\n";
  return out;
}

}  // namespace zeltest
