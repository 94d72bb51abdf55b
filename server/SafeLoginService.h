// The safe-login service of the local server and the keys it hands out;
// beside it, on the same port, the Lumo and platform stand-ins of its
// accounts (DevAccountServices.h).
// Plain HTTP on loopback: the public key file (PKCS#1 PEM, whole or by byte
// range, GET and HEAD) and the POST that deciphers the three raw-RSA fields
// with the private key, checks the open id and access token against the
// accounts it knows, and answers the game account number and two fresh
// keys, each enciphered under the request's random key. The game server
// learns every account's keys from it (AccountKeys).
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/LoopbackAcceptor.h"

namespace zeltest {

// The keys of the accounts that logged in: the packet option (the session
// key) and the key that enciphers packet bodies. Shared between threads.
class AccountKeys {
 public:
  struct Keys {
    std::string option;
    std::string bodyKey;
  };
  void learn(uint32_t uin, const Keys& keys);
  bool find(uint32_t uin, Keys& out) const;

  // Keeps the sessions in the file `path` as well, as a real server keeps
  // them across a restart: those it holds are read now (over any learnt
  // before), and the file is written whole, readable by its owner alone,
  // each time one is learnt. False, with the reason, when the file is there
  // and does not read; the sessions are then those learnt, and the next
  // one learnt writes the file afresh.
  bool keepIn(const std::string& path, std::string* why = nullptr);
  size_t size() const;

 private:
  // Writes the file (the lock held); false, logged, when it cannot.
  bool writeLocked() const;

  mutable std::mutex m_lock;
  std::map<uint32_t, Keys> m_keys;
  std::string m_path;
};

// The reply cipher: chained 16-round TEA with the pad count in the first
// byte's low 3 bits, that many pad bytes, two salt bytes, the message and
// seven zero bytes. `filler` gives the first byte's high bits, the pad and
// the salt (1 + pad + 2 bytes); without it they are drawn.
std::vector<unsigned char> encodeReplyCipher(const std::vector<unsigned char>& message,
                                             const unsigned char key[16],
                                             const unsigned char* filler = nullptr);

struct SafeLoginAccount {
  std::string openId;
  std::string accessToken;
  uint32_t uin = 0;
};

class SafeLoginService {
 public:
  static const char* const kPublicKeyPath;  // "/safelogin/pubkey.key"
  static const char* const kLoginPath;      // "/cgi-bin/CommonMobileCGI/Common_MobileLumo_SafeLogin"

  struct Options {
    uint16_t port = 0;
    std::string privateKeyFile;  // PEM
    std::string publicKeyFile;   // PKCS#1 PEM, served as it is
    std::vector<SafeLoginAccount> accounts;
    // App id -> app key of the platform service's signed URLs.
    std::map<std::string, std::string> appKeys;
    // Answered instead of a login when not 0.
    int result = 0;
    bool log = false;
  };
  struct Request {
    std::string method;
    std::string path;
    std::string range;
    std::string cookie;
    std::string referer;
    std::string body;
    int status = 0;
    std::string answer;  // the reply body of a login
  };

  SafeLoginService(const Options& options, AccountKeys* keys);
  ~SafeLoginService();
  SafeLoginService(const SafeLoginService&) = delete;
  SafeLoginService& operator=(const SafeLoginService&) = delete;

  bool start();
  void stop();
  uint16_t port() const { return m_acceptor.port(); }
  std::string url(const std::string& path) const;
  std::vector<Request> requests() const;
  // An account the Lumo stand-in issued a token for.
  void addAccount(const SafeLoginAccount& a);

  // The reply to one login body (JSON text).
  std::string answerLogin(const std::string& body);

  // The default key pair made at build time, and its pin (SHA-256 of the
  // public key's PKCS#1 DER form, hexadecimal).
  static std::string defaultPrivateKeyFile();
  static std::string defaultPublicKeyFile();
  static std::string pinOf(const std::string& publicKeyFile);

 private:
  void serve(int fd);

  Options m_options;
  AccountKeys* m_keys;
  mutable std::mutex m_lock;
  std::vector<Request> m_requests;
  // Last: its workers end before the members they use.
  localserver::LoopbackAcceptor m_acceptor;
};

}  // namespace zeltest
