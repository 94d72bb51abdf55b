// The text codecs every layer shares. Base64 with the RFC 4648 alphabet
// ("+" and "/"), "=" padding and never a line break, on OpenSSL's block
// coder, and percent decoding. The decoders of the SDKs and the
// services disagree on padding, foreign characters and a short last group;
// `DecodeRules` names each choice so that they all share one decoder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelframe {
namespace base64 {

typedef std::vector<uint8_t> Bytes;

std::string encode(const void* data, size_t length);
inline std::string encode(const Bytes& bytes) { return encode(bytes.data(), bytes.size()); }
// Into `out` with room for `room` bytes: a character only while one byte of
// room is left for the zero byte, which always ends the text (nothing at all
// when room is 0). Returns the count of characters.
size_t encodeInto(const void* data, size_t length, char* out, size_t room);

struct DecodeRules {
  // A character that is neither an alphabet digit nor "=".
  enum class Foreign {
    Refuse,  // fails the text
    Skip,    // is left out (line breaks, blanks)
    End,     // ends the text
  };
  enum class Pad {
    Closing,  // one or two complete the last group; nothing may follow them
    End,      // the first one ends the text
    Zero,     // the digit 0 wherever it stands; a third or fourth "=" in the
              // last group drops two or one of its bytes
  };
  // A last group of fewer than four characters.
  enum class Short {
    Refuse,
    Allow,  // two or three digits give one or two bytes; a lone digit fails
    Cut,    // k characters give k - 1 bytes, a lone digit none
  };
  Foreign foreign = Foreign::Refuse;
  Pad pad = Pad::Closing;
  Short shortGroup = Short::Refuse;
  bool canonical = false;     // the bits the padding drops must be zero
  bool emptyRefused = false;  // a text without a single character fails

  // Exactly one text per byte sequence: whole padded groups, nothing else.
  static DecodeRules strict() {
    DecodeRules r;
    r.canonical = true;
    return r;
  }
};

std::optional<Bytes> decode(const char* text, size_t length, const DecodeRules& rules = DecodeRules());
inline std::optional<Bytes> decode(const std::string& text, const DecodeRules& rules = DecodeRules()) {
  return decode(text.data(), text.size(), rules);
}

}  // namespace base64

// "%XX" replaced by its byte.
struct PercentRules {
  bool plusIsSpace = false;     // form encoding: "+" stands for a blank
  bool keepBadEscapes = false;  // a "%" without two hex digits stays as it
                                // is; otherwise the text fails
};
std::optional<std::string> percentDecode(const std::string& text, const PercentRules& rules = PercentRules());

}  // namespace zelframe
