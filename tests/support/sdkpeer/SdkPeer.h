// The SDKs' remote services on loopback: an HTTP/1.1 server (plain or TLS
// under the test CA) whose replies a test scripts per path, a recorder of
// every request with its body parsed, and raw TCP listeners. Each service
// is taught by the tests of the SDK that calls it.
#pragma once
#include <json/value.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/net/ConnectionThreads.h"
#include "support/sdkpeer/PeerTls.h"

namespace zeltest {

using PeerHeaders = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart/form-data body.
struct PeerPart {
  std::string name;
  std::string filename;
  std::string contentType;
  PeerHeaders headers;
  std::string data;
};

struct PeerRequest {
  std::string method;
  std::string target;  // as sent: path and query
  std::string path;    // without the query
  std::string version;
  PeerHeaders headers;  // in order, names as sent
  std::string body;     // de-chunked
  // Query pairs and, for a urlencoded body, the body's pairs; decoded.
  PeerHeaders query;
  PeerHeaders form;
  std::vector<PeerPart> parts;  // multipart/form-data
  bool isJson = false;          // a JSON content type whose body parsed
  Json::Value json;
  int connection = 0;  // 1 for the first connection accepted
  bool tls = false;

  // Case-insensitive; the first of that name, empty when absent.
  std::string header(const std::string& name) const;
  std::string formValue(const std::string& name) const;
  std::string queryValue(const std::string& name) const;
  const PeerPart* part(const std::string& name) const;
};

struct PeerReply {
  int status = 200;
  std::string reason;  // empty: the usual text of the status
  PeerHeaders headers;
  std::string body;
  int delayMs = 0;                // before the head goes out
  long closeAfterBodyBytes = -1;  // >= 0: the connection ends after this many body bytes
  bool noContentLength = false;   // the body ends when the connection closes

  static PeerReply text(int status, const std::string& body, const std::string& type = "text/plain");
  static PeerReply json(const std::string& body, int status = 200);
  static PeerReply redirect(const std::string& location, int status = 302);
};

// Parses a request body by its content type into form, parts and json.
void parsePeerBody(PeerRequest& request);
// Decodes %XX and '+' as in a urlencoded form.
std::string formDecode(const std::string& text);

class SdkPeer {
 public:
  using Handler = std::function<PeerReply(const PeerRequest&)>;

  struct Options {
    bool tls = false;
    std::string pkiDir;  // TLS: the test CA is made here (must exist)
    uint16_t port = 0;   // 0: any free loopback port
    bool log = false;    // one line per request on stdout
  };

  SdkPeer();
  explicit SdkPeer(Options options);
  ~SdkPeer();
  SdkPeer(const SdkPeer&) = delete;
  SdkPeer& operator=(const SdkPeer&) = delete;

  bool start();
  void stop();
  uint16_t port() const { return m_port; }
  bool tls() const { return m_options.tls; }
  // http(s)://127.0.0.1:port + path
  std::string url(const std::string& path) const;
  const std::string& caFile() const;
  const std::string& otherCaFile() const;
  const std::string& error() const { return m_error; }

  // Routes by exact path (no query); a later route of a path replaces the
  // earlier. Unrouted paths get 404.
  void on(const std::string& path, Handler handler);
  void on(const std::string& path, PeerReply reply);
  // The replies in turn, the last one again once they are used up.
  void onSequence(const std::string& path, std::vector<PeerReply> replies);
  // Every path starting with the prefix that has no exact route.
  void onPrefix(const std::string& prefix, Handler handler);

  std::vector<PeerRequest> requests() const;
  std::vector<PeerRequest> requestsTo(const std::string& path) const;
  size_t requestCount() const;
  // Waits up to `timeoutMs` until `count` requests were recorded.
  bool waitForRequests(size_t count, int timeoutMs = 5000) const;
  void clearRequests();
  int connectionCount() const { return m_conns ? m_conns->connectionCount() : 0; }

 private:
  void serve(int fd, int id);
  PeerReply dispatch(const PeerRequest& request);

  Options m_options;
  std::unique_ptr<PeerTls> m_tls;
  std::string m_error;
  int m_listen = -1;
  uint16_t m_port = 0;
  mutable std::mutex m_lock;
  mutable std::condition_variable m_changed;
  std::map<std::string, Handler> m_routes;
  std::vector<std::pair<std::string, Handler>> m_prefixes;
  std::vector<PeerRequest> m_requests;
  std::unique_ptr<ConnectionThreads> m_conns;
};

// A raw TCP peer on 127.0.0.1 that serves every connection the same way.
struct RawBehaviour {
  enum class Kind { Echo, FixedReply, NeverAccept };
  Kind kind = Kind::Echo;
  std::string reply;     // FixedReply: written as soon as a connection is taken
  long closeAfter = -1;  // >= 0: a connection ends once this many bytes went out

  static RawBehaviour echo() { return {}; }
  static RawBehaviour fixedReply(const std::string& bytes);
  static RawBehaviour closeAfterBytes(long count, const std::string& reply = std::string());
  static RawBehaviour neverAccept();
};

class RawListener {
 public:
  explicit RawListener(RawBehaviour behaviour, uint16_t port = 0);
  ~RawListener();
  RawListener(const RawListener&) = delete;
  RawListener& operator=(const RawListener&) = delete;

  uint16_t port() const { return m_port; }
  bool listening() const { return m_listen >= 0; }
  int connectionCount() const { return m_conns.connectionCount(); }
  // Bytes received on each connection so far, in the order they were taken.
  std::vector<std::string> received() const;
  bool waitForReceived(size_t bytes, int timeoutMs = 5000) const;
  void stop();

 private:
  void serve(int fd, size_t index);

  RawBehaviour m_behaviour;
  int m_listen = -1;
  uint16_t m_port = 0;
  mutable std::mutex m_lock;
  std::vector<std::string> m_received;
  ConnectionThreads m_conns;
};

// A TLS peer under a test CA made in `pkiDir` (created if missing), started,
// and trusted by the client's https requests ("http.ca_file"). Null when it
// cannot start, with the reason in `error`.
std::unique_ptr<SdkPeer> startTrustedTlsPeer(const std::string& pkiDir, std::string& error);

}  // namespace zeltest
