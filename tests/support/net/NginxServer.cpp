#include "NginxServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "NetTestUtil.h"

namespace zeltest {

namespace {

bool canConnect(uint16_t port) {
  int fd = connectToLoopback(port);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

std::string nginxBinary() {
  for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx"})
    if (::access(p, X_OK) == 0) return p;
  return "nginx";
}

}  // namespace

NginxServer::NginxServer(std::string const& dir)
    : m_dir(dir + "/nginx"), m_root(dir + "/nginx/www"), m_port(0), m_pid(-1) {}

NginxServer::~NginxServer() { stop(); }

std::string NginxServer::url(std::string const& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

bool NginxServer::put(std::string const& name, std::vector<uint8_t> const& bytes) {
  return writeFileBytes(m_root + "/" + name, bytes);
}

std::vector<std::string> NginxServer::accessLog() const {
  std::vector<std::string> lines;
  std::ifstream in(m_dir + "/access.log");
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

bool NginxServer::start() {
  if (m_pid > 0) return true;
  ::mkdir(m_dir.c_str(), 0700);
  ::mkdir(m_root.c_str(), 0755);
  ::mkdir((m_dir + "/temp").c_str(), 0700);
  // A port is picked free and nginx binds it right after; retry on a race.
  for (int attempt = 0; attempt < 5; ++attempt) {
    m_port = unusedLoopbackPort();
    std::ostringstream conf;
    if (::geteuid() == 0) {
      passwd* pw = ::getpwuid(::geteuid());
      conf << "user " << (pw ? pw->pw_name : "root") << ";\n";
    }
    conf << "daemon off;\n"
         << "master_process off;\n"
         << "worker_processes 1;\n"
         << "pid " << m_dir << "/nginx.pid;\n"
         << "error_log " << m_dir << "/error.log warn;\n"
         << "events { worker_connections 64; }\n"
         << "http {\n"
         << "  default_type application/octet-stream;\n"
         << "  log_format zel '$request_method $uri $http_range $status';\n"
         << "  access_log " << m_dir << "/access.log zel;\n"
         << "  client_body_temp_path " << m_dir << "/temp/body;\n"
         << "  proxy_temp_path " << m_dir << "/temp/proxy;\n"
         << "  fastcgi_temp_path " << m_dir << "/temp/fastcgi;\n"
         << "  uwsgi_temp_path " << m_dir << "/temp/uwsgi;\n"
         << "  scgi_temp_path " << m_dir << "/temp/scgi;\n"
         << "  sendfile on;\n"
         << "  keepalive_timeout 30;\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << m_port << ";\n"
         << "    root " << m_root << ";\n"
         << "    location /moved/ { return 302 /files/$arg_to; }\n"
         << "  }\n"
         << "}\n";
    std::string confPath = m_dir + "/nginx.conf";
    {
      std::ofstream out(confPath);
      out << conf.str();
    }
    pid_t pid = ::fork();
    if (pid < 0) {
      m_error = "fork failed";
      return false;
    }
    if (pid == 0) {
      std::string err = m_dir + "/stderr.log";
      FILE* f = std::freopen(err.c_str(), "w", stderr);
      (void)f;
      std::string bin = nginxBinary();
      ::execl(bin.c_str(), bin.c_str(), "-p", m_dir.c_str(), "-c", confPath.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    m_pid = pid;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      if (canConnect(m_port)) return true;
      int status = 0;
      if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop();
    std::ifstream in(m_dir + "/stderr.log");
    std::stringstream s;
    s << in.rdbuf();
    m_error = s.str();
  }
  return false;
}

void NginxServer::stop() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  int status = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (::waitpid(m_pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  m_pid = -1;
}

}  // namespace zeltest
