// One non-blocking BSD socket and the small platform wrappers under it.
#pragma once

struct sockaddr;

namespace zelframe {

enum eProtocolType {
  eProtocolTCP = 0,
  eProtocolUDP = 1,
};

// Classifies one error number.
class CErrorUtil {
 public:
  explicit CErrorUtil(int error) : m_error(error) {}
  bool WOULDBLOCK() const;
  bool INTR() const;
  bool AGAIN() const;
  bool INPROGRESS() const;
  bool NOBUFS() const;
  bool NETUNREACH() const;
  bool HOSTDOWN() const;
  bool HOSTUNREACH() const;

 private:
  int m_error;
};

class CNetSocket {
 public:
  explicit CNetSocket(eProtocolType type);
  virtual ~CNetSocket();

  // 1 when a descriptor was made; an open one is closed first.
  int createSocket();
  // Fresh non-blocking socket, then the system connect's result
  // (-2 when no socket could be made).
  int connect(sockaddr* address, int length);
  int send(unsigned char const* data, unsigned int length, int flags, int* error);
  int recv(unsigned char* buffer, unsigned int size, int timeout, int flags, sockaddr* from, int* fromLength,
           int* error);
  void close();
  int getSocket() const { return m_socket; }
  int getErrno() const;

 protected:
  int m_socket;
  eProtocolType m_type;
};

}  // namespace zelframe

int porting_socket_recvfrom(int socket, void* buffer, int size, int flags, sockaddr* from, int* fromLength);
int porting_socket_close(int socket);
int porting_errno();
int porting_socket_ioctl(int socket, unsigned long request, void* argument);
