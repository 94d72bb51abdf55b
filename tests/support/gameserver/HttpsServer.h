// nginx with TLS on loopback, under a test CA made at test time with the
// openssl command: POST /friends answers with the reply body put() there
// (or is passed on to a friends service, setUpstream), and every request
// body is kept in the access log. A second server block serves the same
// over plain http.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zeltest {

class HttpsServer {
 public:
  // `dir` must exist and outlive the server.
  explicit HttpsServer(const std::string& dir);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  // Before start: POST /friends goes to the service on this loopback port
  // (its path "/friends") instead of the reply body.
  void setUpstream(uint16_t port) { m_upstream = port; }
  bool start();
  void stop();
  uint16_t tlsPort() const { return m_tlsPort; }
  uint16_t plainPort() const { return m_plainPort; }
  // The test CA's certificate (PEM) and one of a CA that signed nothing here.
  const std::string& caFile() const { return m_caFile; }
  const std::string& otherCaFile() const { return m_otherCaFile; }
  std::string tlsUrl(const std::string& host = "127.0.0.1") const;
  std::string plainUrl() const;
  // The reply body of POST /friends.
  bool setReply(const std::vector<unsigned char>& body);
  // Request bodies received so far, decoded from the log.
  std::vector<std::vector<unsigned char>> requestBodies() const;
  const std::string& error() const { return m_error; }

 private:
  bool makeCertificates();

  std::string m_dir;
  std::string m_caFile, m_otherCaFile;
  uint16_t m_tlsPort = 0, m_plainPort = 0, m_backPort = 0, m_upstream = 0;
  pid_t m_pid = -1;
  std::string m_error;
};

}  // namespace zeltest
