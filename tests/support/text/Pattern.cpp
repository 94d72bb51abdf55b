#include "support/text/Pattern.h"

#include <regex>

namespace zeltest {

bool fullMatch(const std::string& text, const std::string& pattern) {
  return std::regex_match(text, std::regex(pattern));
}

}  // namespace zeltest
