// A small HTTP/1.1 server on 127.0.0.1 for what a real server will not do on
// demand: replies split into tiny pieces, keep-alive, redirects without
// Location, closing mid-body, stalling. Requests are read with the local
// server's reader (server/LoopbackHttp.h); each goes to a handler on the
// connection's own thread.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ConnectionThreads.h"

namespace zeltest {

struct HttpRequest {
  std::string method;
  std::string path;
  std::string version;
  std::map<std::string, std::string> headers;  // names as sent
  std::string body;
  int connection = 0;  // 1 for the first connection the server accepted
  std::string header(std::string const& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

class FaultHttpServer;

class HttpConnection {
 public:
  // Writes all bytes at once.
  bool send(std::string const& bytes);
  // Writes the bytes in pieces of `pieceSize`, pausing `pauseMs` between.
  bool sendPieces(std::string const& bytes, size_t pieceSize, int pauseMs = 1);
  // Ends the connection after the handler returns.
  void close() { m_close = true; }
  // Blocks until the server is stopped (a peer that never answers).
  void stall();
  int id() const { return m_id; }

 private:
  friend class FaultHttpServer;
  HttpConnection(FaultHttpServer& server, int fd, int id) : m_server(server), m_fd(fd), m_id(id) {}
  FaultHttpServer& m_server;
  int m_fd;
  int m_id;
  bool m_close = false;
};

class FaultHttpServer {
 public:
  using Handler = std::function<void(HttpRequest const&, HttpConnection&)>;

  explicit FaultHttpServer(Handler handler);
  ~FaultHttpServer();
  FaultHttpServer(FaultHttpServer const&) = delete;
  FaultHttpServer& operator=(FaultHttpServer const&) = delete;

  uint16_t port() const { return m_port; }
  std::string url(std::string const& path) const;
  std::vector<HttpRequest> requests();
  size_t requestCount();
  int connectionCount() const { return m_conns.connectionCount(); }
  void stop();

  // A complete reply with Content-Length.
  static std::string reply(int status, std::string const& reason, std::string const& body,
                           std::string const& extraHeaders = std::string());
  // A chunked reply whose body is cut into chunks of the given sizes.
  static std::string chunkedReply(std::string const& body, std::vector<size_t> const& chunks);

 private:
  friend class HttpConnection;
  void serve(int fd, int id);

  Handler m_handler;
  int m_listen;
  uint16_t m_port;
  std::mutex m_lock;
  std::vector<HttpRequest> m_requests;
  ConnectionThreads m_conns;
};

}  // namespace zeltest
