#include "base/util/TextCodec.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace zelframe {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The block coder counts in int: feed it pieces well below that.
const size_t kPieceGroups = 1u << 20;

bool isDigit(char c) { return c != '\0' && std::memchr(kAlphabet, c, 64) != nullptr; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

namespace base64 {

size_t encodeInto(const void* data, size_t length, char* out, size_t room) {
  if (!out || room == 0) return 0;
  out[0] = '\0';
  const size_t whole = (length + 2) / 3 * 4;
  if (whole >= room) {
    // Cut: code all of it aside and keep what fits.
    std::string text = encode(data, length);
    size_t n = std::min(text.size(), room - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return n;
  }
  const unsigned char* in = static_cast<const unsigned char*>(data);
  size_t written = 0;
  for (size_t at = 0; at < length;) {
    size_t n = std::min(length - at, kPieceGroups * 3);
    written += size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out + written), in + at, int(n)));
    at += n;
  }
  out[written] = '\0';
  return written;
}

std::string encode(const void* data, size_t length) {
  if (length == 0) return std::string();
  std::string out((length + 2) / 3 * 4 + 1, '\0');
  out.resize(encodeInto(data, length, &out[0], out.size()));
  return out;
}

std::optional<Bytes> decode(const char* text, size_t length, const DecodeRules& rules) {
  if (!text) return std::nullopt;
  // Gather the characters the rules keep: digits, and "=" where it counts
  // as a digit; the closing padding is counted aside.
  std::string kept;
  kept.reserve(length + 3);
  size_t closing = 0;
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (isDigit(c)) {
      if (closing) return std::nullopt;  // data after the padding
      kept += c;
    } else if (c == '=') {
      if (rules.pad == DecodeRules::Pad::End) break;
      if (rules.pad == DecodeRules::Pad::Zero)
        kept += c;
      else
        ++closing;
    } else if (rules.foreign == DecodeRules::Foreign::Skip) {
      continue;
    } else if (rules.foreign == DecodeRules::Foreign::End) {
      break;
    } else {
      return std::nullopt;
    }
  }
  if (rules.emptyRefused && kept.empty() && closing == 0) return std::nullopt;
  if (closing > 2 || (closing && (kept.size() + closing) % 4)) return std::nullopt;
  const size_t rest = kept.size() % 4;
  if (rest && !closing) {
    if (rules.shortGroup == DecodeRules::Short::Refuse) return std::nullopt;
    if (rest == 1) {
      if (rules.shortGroup == DecodeRules::Short::Allow) return std::nullopt;
      kept.pop_back();  // a lone digit carries no byte
    }
  }
  kept.append((4 - kept.size() % 4) % 4, '=');
  if (kept.empty()) return Bytes();

  // The block coder reads "=" as the digit 0 and keeps its bytes; the
  // last group's padding says how many of them to drop.
  const size_t n = kept.size();
  const size_t drop = kept[n - 2] == '=' ? 2 : kept[n - 1] == '=' ? 1 : 0;
  Bytes out(n / 4 * 3);
  const unsigned char* in = reinterpret_cast<const unsigned char*>(kept.data());
  for (size_t at = 0, put = 0; at < n;) {
    size_t piece = std::min(n - at, kPieceGroups * 4);
    int got = EVP_DecodeBlock(out.data() + put, in + at, int(piece));
    if (got < 0) return std::nullopt;
    put += size_t(got);
    at += piece;
  }
  if (rules.canonical) {
    for (size_t k = out.size() - drop; k < out.size(); ++k)
      if (out[k]) return std::nullopt;
  }
  out.resize(out.size() - drop);
  return out;
}

}  // namespace base64

std::optional<std::string> percentDecode(const std::string& text, const PercentRules& rules) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+' && rules.plusIsSpace) {
      out += ' ';
      continue;
    }
    if (c != '%') {
      out += c;
      continue;
    }
    int hi = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
    int lo = hi >= 0 ? hexValue(text[i + 2]) : -1;
    if (lo < 0) {
      if (!rules.keepBadEscapes) return std::nullopt;
      out += c;
      continue;
    }
    out += char(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace zelframe
