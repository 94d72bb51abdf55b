// Resumable downloads: a task splits its target into fragments and fetches
// several at once, each by a transfer sending a ranged GET; one manager
// thread drives every task and keeps at most three connections in total.
#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpDownloadListener.h"
#include "ZEL_Framework/framework/http/CHttpHeadPacker.h"
#include "ZEL_Framework/framework/http/CHttpHeadUnPacker.h"
#include "ZEL_Framework/framework/http/CHttpURL.h"
#include "ZEL_Framework/framework/http/HttpDownloadFile.h"
#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

class CNetTransfer;
class CNetReadySignal;
class CNameLookup;

class CHttpDownloadTransfer {
 public:
  enum {
    kDone = 0,     // fragment done, connection closed
    kStopped = 1,  // new, or failed
    kPaused = 2,
    kToConnect = 3,
    kConnecting = 4,
    kLookingUp = 5,
    kWaitingHead = 6,
    kReceiving = 7,
  };

  class CHttpHeadUnPackerAdapter : public CHttpHeadUnPackerObserver {
   public:
    explicit CHttpHeadUnPackerAdapter(CHttpDownloadTransfer& owner) : m_owner(owner) {}
    void notifyContentData(char const* data, int length) override { m_owner.OnRecvContentData(data, length); }

   private:
    CHttpDownloadTransfer& m_owner;
  };

  CHttpDownloadTransfer(char const* url, HttpDownloadFile* file, CHttpDownloadTask* task,
                        CHttpDownloadListener* listener, unsigned int reserved, unsigned int unused);
  virtual ~CHttpDownloadTransfer();
  CHttpDownloadTransfer(CHttpDownloadTransfer const&) = delete;
  CHttpDownloadTransfer& operator=(CHttpDownloadTransfer const&) = delete;

  virtual void OnRecvContentData(char const* data, int length);

  int setURL(char const* url);
  void initHttpHeadPacker();
  // 0 while busy (connecting or receiving), else 1.
  int startDownloadRequest(unsigned int index, bool restart);
  void handle();
  void connect();
  void onServerConnected();
  int recvData();
  void checkErrorOnRecv();
  void onHttpHeaderParsed();
  void onDataRecved();
  void pause();

  int getState() const { return m_state.load(); }
  unsigned int getFlagmentIndex() const { return m_index; }
  std::string const& getHost() const { return m_url.host; }
  int getPort() const { return m_url.port; }
  // Connect to `host` (a dotted address) while the request keeps naming
  // the URL's host.
  void setConnectHost(std::string const& host) { m_url.host = host; }
  CNameLookup* getNameRecord() const { return m_lookup; }
  CHttpHeadUnPacker& getHttpHeadUnPacker() { return m_response; }
  // Bytes wait on the connection that the next pass takes.
  bool hasBufferedBytes() const;

 private:
  void fail(eDownloadError error);
  bool acceptStatus(int status, unsigned int& contentTotal);
  void makeConnection();
  void dropConnection();

  std::unique_ptr<CNetTransfer> m_tcp;
  CHttpHeadUnPackerAdapter m_sink;
  CHttpHeadUnPacker m_response;
  CHttpHeadPacker m_request;
  CHttpURL m_url;
  std::vector<uint8_t> m_received;
  CThreadSync m_receivedLock;
  unsigned int m_index;
  CNameLookup* m_lookup;
  std::atomic<int> m_state;
  CHttpDownloadListener* m_listener;
  HttpDownloadFile* m_file;
  CHttpDownloadTask* m_task;
  int m_retry;
  int m_redirects;
  bool m_ranged;
  unsigned int m_askedFirst;
  unsigned int m_askedLast;
  double m_lookupStart;
  double m_connectStart;
  double m_lastRecv;
};

class CHttpDownloadTask {
 public:
  enum { kCreated = 0, kDownloading = 1, kStopped = 2, kPaused = 3, kFinished = 4 };

  // A listener call, queued during the manager's pass and delivered after
  // it with no lock held, so that a listener may call into the manager.
  struct Event {
    enum Kind { kStarted, kRecving, kFinished, kError };
    Kind kind;
    CHttpDownloadTransfer* transfer;  // null for the task's own calls
    eDownloadError error;
  };

  CHttpDownloadTask(char const* url, char const* path, CHttpDownloadListener* listener, unsigned int reserved,
                    unsigned int transferLimit, unsigned int fragmentCount, unsigned int knownSize,
                    eChecksumType type, std::string const& checksum, bool noResume);
  ~CHttpDownloadTask();
  CHttpDownloadTask(CHttpDownloadTask const&) = delete;
  CHttpDownloadTask& operator=(CHttpDownloadTask const&) = delete;

  int startDownloadRequest();
  void handle();
  void stopDownload();
  void pauseDownload();
  void resumeDownload();
  float getDownloadProgress() const;
  unsigned int getFileSizeDownloaded() const { return m_file.getFileSizeDownloaded(); }
  unsigned int getFileSizeTotal() const { return m_file.getFileSizeTotal(); }
  std::string const& getLocalPathSaved() const { return m_file.getFilePath(); }
  int getNextFlagmentForDownload();
  bool isFlagmentDownloading(unsigned int index);
  void onFileSizeFetched(unsigned int size);
  void onHttpHeaderParsed(CHttpDownloadTransfer* first);

  int getState() const { return m_state.load(); }
  // The most content bytes the task takes (0: no cap of its own); set
  // before the task is queued.
  void setMaxBytes(uint64_t bytes) { m_maxBytes = bytes; }
  uint64_t getMaxBytes() const { return m_maxBytes; }
  unsigned int getTransferLimit() const { return m_transferLimit; }
  std::string getURL();
  void setURL(std::string const& url);
  HttpDownloadFile& getFile() { return m_file; }
  CHttpDownloadListener* getListener() const { return m_listener; }

  void post(Event::Kind kind, CHttpDownloadTransfer* transfer, eDownloadError error = eDownloadErrorResolve);
  // Manager thread, no lock held: the queued listener calls, in order.
  void deliverEvents();
  // Deletes the transfers that were stopped, once their calls are out.
  void reapTransfers();
  bool hasBufferedBytes();

 private:
  typedef std::list<std::unique_ptr<CHttpDownloadTransfer>> TransferList;

  void finish();
  void deleteTransfers();
  CHttpDownloadTransfer* addTransfer(std::string const& url);

  std::string m_url;
  CThreadSync m_urlLock;
  std::atomic<int> m_state;
  bool m_noResume;
  unsigned int m_reserved;
  unsigned int m_transferLimit;
  unsigned int m_fragmentCount;
  unsigned int m_knownSize;
  uint64_t m_maxBytes = 0;
  HttpDownloadFile m_file;
  CHttpDownloadListener* m_listener;
  TransferList m_transfers;
  TransferList m_retired;  // stopped, deleted after their calls went out
  CThreadSync m_transfersLock;
  std::vector<Event> m_events;
  CThreadSync m_eventsLock;
};

class CHttpDownloadManager : public zel_thread {
 public:
  static CHttpDownloadManager* getInstance();

  // Null when the limit exceeds the budget of 3 connections (or is 0),
  // when no fragment is asked for, or when a task already downloads to
  // `path` or waits to. The task belongs to the manager.
  CHttpDownloadTask* startDownload(char const* url, char const* path, CHttpDownloadListener* listener,
                                   unsigned int reserved, unsigned int transferLimit,
                                   unsigned int fragmentCount, unsigned int knownSize, eChecksumType type,
                                   std::string const& checksum, bool noResume, uint64_t maxBytes = 0);
  bool isFileDownloading(char const* path);
  void stopTask(CHttpDownloadTask* task);
  void run() override;

  // Tests: whether the manager thread runs, and the tasks it holds.
  bool isThreadRunning() const { return m_threadRunning.load(); }
  size_t taskCount();

  // Rung by the receive threads of every download connection; the manager
  // waits on it between passes.
  static CNetReadySignal& readySignal();

 private:
  CHttpDownloadManager();
  ~CHttpDownloadManager() override;

  typedef std::list<std::unique_ptr<CHttpDownloadTask>> TaskList;

  TaskList m_running;
  CThreadSync m_runningLock;
  unsigned int m_budget;
  TaskList m_waiting;
  CThreadSync m_waitingLock;
  std::atomic<bool> m_threadRunning;
  std::atomic<size_t> m_ending;  // off the lists, not yet deleted
};

}  // namespace zelframe
