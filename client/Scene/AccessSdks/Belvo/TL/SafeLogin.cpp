#include "client/Scene/AccessSdks/Belvo/TL/SafeLogin.h"

#include <json/json.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"
#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "base/util/zelLog.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/Scene/AccessSdks/Belvo/TL/TLCrypto.h"
#include "client/Utils/GlobalDataUtil.h"
#include "client/Protocol/DirSvrClientProto.h"

namespace zelframe {

namespace safelogin {

const char* const kLogTag = "SafeLogin";
const char* const kKeyFileName = "/pubkey.key";
const unsigned int kKeyDownloadBuffer = 0x100000;

bool parseJsonText(const char* body, int length, Json::Value& root) {
  if (!body || length <= 0) return false;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errors;
  return reader->parse(body, body + length, &root, &errors) && root.isObject();
}

}  // namespace safelogin

namespace SafeLoginSettings {
std::string lumoAppId() { return Settings::get("safelogin.lumo_appid", "0"); }
std::string gameId() { return Settings::get("safelogin.game_id", "0"); }
std::string lumoKeyUrl() {
  return Settings::get("safelogin.lumo_pubkey_url", "https://safelogin.lumo.invalid/safelogin/pubkey.key");
}
std::string tavviKeyUrl() {
  return Settings::get("safelogin.tavvi_pubkey_url", "https://safelogin.tavvi.invalid/safelogin/pubkey.key");
}
std::string lumoLoginUrl() {
  return Settings::get("safelogin.lumo_url",
                       "https://safelogin.lumo.invalid/cgi-bin/CommonMobileCGI/Common_MobileLumo_SafeLogin");
}
std::string refererBase() {
  return Settings::get("safelogin.referer_base", "https://safelogin.lumo.invalid/client/");
}
std::string keyPin() { return Settings::get("safelogin.pubkey_sha256"); }
uint64_t maxReplyBytes() { return replyLimitSetting("safelogin.max_reply_bytes", 2u << 20); }
}  // namespace SafeLoginSettings

void noteClearServiceUrl(const char* what, const std::string& url) {
  static std::mutex lock;
  static std::set<std::string> told;
  if (url.compare(0, 7, "http://") != 0) return;
  std::lock_guard<std::mutex> guard(lock);
  if (!told.insert(what).second) return;
  log(safelogin::kLogTag, "%s %s is not https: its traffic can be read on the way", what, url.c_str());
}

_DownloadAccountResp::_DownloadAccountResp()
    : resultstr("\xE6\x93\x8D\xE4\xBD\x9C\xE5\xA4\xB1\xE8\xB4\xA5") {}

CDownloadPubKey::CDownloadPubKey() { m_key.path = zelGetRomDataRoot() + safelogin::kKeyFileName; }

CDownloadPubKey* CDownloadPubKey::shareDownloadPubKey() {
  static CDownloadPubKey instance;
  return &instance;
}

void CDownloadPubKey::resetForTesting() {
  m_key.path = zelGetRomDataRoot() + safelogin::kKeyFileName;
  m_key.error = 0;
  m_listener = nullptr;
  m_finished = false;
  m_type = E_PNP_TAVVI_PUBKEY;
}

void CDownloadPubKey::requestPubKeyCgi(E_PNP_HTTP_REQ_TYPE type) {
  m_type = type;
  // The zone list's flag is not authenticated: the cached file is reused
  // only when it also holds the pinned key.
  DirSvrClientProto::TGetZoneListRsp zones = GlobalDataUtil::getZoneListData();
  if (!zones.bUpdatePubKey && zelCheckFileExist(m_key.path.c_str()) &&
      COpensslRSA::keyFileMatchesPin(m_key.path, SafeLoginSettings::keyPin())) {
    m_key.error = 0;
    m_finished = true;
    return;
  }
  std::string url;
  if (type == E_PNP_LUMO_PUBKEY) {
    url = SafeLoginSettings::lumoKeyUrl();
  } else if (type == E_PNP_TAVVI_PUBKEY) {
    url = SafeLoginSettings::tavviKeyUrl();
  } else {
    return;
  }
  noteClearServiceUrl("public key", url);
  if (!CHttpDownloadManager::getInstance()->startDownload(url.c_str(), m_key.path.c_str(), this,
                                                          safelogin::kKeyDownloadBuffer, 1, 1, 0,
                                                          eChecksumNone, std::string(), false))
    log(safelogin::kLogTag, "public key download not started");
}

void CDownloadPubKey::onFinished(CHttpDownloadTransfer*, CHttpDownloadTask*) {
  m_key.error = 0;
  m_finished = true;  // after the error code: the main thread reads both
}

void CDownloadPubKey::handle() {
  if (!m_listener || !m_finished) return;
  m_finished = false;
  if (m_type == E_PNP_LUMO_PUBKEY) {
    m_listener->NotifyEvent(kEventLumoPubKey, &m_key);
  } else if (m_type == E_PNP_TAVVI_PUBKEY) {
    m_listener->NotifyEvent(kEventTavviPubKey, &m_key);
  }
}

CDownloadSkey* CDownloadSkey::shareDownloadSkey() {
  static CDownloadSkey instance;
  return &instance;
}

CDownloadSkey::~CDownloadSkey() = default;

std::string CDownloadSkey::makeBody(const char* a1, const char* a2, const char* a3) {
  std::string b = "{\"gameid\":" + SafeLoginSettings::gameId();
  b += ",\"appid\":" + SafeLoginSettings::lumoAppId();
  b += ",\"plattype\":" + std::to_string(kSafeLoginPlatType);
  b += ",\"terminaltype\":" + std::to_string(kSafeLoginClientType);
  b += std::string(",\"a1\":\"") + (a1 ? a1 : "") + "\"";
  b += std::string(",\"a2\":\"") + (a2 ? a2 : "") + "\"";
  b += std::string(",\"a3\":\"") + (a3 ? a3 : "") + "\"}";
  return b;
}

std::string CDownloadSkey::makeCookie(const char* a1, const char* a2) {
  std::string c = std::string("accesstoken=") + (a2 ? a2 : "");
  c += ";accounttype=" + std::to_string(kSafeLoginAccountType);
  c += ";appid=" + SafeLoginSettings::lumoAppId();
  c += ";channelid=;clientip=";
  c += ";clienttype=" + std::to_string(kSafeLoginClientType);
  c += ";gameid=" + SafeLoginSettings::gameId();
  c += std::string(";openid=") + (a1 ? a1 : "");
  c += ";skey=;systemversion=" + std::to_string(kSafeLoginSystemVersion);
  c += ";uin=";
  return c;
}

std::string CDownloadSkey::makeReferer() {
  return SafeLoginSettings::refererBase() + SafeLoginSettings::gameId() + "/" +
         std::to_string(kSafeLoginClientType) + "/0";
}

bool CDownloadSkey::requestLumoSafeLogin(const char* a1, const char* a2, const char* a3) {
  m_type = E_PNP_SAFELOGIN_RAW;
  std::string body = makeBody(a1, a2, a3);
  m_transfer.reset();
  if (body.size() > size_t(kSafeLoginBodyRoom - 1)) {
    log(safelogin::kLogTag, "request body of %zu bytes does not fit; not sent", body.size());
    return false;
  }
  m_transfer.reset(new CHttpTransfer());
  m_transfer->setMaxReplyBytes(SafeLoginSettings::maxReplyBytes());
  CHttpHeadPacker& head = m_transfer->getHttpHeadPacker();
  head.setField("referer", makeReferer());
  head.setField("Cookie", makeCookie(a1, a2));
  std::string url = SafeLoginSettings::lumoLoginUrl();
  noteClearServiceUrl("safe-login service", url);
  if (m_transfer->isNotConnect()) {
    m_transfer->setURL(url.c_str());
    m_transfer->connect();
  }
  m_transfer->send(body.data(), int(body.size()));
  return true;
}

void CDownloadSkey::handle() {
  if (!m_transfer) return;
  m_transfer->handle();
  CHttpTransfer::EError error = CHttpTransfer::eNoError;
  if (m_transfer->error(error) && error == CHttpTransfer::eBodyTooLarge) {
    // Refused and freed by the transfer; the listener hears of a failed reply.
    m_transfer.reset();
    parseJson(nullptr, 0);
    return;
  }
  CHttpHeadUnPacker& head = m_transfer->getHttpHeadUnPacker();
  if (!head.hasHeaderParsed()) return;
  int received = m_transfer->getReceivedContentDataLen();
  int expected = head.getContentLength();
  const char* te = head.getField("Transfer-Encoding");
  if (te && std::strcmp(te, "chunked") == 0) expected = m_transfer->isChunkedBodyComplete() ? received : -1;
  if (received <= 0 || received != expected || head.getStatusCode() != "200") return;
  std::string copy(size_t(received), '\0');
  m_transfer->recvContentData(&copy[0], received);
  m_transfer.reset();
  parseJson(copy.data(), int(copy.size()));
}

void CDownloadSkey::cancelRequest() {
  m_listener = nullptr;
  m_transfer.reset();
}

void CDownloadSkey::parseJson(const char* body, int length) {
  if (m_type == E_PNP_SAFELOGIN_RAW) {
    if (!m_listener) return;
    std::string text(body ? body : "", body && length > 0 ? size_t(length) : 0);
    m_listener->NotifyEvent(kEventSafeLoginRaw, &text);
    return;
  }
  if (m_type != E_PNP_SAFELOGIN_PARSED) return;
  Json::Value root;
  if (!safelogin::parseJsonText(body, length, root) || !root.isMember("result") || !root["result"].isInt()) {
    m_resp.result = 1;
  } else {
    m_resp.result = root["result"].asInt();
    if (root["resultstr"].isString()) m_resp.resultstr = root["resultstr"].asString();
    if (root["uin"].isUInt()) m_resp.uin = root["uin"].asUInt();
    if (root["myuin"].isUInt()) m_resp.myuin = root["myuin"].asUInt();
    if (m_resp.result == 0) {
      if (m_resp.openid.empty() && root["openid"].isString()) m_resp.openid = root["openid"].asString();
      if (root["skeylen"].isInt()) m_resp.skeylen = root["skeylen"].asInt();
      if (root["enckeylen"].isInt()) m_resp.enckeylen = root["enckeylen"].asInt();
      COpensslRSA rsa;
      if (root["skey"].isString()) {
        m_resp.skeyText = root["skey"].asString();
        short n = short(sizeof m_resp.skey);
        if (rsa.SymmetricDecBase64(m_resp.skeyText.c_str(), short(m_resp.skeyText.size()),
                                   reinterpret_cast<char*>(m_resp.skey), n, m_resp.decipherKey.c_str()) != 0)
          n = 0;
        m_resp.skeyLength = n;
      }
      if (root["enckey"].isString()) {
        std::string text = root["enckey"].asString();
        char plain[512] = {0};
        short n = short(sizeof plain - 1);
        if (rsa.SymmetricDecBase64(text.c_str(), short(text.size()), plain, n, m_resp.decipherKey.c_str()) !=
            0)
          n = 0;
        m_resp.enckey.assign(plain, strnlen(plain, size_t(n)));
      }
    }
  }
  if (m_listener) m_listener->NotifyEvent(kEventSafeLoginParsed, &m_resp);
}

}  // namespace zelframe
