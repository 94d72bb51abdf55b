#include "client/Scene/Logo/upgrade/UpdateTrust.h"

#include <climits>
#include <cstdlib>
#include <mutex>

#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"

namespace zelframe {

const char* const kUpdateDevKeySetting = "update.dev_key";
const char* const kBundleUpdateKeyFile = "update_key.pem";

namespace {

const char* const kTrustLogTag = "Update";

// The deployment's signing keys go here (raw Ed25519 public keys); without
// one a build trusts only the bundle's key and a development key.
const std::vector<SignedText::Bytes>& builtInKeys() {
  static const std::vector<SignedText::Bytes> keys;
  return keys;
}

std::string realPath(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

bool liesWithin(const std::string& path, const std::string& root) {
  return !root.empty() && (path == root || path.compare(0, root.size() + 1, root + "/") == 0);
}

bool readKeyFile(const std::string& path, SignedText::Bytes& key) {
  std::vector<char> pem;
  if (!FileUtil::getContentsOfFile(path.c_str(), pem)) return false;
  return SignedText::readPublicKeyPem(std::string(pem.begin(), pem.end()), key);
}

// Logged once per key file, so that a run on a development key says so.
void logOnce(const std::string& line) {
  static std::mutex lock;
  static std::vector<std::string> said;
  std::lock_guard<std::mutex> guard(lock);
  for (const std::string& s : said)
    if (s == line) return;
  said.push_back(line);
  log(kTrustLogTag, "%s", line.c_str());
}

}  // namespace

namespace UpdateTrust {

std::vector<SignedText::Bytes> trustedKeys() {
  std::vector<SignedText::Bytes> keys = builtInKeys();
  // The bundle's key, unless the bundle lies in the writable root (or holds it).
  std::string bundleKey = realPath(zelGetResRoot() + "/" + kBundleUpdateKeyFile);
  std::string writable = realPath(zelGetFlashResRoot());
  std::string bundle = realPath(zelGetResRoot());
  if (!bundleKey.empty()) {
    SignedText::Bytes key;
    if (liesWithin(bundleKey, writable) || liesWithin(writable, bundle)) {
      logOnce("the bundle's update key is not used: the bundle and the writable root overlap");
    } else if (readKeyFile(bundleKey, key)) {
      keys.push_back(key);
    } else {
      logOnce("the bundle's update key " + bundleKey + " is no Ed25519 public key");
    }
  }
  std::string dev = Settings::get(kUpdateDevKeySetting);
  if (!dev.empty()) {
    SignedText::Bytes key;
    if (readKeyFile(dev, key)) {
      logOnce("update signatures: trusting the development key " + dev + " (setting " + kUpdateDevKeySetting +
              ")");
      keys.push_back(key);
    } else {
      logOnce("the development update key " + dev + " is no Ed25519 public key: not trusted");
    }
  }
  return keys;
}

bool verifyConfigText(const std::string& text, std::string& body) {
  std::string signedPart;
  SignedText::Bytes signature;
  if (!SignedText::split(text, signedPart, signature)) {
    log(kTrustLogTag, "resource configuration refused: no signature line");
    return false;
  }
  std::vector<SignedText::Bytes> keys = trustedKeys();
  if (keys.empty()) {
    log(kTrustLogTag, "resource configuration refused: no update key is trusted");
    return false;
  }
  if (!SignedText::verify(text, keys, body)) {
    log(kTrustLogTag, "resource configuration refused: its signature is not of a trusted key");
    return false;
  }
  return true;
}

}  // namespace UpdateTrust

}  // namespace zelframe
