// The HTTP side the local server's small report endpoints share: requests
// read off one keep-alive connection, a head field, and a reply.
#pragma once
#include <functional>
#include <string>

#include "server/LoopbackAcceptor.h"

namespace localserver {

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
