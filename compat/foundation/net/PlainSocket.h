// Plain sockets for code that measures or probes a server itself: a host
// name look-up with a time limit, and connects and waits done with poll.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace fnd {

// The first IPv4 address of `host` in dotted form, looked up within
// `timeoutMs` (a dotted host answers itself); false when the look-up fails
// or runs out of time.
bool lookupIPv4(const std::string& host, int timeoutMs, std::string& dotted);

// Tests: answers every look-up instead of the system (an empty function
// restores the system's).
using HostLookup = std::function<bool(const std::string& host, std::string& dotted)>;
void setHostLookupForTesting(HostLookup lookup);

// Connects the socket `fd` to dotted:port, waiting up to `timeoutMs` (the
// socket's blocking mode is kept). 0 on success, else the errno value
// (ETIMEDOUT when time ran out).
int connectWithin(int fd, const std::string& dotted, uint16_t port, int timeoutMs);

// Waits with poll until `fd` can be read (or written); 1 ready, 0 time-out,
// -1 error or hang-up without data.
int waitReadable(int fd, int timeoutMs);
int waitWritable(int fd, int timeoutMs);

}  // namespace fnd
