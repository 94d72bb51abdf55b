#include "FaultHttpServer.h"

#include "NetTestUtil.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <limits>

#include "server/LoopbackHttp.h"

namespace zeltest {

namespace {
// How often a connection waiting for a request looks whether the server stops.
const int kFaultReadPollMs = 50;
}  // namespace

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
  // The local server's own request reader; the faults are the handler's.
  localserver::HttpRequestReader reader(
      localserver::socketReader(
          fd, [this] { return !m_conns.stopping(); }, kFaultReadPollMs),
      localserver::socketWriter(fd), {localserver::HttpLimits().maxHead, std::numeric_limits<size_t>::max()});
  localserver::HttpRequest read;
  while (!m_conns.stopping() && reader.next(read) == localserver::HttpRequestReader::Status::Request) {
    HttpRequest req;
    req.connection = id;
    req.method = read.method;
    req.path = read.target;
    req.version = read.version;
    for (auto const& f : read.fields) req.headers[f.first] = f.second;
    req.body = std::move(read.body);
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_requests.push_back(req);
    }
    HttpConnection conn(*this, fd, id);
    m_handler(req, conn);
    if (conn.m_close) break;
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
