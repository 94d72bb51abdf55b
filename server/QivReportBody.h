// The body of an analytics report as the report server reads it: RC4 under
// the shared key over everything, and from 256 bytes of JSON on a 4-byte
// big-endian length before the gzip stream of the text. Written apart from
// the client's own cipher and compression, so that the two cannot share a
// misreading. Header only, so that a user links nothing but zlib for it.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>

namespace localserver {

constexpr const char* kQivDefaultKey = "b85d1e47c290fa63d7b1e05c94a82f6e";

// The published RC4: key schedule over the key's bytes, then the stream
// combined with the data from its first byte.
inline std::string qivRc4(std::string data, const std::string& key) {
  if (key.empty()) return data;
  uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = uint8_t(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + uint8_t(key[size_t(i) % key.size()])) & 0xFF;
    std::swap(s[i], s[j]);
  }
  int i = 0, j = 0;
  for (char& c : data) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    c = char(uint8_t(c) ^ s[(s[i] + s[j]) & 0xFF]);
  }
  return data;
}

// The JSON text of a report; none, with the reason, when the body does not
// open. `encoding` is the request's Content-Encoding.
inline std::optional<std::string> decodeQivReportBody(const std::string& body, const std::string& encoding,
                                                      const std::string& key, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return std::optional<std::string>();
  };
  std::string plain = qivRc4(body, key);
  if (encoding == "rc4") return plain;
  if (encoding != "rc4,gzip") return fail("unknown Content-Encoding");
  if (plain.size() < 4) return fail("no length before the gzip stream");
  uint32_t length = uint32_t(uint8_t(plain[0])) << 24 | uint32_t(uint8_t(plain[1])) << 16 |
                    uint32_t(uint8_t(plain[2])) << 8 | uint32_t(uint8_t(plain[3]));
  constexpr uint32_t kMaxText = 16u << 20;
  if (length > kMaxText) return fail("length beyond 16 MiB");
  std::string text(length, '\0');
  z_stream zs{};
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return fail("inflate does not start");
  zs.next_in = reinterpret_cast<Bytef*>(&plain[4]);
  zs.avail_in = uInt(plain.size() - 4);
  zs.next_out = reinterpret_cast<Bytef*>(&text[0]);
  zs.avail_out = uInt(length);
  int rc = length ? inflate(&zs, Z_FINISH) : Z_STREAM_END;
  uLong out = zs.total_out;
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return fail("gzip stream broken, cut or longer than its length");
  if (out != length) return fail("gzip stream shorter than its length");
  return text;
}

}  // namespace localserver
