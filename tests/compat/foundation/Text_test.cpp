#include <gtest/gtest.h>

#include "compat/foundation/Text.h"
#include "compat/foundation/URL.h"

using namespace fnd;

TEST(Text, Utf8ChecksGiveNoStringForBadInput) {
  struct Case {
    std::string bytes;
    bool ok;
  } cases[] = {
      {"plain", true},
      {"\xe4\xb8\xad\xe6\x96\x87", true},
      {"\xf0\x9f\x98\x80", true},
      {"\xe4\xb8", false},          // cut short
      {"\x80", false},              // stray continuation
      {"\xc0\xaf", false},          // overlong
      {"\xed\xa0\x80", false},      // surrogate
      {"\xf4\x90\x80\x80", false},  // above U+10FFFF
      // Past and across the eight plain bytes read at once.
      {"abcdefgh\xe4\xb8\xad", true},
      {"abcdefgh\x80", false},
      {"abcdefg\xe4\xb8\xad"
       "abcdefgh",
       true},
      {"abcdefg\xe4\xb8"
       "abcdefgh",
       false},
      {"abcdefghijklmnop\xc0\xaf", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isValidUTF8(c.bytes), c.ok) << c.bytes;
    EXPECT_EQ(stringWithUTF8Bytes(bytesOf(c.bytes)).has_value(), c.ok);
  }
}

TEST(Text, Gb18030Fallback) {
  // "中文" in GB18030, then a byte that is not.
  Bytes gb{0xd6, 0xd0, 0xce, 0xc4};
  EXPECT_FALSE(stringWithUTF8Bytes(gb));
  EXPECT_EQ(stringWithUTF8OrGB18030Bytes(gb).value(), "\xe4\xb8\xad\xe6\x96\x87");
  EXPECT_EQ(stringWithUTF8OrGB18030Bytes(bytesOf("ok")).value(), "ok");
  EXPECT_FALSE(stringWithGB18030Bytes(Bytes{0xd6}));
}

TEST(Text, HexAndBase64) {
  Bytes b{0x00, 0x1f, 0xab, 0xff};
  EXPECT_EQ(hexLower(b), "001fabff");
  EXPECT_EQ(hexUpper(b), "001FABFF");
  EXPECT_EQ(bytesFromHex("001FabfF").value(), b);
  EXPECT_FALSE(bytesFromHex("abc"));
  EXPECT_FALSE(bytesFromHex("zz"));
  struct Case {
    const char* plain;
    const char* b64;
  } cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
               {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
  for (const Case& c : cases) {
    EXPECT_EQ(base64Encode(std::string(c.plain)), c.b64);
    EXPECT_EQ(stringOf(base64Decode(c.b64).value()), c.plain);
  }
  EXPECT_EQ(stringOf(base64Decode("Zm8").value()), "fo");  // padding left out
  EXPECT_FALSE(base64Decode("Zm9v\nYg=="));
  EXPECT_EQ(stringOf(base64Decode("Zm9v\nYg==", true).value()), "foob");
  EXPECT_FALSE(base64Decode("Z"));
  EXPECT_FALSE(base64Decode("Zg==Zg=="));
  EXPECT_FALSE(base64Decode("Zm9v="));
}

TEST(Text, PercentEscapesWithTheSetsInUse) {
  struct Case {
    std::string in, also, out;
  } cases[] = {
      // Legal URL characters stay; illegal ones and '%' are escaped.
      {"a b&c=d/e?f:g#h", "", "a%20b&c=d/e?f:g#h"},
      {"100%\"<>{}|\\^`[]", "", "100%25%22%3C%3E%7B%7D%7C%5C%5E%60%5B%5D"},
      {"\xe4\xb8\xad", "", "%E4%B8%AD"},
      {"~-._!'()*", "", "~-._!'()*"},
      // The query-value set escapes the reserved characters as well.
      {"a!*'();:@&=+$,/?%#[]b", kQueryValueEscapes,
       "a%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5Db"},
      // The set with a typographic apostrophe and no '@': ASCII ' and @ stay.
      {"it's@x", "!*\xe2\x80\x99();:&=+$,/?%#[]", "it's@x"},
  };
  for (const Case& c : cases) EXPECT_EQ(percentEscape(c.in, c.also), c.out) << c.in;
  EXPECT_EQ(percentEscape("a b", "", " "), "a b");
  EXPECT_EQ(percentUnescape("a%20b%E4%B8%AD+c").value(), "a b\xe4\xb8\xad+c");
  EXPECT_FALSE(percentUnescape("50%"));
  EXPECT_FALSE(percentUnescape("%zz"));
  EXPECT_FALSE(percentUnescape("%FF"));  // not UTF-8
}

TEST(Text, NumericVersionComparison) {
  struct Case {
    const char* a;
    const char* b;
    NSComparisonResult r;
  } cases[] = {
      {"1.2.10", "1.2.6", NSOrderedDescending}, {"1.2.6", "1.2.6", NSOrderedSame},
      {"1.0", "1.2.6", NSOrderedAscending},     {"6.0", "6.0", NSOrderedSame},
      {"10.3", "6.0", NSOrderedDescending},     {"5.1.1", "6.0", NSOrderedAscending},
      {"6", "6.0", NSOrderedAscending},         {"07", "7", NSOrderedSame},
      {"1.2a", "1.2b", NSOrderedAscending},     {"", "", NSOrderedSame},
      {"2", "", NSOrderedDescending},           {"99999999999999999999", "1", NSOrderedDescending},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compareNumeric(c.a, c.b), c.r) << c.a << " vs " << c.b;
    EXPECT_EQ(compareNumeric(c.b, c.a), -c.r) << c.b << " vs " << c.a;
  }
}

TEST(URL, Parts) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
    const char* query;
    const char* fragment;
  } cases[] = {
      {"http://example.com", "http", "example.com", -1, "", "", ""},
      {"https://u:pw@Example.com:8443/a/b%20c/?x=1&y=%41#frag", "https", "Example.com", 8443, "/a/b c",
       "x=1&y=%41", "frag"},
      {"mlumoapi://share/to_fri?title=dA==&b=2", "mlumoapi", "share", -1, "/to_fri", "title=dA==&b=2", ""},
      {"http://[::1]:80/x", "http", "::1", 80, "/x", "", ""},
      {"wx1234://oauth?code=abc", "wx1234", "oauth", -1, "", "code=abc", ""},
      {"file:///tmp/a.png", "file", "", -1, "/tmp/a.png", "", ""},
      {"/relative/path?q", "", "", -1, "/relative/path", "q", ""},
      {"mailto:someone@x.org", "mailto", "", -1, "someone@x.org", "", ""},
  };
  for (const Case& c : cases) {
    std::optional<NSURL> u = NSURL::URLWithString(c.text);
    ASSERT_TRUE(u) << c.text;
    EXPECT_EQ(u->scheme(), c.scheme) << c.text;
    EXPECT_EQ(u->host(), c.host) << c.text;
    EXPECT_EQ(u->port(), c.port) << c.text;
    EXPECT_EQ(u->path(), c.path) << c.text;
    EXPECT_EQ(u->query(), c.query) << c.text;
    EXPECT_EQ(u->fragment(), c.fragment) << c.text;
    EXPECT_EQ(u->absoluteString(), c.text);
  }
  auto u = NSURL::URLWithString("https://h/a/b%2Fc/d.tar.gz").value();
  EXPECT_EQ(u.pathComponents(), (std::vector<std::string>{"/", "a", "b/c", "d.tar.gz"}));
  EXPECT_EQ(u.lastPathComponent(), "d.tar.gz");
  EXPECT_EQ(u.pathExtension(), "gz");
  EXPECT_EQ(u.resourceSpecifier(), "//h/a/b%2Fc/d.tar.gz");
  EXPECT_TRUE(NSURL::URLWithString("http://h/?")->hasQuery());
  EXPECT_FALSE(NSURL::URLWithString("http://h/")->hasQuery());
  for (const char* bad : {"", "http://a b", "http://h/\xe4\xb8\xad", "http://h/%g0", "http://h:99999/",
                          "http://h:8x/", "http://h/{x}"})
    EXPECT_FALSE(NSURL::URLWithString(bad)) << bad;
}

// An authority as the URL parser reads it, where a plain split would keep
// the text or take what the parser refuses.
TEST(URL, AuthorityAsTheParserReadsIt) {
  struct Case {
    const char* text;
    bool url;
    const char* host;
    const char* user;
    const char* path;
    const char* fragment;
  } cases[] = {
      {"http://ho%41st/x", true, "hoAst", "", "/x", ""},
      {"http://1.2.3/", true, "1.2.0.3", "", "/", ""},
      {"http://0x7f.1:8/", true, "127.0.0.1", "", "/", ""},
      {"http://[fe80::1%25eth0]:80/", true, "fe80::1%25eth0", "", "/", ""},
      {"http://u%41:p@h/a/../b", true, "h", "u%41", "/a/../b", ""},
      {"http://h/p?q#f#g", true, "h", "", "/p", "f#g"},
      {"http://h#", true, "h", "", "", ""},
      {"//h:81/x?q", true, "h", "", "/x", ""},
      {"myapp:///x/y", true, "", "", "/x/y", ""},
      {"tv8a7e61://", true, "", "", "", ""},
      {"app://?a=1#f", true, "", "", "", "f"},
      {"http://a@b@c/", false, "", "", "", ""},
      {"http://[v1.x]/", false, "", "", "", ""},
      {"http://h;type=a/", false, "", "", "", ""},
      {"http://user@/x", false, "", "", "", ""},
      {"file://host/tmp/a", false, "", "", "", ""},
  };
  for (const Case& c : cases) {
    std::optional<NSURL> u = NSURL::URLWithString(c.text);
    ASSERT_EQ(c.url, bool(u)) << c.text;
    if (!u) continue;
    EXPECT_EQ(u->host(), c.host) << c.text;
    EXPECT_EQ(u->user(), c.user) << c.text;
    EXPECT_EQ(u->path(), c.path) << c.text;
    EXPECT_EQ(u->fragment(), c.fragment) << c.text;
    EXPECT_EQ(u->absoluteString(), c.text);
  }
  EXPECT_TRUE(NSURL::URLWithString("http://h#")->hasFragment());
  EXPECT_FALSE(NSURL::URLWithString("http://h/")->hasFragment());
  auto rel = NSURL::URLWithString("//h:81/x?q").value();
  EXPECT_EQ("", rel.scheme());
  EXPECT_EQ(81, rel.port());
  EXPECT_EQ("q", rel.query());
  EXPECT_EQ(8, NSURL::URLWithString("http://0x7f.1:8/")->port());
}
