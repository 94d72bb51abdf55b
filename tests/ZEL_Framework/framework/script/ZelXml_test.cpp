#include "ZEL_Framework/framework/script/ZelXml.h"

#include <gtest/gtest.h>

#include "support/script/LuaEngineFixture.h"

extern "C" {
#include <lua.h>
}

using zeltest::LuaEngineFixture;

namespace {

// Renders an element table as text, so a whole parse compares in one line:
// tag{attr=value,...}[child,...] with text children quoted.
const char kDump[] =
    "function dump(e)\n"
    "  if type(e) ~= 'table' then return string.format('%q', e) end\n"
    "  local keys = {}\n"
    "  for k, v in pairs(e) do if type(k) == 'string' then keys[#keys + 1] = k .. '=' .. v end end\n"
    "  table.sort(keys)\n"
    "  local parts = {}\n"
    "  for i = 1, #e do parts[i] = dump(e[i]) end\n"
    "  return tostring(e[0]) .. '{' .. table.concat(keys, ',') .. '}[' .. table.concat(parts, ',') .. ']'\n"
    "end\n"
    "function dumpAll(...)\n"
    "  local out = {}\n"
    "  for i = 1, select('#', ...) do out[i] = dump((select(i, ...))) end\n"
    "  return table.concat(out, ' | ')\n"
    "end\n";

class ZelXmlTest : public ::testing::Test {
 protected:
  LuaEngineFixture lua;
  void SetUp() override { lua.run(kDump); }
  std::string parse(const std::string& doc) {
    lua_pushstring(lua.L(), doc.c_str());
    lua_setglobal(lua.L(), "doc");
    lua.run("out = dumpAll(xml.eval(doc))");
    return lua.string("out");
  }
};

struct Doc {
  const char* text;
  const char* parsed;
};

TEST_F(ZelXmlTest, ParsesATableOfDocuments) {
  const Doc docs[] = {
      {"<a x=\"1\" y='two'>text<b/>more</a>", "a{x=1,y=two}[\"text\",b{}[],\"more\"]"},
      {"<?xml version=\"1.0\"?><!-- note --><!DOCTYPE a><?pi x?><a>t</a>", "a{}[\"t\"]"},
      // An end tag with the wrong name closes the innermost element.
      {"<a><b>t</c>u</a>", "a{}[b{}[\"t\"],\"u\"]"},
      // Text keeps inner blanks and loses the outer ones.
      {"<a>  one two  </a>", "a{}[\"one two\"]"},
      {"<a><![CDATA[<raw> &amp;]]></a>", "a{}[\"<raw> &\"]"},
      {"<a v=\"x y\"/>", "a{v=x y}[]"},
      {"<a v = \"1\" w=\"2\"/>", "a{w=2}[]"},
      {"<a t=\"&lt;&amp;&gt;&quot;&apos;\"/>", "a{t=<&>\"'}[]"},
      {"<a>&#230;&#177;&#137;</a>", "a{}[\"\346\261\211\"]"},
      {"<a>&#023;&#177;x&#12;&#099;</a>", "a{}[\"\027\261x&#12;&#099;\"]"},
      {"<a>&amp;lt;</a>", "a{}[\"&lt;\"]"},
      // Unclosed: the first element, then every element still open.
      {"<a><b><c>x", "a{}[b{}[c{}[\"x\"]]] | b{}[c{}[\"x\"]] | c{}[\"x\"]"},
      // Only the first top-level element counts.
      {"lead<a/><b/>", "a{}[]"},
      {"<a><!-- never closed", "a{}[]"},
      {"<a x=>y</a>", "a{}[\"y\"]"},
      {"<a/x>", "a/{}[]"},
  };
  for (const Doc& d : docs) EXPECT_EQ(d.parsed, parse(d.text)) << d.text;
  lua.run("n = select('#', xml.eval('just text'))");
  EXPECT_EQ(0, lua.number("n"));
}

TEST_F(ZelXmlTest, ElementsUseTheXmlTableAsMethods) {
  lua.run(
      "xml.str = function(e) return 'E:' .. e[0] end\n"
      "e = xml.eval('<a/>') s = tostring(e) f = (e.encode == xml.encode)");
  EXPECT_EQ("E:a", lua.string("s"));
  lua.run("assert(f)");
}

TEST_F(ZelXmlTest, EncodesAndRegistersCodes) {
  lua.run(
      "a = xml.encode('<a&b>') b = xml.encode('\\200A') n = select('#', xml.encode()) "
      "m = select('#', xml.encode('a', 'b'))");
  EXPECT_EQ("&lt;a&amp;b&gt;", lua.string("a"));
  EXPECT_EQ("&#200;A", lua.string("b"));
  EXPECT_EQ(0, lua.number("n"));
  EXPECT_EQ(0, lua.number("m"));
  lua.run("ok, err = pcall(xml.registerCode, '&', '&x;')");
  EXPECT_EQ("ZelXml ERROR: code already exists.", lua.string("err"));
  // The code table is the process's, built once and kept by every engine:
  // each run registers a code of its own.
  static int xmlCodeRun = 0;
  const std::string plain = "%" + std::to_string(++xmlCodeRun) + "%";
  const std::string code = "&pc" + std::to_string(xmlCodeRun) + ";";
  lua.run("xml.registerCode('" + plain + "', '" + code + "') c = xml.encode('" + plain +
          "&') d = xml.eval('<a>" + code + "amp;</a>')[1]");
  EXPECT_EQ(code + "&amp;", lua.string("c"));
  EXPECT_EQ(plain + "amp;", lua.string("d"));
  lua.run("ok, err = pcall(xml.registerCode, '" + plain + "', '&x;')");
  EXPECT_EQ("ZelXml ERROR: code already exists.", lua.string("err"));
}

TEST_F(ZelXmlTest, DeepNestingIsRefusedAndTruncatedTextIsSafe) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<a>";
  lua_pushstring(lua.L(), deep.c_str());
  lua_setglobal(lua.L(), "deep");
  lua.run("ok, err = pcall(xml.eval, deep)");
  EXPECT_EQ("ZelXml ERROR: elements nested deeper than 200.", lua.string("err"));
  for (const char* cut : {"<", "<a", "<a x='", "<a><![CDATA[x", "<a>&#1", "<a>&#", "<!--", "<a></"})
    EXPECT_NO_FATAL_FAILURE(parse(cut)) << cut;
}

TEST_F(ZelXmlTest, LoadsFilesInsideTheRootsOnly) {
  std::string inside = lua.dirs().bundle() + "/doc.xml";
  ASSERT_TRUE(zeltest::writeBytes(inside, {'<', 'r', '/', '>'}));
  std::string outside = lua.dirs().bundle() + "/../doc.xml";
  ASSERT_TRUE(zeltest::writeBytes(outside, {'<', 'r', '/', '>'}));
  lua_pushstring(lua.L(), inside.c_str());
  lua_setglobal(lua.L(), "inside");
  lua_pushstring(lua.L(), outside.c_str());
  lua_setglobal(lua.L(), "outside");
  lua.run(
      "a = xml.load(inside)[0] n = select('#', xml.load(outside)) m = select('#', xml.load(inside .. 'x'))");
  EXPECT_EQ("r", lua.string("a"));
  EXPECT_EQ(0, lua.number("n"));
  EXPECT_EQ(0, lua.number("m"));
}

TEST(ZelXmlCodesTest, DecodingUndoesEncodingOfAnyBytes) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  std::string encoded = zelframe::zelXmlEncode(all);
  for (unsigned char c : encoded) EXPECT_LT(c, 128);
  EXPECT_EQ(all, zelframe::zelXmlDecode(encoded));
}

}  // namespace
