// The HTTP side every loopback service shares: one reader of requests off
// a keep-alive connection (Content-Length and chunked bodies, Expect:
// 100-continue, bounds on the head and the body), a head field, and a reply.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "server/LoopbackAcceptor.h"

namespace localserver {

// One request as read: the fields in order with their names as sent.
struct HttpRequest {
  std::string method;
  std::string target;  // as sent: path and query
  std::string path;    // the target without its query
  std::string version;
  std::string head;  // the request line and fields as sent, blank line included
  std::vector<std::pair<std::string, std::string>> fields;
  std::string body;  // chunked bodies joined

  // Case-insensitive; the first of that name, empty when absent.
  std::string field(const std::string& name) const;
  // As the Connection field says; without one, HTTP/1.1 stays open.
  bool keepAlive() const;
};

struct HttpLimits {
  size_t maxHead = 16384;  // the head, and each chunk-size or trailer line
  size_t maxBody = 16u << 20;
};

// Reads requests one after the other from a byte source; bytes of the next
// request read with this one are kept for it.
class HttpRequestReader {
 public:
  // Bytes read into `room`, or <= 0 at the end of the connection.
  using Read = std::function<long(char* room, size_t size)>;
  // Sends the interim reply to Expect: 100-continue; false when it cannot.
  using Write = std::function<bool(const std::string& bytes)>;
  enum class Status { Request, Closed, TooLarge, Malformed };

  HttpRequestReader(Read read, Write write, HttpLimits limits = HttpLimits());

  // The next whole request; anything but Request ends the connection.
  Status next(HttpRequest& out);

 private:
  bool readMore();
  // The bytes before `delim` (taken with it); false at the end or past the bound.
  bool readUntil(const char* delim, size_t limit, std::string& out);
  bool readCount(size_t count, std::string& out);
  Status readChunked(std::string& body);

  Read m_read;
  Write m_write;
  HttpLimits m_limits;
  std::string m_pending;
  bool m_tooLarge = false;
};

// A source of a plain socket that polls every `pollMs` and ends when
// `running` turns false, so that a stopping service is not held by an idle peer.
HttpRequestReader::Read socketReader(int fd, std::function<bool()> running, int pollMs);
// Sends every byte to a plain socket.
HttpRequestReader::Write socketWriter(int fd);

using HttpRequestHandler = std::function<void(int fd, const std::string& head, const std::string& body)>;

// Hands each request of the connection to `handle` until the peer closes,
// the acceptor stops, or a head or body passes its bound; closes `fd`.
void serveHttpRequests(const LoopbackAcceptor& acceptor, int fd, const HttpRequestHandler& handle);
// The value of a head field, case-insensitive; empty when absent.
std::string httpHeadField(const std::string& head, const std::string& name);
// The method and the target's path (without its query) of a request head.
void httpRequestLine(const std::string& head, std::string* method, std::string* path);
// A reply of `status` with `body` (none when empty).
void sendHttpReply(int fd, int status, const char* reason, const std::string& body = std::string(),
                   const char* contentType = nullptr);

}  // namespace localserver
