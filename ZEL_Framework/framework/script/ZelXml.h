// The XML module of scripts (the global table "xml"): a lenient reader of
// XML text into nested tables, and the encoder of XML-safe text.
#pragma once
#include <string>

struct lua_State;

// Registers xml.load, xml.eval, xml.encode and xml.registerCode; leaves the
// table on the stack.
int luaopen_ZelXml_lib(lua_State* L);

namespace zelframe {
// Encodes and decodes with the process-wide code table (also for tests).
std::string zelXmlEncode(const std::string& text);
std::string zelXmlDecode(const std::string& text);
}  // namespace zelframe
