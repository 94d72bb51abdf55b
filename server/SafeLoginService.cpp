#include "server/SafeLoginService.h"

#include <json/json.h>
#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/util/CCrypt.h"
#include "base/util/TextCodec.h"
#include "server/DevAccountServices.h"
#include "server/FileServer.h"
#include "server/LoopbackHttp.h"
#include "server/LoopbackListener.h"

#ifndef ZEL_SAFELOGIN_KEY_DIR
#define ZEL_SAFELOGIN_KEY_DIR "."
#endif

namespace zeltest {

namespace safeloginsvc {

const int kPollMs = 20;
const size_t kMaxRequest = 64 * 1024;
const size_t kRandKeyLength = 16;
// Printable key bytes: no zero byte can cut a key short on the way.
const size_t kOptionLength = 24;
const size_t kBodyKeyLength = 16;

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct FileClose {
  void operator()(FILE* f) const { std::fclose(f); }
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<unsigned char> base64Decode(const std::string& text) {
  return zelframe::base64::decode(text).value_or(std::vector<unsigned char>());
}

std::string base64Encode(const std::vector<unsigned char>& bytes) { return zelframe::base64::encode(bytes); }

// Raw RSA with the private key; the plain text is the block up to its
// zero padding.
bool rawDecipher(EVP_PKEY* key, const std::string& field, std::string& text) {
  std::vector<unsigned char> cipher = base64Decode(field);
  if (cipher.size() != size_t(EVP_PKEY_get_size(key))) return false;
  std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> ctx(
      EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr), EVP_PKEY_CTX_free);
  std::vector<unsigned char> plain(cipher.size());
  size_t n = plain.size();
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_NO_PADDING) <= 0 ||
      EVP_PKEY_decrypt(ctx.get(), plain.data(), &n, cipher.data(), cipher.size()) <= 0)
    return false;
  size_t end = 0;
  while (end < n && plain[end] != 0) ++end;
  text.assign(reinterpret_cast<const char*>(plain.data()), end);
  return true;
}

std::string randomPrintable(size_t n) {
  static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string out;
  while (out.size() < n) {
    unsigned char b[64];
    if (RAND_bytes(b, sizeof b) != 1) return std::string();
    for (unsigned char c : b) {
      if (c < 248 && out.size() < n) out += table[c % 62];  // 248 = 4 * 62
    }
  }
  return out;
}

std::string reply(int status, const char* reason, const std::string& type, const std::string& body,
                  const std::string& extra = std::string()) {
  std::ostringstream out;
  out << "HTTP/1.1 " << status << " " << reason << "\r\nContent-Length: " << body.size()
      << "\r\nContent-Type: " << type << "\r\n"
      << extra << "Connection: close\r\n\r\n";
  return out.str();
}

}  // namespace safeloginsvc

void AccountKeys::learn(uint32_t uin, const Keys& keys) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_keys[uin] = keys;
  if (!m_path.empty()) writeLocked();
}

bool AccountKeys::find(uint32_t uin, Keys& out) const {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_keys.find(uin);
  if (it == m_keys.end()) return false;
  out = it->second;
  return true;
}

std::vector<unsigned char> encodeReplyCipher(const std::vector<unsigned char>& message,
                                             const unsigned char key[16], const unsigned char* filler) {
  const size_t pad = (8 - (message.size() + 10) % 8) % 8;
  unsigned char drawn[10];
  if (!filler) {
    RAND_bytes(drawn, int(1 + pad + 2));
    filler = drawn;
  }
  std::vector<unsigned char> plain;
  plain.push_back(static_cast<unsigned char>((filler[0] & 0xF8) | pad));
  plain.insert(plain.end(), filler + 1, filler + 1 + pad + 2);
  plain.insert(plain.end(), message.begin(), message.end());
  plain.insert(plain.end(), 7, 0);
  // Block i: X = P xor the previous cipher block, E = TEA(X) xor the
  // previous X; both "previous" are zero for the first block.
  std::vector<unsigned char> out(plain.size());
  unsigned char prevE[8] = {0}, prevX[8] = {0};
  for (size_t at = 0; at < plain.size(); at += 8) {
    unsigned char x[8], e[8];
    for (int i = 0; i < 8; ++i) x[i] = plain[at + size_t(i)] ^ prevE[i];
    zelframe::CCrypt::TeaEncryptECB(x, key, e);
    for (int i = 0; i < 8; ++i) e[i] ^= prevX[i];
    std::memcpy(&out[at], e, 8);
    std::memcpy(prevE, e, 8);
    std::memcpy(prevX, x, 8);
  }
  return out;
}

const char* const SafeLoginService::kPublicKeyPath = "/safelogin/pubkey.key";
const char* const SafeLoginService::kLoginPath = "/cgi-bin/CommonMobileCGI/Common_MobileLumo_SafeLogin";

std::string SafeLoginService::defaultPrivateKeyFile() { return ZEL_SAFELOGIN_KEY_DIR "/safelogin.key"; }
std::string SafeLoginService::defaultPublicKeyFile() { return ZEL_SAFELOGIN_KEY_DIR "/pubkey.key"; }

std::string SafeLoginService::pinOf(const std::string& publicKeyFile) {
  std::unique_ptr<FILE, safeloginsvc::FileClose> f(std::fopen(publicKeyFile.c_str(), "rb"));
  if (!f) return std::string();
  std::unique_ptr<EVP_PKEY, safeloginsvc::PkeyFree> key(PEM_read_PUBKEY(f.get(), nullptr, nullptr, nullptr));
  if (!key) {
    std::rewind(f.get());
    EVP_PKEY* raw = nullptr;
    OSSL_DECODER_CTX* dec = OSSL_DECODER_CTX_new_for_pkey(&raw, "PEM", "type-specific", "RSA",
                                                          EVP_PKEY_PUBLIC_KEY, nullptr, nullptr);
    if (dec) OSSL_DECODER_from_fp(dec, f.get());
    OSSL_DECODER_CTX_free(dec);
    key.reset(raw);
  }
  if (!key) return std::string();
  OSSL_ENCODER_CTX* enc =
      OSSL_ENCODER_CTX_new_for_pkey(key.get(), EVP_PKEY_PUBLIC_KEY, "DER", "type-specific", nullptr);
  unsigned char* der = nullptr;
  size_t derLen = 0;
  bool ok = enc && OSSL_ENCODER_to_data(enc, &der, &derLen);
  OSSL_ENCODER_CTX_free(enc);
  if (!ok) return std::string();
  unsigned char md[32];
  unsigned int mdLen = 0;
  EVP_Digest(der, derLen, md, &mdLen, EVP_sha256(), nullptr);
  OPENSSL_free(der);
  std::string hex;
  char two[3];
  for (unsigned int i = 0; i < mdLen; ++i) {
    std::snprintf(two, sizeof two, "%02x", md[i]);
    hex += two;
  }
  return hex;
}

SafeLoginService::SafeLoginService(const Options& options, AccountKeys* keys)
    : m_options(options), m_keys(keys) {
  if (m_options.privateKeyFile.empty()) m_options.privateKeyFile = defaultPrivateKeyFile();
  if (m_options.publicKeyFile.empty()) m_options.publicKeyFile = defaultPublicKeyFile();
}

SafeLoginService::~SafeLoginService() { stop(); }

bool SafeLoginService::start() {
  return m_acceptor.start(m_options.port, [this](int fd) { serve(fd); });
}

void SafeLoginService::stop() { m_acceptor.stop(); }

std::string SafeLoginService::url(const std::string& path) const { return m_acceptor.url() + path; }

std::vector<SafeLoginService::Request> SafeLoginService::requests() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_requests;
}

void SafeLoginService::addAccount(const SafeLoginAccount& a) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_options.accounts.push_back(a);
}

std::string SafeLoginService::answerLogin(const std::string& body) {
  Json::Value in, out;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errors;
  auto fail = [&](int code, const char* text) {
    out["result"] = code;
    out["resultstr"] = text;
    return Json::writeString(Json::StreamWriterBuilder(), out);
  };
  if (m_options.result != 0) return fail(m_options.result, "refused by its mode");
  if (!reader->parse(body.data(), body.data() + body.size(), &in, &errors) || !in.isObject() ||
      !in["a1"].isString() || !in["a2"].isString() || !in["a3"].isString())
    return fail(-2, "bad request");
  std::unique_ptr<FILE, safeloginsvc::FileClose> f(std::fopen(m_options.privateKeyFile.c_str(), "rb"));
  std::unique_ptr<EVP_PKEY, safeloginsvc::PkeyFree> key(
      f ? PEM_read_PrivateKey(f.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!key) return fail(-3, "no private key");
  std::string openId, token, randKey;
  if (!safeloginsvc::rawDecipher(key.get(), in["a1"].asString(), openId) ||
      !safeloginsvc::rawDecipher(key.get(), in["a2"].asString(), token) ||
      !safeloginsvc::rawDecipher(key.get(), in["a3"].asString(), randKey) ||
      randKey.size() != safeloginsvc::kRandKeyLength)
    return fail(-4, "fields do not decipher");
  SafeLoginAccount account;
  bool known = false;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    for (const SafeLoginAccount& a : m_options.accounts) {
      if (a.openId == openId && a.accessToken == token) {
        account = a;
        known = true;
      }
    }
  }
  if (!known) return fail(1002, "unknown account or token");
  AccountKeys::Keys keys;
  keys.option = safeloginsvc::randomPrintable(safeloginsvc::kOptionLength);
  keys.bodyKey = safeloginsvc::randomPrintable(safeloginsvc::kBodyKeyLength);
  if (m_keys) m_keys->learn(account.uin, keys);
  const unsigned char* k = reinterpret_cast<const unsigned char*>(randKey.data());
  auto seal = [k](const std::string& s) {
    return safeloginsvc::base64Encode(encodeReplyCipher(std::vector<unsigned char>(s.begin(), s.end()), k));
  };
  out["result"] = 0;
  out["resultstr"] = "ok";
  out["uin"] = account.uin;
  out["myuin"] = account.uin;
  out["openid"] = openId;
  out["skeylen"] = unsigned(keys.option.size());
  out["skey"] = seal(keys.option);
  out["enckeylen"] = unsigned(keys.bodyKey.size());
  out["enckey"] = seal(keys.bodyKey);
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, out);
}

void SafeLoginService::serve(int fd) {
  // One request a connection: the reply closes it.
  localserver::HttpRequestReader reader(
      localserver::socketReader(
          fd, [this] { return m_acceptor.running(); }, safeloginsvc::kPollMs),
      localserver::socketWriter(fd), {safeloginsvc::kMaxRequest, safeloginsvc::kMaxRequest});
  localserver::HttpRequest request;
  if (reader.next(request) != localserver::HttpRequestReader::Status::Request) {
    ::close(fd);
    return;
  }
  Request r;
  r.method = request.method;
  r.path = request.target;
  r.range = request.field("Range");
  r.cookie = request.field("Cookie");
  r.referer = request.field("Referer");
  r.body = request.body;
  std::string head, body;
  if (r.path == kPublicKeyPath && (r.method == "GET" || r.method == "HEAD")) {
    std::string key = safeloginsvc::readFile(m_options.publicKeyFile);
    uint64_t first = 0, last = 0;
    if (key.empty()) {
      r.status = 404;
      head = safeloginsvc::reply(404, "Not Found", "text/plain", body);
    } else if (r.range.empty()) {
      r.status = 200;
      body = key;
      head = safeloginsvc::reply(200, "OK", "application/x-pem-file", body, "Accept-Ranges: bytes\r\n");
    } else if (FileServer::parseRange(r.range, key.size(), first, last)) {
      r.status = 206;
      body = key.substr(size_t(first), size_t(last - first + 1));
      head = safeloginsvc::reply(206, "Partial Content", "application/x-pem-file", body,
                                 "Accept-Ranges: bytes\r\nContent-Range: bytes " + std::to_string(first) +
                                     "-" + std::to_string(last) + "/" + std::to_string(key.size()) + "\r\n");
    } else {
      r.status = 416;
      head = safeloginsvc::reply(416, "Range Not Satisfiable", "text/plain", body,
                                 "Content-Range: bytes */" + std::to_string(key.size()) + "\r\n");
    }
    if (r.method == "HEAD") body.clear();
  } else if (r.path == kLoginPath && r.method == "POST") {
    r.status = 200;
    body = r.answer = answerLogin(r.body);
    head = safeloginsvc::reply(200, "OK", "application/json", body);
  } else {
    DevServiceReply dev;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      dev = DevAccountServices(m_options.accounts, m_options.appKeys).answer(r.method, r.path, r.body);
    }
    r.status = dev.status ? dev.status : 404;
    body = dev.body;
    const char* reason = r.status == 200   ? "OK"
                         : r.status == 302 ? "Found"
                         : r.status == 404 ? "Not Found"
                                           : "Refused";
    head = safeloginsvc::reply(r.status, reason, dev.type, body, dev.extraHead);
  }
  if (m_options.log)
    std::printf("safe login %s %s%s%s -> %d\n", r.method.c_str(), r.path.c_str(), r.range.empty() ? "" : " ",
                r.range.c_str(), r.status);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.push_back(r);
  }
  const std::string all = head + body;
  localserver::LoopbackAcceptor::sendAll(fd, all.data(), all.size());
  ::close(fd);
}

}  // namespace zeltest
