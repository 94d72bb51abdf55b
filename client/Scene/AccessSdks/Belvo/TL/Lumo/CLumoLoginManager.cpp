#include "client/Scene/AccessSdks/Belvo/TL/Lumo/CLumoLoginManager.h"

#include <json/json.h>

#include <cstdio>
#include <cstring>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/AccessSdks/Belvo/Belvo/CBelvoListener.h"
#include "client/Scene/AccessSdks/Belvo/TL/CRememberLoginInfoManager.h"
#include "client/Scene/AccessSdks/Belvo/TL/TLCrypto.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

namespace lumologin {

const char* const kLogTag = "LumoLogin";
const char* const kRetryText = "登录失败，请重试。";
const char* const kTimeoutText = "哎呀，登录超时了！稍后再试试看！";
const char* const kFlagErrorText = "抱歉，登录出错了，错误码";
const char* const kReplyFailedFormat = "登录失败, 请再尝试一次(%d)。";
const size_t kReplyFailedMax = 127;

const char* platformFailureText(int flag) {
  switch (flag) {
    case belvo::eFlag_Lumo_LoginFail: return "Lumo授权失败：没有登录Lumo!";
    case belvo::eFlag_Lumo_NetworkErr: return "网络错误!";
    case belvo::eFlag_Lumo_NotInstall: return "我们没有找到Lumo，请先安装Lumo!";
    case belvo::eFlag_Lumo_NotSupportApi: return "当前Lumo版本不支持，请先升级您的Lumo!";
    default: return nullptr;
  }
}

void setStartPlatform(int platform) {
  if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance()) sys->setAppStartPlatform(platform);
}

belvo::loginRet_ storedRecord() {
  belvo::loginRet_ r;
  r.flag = -1;
  r.platform = belvo::ePlatform_None;
  belvo::BVPlatform::GetInstance()->BVGetLoginRecord(r);
  return r;
}

CLumoLoginManager* g_manager = nullptr;

}  // namespace lumologin

CLumoLoginManager* CLumoLoginManager::sharedLoginManager() {
  if (!lumologin::g_manager) lumologin::g_manager = new CLumoLoginManager();
  return lumologin::g_manager;
}

void CLumoLoginManager::destroy() {
  delete lumologin::g_manager;
  lumologin::g_manager = nullptr;
}

CLumoLoginManager::CLumoLoginManager() { CBelvoListener::shareBelvoListener()->addListener(this); }

CLumoLoginManager::~CLumoLoginManager() {
  CBelvoListener::shareBelvoListener()->removeListener(this);
  sharedScheduler()->unscheduleAllForTarget(this);
  if (CDownloadPubKey::shareDownloadPubKey()) CDownloadPubKey::shareDownloadPubKey()->setListener(nullptr);
  CDownloadSkey::shareDownloadSkey()->cancelRequest();
  m_listener = nullptr;
}

void CLumoLoginManager::login(CTLLoginListener* l) {
  lumologin::setStartPlatform(belvo::ePlatform_Lumo);
  m_listener = l;
  login_belvo(l);
}

void CLumoLoginManager::login_belvo(CTLLoginListener* l) {
  if (checkRecordValid()) {
    m_listener = l;
    // A valid record of another platform cannot go on here: the player
    // would wait for nothing, so the platform is asked instead.
    if (autoLogin_belvo(l)) return;
  }
  belvo::BVPlatform::GetInstance()->BVLogin(belvo::ePlatform_Lumo);
}

void CLumoLoginManager::autoLogin(CTLLoginListener* l) {
  m_listener = l;
  autoLogin_belvo(l);
}

bool CLumoLoginManager::autoLogin_belvo(CTLLoginListener*) {
  belvo::loginRet_ r = lumologin::storedRecord();
  if (r.platform != belvo::ePlatform_Lumo) return false;
  lumologin::setStartPlatform(belvo::ePlatform_Lumo);
  r.flag = belvo::eFlag_Succ;
  OnLoginNotify(r);
  return true;
}

bool CLumoLoginManager::checkRecordValid() {
  belvo::loginRet_ r = lumologin::storedRecord();
  return r.flag == 0 && r.platform != belvo::ePlatform_None;
}

bool CLumoLoginManager::checkAccessTokenValid(bool checkExpiry) {
  belvo::loginRet_ r = lumologin::storedRecord();
  if (r.platform == belvo::ePlatform_None || r.flag != 0) return false;
  if (!checkExpiry || r.token.empty()) return true;
  for (const belvo::TokenRet& t : r.token) {
    if (t.type != belvo::eToken_Lumo_Access) continue;
    long long now = static_cast<long long>(zelGetCurTime() / 1000);
    return t.expiration - now >= kTokenMargin;
  }
  return true;
}

void CLumoLoginManager::logout() {
  belvo::BVPlatform::GetInstance()->BVLogout();
  CRememberLoginInfoManager::shareRLoginInfoManager()->clearLumoLoginInfo();
  m_account.skeylen = 0;
  m_account.enckeylen = 0;
}

void CLumoLoginManager::saveLoginInfo() {
  LumoLoginKey key;
  key.uin = m_account.uin;
  CRememberLoginInfoManager::shareRLoginInfoManager()->saveLumoLoginInfo(key);
}

void CLumoLoginManager::cancelAllNetRequest() {
  CDownloadPubKey::shareDownloadPubKey()->setListener(nullptr);
  CDownloadSkey::shareDownloadSkey()->cancelRequest();
}

void CLumoLoginManager::procLoginFailed(const std::string& text, bool logoutToo) {
  sharedScheduler()->unscheduleSelector(schedule_selector(CLumoLoginManager::loginTimeOut), this);
  cancelAllNetRequest();
  if (logoutToo) logout();
  if (m_listener) m_listener->notifyVerifyAccountFailed(text);
}

void CLumoLoginManager::loginTimeOut(float) {
  procLoginFailed(screenkit::gbk(lumologin::kTimeoutText), false);
}

void CLumoLoginManager::OnLoginNotify(belvo::loginRet_& r) {
  if (r.flag == belvo::eFlag_Succ && r.platform == belvo::ePlatform_Lumo) {
    sharedScheduler()->scheduleSelector(schedule_selector(CLumoLoginManager::loginTimeOut), this,
                                        kLoginTimeout, 0, 0.0f, false);
    m_account.openid = r.open_id;
    lumologin::setStartPlatform(belvo::ePlatform_Lumo);
    if (m_listener) m_listener->notifyLoginBegin();
    for (const belvo::TokenRet& t : r.token) {
      if (t.type == belvo::eToken_Lumo_Access) m_account.accesstoken = t.value;
    }
    CDownloadPubKey* key = CDownloadPubKey::shareDownloadPubKey();
    key->setListener(this);
    key->requestPubKeyCgi(E_PNP_LUMO_PUBKEY);
    return;
  }
  if (r.flag == belvo::eFlag_Lumo_UserCancel) {
    if (m_listener) m_listener->notifyBelvoLoginCancel();
    return;
  }
  if (const char* text = lumologin::platformFailureText(r.flag)) {
    procLoginFailed(screenkit::gbk(text), false);
    return;
  }
  procLoginFailed(screenkit::gbk(lumologin::kFlagErrorText) + std::to_string(r.flag), false);
}

void CLumoLoginManager::NotifyEvent(int event, void* data) {
  if (event == kEventLumoPubKey) {
    onPublicKey(static_cast<const _DownloadPublicKey*>(data));
  } else if (event == kEventSafeLoginRaw) {
    onSafeLoginReply(static_cast<const std::string*>(data));
  }
}

void CLumoLoginManager::onPublicKey(const _DownloadPublicKey* key) {
  const std::string retry = screenkit::gbk(lumologin::kRetryText);
  if (!key || key->error != 0) {
    procLoginFailed(retry, true);
    return;
  }
  m_account.randkey = TAVVIUtil::genRandomString();
  if (!m_rsa) m_rsa.reset(new COpensslRSA());
  m_rsa->setPin(SafeLoginSettings::keyPin());
  m_rsa->InitalKeyFile(key->path.c_str(), "");
  unsigned int n1 = 0, n2 = 0, n3 = 0;
  std::unique_ptr<char[]> token(m_rsa->PublicEncryptBase64(m_account.accesstoken.c_str(), n2));
  std::unique_ptr<char[]> openid(m_rsa->PublicEncryptBase64(m_account.openid.c_str(), n1));
  std::unique_ptr<char[]> rand(
      m_account.randkey.size() == 16 ? m_rsa->PublicEncryptBase64(m_account.randkey.c_str(), n3) : nullptr);
  if (!token || !openid || !rand || !n1 || !n2 || !n3) {
    log(lumologin::kLogTag, "safe login not sent: %s", m_rsa->message());
    // The next attempt fetches the key again (a key off its pin ends here).
    zelDeleteFile(key->path.c_str());
    procLoginFailed(retry, true);
    return;
  }
  CDownloadSkey* request = CDownloadSkey::shareDownloadSkey();
  request->setListener(this);
  if (!request->requestLumoSafeLogin(openid.get(), token.get(), rand.get())) procLoginFailed(retry, true);
}

int CLumoLoginManager::decipherKey(const std::string& text, unsigned char* out) {
  if (text.empty() || text.size() >= COpensslRSA::kBase64Room) return 0;
  COpensslRSA rsa;
  short n = kKeyRoom;
  if (rsa.SymmetricDecBase64(text.c_str(), short(text.size()), reinterpret_cast<char*>(out), n,
                             m_account.randkey.c_str()) != 0)
    return 0;
  if (n < kKeyRoom) out[n] = 0;
  return n;
}

void CLumoLoginManager::failReply(int result) {
  CDownloadPubKey* key = CDownloadPubKey::shareDownloadPubKey();
  zelDeleteFile(key->keyFile().path.c_str());
  procLoginFailed(screenkit::gbk(screenkit::formatText(lumologin::kReplyFailedFormat, {result},
                                                       lumologin::kReplyFailedMax)),
                  true);
}

void CLumoLoginManager::onSafeLoginReply(const std::string* text) {
  if (!text) return;
  Json::Value root;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errors;
  if (text->empty() || !reader->parse(text->data(), text->data() + text->size(), &root, &errors) ||
      !root.isObject()) {
    failReply(1);
    return;
  }
  m_account.result = -1;
  // Each key only in the type it must have: a value of another type counts
  // as absent.
  if (root["result"].isInt()) m_account.result = root["result"].asInt();
  if (root["resultstr"].isString()) m_account.resultstr = root["resultstr"].asString();
  if (root["myuin"].isUInt()) m_account.uin = root["myuin"].asUInt();
  bool haveSkey = root["skey"].isString();
  bool haveEncKey = root["enckey"].isString();
  if (haveSkey) m_account.skeylen = decipherKey(root["skey"].asString(), m_account.skey);
  if (haveEncKey) m_account.enckeylen = decipherKey(root["enckey"].asString(), m_account.enckey);
  // Success needs both keys of this reply, in the sizes the packets carry.
  bool keysUsable = haveSkey && haveEncKey && m_account.skeylen >= 1 && m_account.skeylen <= kMaxSkeyLength &&
                    m_account.enckeylen >= kMinEncKeyLength;
  if (m_account.result != 0 || !keysUsable) {
    if (m_account.result == 0) log(lumologin::kLogTag, "safe login answered 0 without usable keys");
    failReply(m_account.result);
    return;
  }
  saveLoginInfo();
  sharedScheduler()->unscheduleSelector(schedule_selector(CLumoLoginManager::loginTimeOut), this);
  if (m_listener) m_listener->notifyVerifyAccountSucc();
}

}  // namespace zelframe
