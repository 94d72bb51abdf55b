#include "client/Protocol/WyzStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/wyz/WyzTestBytes.h"

namespace {

using namespace wyztest;
using oyb::WyzReader;

// A small structure written by hand, for nesting.
struct Pair : oyb::WyzStructBase {
  int a = 0;
  int b = 0;
  void readFrom(WyzReader& is) {
    a = 0;
    b = 0;
    is.read(a, 0, true);
    is.read(b, 1, false);
  }
  void writeTo(oyb::WyzWriter& os) const {
    os.write(a, 0);
    os.write(b, 1);
  }
};

TEST(WyzWrite, IntegersTakeTheSmallestType) {
  struct Case {
    long long value;
    const char* bytes;
  } cases[] = {
      {0, "0C"},          {127, "00 7F"},      {128, "01 00 80"},         {-128, "00 80"},
      {-129, "01 FF 7F"}, {32767, "01 7F FF"}, {32768, "02 00 00 80 00"}, {-32769, "02 FF FF 7F FF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toHex(written(int(c.value))), toHex(hex(c.bytes))) << c.value;
    EXPECT_EQ(toHex(written(c.value)), toHex(hex(c.bytes))) << c.value;
  }
  EXPECT_EQ(toHex(written(2147483648LL)), "03 00 00 00 00 80 00 00 00");
  EXPECT_EQ(toHex(written(short(-2))), "00 FE");
  EXPECT_EQ(toHex(written(char(0))), "0C");
  EXPECT_EQ(toHex(written(true)), "00 01");
  EXPECT_EQ(toHex(written(false)), "0C");
  // Unsigned 32-bit values are zero-extended into the 64-bit form.
  EXPECT_EQ(toHex(written(4294967295u)), "03 00 00 00 00 FF FF FF FF");
}

TEST(WyzWrite, HeadsStringsFloatsAndContainers) {
  EXPECT_EQ(toHex(written(1, 14)), "E0 01");
  EXPECT_EQ(toHex(written(1, 15)), "F0 0F 01");
  EXPECT_EQ(toHex(written(1, 255)), "F0 FF 01");
  EXPECT_EQ(toHex(written(0.0f)), "04 00 00 00 00");
  EXPECT_EQ(toHex(written(1.5f, 2)), "24 3F C0 00 00");
  EXPECT_EQ(toHex(written(std::string())), "06 00");

  Bytes s255 = written(std::string(255, 'x'));
  ASSERT_EQ(s255.size(), 257u);
  EXPECT_EQ(toHex(Bytes(s255.begin(), s255.begin() + 2)), "06 FF");
  Bytes s256 = written(std::string(256, 'x'));
  ASSERT_EQ(s256.size(), 261u);
  EXPECT_EQ(toHex(Bytes(s256.begin(), s256.begin() + 5)), "07 00 00 01 00");

  EXPECT_EQ(toHex(written(std::vector<char>())), "0D 00 0C");
  EXPECT_EQ(toHex(written(std::vector<char>{1, 2}, 1)), "1D 00 00 02 01 02");
  EXPECT_EQ(toHex(written(std::vector<int>{0, 300})), "09 00 02 0C 01 01 2C");
  Pair p;
  p.a = 1;
  EXPECT_EQ(toHex(written(std::vector<Pair>{p})), "09 00 01 0A 00 01 1C 0B");
  // Keys in ascending order, key at tag 0, value at tag 1.
  EXPECT_EQ(toHex(written(std::map<int, int>{{5, 1}, {2, 0}})), "08 00 02 00 02 1C 00 05 10 01");
}

TEST(WyzWrite, StringOverTheLimitRaisesAndWritesNothing) {
  oyb::WyzWriter w;
  std::string big(oyb::kWyzMaxStringLength + 1, 'a');
  try {
    w.write(big, 3);
    FAIL() << "no exception";
  } catch (const oyb::WyzDecodeInvalidValue& e) {
    EXPECT_STREQ(e.what(), "invalid string size, tag: 3, size: 104857601");
  }
  EXPECT_EQ(w.getLength(), 0u);
}

// ---- reading ----

template <typename T>
T readAt0(const Bytes& b, bool required = true, T start = T()) {
  WyzReader is(b.data(), b.size());
  T v = start;
  is.read(v, 0, required);
  return v;
}

template <typename E, typename F>
std::string raisedText(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("wrong class: ") + e.what();
  }
  return "no exception";
}

TEST(WyzRead, WorkedValues) {
  EXPECT_EQ(readAt0<long long>(hex("01 FF FE")), -2);
  EXPECT_EQ(readAt0<int>(hex("00 80")), -128);
  EXPECT_EQ(readAt0<int>(hex("02 80 00 00 00")), -2147483647 - 1);
  EXPECT_EQ(readAt0<unsigned int>(hex("03 00 00 00 01 00 00 00 05")), 5u);  // low 32 bits
  EXPECT_EQ(readAt0<unsigned int>(hex("02 FF FF FF FF")), 4294967295u);
  EXPECT_EQ(readAt0<float>(hex("04 3F C0 00 00")), 1.5f);
  EXPECT_EQ(readAt0<float>(hex("0C"), true, 9.0f), 0.0f);
  EXPECT_TRUE(readAt0<bool>(hex("00 7F")));
  EXPECT_EQ(readAt0<std::string>(hex("07 00 00 00 02 61 62")), "ab");
  EXPECT_EQ(readAt0<std::vector<char>>(hex("09 00 02 00 01 0C")), (std::vector<char>{1, 0}));
  EXPECT_EQ(readAt0<std::vector<char>>(hex("0D 00 00 02 05 06")), (std::vector<char>{5, 6}));
}

// Which wire types each reading takes. Each row is one reading, each
// column a field of that type at tag 0 carrying a valid payload.
TEST(WyzRead, TypeAcceptanceMatrix) {
  const char* wire[14] = {
      "00 05",
      "01 01 00",
      "02 00 01 00 00",
      "03 00 00 00 01 00 00 00 00",
      "04 3F C0 00 00",
      "05 00 00 00 00 00 00 00 00",
      "06 01 61",
      "07 00 00 00 01 61",
      "08 0C",
      "09 0C",
      "0A 0C 0B",
      "0B",
      "0C",
      "0D 00 0C",
  };
  struct Reading {
    const char* name;
    const char* accepted;  // one letter per wire type: y takes it, n mismatch
    std::function<void(WyzReader&)> read;
  } readings[] = {
      {"int8", "ynnnnnnnnnnnyn",
       [](WyzReader& is) {
         char v;
         is.read(v, 0, true);
       }},
      {"bool", "ynnnnnnnnnnnyn",
       [](WyzReader& is) {
         bool v;
         is.read(v, 0, true);
       }},
      {"int16", "yynnnnnnnnnnyn",
       [](WyzReader& is) {
         short v;
         is.read(v, 0, true);
       }},
      {"int32", "yyynnnnnnnnnyn",
       [](WyzReader& is) {
         int v;
         is.read(v, 0, true);
       }},
      {"int64", "yyyynnnnnnnnyn",
       [](WyzReader& is) {
         long long v;
         is.read(v, 0, true);
       }},
      {"uint32", "yyyynnnnnnnnyn",
       [](WyzReader& is) {
         unsigned v;
         is.read(v, 0, true);
       }},
      {"float", "nnnnynnnnnnnyn",
       [](WyzReader& is) {
         float v;
         is.read(v, 0, true);
       }},
      {"string", "nnnnnnyynnnnnn",
       [](WyzReader& is) {
         std::string v;
         is.read(v, 0, true);
       }},
      {"vector", "nnnnnnnnnynnnn",
       [](WyzReader& is) {
         std::vector<int> v;
         is.read(v, 0, true);
       }},
      {"bytes", "nnnnnnnnnynnny",
       [](WyzReader& is) {
         std::vector<char> v;
         is.read(v, 0, true);
       }},
      {"map", "nnnnnnnnynnnnn",
       [](WyzReader& is) {
         std::map<int, int> v;
         is.read(v, 0, true);
       }},
      {"struct", "nnnnnnnnnnynnn",
       [](WyzReader& is) {
         Pair v;
         is.read(v, 0, false);
       }},
  };
  for (const Reading& r : readings) {
    for (int type = 0; type < 14; ++type) {
      Bytes b = hex(wire[type]);
      WyzReader is(b.data(), b.size());
      if (type == oyb::kWyzStructEnd) {
        // A structure end is never the field: a required reading misses it.
        if (std::string(r.name) != "struct") {
          EXPECT_THROW(r.read(is), oyb::WyzDecodeRequireNotExist) << r.name;
        }
        continue;
      }
      if (r.accepted[type] == 'y') {
        EXPECT_NO_THROW(r.read(is)) << r.name << " of type " << type;
        EXPECT_EQ(is.remaining(), 0u) << r.name << " of type " << type;
      } else {
        EXPECT_THROW(r.read(is), oyb::WyzDecodeMismatch) << r.name << " of type " << type;
      }
    }
  }
}

TEST(WyzRead, MismatchTexts) {
  EXPECT_EQ(raisedText<oyb::WyzDecodeMismatch>([] { readAt0<int>(hex("03 00 00 00 00 00 00 00 01")); }),
            "read 'Int32' type mismatch, tag: 0, get type: 3.");
  EXPECT_EQ(raisedText<oyb::WyzDecodeMismatch>([] { readAt0<int>(hex("04 00 00 00 00")); }),
            "read 'Int32' type mismatch, tag: 0, get type: 4.");
  EXPECT_EQ(raisedText<oyb::WyzDecodeMismatch>([] { readAt0<char>(hex("01 00 01")); }),
            "read 'Char' type mismatch, tag: 0, get type: 1.");
  EXPECT_EQ(raisedText<oyb::WyzDecodeMismatch>([] { readAt0<std::map<int, int>>(hex("09 0C")); }),
            "read 'map' type mismatch, tag: 0, get type: 9.");
  EXPECT_EQ(raisedText<oyb::WyzDecodeMismatch>([] { readAt0<std::vector<char>>(hex("0D 01 00 00")); }),
            "type mismatch, tag: 0, type: 13, 1");
}

TEST(WyzRead, RequiredAndOptional) {
  Bytes empty;
  EXPECT_EQ(raisedText<oyb::WyzDecodeRequireNotExist>([&] { readAt0<int>(empty); }),
            "require field not exist, tag: 0");
  EXPECT_EQ(raisedText<oyb::WyzDecodeRequireNotExist>([&] { readAt0<char>(empty); }),
            "require field not exist, tag: 0.");
  // An absent optional field keeps the value and does not consume the next field.
  Bytes b = hex("10 05");
  WyzReader is(b.data(), b.size());
  int v0 = 42, v1 = 0;
  is.read(v0, 0, false);
  EXPECT_EQ(v0, 42);
  is.read(v1, 1, true);
  EXPECT_EQ(v1, 5);
  // Out of order: the search for tag 1 stops at tag 2, which stays readable.
  Bytes r = hex("20 02 10 01");
  WyzReader rs(r.data(), r.size());
  int a = 0, c = 0;
  EXPECT_THROW(rs.read(c, 1, true), oyb::WyzDecodeRequireNotExist);
  rs.read(a, 2, true);
  EXPECT_EQ(a, 2);
}

// The field sought at the position is taken at once, whatever its head;
// anything else goes through the search.
TEST(WyzRead, TheFieldSoughtWhereverItsHeadLies) {
  struct Case {
    const char* bytes;
    uint8_t tag;
    bool found;
    int value;
    size_t left;
  } cases[] = {
      {"30 07", 3, true, 7, 0},        // the next field
      {"F0 03 07", 3, true, 7, 0},     // a two-byte head with a small tag
      {"F0 20 07", 32, true, 7, 0},    // a two-byte head
      {"10 01 30 07", 3, true, 7, 0},  // past a field before it
      {"40 07", 3, false, -1, 2},      // a later tag: absent, left to be read
      {"F0", 3, false, -1, 1},         // a head cut after its first byte
      {"", 3, false, -1, 0},
  };
  for (const Case& c : cases) {
    Bytes b = hex(c.bytes);
    WyzReader seek(b.data(), b.size());
    EXPECT_EQ(c.found, seek.skipToTag(c.tag)) << c.bytes;
    WyzReader is(b.data(), b.size());
    int v = -1;
    is.read(v, c.tag, false);
    EXPECT_EQ(c.value, v) << c.bytes;
    EXPECT_EQ(c.left, is.remaining()) << c.bytes;
  }
}

// Every kind of field before the wanted tag is skipped.
TEST(WyzRead, UnknownTagsAreSkipped) {
  const char* skipped[] = {
      "00 05",
      "01 01 00",
      "02 00 00 00 01",
      "03 00 00 00 00 00 00 00 01",
      "04 00 00 00 00",
      "05 00 00 00 00 00 00 00 00",
      "06 02 61 62",
      "07 00 00 00 01 61",
      "08 00 01 00 01 16 01 78",
      "09 00 02 0C 0A 0B",
      "0A 00 01 19 0C 0B",
      "0C",
      "0D 00 00 03 01 02 03",
      "F0 01 05",
  };
  for (const char* s : skipped) {
    Bytes b = hex(s);
    // Retag the field to 1 (heads below 15) so that the wanted tag 2 follows.
    if (b[0] < 0xF0) b[0] = static_cast<unsigned char>(0x10 | (b[0] & 0x0F));
    Bytes in = b;
    for (unsigned char x : hex("20 07")) in.push_back(x);
    WyzReader is(in.data(), in.size());
    int v = 0;
    is.read(v, 2, true);
    EXPECT_EQ(v, 7) << s;
    EXPECT_EQ(is.remaining(), 0u) << s;
  }
  // An unknown type cannot be skipped: the tag counts as absent.
  Bytes bad = hex("1E 20 07");
  WyzReader is(bad.data(), bad.size());
  int v = 0;
  EXPECT_THROW(is.read(v, 2, true), oyb::WyzDecodeRequireNotExist);
  Bytes badSimple = hex("0D 01");
  WyzReader bs(badSimple.data(), badSimple.size());
  uint8_t type, tag;
  bs.peekHead(type, tag);
  bs.skip(1);
  EXPECT_EQ(raisedText<oyb::WyzDecodeMismatch>([&] { bs.skipField(type); }),
            "skipField with invalid type, type value: 13, 1.");
  WyzReader us(bad.data(), bad.size());
  EXPECT_EQ(raisedText<oyb::WyzDecodeMismatch>([&] { us.skipField(14); }),
            "skipField with invalid type, type value:14.");
}

TEST(WyzRead, ContainersAndStructures) {
  // A repeated key keeps the first value.
  auto m = readAt0<std::map<int, int>>(hex("08 00 02 00 05 10 01 00 05 10 02"));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[5], 1);
  // Keys out of order are read as well as ascending ones, the first of a
  // repeated key still winning; a value that fails leaves no entry of its
  // own behind.
  struct MapCase {
    const char* bytes;
    std::map<int, int> want;
    bool fails;
  } maps[] = {
      {"08 00 03 00 05 10 01 00 02 10 02 00 05 10 03", {{2, 2}, {5, 1}}, false},
      {"08 00 03 00 02 10 01 00 05 10 02 00 03 10 03", {{2, 1}, {3, 3}, {5, 2}}, false},
      {"08 00 02 00 05 10 01 00 06 16 01 61", {{5, 1}}, true},
      {"08 00 02 00 05 10 01 00 02 16 01 61", {{5, 1}}, true},
  };
  for (const MapCase& c : maps) {
    Bytes bytes = hex(c.bytes);
    WyzReader is(bytes.data(), bytes.size());
    std::map<int, int> got;
    if (c.fails)
      EXPECT_THROW(is.read(got, 0, true), oyb::WyzDecodeMismatch) << c.bytes;
    else
      is.read(got, 0, true);
    EXPECT_EQ(got, c.want) << c.bytes;
  }
  // A map is cleared first; a vector keeps no element past the count.
  std::map<int, int> held{{9, 9}};
  EXPECT_EQ((readAt0<std::map<int, int>>(hex("08 0C"), true, held).size()), 0u);
  EXPECT_EQ(readAt0<std::vector<int>>(hex("09 00 01 0C"), true, std::vector<int>{1, 2, 3}),
            (std::vector<int>{0}));
  // A nested structure with more fields than the reader knows is read
  // whole; reading goes on after its end.
  Bytes b = hex("0A 00 01 10 02 26 01 61 3A 20 01 0B 0B 10 09");
  WyzReader is(b.data(), b.size());
  Pair p;
  int after = 0;
  is.read(p, 0, true);
  is.read(after, 1, true);
  EXPECT_EQ(p.a, 1);
  EXPECT_EQ(p.b, 2);
  EXPECT_EQ(after, 9);
}

// What a map field read into one array holds, and what its reading
// raises, against the same bytes read into a std::map.
template <typename V>
struct MapEntriesRead {
  std::vector<std::pair<int, V>> entries;
  std::string raised;
  size_t position = 0;
};

template <typename V>
MapEntriesRead<V> readMapBothWays(const Bytes& bytes, bool required, bool asEntries) {
  MapEntriesRead<V> out;
  WyzReader is(bytes.data(), bytes.size());
  std::map<int, V> held{{99, V()}};
  out.entries.assign(held.begin(), held.end());
  try {
    if (asEntries) {
      is.readMapEntries(out.entries, 0, required);
    } else {
      is.read(held, 0, required);
    }
  } catch (const oyb::WyzDecodeException& e) {
    out.raised = e.what();
  }
  if (!asEntries) out.entries.assign(held.begin(), held.end());
  out.position = is.position();
  return out;
}

bool operator==(const Pair& a, const Pair& b) { return a.a == b.a && a.b == b.b; }

TEST(WyzRead, MapEntriesHoldWhatAMapHolds) {
  struct Case {
    const char* bytes;
    bool required;
  } ints[] = {
      {"08 00 03 00 02 10 01 00 05 10 02 00 07 10 03", true},  // ascending
      {"08 00 03 00 05 10 01 00 02 10 02 00 05 10 03", true},  // out of order, 5 repeated
      {"08 00 04 00 05 10 01 00 05 10 02 00 01 10 03 00 01 10 04", true},
      {"08 00 02 00 05 10 01 00 06 16 01 61", true},              // a value that fails
      {"08 00 03 00 05 10 01 00 02 10 02 00 03 16 01 61", true},  // fails after keys out of order
      {"08 00 02 00 05 10 01 16 01 61", true},                    // a key that fails
      {"08 0C 10 07", true},                                      // no entries
      {"08 00 FE", true},                                         // a negative count
      {"08 00 02 0C 1C", true},                                   // more entries than bytes
      {"09 0C", true},                                            // no map
      {"18 0C", true},                                            // no field of the tag
      {"18 0C", false},
      {"", false},
  };
  for (const Case& c : ints) {
    SCOPED_TRACE(c.bytes);
    MapEntriesRead<int> want = readMapBothWays<int>(hex(c.bytes), c.required, false);
    MapEntriesRead<int> got = readMapBothWays<int>(hex(c.bytes), c.required, true);
    EXPECT_EQ(got.entries, want.entries);
    EXPECT_EQ(got.raised, want.raised);
    EXPECT_EQ(got.position, want.position);
  }
  // Structures as values: key 5 {1, 2}, key 3 {7}, key 5 again {8}.
  const Bytes structs = hex("08 00 03 00 05 1A 00 01 10 02 0B 00 03 1A 00 07 0B 00 05 1A 00 08 0B");
  MapEntriesRead<Pair> want = readMapBothWays<Pair>(structs, true, false);
  MapEntriesRead<Pair> got = readMapBothWays<Pair>(structs, true, true);
  ASSERT_EQ(got.entries.size(), 2u);
  EXPECT_EQ(got.entries[0].first, 3);
  EXPECT_EQ(got.entries[0].second.a, 7);
  EXPECT_EQ(got.entries[1].first, 5);
  EXPECT_EQ(got.entries[1].second.b, 2);
  EXPECT_EQ(got.entries, want.entries);
  EXPECT_EQ(got.raised, "");
  EXPECT_EQ(got.position, structs.size());
}

TEST(WyzRead, BrokenSizesAreDecodeErrors) {
  struct Case {
    const char* what;
    const char* bytes;
    const char* text;
    std::function<void(WyzReader&)> read;
  } cases[] = {
      {"negative list", "09 02 FF FF FF FF", "invalid size, tag: 0, type: 9, size: -1",
       [](WyzReader& is) {
         std::vector<int> v;
         is.read(v, 0, true);
       }},
      {"list longer than the bytes", "09 02 7F FF FF FF 0C",
       "invalid size, tag: 0, type: 9, size: 2147483647",
       [](WyzReader& is) {
         std::vector<int> v;
         is.read(v, 0, true);
       }},
      {"byte list longer than the bytes", "09 00 03 0C 0C", "invalid size, tag: 0, type: 9, size: 3",
       [](WyzReader& is) {
         std::vector<char> v;
         is.read(v, 0, true);
       }},
      {"negative simple list", "0D 00 00 FF", "invalid size, tag: 0, type: 13, 0, size: -1",
       [](WyzReader& is) {
         std::vector<char> v;
         is.read(v, 0, true);
       }},
      {"simple list longer than the bytes", "0D 00 01 10 00 00",
       "invalid size, tag: 0, type: 13, 0, size: 4096",
       [](WyzReader& is) {
         std::vector<char> v;
         is.read(v, 0, true);
       }},
      {"negative map", "08 00 FE", "invalid map, tag: 0, size: -2",
       [](WyzReader& is) {
         std::map<int, int> v;
         is.read(v, 0, true);
       }},
      {"map longer than the bytes", "08 00 02 0C 1C", "invalid map, tag: 0, size: 2",
       [](WyzReader& is) {
         std::map<int, int> v;
         is.read(v, 0, true);
       }},
      {"long string over the limit", "07 06 40 00 01", "invalid string size, tag: 0, size: 104857601",
       [](WyzReader& is) {
         std::string v;
         is.read(v, 0, true);
       }},
  };
  for (const Case& c : cases) {
    Bytes b = hex(c.bytes);
    WyzReader is(b.data(), b.size());
    EXPECT_EQ(raisedText<oyb::WyzDecodeInvalidValue>([&] { c.read(is); }), c.text) << c.what;
  }
  // A string running past the end, and reading past the end, are overflows.
  Bytes s = hex("06 05 61");
  WyzReader ss(s.data(), s.size());
  std::string v;
  EXPECT_EQ(raisedText<oyb::WyzDecodeException>([&] { ss.read(v, 0, true); }),
            "buffer overflow when peekBuf, over 3.");
}

// Skipping a container whose count is below 1 skips nothing more: the
// field behind it is found, and the position never moves backwards. Reading
// one still refuses the count (the table above).
TEST(WyzRead, CountBelowOneSkipsNothingMore) {
  for (const char* s : {"0D 00 00 FF 20 07", "09 00 FF 20 07", "08 00 FF 20 07", "09 0C 20 07",
                        "0D 00 0C 20 07", "08 02 80 00 00 00 20 07"}) {
    Bytes b = hex(s);
    WyzReader is(b.data(), b.size());
    uint8_t type, tag;
    is.skip(is.peekHead(type, tag));
    EXPECT_NO_THROW(is.skipField(type)) << s;
    EXPECT_EQ(is.position(), b.size() - 2) << s;
    WyzReader rs(b.data(), b.size());
    int v = 0;
    EXPECT_NO_THROW(rs.read(v, 2, true)) << s;
    EXPECT_EQ(v, 7) << s;
  }
}

Bytes nestedStructs(int depth, bool asMembers) {
  Bytes b;
  for (int i = 0; i < depth; ++i) b.push_back(asMembers ? 0x2A : 0x0A);  // structure at tag 2 or 0
  for (int i = 0; i < depth; ++i) b.push_back(0x0B);
  return b;
}

// Recursion through a structure that holds itself, as the game's are not.
struct Deep : oyb::WyzStructBase {
  std::vector<Deep> inner;
  void readFrom(WyzReader& is) { is.read(inner, 0, false); }
};

TEST(WyzRead, NestingIsCapped) {
  // Skipped nesting: 64 levels pass, 65 are refused (so the field behind is not found).
  for (int depth : {64, 65}) {
    Bytes b = nestedStructs(depth, true);
    b.push_back(0x30);
    b.push_back(0x07);
    WyzReader is(b.data(), b.size());
    int v = 0;
    is.read(v, 3, false);
    EXPECT_EQ(v, depth <= oyb::kWyzMaxDepth ? 7 : 0) << depth;
  }
  // Read nesting: a list inside a structure inside a list ...
  Bytes b;
  const int levels = 40;
  for (int i = 0; i < levels; ++i) {
    for (unsigned char x : hex("09 00 01 0A")) b.push_back(x);
  }
  for (int i = 0; i < levels; ++i) b.push_back(0x0B);
  Deep d;
  WyzReader is(b.data(), b.size());
  EXPECT_THROW(d.readFrom(is), oyb::WyzDecodeInvalidValue);
  EXPECT_EQ(is.depth(), 0);
}

TEST(WyzWriter, GrowsToTwiceTheNeed) {
  oyb::BufferWriter w;
  w.append("abc", 3);
  w.reserve(10);
  w.append("defgh", 5);
  EXPECT_EQ(w.getLength(), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.getBuffer()), 8), "abcdefgh");
}

// Room reserved or not, long blocks landing before, inside and past it,
// single bytes after them: every byte written comes out once, in order,
// and a writer taken empty starts again from nothing.
TEST(WyzWriter, EveryByteWrittenComesOutOnceInOrder) {
  struct Case {
    const char* name;
    size_t reserve;              // 0: none
    std::vector<size_t> writes;  // a block of that length; 1 is a single byte
  } cases[] = {
      {"bytes only", 0, std::vector<size_t>(70, 1)},          {"a long block first", 0, {5000, 1, 3, 1}},
      {"a long block after bytes", 0, {1, 1, 7, 5000, 1, 1}}, {"room for all", 6000, {1, 7, 5000, 1, 300, 1}},
      {"room too small", 100, {1, 7, 5000, 1, 300, 1}},       {"room filled exactly", 5010, {1, 1, 8, 5000}},
      {"past exact room", 5010, {1, 1, 8, 5000, 1, 2}},       {"empty blocks", 16, {0, 1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    oyb::BufferWriter w;
    for (int round = 0; round < 2; ++round) {
      if (c.reserve) w.reserve(c.reserve);
      std::vector<unsigned char> want;
      unsigned char next = 1;
      for (size_t n : c.writes) {
        std::vector<unsigned char> block(n);
        for (auto& b : block) b = next++;
        if (n == 1)
          w.appendByte(block[0]);
        else
          w.append(block.data(), n);
        want.insert(want.end(), block.begin(), block.end());
        ASSERT_EQ(w.getLength(), want.size()) << c.name;
      }
      EXPECT_EQ(w.bytes(), want) << c.name;
      EXPECT_EQ(w.takeBytes(), want) << c.name << " round " << round;
      EXPECT_EQ(w.getLength(), 0u) << c.name;
    }
  }
}

}  // namespace

namespace {

// A variant's policy: one exception class for everything, and a structure
// end that answers a search for tag 0.
struct OneErrorPolicy {
  [[noreturn]] static void fail(oyb::WyzError, const std::string& text) {
    throw oyb::WyzDecodeException(text);
  }
  static const bool kStructEndMatchesTag = true;
};
using VariantReader = oyb::WyzInputStream<oyb::BufferReader, OneErrorPolicy>;
using VariantWriter = oyb::WyzOutputStream<oyb::BufferWriter, OneErrorPolicy>;

TEST(WyzVariant, SameBytesItsOwnErrors) {
  VariantWriter w;
  w.write(32768, 0);
  w.write(std::string("ab"), 15);
  EXPECT_EQ(toHex(w.bytes()), "02 00 00 80 00 F6 0F 02 61 62");

  Bytes b = w.bytes();
  VariantReader is(b.data(), b.size());
  int v = 0;
  std::string s;
  is.read(v, 0, true);
  is.read(s, 15, true);
  EXPECT_EQ(v, 32768);
  EXPECT_EQ(s, "ab");

  // A mismatch is the one class, not the game's subclass.
  VariantReader ms(b.data(), b.size());
  short n = 0;
  try {
    ms.read(n, 0, true);
    FAIL() << "no exception";
  } catch (const oyb::WyzDecodeMismatch&) {
    FAIL() << "the game's class";
  } catch (const oyb::WyzDecodeException& e) {
    EXPECT_STREQ(e.what(), "read 'Short' type mismatch, tag: 0, get type: 2.");
  }
  // Tag 0 wanted where a structure ends: the end counts as the field.
  Bytes end = hex("0B");
  VariantReader es(end.data(), end.size());
  EXPECT_EQ(raisedText<oyb::WyzDecodeException>([&] { es.read(v, 0, true); }),
            "read 'Int32' type mismatch, tag: 0, get type: 11.");
  oyb::WyzReader gs(end.data(), end.size());
  EXPECT_EQ(raisedText<oyb::WyzDecodeRequireNotExist>([&] { gs.read(v, 0, true); }),
            "require field not exist, tag: 0");
}

}  // namespace
