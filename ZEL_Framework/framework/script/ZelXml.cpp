#include "ZEL_Framework/framework/script/ZelXml.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "ZEL_Framework/framework/script/ZCScriptFile.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace zelframe {

namespace {

// Downloaded documents are outside input: nesting is capped so that the
// open elements stay within a small part of the Lua stack.
const int kMaxXmlDepth = 200;
const size_t kNumericRefLength = 6;  // "&#" three digits ";"

std::vector<std::pair<std::string, std::string>>& codeTable() {
  static std::vector<std::pair<std::string, std::string>> table = {
      {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&apos;"}};
  return table;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  std::string out;
  size_t pos = 0;
  for (size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    out.append(s, pos, hit - pos);
    out += to;
  }
  if (pos == 0) return;
  out.append(s, pos, std::string::npos);
  s.swap(out);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

enum TokenKind { kTagOpen, kHeaderEnd, kElementEnd, kText };

// Builds the element tables from the tokens; open elements sit on the Lua
// stack above `base`.
class XmlBuilder {
 public:
  XmlBuilder(lua_State* L, int metatable) : m_L(L), m_meta(metatable), m_base(lua_gettop(L)) {}

  bool done() const { return m_done || m_tooDeep; }
  bool tooDeep() const { return m_tooDeep; }
  int resultCount() const { return lua_gettop(m_L) - m_base; }

  void token(TokenKind kind, const std::string& text) {
    if (done()) return;
    switch (kind) {
      case kTagOpen: open(); break;
      case kHeaderEnd:
        m_inHeader = false;
        m_expectName = false;
        break;
      case kElementEnd: close(); break;
      case kText: textToken(text); break;
    }
  }

 private:
  int depth() const { return lua_gettop(m_L) - m_base; }

  void open() {
    if (depth() >= kMaxXmlDepth || !lua_checkstack(m_L, 4)) {
      m_tooDeep = true;
      return;
    }
    lua_newtable(m_L);
    lua_pushvalue(m_L, m_meta);
    lua_setmetatable(m_L, -2);
    if (depth() > 1) appendTo(lua_gettop(m_L) - 1, lua_gettop(m_L));
    m_inHeader = true;
    m_expectName = true;
  }

  void close() {
    m_inHeader = false;
    m_expectName = false;
    if (depth() == 0) return;
    if (depth() == 1) {
      m_done = true;  // the first top-level element is complete
      return;
    }
    lua_pop(m_L, 1);
  }

  void textToken(const std::string& text) {
    if (depth() == 0) return;  // text before the first element
    int top = lua_gettop(m_L);
    if (m_expectName) {
      lua_pushlstring(m_L, text.data(), text.size());
      lua_rawseti(m_L, top, 0);
      m_expectName = false;
    } else if (m_inHeader) {
      size_t eq = text.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 >= text.size()) return;
      // The value sits between the quotes: from two past "=" to one before the end.
      size_t start = eq + 2;
      size_t stop = text.size() - 1;
      std::string value = stop > start ? text.substr(start, stop - start) : std::string();
      std::string decoded = zelXmlDecode(value);
      lua_pushlstring(m_L, text.data(), eq);
      lua_pushlstring(m_L, decoded.data(), decoded.size());
      lua_rawset(m_L, top);
    } else {
      std::string decoded = zelXmlDecode(text);
      lua_pushlstring(m_L, decoded.data(), decoded.size());
      appendTo(top, lua_gettop(m_L));
      lua_pop(m_L, 1);
    }
  }

  void appendTo(int parent, int value) {
    int n = static_cast<int>(lua_objlen(m_L, parent));
    lua_pushvalue(m_L, value);
    lua_rawseti(m_L, parent, n + 1);
  }

  lua_State* m_L;
  int m_meta;
  int m_base;
  bool m_inHeader = false;
  bool m_expectName = false;
  bool m_done = false;
  bool m_tooDeep = false;
};

// One pass over the text; every read is checked against its end.
void tokenize(const char* s, size_t n, XmlBuilder& out) {
  std::string token;
  auto flush = [&]() {
    while (!token.empty() && isBlank(token.back())) token.pop_back();
    if (!token.empty()) out.token(kText, token);
    token.clear();
  };
  auto startsWith = [&](size_t i, const char* lit) {
    size_t len = std::strlen(lit);
    return n - i >= len && std::memcmp(s + i, lit, len) == 0;
  };
  // Index just past the next `lit` at or after i, or n when none.
  auto skipPast = [&](size_t i, const char* lit) {
    size_t len = std::strlen(lit);
    for (; i + len <= n; ++i)
      if (std::memcmp(s + i, lit, len) == 0) return i + len;
    return n;
  };
  bool inHeader = false;
  char quote = 0;
  size_t i = 0;
  while (i < n && !out.done()) {
    char c = s[i];
    if (inHeader) {
      if (quote) {
        token += c;
        if (c == quote) quote = 0;
        ++i;
      } else if (c == '"' || c == '\'') {
        quote = c;
        token += c;
        ++i;
      } else if (isBlank(c)) {
        flush();
        ++i;
      } else if (c == '>') {
        flush();
        out.token(kHeaderEnd, std::string());
        inHeader = false;
        ++i;
      } else if (c == '/') {
        if (i + 1 < n && s[i + 1] == '>') {
          flush();
          out.token(kElementEnd, std::string());
          inHeader = false;
          i += 2;
        } else {
          token += c;
          flush();
          ++i;
        }
      } else {
        token += c;
        ++i;
      }
      continue;
    }
    if (c == '<') {
      if (startsWith(i, "<!--")) {
        flush();
        i = skipPast(i + 4, "-->");
      } else if (startsWith(i, "<![CDATA[")) {
        flush();
        size_t start = i + 9;
        size_t stop = start;
        while (stop < n && !startsWith(stop, "]]>")) ++stop;
        token.assign(s + start, stop - start);
        flush();
        i = stop < n ? stop + 3 : n;
      } else if (i + 1 < n && (s[i + 1] == '!' || s[i + 1] == '?')) {
        flush();
        i = skipPast(i + 2, ">");
      } else if (i + 1 < n && s[i + 1] == '/') {
        flush();
        out.token(kElementEnd, std::string());
        i = skipPast(i + 2, ">");
      } else {
        flush();
        out.token(kTagOpen, std::string());
        inHeader = true;
        ++i;
      }
    } else if (isBlank(c) && token.empty()) {
      ++i;
    } else {
      token += c;
      ++i;
    }
  }
  if (!out.done()) flush();
}

// Parses the string at the top of the stack; pushes the results and
// returns their count, or -1 when the nesting is too deep.
int evalText(lua_State* L, const char* text, size_t length) {
  lua_newtable(L);  // the elements' metatable
  int meta = lua_gettop(L);
  lua_getglobal(L, "xml");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "str");
    lua_setfield(L, meta, "__tostring");
  }
  lua_setfield(L, meta, "__index");
  int count;
  {
    XmlBuilder builder(L, meta);
    tokenize(text, length, builder);
    count = builder.tooDeep() ? -1 : builder.resultCount();
  }
  return count;
}

int xmlEval(lua_State* L) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  lua_settop(L, 1);
  int count = evalText(L, text, length);
  if (count < 0) return luaL_error(L, "ZelXml ERROR: elements nested deeper than %d.", kMaxXmlDepth);
  return count;
}

// The file's text; empty when it opens neither way or lies outside the roots.
std::string readWholeFile(const char* path) {
  std::string text;
  if (!isInsideScriptRoots(path)) return text;
  int fd = openInsideClientRoots(path, O_RDONLY, 0, false);
  std::unique_ptr<FILE, int (*)(FILE*)> f(fd >= 0 ? ::fdopen(fd, "rb") : nullptr, &std::fclose);
  if (!f) {
    if (fd >= 0) ::close(fd);
    return text;
  }
  char buf[4096];
  for (size_t got; (got = std::fread(buf, 1, sizeof buf, f.get())) > 0;) text.append(buf, got);
  return text;
}

int xmlLoad(lua_State* L) {
  const char* path = luaL_checklstring(L, 1, nullptr);
  int count;
  {
    std::string text = readWholeFile(path);
    lua_settop(L, 0);
    lua_pushlstring(L, text.data(), text.size());
  }
  size_t length = 0;
  const char* text = lua_tolstring(L, 1, &length);
  count = evalText(L, text, length);
  if (count < 0) return luaL_error(L, "ZelXml ERROR: elements nested deeper than %d.", kMaxXmlDepth);
  return count;
}

int xmlEncode(lua_State* L) {
  if (lua_gettop(L) != 1) return 0;
  size_t length = 0;
  const char* s = luaL_checklstring(L, 1, &length);
  {
    std::string encoded = zelXmlEncode(std::string(s, length));
    lua_pushlstring(L, encoded.data(), encoded.size());
  }
  return 1;
}

int xmlRegisterCode(lua_State* L) {
  const char* plain = luaL_checklstring(L, 1, nullptr);
  const char* encoded = luaL_checklstring(L, 2, nullptr);
  const char* error = nullptr;
  {
    auto& table = codeTable();
    for (const auto& pair : table)
      if (pair.first == plain) error = "ZelXml ERROR: code already exists.";
    if (!error) {
      try {
        table.emplace_back(plain, encoded);
      } catch (const std::bad_alloc&) {
        error = "ZelXml ERROR: realloc failed.";
      }
    }
  }
  if (error) return luaL_error(L, "%s", error);
  return 0;
}

const luaL_Reg kXmlFunctions[] = {{"load", xmlLoad},
                                  {"eval", xmlEval},
                                  {"encode", xmlEncode},
                                  {"registerCode", xmlRegisterCode},
                                  {nullptr, nullptr}};

}  // namespace

std::string zelXmlEncode(const std::string& text) {
  std::string s = text;
  for (const auto& pair : codeTable()) replaceAll(s, pair.first, pair.second);
  std::string out;
  out.reserve(s.size());
  char ref[8];
  for (unsigned char c : s) {
    if (c >= 128) {
      std::snprintf(ref, sizeof ref, "&#%03u;", static_cast<unsigned>(c));
      out += ref;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string zelXmlDecode(const std::string& text) {
  std::string s;
  size_t pos = text.find("&#");
  if (pos == std::string::npos) {
    s = text;
  } else {
    s.assign(text, 0, pos);
    while (pos != std::string::npos) {
      bool wellFormed = pos + kNumericRefLength <= text.size() && isDigit(text[pos + 2]) &&
                        isDigit(text[pos + 3]) && isDigit(text[pos + 4]) && text[pos + 5] == ';';
      if (!wellFormed) break;
      int value = (text[pos + 2] - '0') * 100 + (text[pos + 3] - '0') * 10 + (text[pos + 4] - '0');
      s += static_cast<char>(value % 256);
      size_t next = text.find("&#", pos + kNumericRefLength);
      s.append(text, pos + kNumericRefLength,
               next == std::string::npos ? std::string::npos : next - pos - kNumericRefLength);
      pos = next;
    }
    if (pos != std::string::npos) s.append(text, pos, std::string::npos);
  }
  const auto& table = codeTable();
  for (auto it = table.rbegin(); it != table.rend(); ++it) replaceAll(s, it->second, it->first);
  return s;
}

}  // namespace zelframe

int luaopen_ZelXml_lib(lua_State* L) {
  zelframe::codeTable();
  luaL_register(L, "xml", zelframe::kXmlFunctions);
  return 1;
}
