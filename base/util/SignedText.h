// Texts with a detached Ed25519 signature in their last line,
// "#sig ed25519 <base64>", over every byte before that line; an INI reader
// takes the line for a comment. Also the SHA-256 digests the signed texts
// name and the key files (PEM) of both halves.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zelframe {
namespace SignedText {

typedef std::vector<uint8_t> Bytes;

extern const char* const kSignaturePrefix;  // "#sig ed25519 "
const size_t kKeyBytes = 32;
const size_t kSignatureBytes = 64;

// Standard base64 with padding; decoding refuses anything else, a text
// with stray bits in its padding included (false).
std::string base64Encode(const Bytes& bytes);
bool base64Decode(const std::string& text, Bytes& out);

// The text split at its signature line: `body` every byte before it,
// `signature` the decoded 64 bytes. False when the last line (a final line
// break allowed) is no well-formed signature line.
bool split(const std::string& text, std::string& body, Bytes& signature);
// The body followed by its signature line (a line break is put before it
// when the body does not end in one); empty when the key is no key.
std::string sign(const std::string& body, const Bytes& privateKey);
// True when `text` is signed by one of `publicKeys`; `body` is then the
// signed part.
bool verify(const std::string& text, const std::vector<Bytes>& publicKeys, std::string& body);

// A new key pair from the system's random source.
bool generateKeyPair(Bytes& privateKey, Bytes& publicKey);
// The raw 32 bytes of a PEM key, or false.
bool readPrivateKeyPem(const std::string& pem, Bytes& privateKey);
bool readPublicKeyPem(const std::string& pem, Bytes& publicKey);
std::string privateKeyPem(const Bytes& privateKey);
std::string publicKeyPem(const Bytes& publicKey);

// Lower-case hexadecimal SHA-256 of the bytes, or of a file read in pieces
// (empty when it cannot be read).
std::string sha256Hex(const void* data, size_t length);
std::string sha256OfFile(const std::string& path);
// A SHA-256 text as the signed texts carry it: 64 hexadecimal digits.
bool isSha256Text(const std::string& text);
// Equal digests, whatever the case of the letters.
bool sameSha256(const std::string& a, const std::string& b);

}  // namespace SignedText
}  // namespace zelframe
