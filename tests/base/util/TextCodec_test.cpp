// The shared Base64 and percent codecs: the RFC 4648 examples, each
// decoder's rules on the texts where they part ways, the encoder's room and
// texts long enough to take more than one pass of the block coder.
#include "base/util/TextCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace zelframe {
namespace {

using base64::DecodeRules;

base64::Bytes bytes(const std::string& s) { return base64::Bytes(s.begin(), s.end()); }

TEST(Base64, EncodesTheRfcExamples) {
  const struct {
    std::string plain;
    const char* coded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb", "+w=="},
      {"\xff\xfe", "//4="},
      {std::string("\0\0\0", 3), "AAAA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64::encode(c.plain.data(), c.plain.size()), c.coded) << c.coded;
    EXPECT_EQ(base64::decode(c.coded, DecodeRules::strict()), bytes(c.plain)) << c.coded;
  }
  // Never a line break, however long the text.
  std::string long_(200, 'x');
  EXPECT_EQ(base64::encode(long_.data(), long_.size()).find('\n'), std::string::npos);
}

TEST(Base64, EncodingKeepsToItsRoom) {
  const struct {
    size_t room;
    const char* text;
  } cases[] = {
      {100, "Zm9v"}, {5, "Zm9v"},  // 3 bytes in 5: four characters and the zero
      {4, "Zm9"},    {2, "Z"},    {1, ""},
  };
  for (const auto& c : cases) {
    char out[101];
    std::memset(out, '#', sizeof out);
    size_t n = base64::encodeInto("foo", 3, out, c.room);
    EXPECT_EQ(std::string(out, n), c.text) << c.room;
    EXPECT_EQ(out[n], '\0') << c.room;
    EXPECT_EQ(out[c.room], '#') << c.room;  // nothing beyond the room
  }
  char untouched = '#';
  EXPECT_EQ(base64::encodeInto("foo", 3, &untouched, 0), 0u);
  EXPECT_EQ(untouched, '#');
}

DecodeRules lenient() {
  DecodeRules r;
  r.shortGroup = DecodeRules::Short::Allow;
  return r;
}
DecodeRules skipping() {
  DecodeRules r = lenient();
  r.foreign = DecodeRules::Foreign::Skip;
  return r;
}
DecodeRules zeroPadding() {
  DecodeRules r;
  r.foreign = DecodeRules::Foreign::Skip;
  r.pad = DecodeRules::Pad::Zero;
  r.emptyRefused = true;
  return r;
}
DecodeRules stopping() {
  DecodeRules r;
  r.foreign = DecodeRules::Foreign::End;
  r.pad = DecodeRules::Pad::End;
  r.shortGroup = DecodeRules::Short::Cut;
  return r;
}

TEST(Base64, EachDecoderKeepsItsRules) {
  const std::optional<std::string> fails;
  const struct {
    const char* rules;
    DecodeRules r;
    std::string text;
    std::optional<std::string> plain;
  } cases[] = {
      {"strict", DecodeRules::strict(), "Zg==", std::string("f")},
      {"strict", DecodeRules::strict(), "Zh==", fails},  // stray bits under the padding
      {"strict", DecodeRules::strict(), "Zg=", fails},
      {"strict", DecodeRules::strict(), "Zm8", fails},
      {"strict", DecodeRules::strict(), "Z===", fails},
      {"strict", DecodeRules::strict(), "Zg==Zg==", fails},
      {"strict", DecodeRules::strict(), "=Zm9", fails},
      {"strict", DecodeRules::strict(), "Zm9v\n", fails},
      {"strict", DecodeRules::strict(), std::string("Zm9v\0", 5), fails},
      {"plain", DecodeRules(), "Zh==", std::string("f")},
      {"plain", DecodeRules(), "Zm9v!", fails},
      {"lenient", lenient(), "Zm8", std::string("fo")},
      {"lenient", lenient(), "Zm9vYg", std::string("foob")},
      {"lenient", lenient(), "Z", fails},
      {"lenient", lenient(), "Zm9v=", fails},
      {"lenient", lenient(), "Zm9==", fails},
      {"lenient", lenient(), "Zm9v\nYg==", fails},
      {"skipping", skipping(), "Zm9v\nYg==", std::string("foob")},
      {"skipping", skipping(), "Zg=\r\n=", std::string("f")},
      {"skipping", skipping(), "Zg==\nZg", fails},
      // Two digits fail, the same two with "==" give one byte.
      {"zero", zeroPadding(), "aQ", fails},
      {"zero", zeroPadding(), "aQ==", std::string("i")},
      {"zero", zeroPadding(), "aG\nVs bG8=", std::string("hello")},
      {"zero", zeroPadding(), "Zg==Zg==", std::string("f\0\0f", 4)},  // an inner "=" is a zero digit
      {"zero", zeroPadding(), "Zg=A", std::string("f")},              // the third "=" drops two
      {"zero", zeroPadding(), "Zm8=", std::string("fo")},
      {"zero", zeroPadding(), "", fails},
      {"zero", zeroPadding(), "*\n", fails},
      // An inner "=" ends the text; so does a foreign character.
      {"stopping", stopping(), "Zm9v=Zm9v", std::string("foo")},
      {"stopping", stopping(), "Zm9v*Zm9v", std::string("foo")},
      {"stopping", stopping(), "Zm8=", std::string("fo")},
      {"stopping", stopping(), "Zm9vY", std::string("foo")},  // a lone digit carries nothing
      {"stopping", stopping(), "Zm9vYg", std::string("foob")},
      {"stopping", stopping(), "=Zm9v", std::string()},
  };
  for (const auto& c : cases) {
    std::optional<base64::Bytes> got = base64::decode(c.text, c.r);
    if (!c.plain)
      EXPECT_FALSE(got) << c.rules << ": " << c.text;
    else
      EXPECT_EQ(got, bytes(*c.plain)) << c.rules << ": " << c.text;
  }
  EXPECT_FALSE(base64::decode(nullptr, 4));
}

TEST(Base64, LongTextsTakeSeveralPasses) {
  // Past the block coder's pass of 3 MiB: "foo" for every group, then "f".
  const size_t groups = (size_t(1) << 20) + 1;
  std::string plain, coded;
  for (size_t i = 0; i < groups; ++i) {
    plain += "foo";
    coded += "Zm9v";
  }
  plain += "f";
  coded += "Zg==";
  EXPECT_EQ(base64::encode(plain.data(), plain.size()), coded);
  std::optional<base64::Bytes> back = base64::decode(coded, DecodeRules::strict());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, bytes(plain));
}

TEST(PercentDecode, StrictAndFormRules) {
  PercentRules form;
  form.plusIsSpace = true;
  form.keepBadEscapes = true;
  const std::optional<std::string> fails;
  const struct {
    const char* rules;
    PercentRules r;
    std::string text;
    std::optional<std::string> plain;
  } cases[] = {
      {"strict", PercentRules(), "a%20b", std::string("a b")},
      {"strict", PercentRules(), "a+b", std::string("a+b")},
      {"strict", PercentRules(), "%41%4a%4A", std::string("AJJ")},
      {"strict", PercentRules(), "%e4%B8%AD", std::string("\xe4\xb8\xad")},
      {"strict", PercentRules(), "%00", std::string("\0", 1)},
      {"strict", PercentRules(), "%2525", std::string("%25")},  // decoded once only
      {"strict", PercentRules(), "50%", fails},
      {"strict", PercentRules(), "%4", fails},
      {"strict", PercentRules(), "%zz", fails},
      {"strict", PercentRules(), "%+1", fails},
      {"form", form, "a+b", std::string("a b")},
      {"form", form, "%2B", std::string("+")},
      {"form", form, "50%", std::string("50%")},
      {"form", form, "%4", std::string("%4")},
      {"form", form, "%zz%41", std::string("%zzA")},
      {"form", form, "%%41", std::string("%A")},
  };
  for (const auto& c : cases) EXPECT_EQ(percentDecode(c.text, c.r), c.plain) << c.rules << ": " << c.text;
}

}  // namespace
}  // namespace zelframe
