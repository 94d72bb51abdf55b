#include "client/MsgMgr/CommunicationMgr.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "ZEL_Framework/framework/net/CNetTransfer.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "base/system/zelTime.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/CWyzCommonData.h"
#include "client/Protocol/HttpProto.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

const char* const kServerAddressSetting = "comm.server_address";
const char* const kServerPortSetting = "comm.server_port";
const char* const kFriendServiceUrlSetting = "comm.friends_url";
const char* const kGiftCodeUrlSetting = "comm.giftcode_url";
const char* const kDefaultFriendServiceUrl = "https://friends.varnok.local/friends";

std::string friendServiceUrl() { return Settings::get(kFriendServiceUrlSetting, kDefaultFriendServiceUrl); }
// The gift codes are exchanged at the friend service unless set apart.
std::string giftCodeUrl() { return Settings::get(kGiftCodeUrlSetting, friendServiceUrl()); }

const char* const kReconnectDefaultText = "主公，网络好像被敌军切断了！要不再尝试一下？";
const char* const kKeyInvalidText = "主公，登录信息失效，请退出游戏重新登录。";
const char* const kNoReplyText = "no reply within 12 s";
const char* const kRecoveredText = "主公，刚才网络不佳，现已恢复";

namespace {

const char* const kCommLogTag = "CommunicationMgr";

// Engine text is GBK; the built-in texts are UTF-8 source. A text handed in
// by a caller is engine text already and is passed on as it is.
std::string engineText(const char* builtIn) { return ZAduzev::G_CodeConverter::toGbk(builtIn); }
const eProtocolType kTcp = eProtocolType(0);
const int kMsPerSecond = 1000;

uint32_t addressSetting() {
  std::string text = Settings::get(kServerAddressSetting, "0.0.0.0");
  in_addr a;
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) {
    log(kCommLogTag, "%s is not a dotted IPv4 address: %s", kServerAddressSetting, text.c_str());
    return 0;
  }
  return ntohl(a.s_addr);
}

template <typename T>
void appendUnique(std::vector<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void removeFirst(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

void releaseScriptHandler(int handler) {
  if (handler == 0) return;
  if (ZCScriptEngineProtocol* engine = zcScriptEngine()) engine->removeScriptHandler(handler);
}

}  // namespace

CommunicationMgr::CommunicationMgr()
    : m_serverAddress(addressSetting()),
      m_serverPort(uint16_t(Settings::getInt(kServerPortSetting, kDefaultServerPort))) {}

CommunicationMgr::~CommunicationMgr() {
  clearCountTime();
  m_listeners.clear();
  m_reconnListeners.clear();
  clearReconnScriptHandler();
  closeHttpTransfer();
}

int CommunicationMgr::startSocketCommunicatorCenter() {
  if (m_socket) return 1;
  m_lastError = kSocketNoError;
  m_socket.reset(new CNetTransfer(kTcp));
  m_socket->connect(m_serverAddress, m_serverPort);
  return 1;
}

void CommunicationMgr::closeSocketCommunicatorCenter(bool) {
  m_lastError = kSocketClosedByClient;
  m_decoder.clear();
  m_socket.reset();
  clearCountTime();
}

int CommunicationMgr::sendSocketMsg(char* data, int len, bool startTimer) {
  if (!data || len <= 0) return 0;
  if (m_sendingNow > 0) return sendSocketMsgNow(data, len, startTimer);
  if (m_reconnectionEnabled && (m_reconnecting || !m_socket)) {
    keep(data, len, startTimer);
    return len;
  }
  if (!m_socket) return 0;
  if (startTimer && m_reconnectionEnabled) noteUnanswered(data, len);
  return sendSocketMsgNow(data, len, startTimer);
}

int CommunicationMgr::sendSocketMsgNow(char* data, int len, bool startTimer) {
  if (!m_socket || !data || len <= 0) return 0;
  m_socket->send(data, len);
  if (startTimer && m_reconnectionEnabled) startCountTime();
  return len;
}

void CommunicationMgr::keep(const char* data, int len, bool timed) {
  KeptRequest r{FramedRequest(), timed};
  // Its frame would be stale by the time it goes: the request is kept.
  if (!MsgEncoder::unframe(reinterpret_cast<const unsigned char*>(data), len, r.request)) {
    log(kCommLogTag, "a request of %d bytes that does not read as a packet is dropped", len);
    return;
  }
  if (m_kept.size() >= kMaxKeptRequests) {
    log(kCommLogTag, "more than %zu requests wait for the connection: the oldest is dropped",
        kMaxKeptRequests);
    m_kept.erase(m_kept.begin());
  }
  m_kept.push_back(std::move(r));
}

void CommunicationMgr::noteUnanswered(const char* data, int len) {
  FramedRequest r;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
  const int id = MsgEncoder::unframe(bytes, len, r) ? r.id : -1;
  // The head's sequence lies in the clear, after the two length bytes.
  int32_t sequence = len >= 8 ? int32_t((uint32_t(bytes[4]) << 24) | (uint32_t(bytes[5]) << 16) |
                                        (uint32_t(bytes[6]) << 8) | uint32_t(bytes[7]))
                              : -1;
  if (m_unanswered.size() >= kMaxKeptRequests) m_unanswered.erase(m_unanswered.begin());
  m_unanswered.push_back(Unanswered{id, sequence});
}

void CommunicationMgr::sendKept() {
  std::vector<KeptRequest> kept;
  kept.swap(m_kept);
  for (const KeptRequest& r : kept) {
    MsgEncoder e;
    e.reframe(r.request);
    if (e.getLength() <= 0) continue;  // refused by the framer, which logged why
    if (r.timed && m_reconnectionEnabled) noteUnanswered(e.getBuffer(), e.getLength());
    sendSocketMsgNow(e.getBuffer(), e.getLength(), r.timed);
  }
}

void CommunicationMgr::loseUnanswered() {
  for (const Unanswered& u : m_unanswered) {
    log(kCommLogTag, "request %d (sequence %d) lost with the connection: it is not sent again", u.msgId,
        int(u.sequence));
    if (m_lost.size() >= kMaxKeptRequests) m_lost.erase(m_lost.begin());
    m_lost.push_back(u);
  }
  m_unanswered.clear();
}

void CommunicationMgr::tellLost() {
  std::vector<Unanswered> lost;
  lost.swap(m_lost);
  for (const Unanswered& u : lost) {
    log(kCommLogTag, "request %d (sequence %d) failed: %s", u.msgId, int(u.sequence), kNoReplyText);
    // As in a dispatch: one removed while another is told is not told.
    const std::vector<CommunicationListener*> listeners = m_listeners;
    bool taken = false;
    for (CommunicationListener* l : listeners) {
      if (std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end()) continue;
      try {
        taken = l->requestFailed(u.msgId, kNoReplyText);
      } catch (...) {
        log(kCommLogTag, "listener failed on the failure of request %d", u.msgId);
        taken = true;
      }
      if (taken) break;
    }
    if (!taken && m_hooks.requestFailed) m_hooks.requestFailed(u.msgId, kNoReplyText);
  }
}

void CommunicationMgr::setReconnectionEnabled(bool on) {
  m_reconnectionEnabled = on;
  if (on) return;
  const size_t dropped = m_kept.size() + m_unanswered.size() + m_lost.size();
  if (dropped > 0) log(kCommLogTag, "%zu requests dropped: reconnection is off", dropped);
  m_kept.clear();
  m_unanswered.clear();
  m_lost.clear();
}

void CommunicationMgr::startHttpTransfer() { CWyzCommonData::getInstance()->initStartParam(); }

void CommunicationMgr::closeHttpTransfer() {
  while (!m_http.empty()) m_http.pop_back();
}

void CommunicationMgr::sendHttpData(const char* url, const char* data, int len, HttpCallback* callback) {
  static bool warnedClear = false;
  if (!warnedClear && url && std::strncmp(url, "http://", 7) == 0) {
    warnedClear = true;
    log(kCommLogTag, "HTTP service %s is not https: the ticket and tokens travel in the clear", url);
  }
  std::unique_ptr<CHttpTransfer> t(new CHttpTransfer());
  if (t->isNotConnect()) {
    t->setURL(url);
    t->connect();
  }
  t->send(data, len);
  t->setHttpCallback(callback);
  m_http.push_back(PendingHttp{callback, std::move(t)});
}

void CommunicationMgr::removeHttpCallback(HttpCallback* callback) {
  m_http.erase(std::remove_if(m_http.begin(), m_http.end(),
                              [callback](const PendingHttp& p) { return p.callback == callback; }),
               m_http.end());
}

void CommunicationMgr::handle() {
  handleSocketMsg();
  handleHttpMsg();
}

void CommunicationMgr::handleSocketMsg() {
  if (m_socket) {
    // Decoded chunk by chunk, so only the start of one packet is ever held
    // however much arrived. A server that never stops sending cannot hold
    // the frame: past the budget the rest waits in the connection.
    std::vector<DecodedReply> replies;
    MsgDecoder::State state = MsgDecoder::kOk;
    int total = 0;
    int n;
    while (state == MsgDecoder::kOk && total < kRecvFrameBudget &&
           (n = m_socket->recv(m_recvBuffer, kRecvChunkSize)) > 0) {
      state = m_decoder.receive(m_recvBuffer, n, replies);
      total += n;
    }
    if (!replies.empty()) {
      clearCountTime();
      // Answered, as the reply timer counts it: a packet came after them.
      if (!m_reconnecting) m_unanswered.clear();
      dispatch(replies);
    }
    if (state != MsgDecoder::kOk) {
      // The stream cannot be resynchronised: start afresh on a new connection.
      log(kCommLogTag, "broken reply stream (state %d); reconnecting", int(state));
      closeSocketCommunicatorCenter(false);
      handleReconnection(nullptr, true);
      return;
    }
    int code = 0;
    if (m_socket && m_socket->error(code)) {
      m_lastError = code;
      closeSocketCommunicatorCenter(false);
      m_lastError = code;
      handleReconnection(nullptr, true);
      return;
    }
  }
  if (m_timerRunning && zelGetCurTime() >= m_timerDeadlineMs) socketMsgTimeout(kReplyTimeoutSeconds);
}

void CommunicationMgr::dispatch(std::vector<DecodedReply>& replies) {
  // A copy: a listener may register or remove listeners while asked. One
  // removed during the dispatch is not asked afterwards.
  std::vector<CommunicationListener*> listeners = m_listeners;
  const unsigned removalsBefore = m_listenerRemovals;
  for (DecodedReply& r : replies) {
    for (CommunicationListener* l : listeners) {
      if (m_listenerRemovals != removalsBefore &&
          std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end())
        continue;
      bool taken = false;
      try {
        taken = l->execute(r.first, r.second);
      } catch (const std::exception& e) {
        log(kCommLogTag, "listener failed on reply %d: %s", r.first, e.what());
        taken = true;
      } catch (...) {
        log(kCommLogTag, "listener failed on reply %d", r.first);
        taken = true;
      }
      if (taken) break;
    }
    // Listeners added by this reply's dispatch are asked from the next one on.
    if (listeners.size() != m_listeners.size() || m_listenerRemovals != removalsBefore) {
      listeners = m_listeners;
    }
  }
  for (auto it = replies.rbegin(); it != replies.rend(); ++it) delete it->second;
  replies.clear();
}

void CommunicationMgr::handleHttpMsg() {
  for (size_t i = 0; i < m_http.size();) {
    CHttpTransfer* t = m_http[i].transfer.get();
    t->handle();
    int length = t->getReceivedContentDataLen();
    bool complete = t->isConnected() && length >= 1 && length == t->getHttpHeadUnPacker().getContentLength();
    if (complete) {
      std::vector<char> content(static_cast<size_t>(length));
      t->recvContentData(content.data(), length);
      try {
        HttpProto::THttpComm envelope;
        readHttpEnvelope(reinterpret_cast<const unsigned char*>(content.data()), content.size(), envelope);
        if (HttpCallback* cb = t->getHttpCallback()) cb->handleMessage(&envelope);
      } catch (const std::exception& e) {
        log(kCommLogTag, "HTTP reply from %s dropped: %s", t->getURL().c_str(), e.what());
      } catch (...) {
        log(kCommLogTag, "HTTP reply from %s dropped", t->getURL().c_str());
      }
      // The callback may have removed its transfers (through removeHttpCallback).
      if (i >= m_http.size() || m_http[i].transfer.get() != t) continue;
      t->clearOnce();
    }
    CHttpTransfer::EError err = CHttpTransfer::eNoError;
    if (complete || t->error(err)) {
      m_http.erase(m_http.begin() + long(i));
      continue;
    }
    ++i;
  }
}

void CommunicationMgr::addNetMsgListener(CommunicationListener* l) { appendUnique(m_listeners, l); }
void CommunicationMgr::removeNetMsgListener(CommunicationListener* l) {
  removeFirst(m_listeners, l);
  ++m_listenerRemovals;
}
void CommunicationMgr::addReconnListener(ReconnectionListener* l) { appendUnique(m_reconnListeners, l); }
void CommunicationMgr::removeReconnListener(ReconnectionListener* l) { removeFirst(m_reconnListeners, l); }

int CommunicationMgr::addReconnScriptHandler(int id) {
  if (std::find(m_scriptHandlers.begin(), m_scriptHandlers.end(), id) != m_scriptHandlers.end()) return 0;
  m_scriptHandlers.push_back(id);
  return id;
}

void CommunicationMgr::removeReconnScriptHandler(int id) {
  auto it = std::find(m_scriptHandlers.begin(), m_scriptHandlers.end(), id);
  if (it == m_scriptHandlers.end()) return;
  releaseScriptHandler(id);
  m_scriptHandlers.erase(it);
}

void CommunicationMgr::clearReconnScriptHandler() {
  for (int h : m_scriptHandlers) releaseScriptHandler(h);
  m_scriptHandlers.clear();
}

void CommunicationMgr::clear() {
  m_listeners.clear();
  m_reconnListeners.clear();
  clearReconnScriptHandler();
  closeHttpTransfer();
}

void CommunicationMgr::notifyReplayStart() { notifyReplay(false); }

void CommunicationMgr::notifyReplaySuccess() {
  // What waited for the login goes first: listeners may ask again. The
  // login's reply has been applied by now, so the senders of what was lost
  // are told over what the server holds.
  sendKept();
  tellLost();
  notifyReplay(true);
}

void CommunicationMgr::notifyReplay(bool success) {
  // A copy, as a listener may close screens while told; one removed meanwhile
  // (and perhaps deleted) is not told afterwards.
  const std::vector<ReconnectionListener*> listeners = m_reconnListeners;
  for (ReconnectionListener* l : listeners) {
    if (std::find(m_reconnListeners.begin(), m_reconnListeners.end(), l) == m_reconnListeners.end()) continue;
    if (success)
      l->replaySuccess();
    else
      l->replayStart();
  }
  const std::vector<int> handlers = m_scriptHandlers;
  for (int h : handlers) {
    if (h == 0 || !m_hooks.scriptReconnectionEvent) continue;
    if (std::find(m_scriptHandlers.begin(), m_scriptHandlers.end(), h) == m_scriptHandlers.end()) continue;
    m_hooks.scriptReconnectionEvent(h, success ? RECONNECTION_EVENT_SUCCESS : RECONNECTION_EVENT_START);
  }
}

void CommunicationMgr::handleReconnection(const char* text, bool checkKey) {
  if (checkKey && checkLumoGameKeyInvalid()) {
    if (m_hooks.showConfirmDialog)
      m_hooks.showConfirmDialog(engineText(kKeyInvalidText),
                                [this] { lumoGameKeyInvalidCallback(nullptr, nullptr); });
    return;
  }
  if (!m_reconnectionEnabled) return;
  clearCountTime();
  closeSocketCommunicatorCenter(false);
  loseUnanswered();
  if (m_attempts < 1) {
    if (m_hooks.isWaitingShown && m_hooks.isWaitingShown()) m_waitingWasUp = true;
    reconnection();
    return;
  }
  m_reconnecting = true;
  if (m_hooks.disposeWaiting) m_hooks.disposeWaiting();
  if (m_hooks.showReconnectDialog)
    m_hooks.showReconnectDialog(text ? std::string(text) : engineText(kReconnectDefaultText),
                                [this] { okBtnAction(nullptr, nullptr); });
}

void CommunicationMgr::reconnectionTips(const char* text) {
  m_reconnecting = true;
  if (m_hooks.disposeWaiting) m_hooks.disposeWaiting();
  if (m_hooks.showReconnectDialog)
    m_hooks.showReconnectDialog(text ? std::string(text) : engineText(kReconnectDefaultText),
                                [this] { okBtnAction(nullptr, nullptr); });
}

void CommunicationMgr::reconnection() {
  if (m_hooks.showWaiting) m_hooks.showWaiting();
  ++m_attempts;
  m_reconnecting = true;
  closeSocketCommunicatorCenter(false);
  // What the closed connection left unanswered (a notice closed it without
  // a reconnection's handling) is lost, never sent again.
  loseUnanswered();
  startSocketCommunicatorCenter();
  notifyReplayStart();
  if (m_hooks.replayLogin) m_hooks.replayLogin();
}

bool CommunicationMgr::checkLumoGameKeyInvalid() {
  const LoginInfo& info = TicketsProtocol::getInstance()->getLoginInfo();
  int64_t loginTime = info.getLoginTime();
  int64_t lifetime = info.getKeyLifetime();
  if (loginTime <= 0 || lifetime < 1) return false;
  int64_t margin = lifetime - kKeyExpiryMarginSeconds;
  if (margin < 1) return false;
  int64_t now = int64_t(zelGetCurTime() / kMsPerSecond);
  return now - loginTime > margin;
}

bool CommunicationMgr::okBtnAction(ZelNode*, ZelNode*) {
  reconnection();
  return true;
}

bool CommunicationMgr::lumoGameKeyInvalidCallback(ZelNode*, ZelNode*) {
  if (m_hooks.exitApplication) m_hooks.exitApplication();
  return true;
}

void CommunicationMgr::startCountTime() {
  if (!m_reconnectionEnabled || m_timerRunning) return;
  m_timerRunning = true;
  m_timerDeadlineMs = zelGetCurTime() + uint64_t(kReplyTimeoutSeconds * kMsPerSecond);
}

void CommunicationMgr::clearCountTime() { m_timerRunning = false; }

void CommunicationMgr::socketMsgTimeout(float) {
  m_timerRunning = false;
  log(kCommLogTag, "%s", kNoReplyText);
  handleReconnection(nullptr, true);
}

}  // namespace zelframe
