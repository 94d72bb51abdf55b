#include "sources/common/utils/AnaLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/util/zelLog.h"
#include "compat/foundation/Paths.h"

namespace vny {

std::atomic<int> vnyLogLevel{0};
std::atomic<bool> ana_vny_log_enabled{false};

namespace {

std::mutex& writerLock() {
  static std::mutex lock;
  return lock;
}
std::function<void(const std::string&)>& systemWriter() {
  static std::function<void(const std::string&)> writer;
  return writer;
}

void writeSystemLine(const std::string& line) {
  std::function<void(const std::string&)> writer;
  {
    std::lock_guard<std::mutex> guard(writerLock());
    writer = systemWriter();
  }
  if (writer)
    writer(line);
  else
    zelframe::log("VNY", "%s", line.c_str());
}

bool startsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

void setVnySystemLogWriter(std::function<void(const std::string& line)> writer) {
  std::lock_guard<std::mutex> guard(writerLock());
  systemWriter() = std::move(writer);
}

void vnyConsole(const std::string& line) { writeSystemLine(line); }

int vnyLineLevel(const std::string& line) {
  if (startsWith(line, "ERROR:")) return 1;
  if (startsWith(line, "WARN:")) return 3;
  return 4;
}

void vnyLog(const char* format, ...) {
  int level = vnyLogLevel;
  bool listeners = ana_vny_log_enabled;
  if (level <= 0 && !listeners) return;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string line;
  if (n > 0) {
    line.resize(size_t(n) + 1);
    std::vsnprintf(&line[0], line.size(), format, again);
    line.resize(size_t(n));
  }
  va_end(again);
  if (level >= vnyLineLevel(line)) writeSystemLine(line);
  if (listeners) AnaVnyLoggerManager::sharedInstance()->onLog(line);
}

AnaVnyLoggerManager* AnaVnyLoggerManager::sharedInstance() {
  static AnaVnyLoggerManager* manager = new AnaVnyLoggerManager();
  return manager;
}

void AnaVnyLoggerManager::registVnyLogListerners(AnaVnyLogListener* listener) {
  if (!listener) return;
  std::lock_guard<std::mutex> guard(m_lock);
  for (AnaVnyLogListener* l : m_listeners)
    if (l == listener) return;
  m_listeners.push_back(listener);
  ana_vny_log_enabled = true;
}

void AnaVnyLoggerManager::regMoveLogListerners(AnaVnyLogListener* listener) {
  if (!listener) return;
  std::lock_guard<std::mutex> guard(m_lock);
  for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
    if (*it == listener) {
      m_listeners.erase(it);
      break;
    }
  }
  if (m_listeners.empty()) ana_vny_log_enabled = false;
}

void AnaVnyLoggerManager::onLog(const std::string& text) {
  std::vector<AnaVnyLogListener*> listeners;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    listeners = m_listeners;
  }
  for (AnaVnyLogListener* l : listeners) l->onLog(text);
}

void AnaBufferedLog::openLog() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_enabled = true;
    m_logBuf = std::string();
  }
  AnaVnyLoggerManager::sharedInstance()->registVnyLogListerners(this);
}

void AnaBufferedLog::closeLog() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_enabled = false;
    m_logBuf.reset();
  }
  AnaVnyLoggerManager::sharedInstance()->regMoveLogListerners(this);
}

bool AnaBufferedLog::isEnabled() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_enabled;
}

std::string AnaBufferedLog::bufferedText() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_logBuf ? *m_logBuf : std::string();
}

void AnaBufferedLog::onLog(const std::string& text) {
  std::string full;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_enabled || !m_logBuf) return;
    m_logBuf->append(text);
    m_logBuf->push_back('\n');
    int size = m_bufferSize;
    if (size <= 0 || m_logBuf->size() <= size_t(size)) return;
    full.swap(*m_logBuf);
  }
  flush(full);
}

AnaFileBufferLog::AnaFileBufferLog() : m_path(fnd::cachesDirectory() + "/vny_log.log") {
  std::remove(m_path.c_str());
}

AnaFileBufferLog* AnaFileBufferLog::sharedInstance() {
  static AnaFileBufferLog* log = new AnaFileBufferLog();
  return log;
}

std::string AnaFileBufferLog::path() const {
  std::lock_guard<std::mutex> guard(m_pathLock);
  return m_path;
}

void AnaFileBufferLog::openLog() {
  {
    std::lock_guard<std::mutex> guard(m_pathLock);
    m_path = fnd::cachesDirectory() + "/vny_log.log";
  }
  AnaBufferedLog::openLog();
}

void AnaFileBufferLog::flush(const std::string& buffer) {
  fnd::writeFileAtomically(path(), std::vector<uint8_t>(buffer.begin(), buffer.end()));
}

namespace {
std::mutex& senderLock() {
  static std::mutex lock;
  return lock;
}
AnaUploadBufferLog::Sender& uploadSender() {
  static AnaUploadBufferLog::Sender sender;
  return sender;
}
}  // namespace

AnaUploadBufferLog* AnaUploadBufferLog::sharedInstance() {
  static AnaUploadBufferLog* log = new AnaUploadBufferLog();
  return log;
}

void AnaUploadBufferLog::setUploadSender(Sender sender) {
  std::lock_guard<std::mutex> guard(senderLock());
  uploadSender() = std::move(sender);
}

void AnaUploadBufferLog::flush(const std::string& buffer) {
  Sender sender;
  {
    std::lock_guard<std::mutex> guard(senderLock());
    sender = uploadSender();
  }
  if (sender) sender(buffer);
}

}  // namespace vny
