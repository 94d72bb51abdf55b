#include "ZEL_Framework/framework/net/CNetSocket.h"

#include <errno.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

int porting_socket_recvfrom(int socket, void* buffer, int size, int flags, sockaddr* from, int* fromLength) {
  socklen_t len = fromLength ? static_cast<socklen_t>(*fromLength) : 0;
  int r = static_cast<int>(
      ::recvfrom(socket, buffer, static_cast<size_t>(size), flags, from, fromLength ? &len : nullptr));
  if (fromLength) *fromLength = static_cast<int>(len);
  return r;
}

int porting_socket_close(int socket) { return ::close(socket); }

int porting_errno() { return errno; }

int porting_socket_ioctl(int socket, unsigned long request, void* argument) {
  return ::ioctl(socket, request, argument);
}

namespace zelframe {

bool CErrorUtil::WOULDBLOCK() const { return m_error == EWOULDBLOCK; }
bool CErrorUtil::INTR() const { return m_error == EINTR; }
bool CErrorUtil::AGAIN() const { return m_error == EAGAIN; }
bool CErrorUtil::INPROGRESS() const { return m_error == EINPROGRESS; }
bool CErrorUtil::NOBUFS() const { return m_error == ENOBUFS; }
bool CErrorUtil::NETUNREACH() const { return m_error == ENETUNREACH; }
bool CErrorUtil::HOSTDOWN() const { return m_error == EHOSTDOWN; }
bool CErrorUtil::HOSTUNREACH() const { return m_error == EHOSTUNREACH; }

CNetSocket::CNetSocket(eProtocolType type) : m_socket(-1), m_type(type) { createSocket(); }

CNetSocket::~CNetSocket() { close(); }

int CNetSocket::createSocket() {
  close();
  int kind;
  if (m_type == eProtocolTCP)
    kind = SOCK_STREAM;
  else if (m_type == eProtocolUDP)
    kind = SOCK_DGRAM;
  else
    return 0;
  // Close-on-exec so that child processes never inherit a game connection.
  m_socket = ::socket(AF_INET, kind | SOCK_CLOEXEC, 0);
  return m_socket >= 0 ? 1 : 0;
}

int CNetSocket::connect(sockaddr* address, int length) {
  if (!createSocket()) return -2;
  int on = 1;
  int r = porting_socket_ioctl(m_socket, FIONBIO, &on);
  if (r != 0) return r;
  return ::connect(m_socket, address, static_cast<socklen_t>(length));
}

int CNetSocket::send(unsigned char const* data, unsigned int length, int flags, int* error) {
  // MSG_NOSIGNAL: a closed peer gives EPIPE even where SIGPIPE is not ignored.
  int r = static_cast<int>(::send(m_socket, data, length, flags | MSG_NOSIGNAL));
  if (error) *error = errno;
  return r;
}

int CNetSocket::recv(unsigned char* buffer, unsigned int size, int /*timeout*/, int flags, sockaddr* from,
                     int* fromLength, int* error) {
  int r;
  if (m_type == eProtocolUDP)
    r = porting_socket_recvfrom(m_socket, buffer, static_cast<int>(size), flags, from, fromLength);
  else if (m_type == eProtocolTCP)
    r = static_cast<int>(::recv(m_socket, buffer, size, flags));
  else
    return 0;
  if (error) *error = errno;
  return r;
}

void CNetSocket::close() {
  if (m_socket >= 0) {
    porting_socket_close(m_socket);
    m_socket = -1;
  }
}

int CNetSocket::getErrno() const { return errno; }

}  // namespace zelframe
