#include "server/FileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "server/LoopbackHttp.h"

namespace zeltest {

namespace {

const int kFilePollMs = 20;
const size_t kMaxHead = 16 * 1024;
// Files are only read: a body is taken and dropped.
const size_t kMaxBody = 64 * 1024;
const size_t kSendChunk = 64 * 1024;

using localserver::LoopbackAcceptor;
bool sendAllBytes(int fd, const char* p, size_t n) { return LoopbackAcceptor::sendAll(fd, p, n); }
std::string lowerText(const std::string& s) { return LoopbackAcceptor::lowerText(s); }
std::string trimText(const std::string& s) { return LoopbackAcceptor::trimText(s); }

// A path of the request kept inside the root: no "..", no empty start.
bool safeRelative(const std::string& path, std::string& out) {
  if (path.empty() || path[0] != '/') return false;
  std::string rel = path.substr(1);
  size_t q = rel.find('?');
  if (q != std::string::npos) rel.resize(q);
  std::stringstream parts(rel);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part == "..") return false;
  if (rel.empty()) return false;
  out = rel;
  return true;
}

bool parseNumber(const std::string& s, uint64_t& v) {
  if (s.empty() || s.size() > 19) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint64_t(c - '0');
  }
  return true;
}

// The campaign's mission pages: "/g/mission/<stage id>.html", a short page
// naming the stage, served whether or not the folder holds files.
const char* const kMissionPrefix = "/g/mission/";
const char* const kMissionSuffix = ".html";
const size_t kMaxStageDigits = 9;

bool missionStage(const std::string& target, std::string& id) {
  const std::string prefix = kMissionPrefix, suffix = kMissionSuffix;
  if (target.size() <= prefix.size() + suffix.size() || target.compare(0, prefix.size(), prefix) != 0 ||
      target.compare(target.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  id = target.substr(prefix.size(), target.size() - prefix.size() - suffix.size());
  if (id.empty() || id.size() > kMaxStageDigits) return false;
  for (char c : id)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string missionPage(const std::string& id) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>\xe5\x85\xb3\xe5\x8d\xa1 " + id +
         "</title></head>\n<body><h1>\xe5\x85\xb3\xe5\x8d\xa1 " + id +
         " \xe6\x94\xbb\xe7\x95\xa5</"
         "h1><p>\xe5\x85\x88\xe7\xa0\xb4\xe5\x85\xb6\xe5\x89\x8d\xe9\x94\x8b\xef\xbc\x8c"
         "\xe5\x86\x8d\xe6\x93\x92\xe5\x85\xb6\xe5\xb8\x85\xe3\x80\x82</p></body></html>\n";
}

// The activities' web pages: "/g/activity/<name>.html", a short notice
// page, the name letters and digits.
const char* const kActivityPagePrefix = "/g/activity/";
const size_t kMaxActivityPageName = 16;

bool activityPageName(const std::string& target, std::string& name) {
  const std::string prefix = kActivityPagePrefix, suffix = kMissionSuffix;
  if (target.size() <= prefix.size() + suffix.size() || target.compare(0, prefix.size(), prefix) != 0 ||
      target.compare(target.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  name = target.substr(prefix.size(), target.size() - prefix.size() - suffix.size());
  if (name.empty() || name.size() > kMaxActivityPageName) return false;
  for (char c : name)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

std::string activityPage(const std::string& name) {
  // "活动公告" and "新服开启，登录即送金条。"
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>\xe6\xb4\xbb\xe5\x8a\xa8\xe5\x85\xac"
         "\xe5\x91\x8a " +
         name +
         "</title></head>\n<body><h1>\xe6\xb4\xbb\xe5\x8a\xa8\xe5\x85\xac\xe5\x91\x8a</h1><p>"
         "\xe6\x96\xb0\xe6\x9c\x8d\xe5\xbc\x80\xe5\x90\xaf\xef\xbc\x8c\xe7\x99\xbb\xe5\xbd\x95"
         "\xe5\x8d\xb3\xe9\x80\x81\xe5\x85\x83\xe5\xae\x9d\xe3\x80\x82</p></body></html>\n";
}

}  // namespace

FileServer::FileServer(std::string root, uint16_t port) : m_root(std::move(root)), m_wanted(port) {}

FileServer::~FileServer() { stop(); }

std::string FileServer::url() const { return m_acceptor.url() + "/"; }

bool FileServer::start() {
  return m_acceptor.start(m_wanted, [this](int fd) { serve(fd); });
}

void FileServer::stop() { m_acceptor.stop(); }

void FileServer::setBodyFault(const std::string& path, BodyFault fault) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_faultPath = path;
  m_fault = fault;
}

std::vector<FileServer::Request> FileServer::requests() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_requests;
}

void FileServer::serve(int fd) {
  localserver::HttpRequestReader reader(localserver::socketReader(
                                            fd, [this] { return m_acceptor.running(); }, kFilePollMs),
                                        localserver::socketWriter(fd), {kMaxHead, kMaxBody});
  localserver::HttpRequest request;
  while (reader.next(request) == localserver::HttpRequestReader::Status::Request && answer(fd, request)) {
  }
  ::close(fd);
}

bool FileServer::parseRange(const std::string& field, uint64_t size, uint64_t& first, uint64_t& last) {
  std::string f = trimText(field);
  const std::string unit = "bytes=";
  if (lowerText(f.substr(0, unit.size())) != unit) return false;
  std::string spec = trimText(f.substr(unit.size()));
  if (spec.find(',') != std::string::npos) return false;  // one range only
  size_t dash = spec.find('-');
  if (dash == std::string::npos || size == 0) return false;
  std::string a = trimText(spec.substr(0, dash)), b = trimText(spec.substr(dash + 1));
  uint64_t x = 0, y = 0;
  if (a.empty()) {  // the last y bytes
    if (!parseNumber(b, y) || y == 0) return false;
    first = y >= size ? 0 : size - y;
    last = size - 1;
    return true;
  }
  if (!parseNumber(a, x) || x >= size) return false;
  if (b.empty()) {
    y = size - 1;
  } else if (!parseNumber(b, y) || y < x) {
    return false;
  }
  first = x;
  last = y >= size ? size - 1 : y;
  return true;
}

bool FileServer::answer(int fd, const localserver::HttpRequest& request) {
  Request r;
  r.method = request.method;
  r.path = request.target;
  r.range = request.field("Range");
  const bool keepAlive = request.keepAlive();
  std::string rel, body;
  std::ostringstream out;
  uint64_t size = 0, from = 0, to = 0;
  struct stat st;
  std::string path;
  bool found = !m_root.empty() && safeRelative(r.path, rel) &&
               ::stat((path = m_root + "/" + rel).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  std::string stage;
  if (!found && (r.method == "GET" || r.method == "HEAD") && missionStage(r.path, stage))
    return answerMission(fd, r, missionPage(stage), keepAlive);
  if (!found && (r.method == "GET" || r.method == "HEAD") && activityPageName(r.path, stage))
    return answerMission(fd, r, activityPage(stage), keepAlive);
  if (r.method != "GET" && r.method != "HEAD") {
    r.status = 405;
  } else if (!found) {
    r.status = 404;
  } else {
    size = uint64_t(st.st_size);
    if (r.range.empty()) {
      r.status = 200;
      from = 0;
      to = size ? size - 1 : 0;
    } else if (parseRange(r.range, size, from, to)) {
      r.status = 206;
    } else {
      r.status = 416;
    }
  }
  uint64_t length = r.status == 200 ? size : r.status == 206 ? to - from + 1 : 0;
  const char* reason = r.status == 200   ? "OK"
                       : r.status == 206 ? "Partial Content"
                       : r.status == 404 ? "Not Found"
                       : r.status == 416 ? "Range Not Satisfiable"
                                         : "Method Not Allowed";
  out << "HTTP/1.1 " << r.status << " " << reason << "\r\n";
  out << "Content-Length: " << length << "\r\n";
  out << "Accept-Ranges: bytes\r\n";
  if (r.status == 206) out << "Content-Range: bytes " << from << "-" << to << "/" << size << "\r\n";
  if (r.status == 416) out << "Content-Range: bytes */" << size << "\r\n";
  out << "Content-Type: application/octet-stream\r\n";
  out << "Connection: " << (keepAlive ? "keep-alive" : "close") << "\r\n\r\n";
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.push_back(r);
  }
  if (m_log)
    std::printf("http %s %s%s%s -> %d\n", r.method.c_str(), r.path.c_str(), r.range.empty() ? "" : " ",
                r.range.c_str(), r.status);
  std::string headText = out.str();
  if (!sendAllBytes(fd, headText.data(), headText.size())) return false;
  BodyFault fault = BodyFault::None;
  if (r.method == "GET" && length > 1) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_fault != BodyFault::None && r.path == m_faultPath) std::swap(fault, m_fault);
  }
  if (r.method == "GET" && length > 0) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(std::streamoff(from));
    std::vector<char> chunk(kSendChunk);
    uint64_t left = fault == BodyFault::None ? length : length / 2;
    while (left > 0 && in) {
      size_t n = size_t(std::min<uint64_t>(left, chunk.size()));
      in.read(chunk.data(), std::streamsize(n));
      size_t got = size_t(in.gcount());
      if (got == 0 || !sendAllBytes(fd, chunk.data(), got)) return false;
      left -= got;
    }
    if (fault == BodyFault::Close) return false;
    // Silent until the client closes or the server stops.
    while (fault == BodyFault::Stall && m_acceptor.running()) {
      pollfd p = {fd, POLLIN, 0};
      if (::poll(&p, 1, kFilePollMs) > 0) {
        char sink[512];
        if (::recv(fd, sink, sizeof sink, 0) <= 0) return false;
      }
    }
  }
  return keepAlive;
}

}  // namespace zeltest

namespace zeltest {

bool FileServer::answerMission(int fd, Request r, const std::string& page, bool keepAlive) {
  r.status = 200;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.push_back(r);
  }
  if (m_log) std::printf("http %s %s -> 200\n", r.method.c_str(), r.path.c_str());
  std::ostringstream out;
  out << "HTTP/1.1 200 OK\r\nContent-Length: " << page.size() << "\r\n";
  out << "Content-Type: text/html; charset=utf-8\r\n";
  out << "Connection: " << (keepAlive ? "keep-alive" : "close") << "\r\n\r\n";
  if (r.method == "GET") out << page;
  const std::string text = out.str();
  if (!sendAllBytes(fd, text.data(), text.size())) return false;
  return keepAlive;
}

}  // namespace zeltest
