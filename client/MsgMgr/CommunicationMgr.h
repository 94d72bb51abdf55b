// The network hub: the one TCP connection to the game side with its reply
// decoder, the message listeners decoded replies are offered to, the
// pending HTTP requests, the reply time-out and the reconnection.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "client/MsgMgr/FramedRequest.h"
#include "client/MsgMgr/MsgDecoder.h"

namespace HttpProto {
struct THttpComm;
}

namespace zelframe {

class CHttpTransfer;
class CNetTransfer;
class HttpCallback;

// Offered every decoded reply; true takes it, so later listeners are not asked.
class CommunicationListener {
 public:
  virtual ~CommunicationListener() {}
  virtual bool execute(int msgId, void* msg) = 0;
  // A timed request of `msgId` went out and its connection failed (or the
  // reply timer ran out) before anything answered it. The server may have
  // carried it out, so it is not sent again: its sender decides. Offered
  // as a reply is, once the replayed login has succeeded (what the player
  // holds has been read again from the server); true takes it.
  virtual bool requestFailed(int msgId, const std::string& reason) {
    (void)msgId;
    (void)reason;
    return false;
  }
};

class ReconnectionListener {
 public:
  virtual ~ReconnectionListener() {}
  virtual void replayStart() = 0;
  virtual void replaySuccess() = 0;
};

// Reconnection events as scripts see them.
enum eReconnectionEvent { RECONNECTION_EVENT_START = 0, RECONNECTION_EVENT_SUCCESS = 1 };

// What the manager asks of the screens and of the login flow; the game
// layers above fill it (waiting animation, dialogs, the replayed login).
// Unset parts do nothing, so the manager runs without a screen.
struct CommunicationHooks {
  std::function<bool()> isWaitingShown;
  std::function<void()> showWaiting;
  std::function<void()> disposeWaiting;
  // A yes/no reconnection question; the callback runs on confirmation.
  std::function<void(const std::string& text, std::function<void()> onConfirm)> showReconnectDialog;
  // A one-button notice; the callback runs on confirmation.
  std::function<void(const std::string& text, std::function<void()> onConfirm)> showConfirmDialog;
  // Books the router again and replays the game login (the login flow).
  std::function<void()> replayLogin;
  // Calls a script's reconnection handler with the event.
  std::function<void(int handler, int event)> scriptReconnectionEvent;
  // Ends the application.
  std::function<void()> exitApplication;
  // A timed request reported failed (after the replayed login) that no
  // listener took: the player is told.
  std::function<void(int msgId, const std::string& reason)> requestFailed;
};

// Last-error values of the connection.
const int kSocketNoError = -10001;
const int kSocketClosedByClient = -10026;
// The receive chunk of the pump.
const int kRecvChunkSize = 2048;
// Bytes taken from the connection in one frame at most.
const int kRecvFrameBudget = 4 * 1024 * 1024;
// Seconds without a decoded packet after a timed request.
const float kReplyTimeoutSeconds = 12.0f;
// A session key is given up this long before its lifetime ends.
const int64_t kKeyExpiryMarginSeconds = 10800;
// Requests kept across one reconnection at most; past it the oldest goes.
const size_t kMaxKeptRequests = 64;
// The connection's defaults before the start-up code sets them.
const uint16_t kDefaultServerPort = 80;

// Settings naming the game server (dotted IPv4 and port) for local runs.
extern const char* const kServerAddressSetting;  // "comm.server_address"
extern const char* const kServerPortSetting;     // "comm.server_port"

// The HTTP services; https unless a setting says otherwise.
extern const char* const kFriendServiceUrlSetting;  // "comm.friends_url"
extern const char* const kGiftCodeUrlSetting;       // "comm.giftcode_url"
extern const char* const kDefaultFriendServiceUrl;
std::string friendServiceUrl();
std::string giftCodeUrl();

extern const char* const kReconnectDefaultText;
extern const char* const kKeyInvalidText;
// The toast of a reconnection that took a wait or a request with it.
extern const char* const kRecoveredText;  // "主公，刚才网络不佳，现已恢复"
// The reply timer's failure, also the reason a lost timed request is given.
extern const char* const kNoReplyText;  // "no reply within 12 s"

class CommunicationMgr : public ZelNode {
 public:
  CommunicationMgr();
  ~CommunicationMgr() override;

  // Connection.
  virtual int startSocketCommunicatorCenter();
  virtual void closeSocketCommunicatorCenter(bool unused);
  // While reconnection is enabled a request that cannot go out now (the
  // connection is down or its login is being replayed) is kept, as the
  // request its builder made: once the replayed login succeeded
  // (notifyReplaySuccess) the kept ones are framed afresh, in order, with
  // the sequence and dialog id of then, and sent. One that went out with
  // startTimer and had no decoded packet after it when the connection
  // failed is never sent again (the server may have carried it out): each
  // such is offered to the listeners as failed (requestFailed) once the
  // replayed login has succeeded, after the kept ones went.
  virtual int sendSocketMsg(char* data, int len, bool startTimer);
  // Sends on the connection as it is, also while reconnecting: the login
  // flow's own replay (booking and game login). 0 without a connection.
  int sendSocketMsgNow(char* data, int len, bool startTimer);
  // While one lives, sendSocketMsg sends as sendSocketMsgNow does.
  class SendingNow {
   public:
    explicit SendingNow(CommunicationMgr* mgr) : m_mgr(mgr) {
      if (m_mgr) ++m_mgr->m_sendingNow;
    }
    ~SendingNow() {
      if (m_mgr) --m_mgr->m_sendingNow;
    }
    SendingNow(const SendingNow&) = delete;
    SendingNow& operator=(const SendingNow&) = delete;

   private:
    CommunicationMgr* m_mgr;
  };
  // Requests waiting for the replayed login, and timed ones out and not
  // answered yet.
  size_t keptRequestCount() const { return m_kept.size(); }
  size_t unansweredRequestCount() const { return m_unanswered.size(); }
  // Timed requests a failed connection left unanswered, told as failed
  // once the replayed login has succeeded.
  size_t lostRequestCount() const { return m_lost.size(); }

  // HTTP.
  virtual void startHttpTransfer();
  virtual void closeHttpTransfer();
  virtual void sendHttpData(const char* url, const char* data, int len, HttpCallback* callback);
  void removeHttpCallback(HttpCallback* callback);

  // Per frame: socket pump, then HTTP pump.
  virtual void handle();
  virtual void handleSocketMsg();
  virtual void handleHttpMsg();

  // Listeners.
  void addNetMsgListener(CommunicationListener* l);
  void removeNetMsgListener(CommunicationListener* l);
  const std::vector<CommunicationListener*>& netMsgListeners() const { return m_listeners; }
  void addReconnListener(ReconnectionListener* l);
  void removeReconnListener(ReconnectionListener* l);
  int addReconnScriptHandler(int id);
  void removeReconnScriptHandler(int id);
  void clearReconnScriptHandler();
  void clear();
  void notifyReplayStart();
  void notifyReplaySuccess();

  // Reconnection.
  void handleReconnection(const char* text, bool checkKey);
  void reconnectionTips(const char* text);
  void reconnection();
  bool checkLumoGameKeyInvalid();
  bool okBtnAction(ZelNode* sender, ZelNode* item);
  bool lumoGameKeyInvalidCallback(ZelNode* sender, ZelNode* item);

  // Reply time-out, measured on the engine clock and checked by the pump.
  void startCountTime();
  void clearCountTime();
  void socketMsgTimeout(float dt);

  void setHooks(const CommunicationHooks& hooks) { m_hooks = hooks; }
  CommunicationHooks& hooks() { return m_hooks; }

  // State the login flow reads and writes.
  void setServerAddress(uint32_t address) { m_serverAddress = address; }
  uint32_t getServerAddress() const { return m_serverAddress; }
  void setServerPort(uint16_t port) { m_serverPort = port; }
  uint16_t getServerPort() const { return m_serverPort; }
  bool isReconnecting() const { return m_reconnecting; }
  void setReconnecting(bool on) { m_reconnecting = on; }
  bool isReconnectionEnabled() const { return m_reconnectionEnabled; }
  // Disabled (a logout, a refused login), the kept requests are dropped.
  void setReconnectionEnabled(bool on);
  int16_t getReconnectionAttempts() const { return m_attempts; }
  void setReconnectionAttempts(int16_t n) { m_attempts = n; }
  bool wasWaitingShown() const { return m_waitingWasUp; }
  void setWaitingShown(bool on) { m_waitingWasUp = on; }
  int getLastSocketError() const { return m_lastError; }
  bool isReplyTimerRunning() const { return m_timerRunning; }
  bool hasConnection() const { return m_socket != nullptr; }
  size_t pendingHttpCount() const { return m_http.size(); }
  const MsgDecoder& decoder() const { return m_decoder; }

 private:
  struct PendingHttp {
    HttpCallback* callback;
    std::unique_ptr<CHttpTransfer> transfer;
  };
  struct KeptRequest {
    FramedRequest request;
    bool timed;
  };
  struct Unanswered {
    int msgId;
    int32_t sequence;
  };
  void dispatch(std::vector<DecodedReply>& replies);
  void notifyReplay(bool success);
  void keep(const char* data, int len, bool timed);
  void noteUnanswered(const char* data, int len);
  void sendKept();
  // The timed requests a failed connection left unanswered are lost: they
  // wait for the replayed login, never sent again.
  void loseUnanswered();
  // Tells the listeners of every lost request, and forgets them.
  void tellLost();

  unsigned char m_recvBuffer[kRecvChunkSize];
  std::unique_ptr<CNetTransfer> m_socket;
  std::vector<PendingHttp> m_http;
  MsgDecoder m_decoder;
  std::vector<CommunicationListener*> m_listeners;
  unsigned m_listenerRemovals = 0;
  std::vector<ReconnectionListener*> m_reconnListeners;
  std::vector<int> m_scriptHandlers;
  int m_lastError = kSocketNoError;
  uint32_t m_serverAddress = 0;
  uint16_t m_serverPort = kDefaultServerPort;
  bool m_timerRunning = false;
  uint64_t m_timerDeadlineMs = 0;
  bool m_reconnecting = false;
  bool m_reconnectionEnabled = false;
  int16_t m_attempts = 0;
  bool m_waitingWasUp = false;
  CommunicationHooks m_hooks;
  // Timed requests sent since the last decoded packet, and the requests
  // waiting for the replayed login.
  std::vector<Unanswered> m_unanswered;
  std::vector<Unanswered> m_lost;
  std::vector<KeptRequest> m_kept;
  int m_sendingNow = 0;
};

}  // namespace zelframe
