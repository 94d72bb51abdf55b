// The reporting client's log: one process-wide level decides what reaches
// the system log, and every line also goes to the registered listeners
// (the file log, the upload log) whatever the level.
//
// A line begins with its level word: "ERROR: " shows from level 1, "WARN: "
// from 3, "INFO: " from 4; at 0 (the start value) nothing is shown.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vny {

extern std::atomic<int> vnyLogLevel;
// Set while at least one listener is registered.
extern std::atomic<bool> ana_vny_log_enabled;

// Formats and writes one line (formats are the client's own constants).
void vnyLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A console line: to the system log whatever the level, not to listeners.
void vnyConsole(const std::string& line);
// The level a line needs to reach the system log (by its level word).
int vnyLineLevel(const std::string& line);
// Where shown lines go: the engine log unless a test replaces it (null
// restores it).
void setVnySystemLogWriter(std::function<void(const std::string& line)> writer);

class AnaVnyLogListener {
 public:
  virtual ~AnaVnyLogListener() = default;
  virtual void onLog(const std::string& text) = 0;
  virtual bool isEnabled() const = 0;
};

// The listener list. Listeners are called after the list's lock is
// released, so one may log or unregister from inside its onLog.
class AnaVnyLoggerManager {
 public:
  static AnaVnyLoggerManager* sharedInstance();

  // Each listener once, in the order of registration; null is ignored.
  void registVnyLogListerners(AnaVnyLogListener* listener);
  void regMoveLogListerners(AnaVnyLogListener* listener);
  bool isEnabled() const { return ana_vny_log_enabled; }
  void onLog(const std::string& text);

 private:
  AnaVnyLoggerManager() = default;
  std::mutex m_lock;
  std::vector<AnaVnyLogListener*> m_listeners;
};

// A listener that keeps lines in a buffer and flushes it once it holds
// more than bufferSize characters (0: never).
class AnaBufferedLog : public AnaVnyLogListener {
 public:
  static const int kDefaultBufferSize = 1024;

  virtual void openLog();
  // Unregisters and drops the buffer unflushed.
  void closeLog();
  bool isEnabled() const override;
  void onLog(const std::string& text) override;
  int bufferSize() const { return m_bufferSize; }
  void setBufferSize(int size) { m_bufferSize = size; }
  // The lines held now (tests).
  std::string bufferedText() const;

 protected:
  // Called outside the log's lock with the full buffer it replaced.
  virtual void flush(const std::string& buffer) { (void)buffer; }

 private:
  mutable std::mutex m_lock;
  std::atomic<int> m_bufferSize{kDefaultBufferSize};
  bool m_enabled = false;
  std::optional<std::string> m_logBuf;
};

// Keeps the last full buffer in Caches/vny_log.log.
class AnaFileBufferLog : public AnaBufferedLog {
 public:
  static AnaFileBufferLog* sharedInstance();
  std::string path() const;
  // Opening takes the Caches folder anew, as the data root may have moved.
  void openLog() override;

 protected:
  void flush(const std::string& buffer) override;

 private:
  AnaFileBufferLog();
  mutable std::mutex m_pathLock;
  std::string m_path;
};

// Hands each full buffer to the upload sender (the reporting core's
// command-50 request); without one the buffer is dropped.
class AnaUploadBufferLog : public AnaBufferedLog {
 public:
  static AnaUploadBufferLog* sharedInstance();
  static const int kDefaultUploadDuration = 600;
  using Sender = std::function<void(const std::string& lines)>;
  static void setUploadSender(Sender sender);

  int uploadDuration() const { return m_uploadDuration; }
  void setUploadDuration(int seconds) { m_uploadDuration = seconds; }

 protected:
  void flush(const std::string& buffer) override;

 private:
  AnaUploadBufferLog() = default;
  std::atomic<int> m_uploadDuration{kDefaultUploadDuration};
};

}  // namespace vny
