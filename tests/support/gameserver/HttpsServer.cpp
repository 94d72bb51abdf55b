#include "support/gameserver/HttpsServer.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/net/NetTestUtil.h"
#include "support/net/TestCa.h"

namespace zeltest {

namespace {

std::string nginxBinary() {
  for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx"})
    if (::access(p, X_OK) == 0) return p;
  return "nginx";
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return 10 + c - 'A';
  if (c >= 'a' && c <= 'f') return 10 + c - 'a';
  return -1;
}

}  // namespace

HttpsServer::HttpsServer(const std::string& dir) : m_dir(dir + "/https") {}

HttpsServer::~HttpsServer() { stop(); }

bool HttpsServer::makeCertificates() {
  TestCa ca;
  if (!makeTestCa(m_dir + "/pki", ca)) return false;
  m_caFile = ca.caFile;
  m_otherCaFile = ca.otherCaFile;
  return true;
}

bool HttpsServer::start() {
  ::mkdir(m_dir.c_str(), 0700);
  ::mkdir((m_dir + "/www").c_str(), 0700);
  ::mkdir((m_dir + "/temp").c_str(), 0700);
  if (!makeCertificates()) {
    m_error = "openssl could not make the test certificates";
    return false;
  }
  setReply({});
  for (uint16_t* p : {&m_tlsPort, &m_plainPort, &m_backPort}) *p = unusedLoopbackPort();
  std::ostringstream conf;
  if (::geteuid() == 0) {
    struct passwd* pw = ::getpwuid(0);
    conf << "user " << (pw ? pw->pw_name : "root") << ";\n";
  }
  const std::string& d = m_dir;
  // The front servers proxy /friends to the back one, which answers a POST
  // with the reply file; proxying makes nginx read and log the body.
  std::string front =
      m_upstream != 0
          ? "    location = /friends { proxy_pass http://127.0.0.1:" + std::to_string(m_upstream) +
                "/friends; }\n"
          : "    location = /friends { proxy_pass http://127.0.0.1:" + std::to_string(m_backPort) +
                "/reply.bin; }\n";
  conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
       << "pid " << d << "/nginx.pid;\nerror_log " << d << "/error.log warn;\n"
       << "events { worker_connections 64; }\nhttp {\n"
       << "  default_type application/octet-stream;\n"
       << "  log_format body '$request_body';\n"
       << "  client_body_temp_path " << d << "/temp/body;\n  proxy_temp_path " << d << "/temp/proxy;\n"
       << "  fastcgi_temp_path " << d << "/temp/fastcgi;\n  uwsgi_temp_path " << d << "/temp/uwsgi;\n"
       << "  scgi_temp_path " << d << "/temp/scgi;\n"
       << "  server {\n    listen 127.0.0.1:" << m_tlsPort << " ssl;\n"
       << "    ssl_certificate " << d << "/pki/server.pem;\n    ssl_certificate_key " << d
       << "/pki/server.key;\n"
       << "    ssl_protocols TLSv1.2 TLSv1.3;\n"
       << "    access_log " << d << "/bodies.log body;\n"
       << front << "  }\n"
       << "  server {\n    listen 127.0.0.1:" << m_plainPort << ";\n"
       << "    access_log " << d << "/bodies.log body;\n"
       << front << "  }\n"
       << "  server {\n    listen 127.0.0.1:" << m_backPort << ";\n    access_log off;\n"
       << "    root " << d << "/www;\n    error_page 405 =200 $uri;\n  }\n"
       << "}\n";
  const std::string confPath = d + "/nginx.conf";
  {
    std::ofstream out(confPath);
    out << conf.str();
  }
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    std::string err = d + "/stderr.log";
    FILE* f = std::freopen(err.c_str(), "w", stderr);
    (void)f;
    std::string bin = nginxBinary();
    ::execl(bin.c_str(), bin.c_str(), "-p", d.c_str(), "-c", confPath.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  m_pid = pid;
  bool up = waitFor([&] { return fileExists(d + "/nginx.pid"); }, 10000);
  // The pid file appears once the sockets listen.
  if (up) return true;
  stop();
  std::ifstream in(d + "/stderr.log");
  std::stringstream s;
  s << in.rdbuf();
  m_error = s.str();
  return false;
}

void HttpsServer::stop() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  int status = 0;
  if (!waitFor([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, 5000)) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &status, 0);
  }
  m_pid = -1;
}

std::string HttpsServer::tlsUrl(const std::string& host) const {
  return "https://" + host + ":" + std::to_string(m_tlsPort) + "/friends";
}

std::string HttpsServer::plainUrl() const {
  return "http://127.0.0.1:" + std::to_string(m_plainPort) + "/friends";
}

bool HttpsServer::setReply(const std::vector<unsigned char>& body) {
  return writeFileBytes(m_dir + "/www/reply.bin", std::vector<uint8_t>(body.begin(), body.end()));
}

std::vector<std::vector<unsigned char>> HttpsServer::requestBodies() const {
  std::vector<std::vector<unsigned char>> out;
  std::ifstream in(m_dir + "/bodies.log");
  std::string line;
  // nginx writes bytes outside printable ASCII, '"' and '\' as \xHH.
  while (std::getline(in, line)) {
    std::vector<unsigned char> body;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 3 < line.size() + 0 && line[i + 1] == 'x' && hexDigit(line[i + 2]) >= 0 &&
          hexDigit(line[i + 3]) >= 0) {
        body.push_back(static_cast<unsigned char>(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3])));
        i += 3;
      } else {
        body.push_back(static_cast<unsigned char>(line[i]));
      }
    }
    if (body.size() == 1 && body[0] == '-') body.clear();
    out.push_back(body);
  }
  return out;
}

}  // namespace zeltest
