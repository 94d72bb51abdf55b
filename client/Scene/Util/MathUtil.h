// Two number functions shared by the screens.
#pragma once
#include <string>

namespace zelframe {

class MathUtil {
 public:
  static int sign(int x);
  // The value with 15 significant digits, cut (never rounded) n characters
  // after the point's position, the point counted: n = 3 keeps two decimals.
  static std::string do_fraction(long double value, int n);
};

}  // namespace zelframe
