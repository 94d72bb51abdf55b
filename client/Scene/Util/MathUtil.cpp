#include "client/Scene/Util/MathUtil.h"

#include <cstdio>

namespace zelframe {

int MathUtil::sign(int x) { return (x > 0) - (x < 0); }

std::string MathUtil::do_fraction(long double value, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15Lg", value);
  std::string text(buf);
  size_t p = text.find('.');
  if (p != std::string::npos && n >= 0 && p + static_cast<size_t>(n) < text.size()) text.resize(p + n);
  return text;
}

}  // namespace zelframe
