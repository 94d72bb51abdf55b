// What the player is shown for a server result: the text of the code's
// row in the error-info table, which also serves as a text table by number.
#pragma once
#include <string>

namespace zelframe {

// The toast text for a non-zero result code: its error-info row's text
// (unchanged, GBK, even when empty), or "服务器返回未知错误码 = <code>" in GBK
// when the table has no row for the code.
std::string serverErrorText(int code);
// The same with the caller's own text (GBK) when the table has no row.
std::string serverErrorText(int code, const std::string& fallback);

// The description of a VIP level (0 to 20): the error-info text of the code
// that VIP privilege 1100 holds for the level; any other level uses code 0.
// Null without either row.
const std::string* vipLevelText(int vipLevel);

}  // namespace zelframe
