#include "support/sdkpeer/SdkPeer.h"

#include <json/reader.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "server/LoopbackHttp.h"
#include "support/net/NetTestUtil.h"
#include "support/sdkpeer/PeerTls.h"

namespace zeltest {

namespace {

// Heads beyond this are refused: the peer is a test fixture, not a proxy.
const size_t kMaxHead = 64 * 1024;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string findHeader(const PeerHeaders& headers, const std::string& name) {
  std::string want = lower(name);
  for (auto const& h : headers)
    if (lower(h.first) == want) return h.second;
  return std::string();
}

std::string findPair(const PeerHeaders& pairs, const std::string& name) {
  for (auto const& p : pairs)
    if (p.first == name) return p.second;
  return std::string();
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

PeerHeaders parsePairs(const std::string& text) {
  PeerHeaders out;
  size_t at = 0;
  while (at <= text.size()) {
    size_t amp = text.find('&', at);
    if (amp == std::string::npos) amp = text.size();
    std::string item = text.substr(at, amp - at);
    if (!item.empty()) {
      size_t eq = item.find('=');
      if (eq == std::string::npos)
        out.emplace_back(formDecode(item), std::string());
      else
        out.emplace_back(formDecode(item.substr(0, eq)), formDecode(item.substr(eq + 1)));
    }
    at = amp + 1;
  }
  return out;
}

// A parameter of a header value such as `multipart/form-data; boundary=x`.
std::string headerParameter(const std::string& value, const std::string& name) {
  std::string want = lower(name) + "=";
  size_t at = 0;
  while ((at = value.find(';', at)) != std::string::npos) {
    ++at;
    std::string rest = trim(value.substr(at));
    if (lower(rest.substr(0, want.size())) != want) continue;
    std::string v = rest.substr(want.size());
    if (!v.empty() && v[0] == '"') {
      size_t close = v.find('"', 1);
      return v.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    size_t end = v.find(';');
    return trim(v.substr(0, end));
  }
  return std::string();
}

PeerHeaders parseHeaderLines(const std::string& block) {
  PeerHeaders out;
  size_t pos = 0;
  while (pos < block.size()) {
    size_t e = block.find("\r\n", pos);
    if (e == std::string::npos) e = block.size();
    std::string line = block.substr(pos, e - pos);
    size_t c = line.find(':');
    if (c != std::string::npos) out.emplace_back(line.substr(0, c), trim(line.substr(c + 1)));
    pos = e + 2;
  }
  return out;
}

std::vector<PeerPart> parseMultipart(const std::string& body, const std::string& boundary) {
  std::vector<PeerPart> parts;
  if (boundary.empty()) return parts;
  const std::string delim = "--" + boundary;
  size_t at = body.find(delim);
  while (at != std::string::npos) {
    at += delim.size();
    if (body.compare(at, 2, "--") == 0) break;  // the closing delimiter
    if (body.compare(at, 2, "\r\n") != 0) break;
    at += 2;
    size_t headEnd = body.find("\r\n\r\n", at);
    if (headEnd == std::string::npos) break;
    size_t next = body.find("\r\n" + delim, headEnd + 4);
    if (next == std::string::npos) break;
    PeerPart part;
    part.headers = parseHeaderLines(body.substr(at, headEnd - at));
    std::string disposition = findHeader(part.headers, "Content-Disposition");
    part.name = headerParameter(disposition, "name");
    part.filename = headerParameter(disposition, "filename");
    part.contentType = findHeader(part.headers, "Content-Type");
    part.data = body.substr(headEnd + 4, next - headEnd - 4);
    parts.push_back(std::move(part));
    at = next + 2;
  }
  return parts;
}

const char* reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

bool hasHeader(const PeerHeaders& headers, const std::string& name) {
  std::string want = lower(name);
  for (auto const& h : headers)
    if (lower(h.first) == want) return true;
  return false;
}

}  // namespace

std::string formDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

void parsePeerBody(PeerRequest& r) {
  size_t q = r.target.find('?');
  r.path = r.target.substr(0, q);
  r.query = q == std::string::npos ? PeerHeaders() : parsePairs(r.target.substr(q + 1));
  std::string type = findHeader(r.headers, "Content-Type");
  std::string mime = lower(trim(type.substr(0, type.find(';'))));
  if (mime == "application/x-www-form-urlencoded") {
    r.form = parsePairs(r.body);
  } else if (mime == "multipart/form-data") {
    r.parts = parseMultipart(r.body, headerParameter(type, "boundary"));
  } else if (mime.find("json") != std::string::npos) {
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errors;
    r.isJson = reader->parse(r.body.data(), r.body.data() + r.body.size(), &r.json, &errors);
    if (!r.isJson) r.json = Json::Value();
  }
}

std::string PeerRequest::header(const std::string& name) const { return findHeader(headers, name); }
std::string PeerRequest::formValue(const std::string& name) const { return findPair(form, name); }
std::string PeerRequest::queryValue(const std::string& name) const { return findPair(query, name); }

const PeerPart* PeerRequest::part(const std::string& name) const {
  for (auto const& p : parts)
    if (p.name == name) return &p;
  return nullptr;
}

PeerReply PeerReply::text(int status, const std::string& body, const std::string& type) {
  PeerReply r;
  r.status = status;
  r.body = body;
  r.headers.emplace_back("Content-Type", type);
  return r;
}

PeerReply PeerReply::json(const std::string& body, int status) {
  return text(status, body, "application/json");
}

PeerReply PeerReply::redirect(const std::string& location, int status) {
  PeerReply r;
  r.status = status;
  r.headers.emplace_back("Location", location);
  return r;
}

SdkPeer::SdkPeer() : SdkPeer(Options()) {}

SdkPeer::SdkPeer(Options options) : m_options(std::move(options)) {}

SdkPeer::~SdkPeer() { stop(); }

bool SdkPeer::start() {
  if (m_listen >= 0) return true;
  if (m_options.tls) {
    m_tls.reset(new PeerTls);
    if (!m_tls->start(m_options.pkiDir)) {
      m_error = m_tls->error();
      m_tls.reset();
      return false;
    }
  }
  m_listen = listenOnLoopbackAt(32, m_options.port, m_port);
  if (m_listen < 0) {
    m_error = "cannot listen on 127.0.0.1:" + std::to_string(m_options.port);
    return false;
  }
  m_conns.reset(new ConnectionThreads);
  m_conns->start(m_listen, [this](int fd, int id) { serve(fd, id); });
  return true;
}

void SdkPeer::stop() {
  if (m_listen < 0) return;
  m_conns->stop();
  ::close(m_listen);
  m_listen = -1;
}

const std::string& SdkPeer::caFile() const {
  static const std::string none;
  return m_tls ? m_tls->caFile() : none;
}

const std::string& SdkPeer::otherCaFile() const {
  static const std::string none;
  return m_tls ? m_tls->otherCaFile() : none;
}

std::string SdkPeer::url(const std::string& path) const {
  return std::string(m_options.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}

void SdkPeer::on(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> g(m_lock);
  m_routes[path] = std::move(handler);
}

void SdkPeer::on(const std::string& path, PeerReply reply) {
  on(path, [reply](const PeerRequest&) { return reply; });
}

void SdkPeer::onSequence(const std::string& path, std::vector<PeerReply> replies) {
  if (replies.empty()) return;
  struct Turns {
    std::mutex lock;
    size_t next = 0;
    std::vector<PeerReply> replies;
  };
  auto turns = std::make_shared<Turns>();
  turns->replies = std::move(replies);
  on(path, [turns](const PeerRequest&) {
    std::lock_guard<std::mutex> g(turns->lock);
    size_t i = std::min(turns->next++, turns->replies.size() - 1);
    return turns->replies[i];
  });
}

void SdkPeer::onPrefix(const std::string& prefix, Handler handler) {
  std::lock_guard<std::mutex> g(m_lock);
  m_prefixes.emplace_back(prefix, std::move(handler));
}

std::vector<PeerRequest> SdkPeer::requests() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_requests;
}

std::vector<PeerRequest> SdkPeer::requestsTo(const std::string& path) const {
  std::vector<PeerRequest> out;
  std::lock_guard<std::mutex> g(m_lock);
  for (auto const& r : m_requests)
    if (r.path == path) out.push_back(r);
  return out;
}

size_t SdkPeer::requestCount() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_requests.size();
}

bool SdkPeer::waitForRequests(size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> g(m_lock);
  return m_changed.wait_for(g, std::chrono::milliseconds(timeoutMs),
                            [&] { return m_requests.size() >= count; });
}

void SdkPeer::clearRequests() {
  std::lock_guard<std::mutex> g(m_lock);
  m_requests.clear();
}

PeerReply SdkPeer::dispatch(const PeerRequest& request) {
  Handler handler;
  {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_routes.find(request.path);
    if (it != m_routes.end()) {
      handler = it->second;
    } else {
      for (auto const& p : m_prefixes)
        if (request.path.compare(0, p.first.size(), p.first) == 0) {
          handler = p.second;
          break;
        }
    }
  }
  // Called unlocked, so that a handler may route or read the recorder.
  if (handler) return handler(request);
  return PeerReply::text(404, "not routed: " + request.path + "\n");
}

void SdkPeer::serve(int fd, int id) {
  PeerStream stream(fd, m_tls.get());
  // The local server's own request reader, over the plain or TLS stream.
  localserver::HttpRequestReader reader(
      [&stream](char* room, size_t size) { return stream.read(room, size); },
      [&stream](const std::string& bytes) { return stream.write(bytes); },
      {kMaxHead, std::numeric_limits<size_t>::max()});
  bool open = stream.handshake();
  while (open && !m_conns->stopping()) {
    localserver::HttpRequest read;
    if (reader.next(read) != localserver::HttpRequestReader::Status::Request) break;
    PeerRequest req;
    req.connection = id;
    req.tls = m_tls != nullptr;
    req.method = read.method;
    req.target = read.target;
    req.version = read.version;
    req.headers = std::move(read.fields);
    req.body = std::move(read.body);
    parsePeerBody(req);
    if (m_options.log) {
      std::printf("%s %s%s (%zu bytes)\n", req.method.c_str(), req.target.c_str(), req.tls ? " tls" : "",
                  req.body.size());
      std::fflush(stdout);
    }
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_requests.push_back(req);
    }
    m_changed.notify_all();
    PeerReply reply = dispatch(req);
    if (reply.delayMs > 0 && !m_conns->sleepUnlessStopped(reply.delayMs)) break;
    std::ostringstream out;
    out << "HTTP/1.1 " << reply.status << ' '
        << (reply.reason.empty() ? reasonOf(reply.status) : reply.reason) << "\r\n";
    for (auto const& h : reply.headers) out << h.first << ": " << h.second << "\r\n";
    bool closing =
        reply.noContentLength || reply.closeAfterBodyBytes >= 0 || lower(req.header("Connection")) == "close";
    if (!reply.noContentLength && !hasHeader(reply.headers, "Content-Length"))
      out << "Content-Length: " << reply.body.size() << "\r\n";
    if (closing) out << "Connection: close\r\n";
    out << "\r\n";
    std::string body = reply.body;
    if (reply.closeAfterBodyBytes >= 0 && static_cast<size_t>(reply.closeAfterBodyBytes) < body.size())
      body.resize(static_cast<size_t>(reply.closeAfterBodyBytes));
    if (req.method == "HEAD") body.clear();
    if (!stream.write(out.str() + body)) break;
    if (closing) {
      // A cut body ends without TLS's close notice, as a dropped link would.
      if (reply.closeAfterBodyBytes < 0) stream.finish();
      break;
    }
  }
}

RawBehaviour RawBehaviour::fixedReply(const std::string& bytes) {
  RawBehaviour b;
  b.kind = Kind::FixedReply;
  b.reply = bytes;
  return b;
}

RawBehaviour RawBehaviour::closeAfterBytes(long count, const std::string& reply) {
  RawBehaviour b = reply.empty() ? echo() : fixedReply(reply);
  b.closeAfter = count;
  return b;
}

RawBehaviour RawBehaviour::neverAccept() {
  RawBehaviour b;
  b.kind = Kind::NeverAccept;
  return b;
}

RawListener::RawListener(RawBehaviour behaviour, uint16_t port) : m_behaviour(std::move(behaviour)) {
  m_listen = listenOnLoopbackAt(8, port, m_port);
  if (m_listen >= 0 && m_behaviour.kind != RawBehaviour::Kind::NeverAccept)
    m_conns.start(m_listen, [this](int fd, int id) {
      {
        std::lock_guard<std::mutex> g(m_lock);
        if (m_received.size() < static_cast<size_t>(id)) m_received.resize(static_cast<size_t>(id));
      }
      serve(fd, static_cast<size_t>(id - 1));
    });
}

RawListener::~RawListener() { stop(); }

std::vector<std::string> RawListener::received() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_received;
}

bool RawListener::waitForReceived(size_t bytes, int timeoutMs) const {
  return waitFor(
      [&] {
        std::lock_guard<std::mutex> g(m_lock);
        size_t n = 0;
        for (auto const& r : m_received) n += r.size();
        return n >= bytes;
      },
      timeoutMs);
}

void RawListener::stop() {
  m_conns.stop();
  if (m_listen >= 0) ::close(m_listen);
  m_listen = -1;
}

void RawListener::serve(int fd, size_t index) {
  long sent = 0;
  const long limit = m_behaviour.closeAfter;
  // Writes what the limit still lets out; false once the connection must end.
  auto sendSome = [&](const char* data, size_t size) {
    size_t allowed = size;
    if (limit >= 0) allowed = std::min<size_t>(size, static_cast<size_t>(limit - sent));
    size_t done = 0;
    while (done < allowed) {
      ssize_t n = ::send(fd, data + done, allowed - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    sent += static_cast<long>(done);
    return limit < 0 || sent < limit;
  };
  bool open = true;
  if (m_behaviour.kind == RawBehaviour::Kind::FixedReply)
    open = sendSome(m_behaviour.reply.data(), m_behaviour.reply.size());
  else if (limit == 0)
    open = false;
  char buf[16384];
  while (open && !m_conns.stopping()) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_received[index].append(buf, static_cast<size_t>(n));
    }
    if (m_behaviour.kind == RawBehaviour::Kind::Echo) open = sendSome(buf, static_cast<size_t>(n));
  }
}

std::unique_ptr<SdkPeer> startTrustedTlsPeer(const std::string& pkiDir, std::string& error) {
  zelCreateDirectory(pkiDir.c_str());
  SdkPeer::Options o;
  o.tls = true;
  o.pkiDir = pkiDir;
  std::unique_ptr<SdkPeer> peer(new SdkPeer(o));
  if (!peer->start()) {
    error = peer->error();
    return nullptr;
  }
  zelframe::Settings::set("http.ca_file", peer->caFile());
  return peer;
}

}  // namespace zeltest
