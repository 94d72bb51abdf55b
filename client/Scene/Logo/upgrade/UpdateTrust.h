// Which keys may sign the resource configuration: the key built into the
// client or shipped in its read-only bundle, and a development key only
// when a setting names it (logged when used). Never a key from the writable
// root or the network.
#pragma once
#include <string>
#include <vector>

#include "base/util/SignedText.h"

namespace zelframe {

extern const char* const kUpdateDevKeySetting;  // "update.dev_key": a PEM public key file
extern const char* const kBundleUpdateKeyFile;  // "update_key.pem" at the top of the bundle

namespace UpdateTrust {

std::vector<SignedText::Bytes> trustedKeys();
// True when a trusted key signed `text`; `body` is then the signed part.
// A refusal is logged with its reason.
bool verifyConfigText(const std::string& text, std::string& body);

}  // namespace UpdateTrust

}  // namespace zelframe
