// Whole-text matches against a regular expression, compiled here once:
// <regex> in a test file cost it seconds of compile time.
#pragma once
#include <string>

namespace zeltest {

// True when all of `text` matches the ECMAScript expression `pattern`.
bool fullMatch(const std::string& text, const std::string& pattern);

}  // namespace zeltest
