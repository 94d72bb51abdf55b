#include "client/Tickets/TicketsProtocol.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/util/zelLog.h"
#include "base/system/zelFileSystem.h"

namespace zelframe {

const char* const kTicketsFileName = "/ticketsInfo";

tickets_t TicketsProtocol::tickets;

namespace {

const char* const kTicketsLogTag = "Tickets";

// The protected form: magic, nonce, ciphertext, tag. As a plain text length
// the magic would be about 826 MB, so no plain file can start with it.
const unsigned char kSealMagic[4] = {'Z', 'T', 'K', '1'};
const size_t kNonceSize = 12;
const size_t kTagSize = 16;
const size_t kKeySize = 32;
// No tickets file is anywhere near this; a larger one is not read.
const long kMaxTicketsFileSize = 1024 * 1024;

struct CipherCtxCloser {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxCloser>;
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

void putU32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void putText(std::vector<unsigned char>& out, const std::string& s) {
  putU32(out, static_cast<uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

class PlainReader {
 public:
  PlainReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}
  bool u32(uint32_t& v) {
    if (m_size - m_pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(m_data[m_pos + size_t(i)]) << (8 * i);
    m_pos += 4;
    return true;
  }
  bool u64(uint64_t& v) {
    uint32_t lo, hi;
    if (!u32(lo) || !u32(hi)) return false;
    v = (uint64_t(hi) << 32) | lo;
    return true;
  }
  bool text(std::string& s) {
    uint32_t n;
    if (!u32(n)) return false;
    // Checked against what is left: a length cannot run past the file.
    if (size_t(n) > m_size - m_pos) return false;
    s.assign(reinterpret_cast<const char*>(m_data + m_pos), n);
    m_pos += n;
    return true;
  }
  bool atEnd() const { return m_pos == m_size; }

 private:
  const unsigned char* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

bool readWholeFile(const std::string& path, std::vector<unsigned char>& out, bool& exists) {
  exists = false;
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  exists = true;
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
  long size = std::ftell(f.get());
  if (size < 0 || size > kMaxTicketsFileSize) return false;
  std::rewind(f.get());
  out.resize(size_t(size));
  return size == 0 || std::fread(out.data(), 1, out.size(), f.get()) == out.size();
}

std::string ticketsPath() { return zelGetRomDataRoot() + kTicketsFileName; }

TicketsProtocol* g_instance = nullptr;
// The file is reread on every login query: a damaged one is told once,
// until a file is read, written or removed again (or the folder changes).
std::string g_damageTold;

}  // namespace

namespace TicketsFile {

const char* const kKeyFileName = "/ticketsKey";

std::vector<unsigned char> encodePlain(const Record& r) {
  std::vector<unsigned char> out;
  putText(out, r.uin);
  putText(out, r.ticket2);
  putText(out, r.ticket3);
  putText(out, r.sessionKey);
  putText(out, r.packetOption);
  putText(out, r.ticket1);
  putU32(out, static_cast<uint32_t>(r.zoneId));
  putText(out, r.httpTicket);
  uint64_t t = static_cast<uint64_t>(r.loginTime);
  putU32(out, static_cast<uint32_t>(t));
  putU32(out, static_cast<uint32_t>(t >> 32));
  return out;
}

bool decodePlain(const unsigned char* data, size_t size, Record& out) {
  if (!data && size) return false;
  PlainReader in(data, size);
  Record r;
  uint32_t zone;
  uint64_t time;
  if (!in.text(r.uin) || !in.text(r.ticket2) || !in.text(r.ticket3) || !in.text(r.sessionKey) ||
      !in.text(r.packetOption) || !in.text(r.ticket1) || !in.u32(zone) || !in.text(r.httpTicket) ||
      !in.u64(time) || !in.atEnd())
    return false;
  r.zoneId = static_cast<int32_t>(zone);
  r.loginTime = static_cast<int64_t>(time);
  out = std::move(r);
  return true;
}

bool isSealed(const unsigned char* data, size_t size) {
  return data && size >= sizeof kSealMagic && std::memcmp(data, kSealMagic, sizeof kSealMagic) == 0;
}

bool seal(const std::vector<unsigned char>& plain, const std::vector<unsigned char>& key,
          std::vector<unsigned char>& out) {
  if (key.size() != kKeySize) return false;
  unsigned char nonce[kNonceSize];
  if (RAND_bytes(nonce, int(kNonceSize)) != 1) return false;
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  std::vector<unsigned char> result(kSealMagic, kSealMagic + sizeof kSealMagic);
  result.insert(result.end(), nonce, nonce + kNonceSize);
  size_t head = result.size();
  result.resize(head + plain.size() + kTagSize);
  int n = 0, fin = 0;
  // The magic is bound as associated data, so it cannot be swapped.
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &n, kSealMagic, int(sizeof kSealMagic)) != 1 ||
      EVP_EncryptUpdate(ctx.get(), result.data() + head, &n, plain.data(), int(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), result.data() + head + n, &fin) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(kTagSize),
                          result.data() + head + plain.size()) != 1)
    return false;
  out = std::move(result);
  return true;
}

bool open(const unsigned char* data, size_t size, const std::vector<unsigned char>& key,
          std::vector<unsigned char>& plain) {
  const size_t overhead = sizeof kSealMagic + kNonceSize + kTagSize;
  if (!isSealed(data, size) || size < overhead || key.size() != kKeySize) return false;
  const unsigned char* nonce = data + sizeof kSealMagic;
  const unsigned char* cipher = nonce + kNonceSize;
  size_t cipherLen = size - overhead;
  const unsigned char* tag = cipher + cipherLen;
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  std::vector<unsigned char> result(cipherLen + 1);
  int n = 0, fin = 0;
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
      EVP_DecryptUpdate(ctx.get(), nullptr, &n, kSealMagic, int(sizeof kSealMagic)) != 1 ||
      EVP_DecryptUpdate(ctx.get(), result.data(), &n, cipher, int(cipherLen)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(kTagSize), const_cast<unsigned char*>(tag)) !=
          1 ||
      EVP_DecryptFinal_ex(ctx.get(), result.data() + n, &fin) != 1)
    return false;
  result.resize(size_t(n + fin));
  plain = std::move(result);
  return true;
}

bool decodeFile(const unsigned char* data, size_t size, const std::vector<unsigned char>& key, Record& out) {
  if (!isSealed(data, size)) return decodePlain(data, size, out);
  std::vector<unsigned char> plain;
  if (!open(data, size, key, plain)) return false;
  return decodePlain(plain.data(), plain.size(), out);
}

bool loadOrCreateKey(const std::string& root, std::vector<unsigned char>& key) {
  std::string path = root + kKeyFileName;
  std::vector<unsigned char> bytes;
  bool exists = false;
  if (readWholeFile(path, bytes, exists) && bytes.size() == kKeySize) {
    key = std::move(bytes);
    return true;
  }
  if (exists) {
    // A key of the wrong size cannot open anything written under it.
    log(kTicketsLogTag, "key file %s is damaged; a new key is made", path.c_str());
  }
  std::vector<unsigned char> fresh(kKeySize);
  if (RAND_bytes(fresh.data(), int(kKeySize)) != 1) return false;
  if (!zelWriteFileAtomically(path.c_str(), fresh.data(), fresh.size(), S_IRUSR | S_IWUSR)) {
    log(kTicketsLogTag, "cannot write the key file %s", path.c_str());
    return false;
  }
  key = std::move(fresh);
  return true;
}

}  // namespace TicketsFile

uint32_t LoginInfo::getUinValue() const {
  if (m_uin.empty()) return 0;
  // Numbers of 2^31 and above are valid accounts: scanned wide, kept to 32 bits.
  return static_cast<uint32_t>(std::strtoll(m_uin.c_str(), nullptr, 10));
}

void LoginInfo::reset() { *this = LoginInfo(); }

bool LoginInfo::loadTicketsInfo() {
  std::vector<unsigned char> bytes;
  bool exists = false;
  bool read = readWholeFile(ticketsPath(), bytes, exists);
  if (!exists) return false;
  TicketsFile::Record r;
  std::vector<unsigned char> key;
  bool sealed = read && TicketsFile::isSealed(bytes.data(), bytes.size());
  if (sealed && !TicketsFile::loadOrCreateKey(zelGetRomDataRoot(), key)) return false;
  if (!read || !TicketsFile::decodeFile(bytes.data(), bytes.size(), key, r)) {
    if (g_damageTold != ticketsPath()) log(kTicketsLogTag, "tickets file is damaged; taken as no tickets");
    g_damageTold = ticketsPath();
    return false;
  }
  g_damageTold.clear();
  m_uin = r.uin;
  m_zoneId = r.zoneId;
  m_loginTime = r.loginTime;
  tickets_t& t = TicketsProtocol::tickets;
  t.ticket2 = r.ticket2;
  t.ticket3 = r.ticket3;
  t.sessionKey = r.sessionKey;
  t.packetOption = r.packetOption;
  t.ticket1 = r.ticket1;
  t.httpTicket = r.httpTicket;
  return true;
}

bool LoginInfo::saveTicketsInfo() {
  const tickets_t& t = TicketsProtocol::tickets;
  TicketsFile::Record r;
  r.uin = m_uin;
  r.ticket2 = t.ticket2;
  r.ticket3 = t.ticket3;
  r.sessionKey = t.sessionKey;
  r.packetOption = t.packetOption;
  r.ticket1 = t.ticket1;
  r.zoneId = m_zoneId;
  r.httpTicket = t.httpTicket;
  r.loginTime = m_loginTime;
  std::vector<unsigned char> key, sealed;
  if (!TicketsFile::loadOrCreateKey(zelGetRomDataRoot(), key) ||
      !TicketsFile::seal(TicketsFile::encodePlain(r), key, sealed)) {
    // Never written in the clear: the record holds the session key.
    log(kTicketsLogTag, "tickets not saved: no key");
    return false;
  }
  if (!zelWriteFileAtomically(ticketsPath().c_str(), sealed.data(), sealed.size(), S_IRUSR | S_IWUSR)) {
    log(kTicketsLogTag, "tickets not saved: cannot write %s", ticketsPath().c_str());
    return false;
  }
  g_damageTold.clear();
  return true;
}

void LoginInfo::clearTicketsInfo() {
  CPCUtils::removeFile(ticketsPath().c_str());
  g_damageTold.clear();
}

bool LoginInfo::hasLoginInfo() {
  loadTicketsInfo();
  const tickets_t& t = TicketsProtocol::tickets;
  return !t.sessionKey.empty() && !t.packetOption.empty();
}

TicketsProtocol* TicketsProtocol::getInstance() {
  if (!g_instance) g_instance = new TicketsProtocol();
  return g_instance;
}

TicketsProtocol* TicketsProtocol::existingInstance() { return g_instance; }

void TicketsProtocol::destroy() {
  TicketsProtocol* p = g_instance;
  g_instance = nullptr;
  if (!p) return;
  // A queued notification still refers to the object; it frees it then.
  if (p->m_pendingNotices > 0) {
    p->m_destroyed = true;
    return;
  }
  delete p;
}

void TicketsProtocol::release(TicketsProtocol* protocol) {
  if (!protocol) return;
  if (protocol == g_instance) {
    destroy();
    return;
  }
  if (protocol->m_pendingNotices > 0) {
    protocol->m_released = true;
    return;
  }
  delete protocol;
}

void TicketsProtocol::addListener(TicketsListener* l) {
  if (l && std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end())
    m_listeners.push_back(l);
}

void TicketsProtocol::removeListener(TicketsListener* l) {
  auto it = std::find(m_listeners.begin(), m_listeners.end(), l);
  if (it != m_listeners.end()) m_listeners.erase(it);
}

void TicketsProtocol::doNotifyTicketsInfo() {
  m_notice = Notice();
  m_notice.kind = kNotifyTickets;
  asynStart(&m_notice);
}

void TicketsProtocol::doNotifyVerifyCodeInfo(const std::string& text, const std::vector<char>& image) {
  m_notice = Notice();
  m_notice.kind = kNotifyVerifyCode;
  m_notice.text = text;
  m_notice.image = image;
  asynStart(&m_notice);
}

void TicketsProtocol::doNotifyFailInfo(int code, const std::string& text) {
  m_notice = Notice();
  m_notice.kind = kNotifyFail;
  m_notice.code = code;
  m_notice.text = text;
  asynStart(&m_notice);
}

void TicketsProtocol::asynStart(void* data) {
  ++m_pendingNotices;
  AsyncLoader::asynStart(data);
}

void TicketsProtocol::asyncLoading(void*) {}

void TicketsProtocol::asyncLoadedNotify(void* data) {
  // Still counted while the listeners are told: one that ends the protocol
  // meanwhile leaves it to this step to free.
  if (!m_destroyed && data == &m_notice) tellListeners();
  --m_pendingNotices;
  if ((m_destroyed || m_released) && m_pendingNotices == 0) delete this;
}

bool TicketsProtocol::deliverPendingNotice(void* data) {
  if (data != &m_notice || m_pendingNotices <= 0 || m_destroyed) return false;
  tellListeners();
  return true;
}

void TicketsProtocol::tellListeners() {
  Notice n = m_notice;
  // A copy: a listener may add or remove listeners while being told.
  std::vector<TicketsListener*> listeners = m_listeners;
  for (TicketsListener* l : listeners) {
    if (m_destroyed) return;
    if (std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end()) continue;
    switch (n.kind) {
      case kNotifyTickets: l->notifyTicketsInfo(tickets); break;
      case kNotifyVerifyCode: l->notifyVerifyCodeInfo(n.text, n.image); break;
      case kNotifyFail: l->notifyFailInfo(n.code, n.text); break;
      default: break;
    }
  }
}

std::string TicketsProtocol::getOpenId() { return m_account ? m_account->getOpenId() : std::string(); }
std::string TicketsProtocol::getAccessToke() {
  return m_account ? m_account->getAccessToke() : std::string();
}
std::string TicketsProtocol::getPayToken() { return m_account ? m_account->getPayToken() : std::string(); }
std::string TicketsProtocol::getPf() { return m_account ? m_account->getPf() : std::string(); }
std::string TicketsProtocol::getPfKey() { return m_account ? m_account->getPfKey() : std::string(); }

}  // namespace zelframe
