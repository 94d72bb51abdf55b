// The resource configuration after inflating, as the start-up takes it: its
// signature line checked against the trusted key (a development key file
// here), then the INI parsed. Nothing unsigned may parse, and what verifies
// is exactly the text before the signature line.
#include <cstdint>
#include <string>
#include <vector>

#include "base/util/SignedText.h"
#include "base/system/zelSettings.h"
#include "client/Scene/Logo/upgrade/ResUpgradeHelper.h"
#include "client/Scene/Logo/upgrade/UpdateTrust.h"
#include "fuzz/FuzzTemp.h"

namespace st = zelframe::SignedText;

namespace {

// The public key of the first worked example of Ed25519's definition; the
// seeds are signed with its secret half.
const uint8_t kPublic[32] = {0xd7, 0x5a, 0x98, 0x01, 0x82, 0xb1, 0x0a, 0xb7, 0xd5, 0x4b, 0xfe,
                             0xd3, 0xc9, 0x64, 0x07, 0x3a, 0x0e, 0xe1, 0x72, 0xf3, 0xda, 0xa6,
                             0x23, 0x25, 0xaf, 0x02, 0x1a, 0x68, 0xf7, 0x07, 0x51, 0x1a};

bool setUp() {
  const std::string pem = st::publicKeyPem(st::Bytes(kPublic, kPublic + 32));
  const std::string path = zelfuzz::scratchDir() + "update.pub.pem";
  if (!zelfuzz::writeFile(path, reinterpret_cast<const uint8_t*>(pem.data()), pem.size())) return false;
  zelframe::Settings::set(zelframe::kUpdateDevKeySetting, path);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (64u << 10)) return 0;
  static const bool ready = setUp();
  if (!ready) return 0;
  const std::vector<char> text(data, data + size);
  zelframe::ResUpgradeCfg cfg;
  int parsed = zelframe::ResUpgradeHelper::parseSignedCfgIni(text, &cfg);
  std::string body;
  bool verifies = st::verify(std::string(text.begin(), text.end()), {st::Bytes(kPublic, kPublic + 32)}, body);
  if (parsed != -1 && !verifies) __builtin_trap();  // an unsigned text got parsed
  if (verifies && std::string(text.begin(), text.begin() + long(body.size())) != body) __builtin_trap();
  (void)cfg.findIncInfoWithVersion("10000457", "10000460");
  return 0;
}
