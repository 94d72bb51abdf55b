// The whole safe-login reply as the login manager takes it: JSON, the
// result, the account number and both keys deciphered under the
// exchange's random key. Every reply ends the attempt with exactly one
// report, and a success holds the keys as they were sealed.
//
// The first byte chooses the input's form: odd, the rest is the reply as
// it came; even, the rest gives a result, an account number and two keys,
// which are sealed the service's way and laid out as its reply.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/util/CCrypt.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/Scene/AccessSdks/Belvo/TL/CTLAccount.h"
#include "client/Scene/AccessSdks/Belvo/TL/Lumo/CLumoLoginManager.h"
#include "client/Scene/AccessSdks/Belvo/TL/TLCrypto.h"
#include "fuzz/FuzzTemp.h"

namespace {

const char kRandKey[] = "0123456789abcdef";

class Listener : public zelframe::CTLLoginListener {
 public:
  void notifyReset() override { ++other; }
  void notifyBelvoLoginCancel() override { ++other; }
  void notifyLoginBegin() override { ++other; }
  void notifyRequestUserInfo() override { ++other; }
  void notifyVerifyAccountSucc() override { ++succeeded; }
  void notifyVerifyAccountFailed(const std::string&) override { ++failed; }
  int succeeded = 0, failed = 0, other = 0;
};

// The chained TEA seal of a reply key with a fixed filler, then Base64.
std::string sealed(const std::string& key) {
  const size_t pad = (8 - (key.size() + 10) % 8) % 8;
  std::vector<unsigned char> plain;
  plain.push_back(static_cast<unsigned char>(0xA8 | pad));
  plain.insert(plain.end(), pad + 2, 0x5C);
  plain.insert(plain.end(), key.begin(), key.end());
  plain.insert(plain.end(), 7, 0);
  std::vector<unsigned char> out(plain.size());
  unsigned char prevE[8] = {0}, prevX[8] = {0};
  for (size_t at = 0; at < plain.size(); at += 8) {
    unsigned char x[8], e[8];
    for (int i = 0; i < 8; ++i) x[i] = plain[at + size_t(i)] ^ prevE[i];
    zelframe::CCrypt::TeaEncryptECB(x, reinterpret_cast<const unsigned char*>(kRandKey), e);
    for (int i = 0; i < 8; ++i) e[i] ^= prevX[i];
    std::memcpy(&out[at], e, 8);
    std::memcpy(prevE, e, 8);
    std::memcpy(prevX, x, 8);
  }
  std::vector<unsigned char> text(out.size() * 2 + 8);
  unsigned int n = unsigned(text.size());
  zelframe::base64_encode(out.data(), unsigned(out.size()), text.data(), n);
  return std::string(text.begin(), text.begin() + n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    const std::string& home = zelfuzz::scratchDir();
    zelframe::Settings::set("zel.data_dir", home);
    zelframe::Settings::set("zel.rom_root", home + "Documents");
    zelframe::Settings::set("zel.flash_root", home + "Caches");
    zelframe::reloadStorageRoots();
    return true;
  }();
  (void)ready;
  if (size == 0 || size > 12000) return 0;
  FuzzedDataProvider in(data, size);
  bool raw = in.ConsumeIntegral<uint8_t>() & 1;
  std::string reply, skey, enckey;
  int result = 0;
  if (raw) {
    reply = in.ConsumeRemainingBytesAsString();
  } else {
    result = in.ConsumeIntegralInRange<int>(-2, 2);
    unsigned uin = in.ConsumeIntegral<uint32_t>();
    skey = in.ConsumeRandomLengthString(300);
    enckey = in.ConsumeRemainingBytesAsString();
    if (enckey.size() > 600) return 0;
    reply = "{\"result\":" + std::to_string(result) + ",\"myuin\":" + std::to_string(uin) + ",\"skey\":\"" +
            sealed(skey) + "\",\"enckey\":\"" + sealed(enckey) + "\"}";
  }

  zelframe::CLumoLoginManager* manager = zelframe::CLumoLoginManager::sharedLoginManager();
  Listener listener;
  manager->setLoginListnenr(&listener);
  manager->getAccountFromLumo()->randkey = kRandKey;
  manager->NotifyEvent(zelframe::kEventSafeLoginRaw, &reply);
  manager->setLoginListnenr(nullptr);
  if (listener.succeeded + listener.failed != 1 || listener.other != 0) std::abort();

  if (!raw) {
    bool usable = result == 0 && !skey.empty() && skey.size() <= 255 && enckey.size() >= 16 &&
                  enckey.size() <= size_t(zelframe::CLumoLoginManager::kKeyRoom);
    if (usable != (listener.succeeded == 1)) std::abort();
    if (usable) {
      zelframe::CTLAccount* account = zelframe::CTLAccount::shareTLAccount();
      std::vector<unsigned char> s = account->getSkey(), e = account->getEncKey();
      if (std::string(s.begin(), s.end()) != skey || std::string(e.begin(), e.end()) != enckey) std::abort();
    }
  }
  zelframe::CLumoLoginManager::destroy();
  return 0;
}
