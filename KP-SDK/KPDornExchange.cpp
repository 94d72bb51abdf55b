#include "KP-SDK/KPDornExchange.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "KP-SDK/KPHelper.h"
#include "KP-SDK/KPPush.h"
#include "KP-SDK/KPStore.h"
#include "KP-SDK/dorn_client/DornClient.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "ZEL_Platform/platform/zelTlsSession.h"
#include "compat/foundation/Clock.h"

namespace kp {

namespace {

std::atomic<int> g_live{0};
std::mutex g_queueLock;
fnd::dispatch_queue_t g_queue;

fnd::dispatch_queue_t callbackQueue() {
  std::lock_guard<std::mutex> guard(g_queueLock);
  return g_queue ? g_queue : fnd::dispatch_get_main_queue();
}

double exchangeTimeout() { return double(std::max(1, zelframe::Settings::getInt("kp.timeout_s", 30))); }

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

fnd::Value objectValue(std::shared_ptr<fnd::ValueObject> o) { return fnd::Value(std::move(o)); }

template <class T>
void logDecoded(const std::optional<fnd::Bytes>& message, const char* what) {
  if (!message) return;
  if (!T::objectFromData(*message) && !message->empty()) zelframe::log("KPPush", "%s does not decode", what);
}

}  // namespace

KPDornExchange::KPDornExchange() { ++g_live; }
KPDornExchange::~KPDornExchange() { --g_live; }

void KPDornExchange::setCallbackQueue(fnd::dispatch_queue_t queue) {
  std::lock_guard<std::mutex> guard(g_queueLock);
  g_queue = std::move(queue);
}

int KPDornExchange::liveCount() { return g_live.load(); }

bool KPDornExchange::connect() {
  std::string host = zelframe::Settings::get("kp.server");
  int port = zelframe::Settings::getInt("kp.port", 8080);
  fnd::NSError error;
  if (host.empty()) {
    zelframe::log("KPPush", "socket get error: %s", "no push server set (kp.server)");
    return false;
  }
  if (zelframe::Settings::getInt("kp.tls", 0) != 0) {
    tls_ = std::make_unique<zelframe::CTlsSession>(host, zelframe::Settings::get("kp.ca_file"));
    if (tls_->failed()) {
      zelframe::log("KPPush", "socket get error: %s", tls_->failure().c_str());
      tls_.reset();
      return false;
    }
  }
  socket_ = std::make_unique<fnd::AsyncTcpSocket>(this, callbackQueue());
  self_ = shared_from_this();
  if (!socket_->connectToHost(host, uint16_t(port), &error, exchangeTimeout())) {
    // Nothing will call back: the exchange ends with this call.
    zelframe::log("KPPush", "socket get error: %s", error.description().c_str());
    socket_.reset();
    self_.reset();
    return false;
  }
  return true;
}

void KPDornExchange::closeSocket() {
  if (!socket_) return;
  socket_->setDelegate(nullptr);
  socket_->disconnect();
  // The socket may be the one calling us: it goes once this call-back ends,
  // and with it the exchange.
  std::shared_ptr<fnd::AsyncTcpSocket> gone(std::move(socket_));
  std::shared_ptr<KPDornExchange> self = std::move(self_);
  fnd::dispatch_async(callbackQueue(), [gone, self] {});
}

bool KPDornExchange::sendMessage(const fnd::Bytes& message, int cmd, long tag) {
  auto frame = KPWyz::toFullWyzData(message, cmd);
  if (!socket_ || !frame) return false;
  if (tls_ && !tls_->ready()) {
    waiting_.insert(waiting_.end(), frame->begin(), frame->end());
    return true;
  }
  writeRaw(*frame, tag);
  return true;
}

void KPDornExchange::writeRaw(const fnd::Bytes& bytes, long tag) {
  if (!tls_) return socket_->writeData(bytes, exchangeTimeout(), tag);
  tls_->write(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
  flushTls(tag);
}

bool KPDornExchange::flushTls(long tag) {
  std::vector<char> out = tls_->takeOutgoing();
  if (!out.empty() && socket_) socket_->writeData(fnd::Bytes(out.begin(), out.end()), exchangeTimeout(), tag);
  if (!tls_->failed()) return true;
  // The session logged why.
  closeSocket();
  return false;
}

void KPDornExchange::readReply(long tag) {
  if (socket_) socket_->readDataWithTimeout(exchangeTimeout(), tag);
}

void KPDornExchange::socketDidConnectToHostPort(fnd::AsyncTcpSocket*, const std::string&, uint16_t) {
  if (tls_) {
    tls_->handshake();
    if (!flushTls(0)) return;
  }
  readReply(0);
}

void KPDornExchange::socketDidReadDataWithTag(fnd::AsyncTcpSocket*, const fnd::Bytes& data, long tag) {
  if (!tls_) return takeReplyBytes(data, tag);
  tls_->feed(reinterpret_cast<const char*>(data.data()), int(data.size()));
  if (!tls_->ready()) {
    if (tls_->handshake() && !waiting_.empty()) writeRaw(std::exchange(waiting_, {}), tag);
    if (!flushTls(tag)) return;
  }
  fnd::Bytes plain;
  char piece[4096];
  int n;
  while ((n = tls_->read(piece, int(sizeof piece))) > 0) plain.insert(plain.end(), piece, piece + n);
  if (!flushTls(tag)) return;
  takeReplyBytes(plain, tag);
}

void KPDornExchange::takeReplyBytes(const fnd::Bytes& data, long tag) {
  frames_.append(data);
  auto frame = frames_.next();
  if (frames_.failed()) {
    zelframe::log("KPPush", "[kppush warning!]bad frame length");
    return closeSocket();
  }
  if (!frame) return readReply(tag);
  onReply(tag, KPWyz::fromFullWyzData(*frame));
}

void KPDornExchange::socketDidDisconnectWithError(fnd::AsyncTcpSocket*, const fnd::NSError* error) {
  zelframe::log("KPPush", "[kppush]Disconnected.");
  if (error) zelframe::log("KPPush", "[kppush]%s", error->description().c_str());
  closeSocket();
}

std::shared_ptr<KPDornReconnectReq> reconnectMessage(const std::string& token) {
  auto req = KPDornReconnectReq::object();
  req->setWyz_token(token);
  auto info = KPMutableInfo::object();
  info->setWyz_ssid(fnd::Value());
  info->setWyz_bssid(fnd::Value());
  info->setWyz_mac(fnd::Value());
  req->setWyz_mutableInfo(info);
  req->setWyz_deviceType(1);
  return req;
}

void KPDornExchange::sendReconnect(const std::string& token) {
  fnd::Bytes message;
  if (reconnectMessage(token)->toData(message)) sendMessage(message, kCmdReconnect, 0);
}

// ---- register ----

void KPDornRegister::send(const std::string& token, uint32_t appId, const std::string& appKey,
                          const std::optional<std::string>& account) {
  auto req = KPDornRegisterReq::object();
  req->setWyz_accessId(appId);
  if (account) req->setWyz_account(*account);
  req->setWyz_token(token);
  req->setWyz_accessKey(KPHelper::md5(token + appKey));
  req->setWyz_deviceType(1);
  req->setWyz_keyEncrypted(1);
  req->setWyz_appVersion(KPHelper::getAppVersion());
  auto info = KPMutableInfo::object();
  fnd::Dictionary wifi = KPHelper::fetchSSIDInfo();
  info->setWyz_ssid(lower(wifi.objectForKey(fnd::Value("SSID")).str()));
  info->setWyz_bssid(lower(wifi.objectForKey(fnd::Value("BSSID")).str()));
  // A failure to read the address is no address: its text is not sent.
  if (auto mac = KPHelper::getMacAddress()) info->setWyz_mac(*mac);
  req->setWyz_mutableInfo(info);

  auto last = KPSqlite::getInstance()->loadRegisterUpdateTime();
  auto when = last ? KPHelper::strToTime(*last) : std::nullopt;
  if (when && KPHelper::secondsBetweenTimes(*when, fnd::NSDate::date()) < 32400) {
    req->setWyz_updateAutoTag(1);
  } else {
    req->setWyz_updateAutoTag(2);
    KPSqlite::getInstance()->storeRegisterUpdateTime();
  }
  fnd::Bytes message;
  if (req->toData(message)) sendMessage(message, kCmdRegister, 0);
}

void KPDornRegister::onReply(long, const std::optional<fnd::Bytes>& message) {
  logDecoded<KPDornRegisterRsp>(message, "register reply");
  closeSocket();
}

void KPDornTwoStep::onReply(long tag, const std::optional<fnd::Bytes>& message) {
  if (tag == 0) {
    logDecoded<KPDornReconnectRsp>(message, "reconnect reply");
    return sendSecond();
  }
  checkSecondReply(message);
  closeSocket();
}

// ---- unregister ----

void KPDornUnregister::send(const std::string& token) {
  token_ = token;
  sendReconnect(token);
}

void KPDornUnregister::sendSecond() {
  KPConfig* config = KPConfig::getInstance();
  auto app = KPAppInfo::object();
  app->setWyz_accessId(config->appId);
  app->setWyz_accessKey(KPHelper::md5(token_ + config->appkey.value_or("")));
  app->setWyz_appCert("");
  app->setWyz_keyEncrypted(1);
  auto unreg = KPUnregInfo::object();
  unreg->setWyz_appInfo(app);
  unreg->setWyz_isUninstall(1);
  unreg->setWyz_timestamp(uint32_t(fnd::Clock::nowMs() / 1000));
  auto req = KPDornUnregisterReq::object();
  req->setWyz_unregInfo(unreg);
  req->setWyz_deviceType(1);
  fnd::Bytes message;
  if (req->toData(message) && sendMessage(message, kCmdUnregister, 1)) readReply(1);
}

void KPDornUnregister::checkSecondReply(const std::optional<fnd::Bytes>& message) {
  logDecoded<KPDornUnregisterRsp>(message, "unregister reply");
}

// ---- tags ----

void KPDornTokenTag::send(const std::string& tag, uint8_t flag) {
  tag_ = tag;
  flag_ = flag;
  sendReconnect(KPStore::getInstance()->getLocalToken().value_or(""));
}

void KPDornTokenTag::sendSecond() {
  auto req = KPDornTokenTagReq::object();
  req->setWyz_accessId(KPConfig::getInstance()->appId);
  req->setWyz_tag(tag_);
  req->setWyz_flag(flag_);
  fnd::Bytes message;
  if (req->toData(message) && sendMessage(message, kCmdTokenTag, 1)) readReply(1);
}

void KPDornTokenTag::checkSecondReply(const std::optional<fnd::Bytes>& message) {
  logDecoded<KPDornTokenTagRsp>(message, "tag reply");
}

// ---- click reports ----

void KPDornPushClick::send(uint32_t type) {
  type_ = type;
  sendReconnect(KPStore::getInstance()->getLocalToken().value_or(""));
}

void KPDornPushClick::sendSecond() {
  auto report = KPDornClickClientReport::object();
  report->setWyz_msgId(0);
  report->setWyz_accessId(KPConfig::getInstance()->appId);
  report->setWyz_broadcastId(bid_);
  report->setWyz_timestamp(ts_);
  report->setWyz_type(type_);
  auto req = KPDornPushClickReq::object();
  req->setWyz_msgClickList(fnd::Value(fnd::Array{objectValue(report)}));
  fnd::Bytes message;
  if (req->toData(message) && sendMessage(message, kCmdPushClick, 1)) readReply(1);
}

void KPDornPushClick::checkSecondReply(const std::optional<fnd::Bytes>& message) {
  logDecoded<KPDornPushClickRsp>(message, "click reply");
}

}  // namespace kp
