// String helpers used across the engine and the game: GBK display widths,
// number <-> text, splitting, and class names from run-time type names.
#pragma once
#include <string>
#include <vector>

namespace zelframe {

class TextUtil {
 public:
  // Measures one NUL-terminated GBK text in pixels at a font size. Null
  // means the default: the renderer's getCharWidth, which the platform layer
  // above installs (zelUtilHooks.cpp), else 0. Tests install their own.
  using CharWidthFunction = int (*)(const char* gbkText, unsigned int fontSize);
  static void setCharWidthFunction(CharWidthFunction fn);
  static void setDefaultCharWidthFunction(CharWidthFunction fn);

  // Width of the one character at s (two bytes when the first has the high
  // bit set).
  static int getGBKCharWidth(const char* s, unsigned int fontSize);
  // Sum over the characters; a lead byte right before the end counts as one
  // character and ends the text.
  static int getGBKStringWidth(const char* s, unsigned int fontSize);
  // 0 for a null s.
  static int getStringWidth(const char* s, int fontSize);

  static std::string longToString(long long v);
  static std::string intToString(long long v);
  // Leading white space, optional sign, decimal digits; 0 when none.
  static int strToInt(const std::string& s);

  // Clears out, then appends the pieces between separators; a trailing
  // separator adds no empty piece, an empty string gives none.
  static std::vector<std::string>& split(const std::string& s, char separator, std::vector<std::string>& out);

  // "N8zelframe9RootSceneE" -> "RootScene"; empty when no name is found.
  static std::string normalizeRttiClassName(const std::string& typeName);
};

}  // namespace zelframe
