// Texts between the mirror classes and their structures: a text property
// replaces its field only when it holds a text; a field becomes a text up
// to its first zero byte, and none when that is not UTF-8.
#pragma once
#include <optional>
#include <string>

namespace vny {

void putText(const std::optional<std::string>& text, std::string& field);
std::optional<std::string> textOf(const std::string& field);
// The same, taking the field's text.
std::optional<std::string> textOf(std::string&& field);

}  // namespace vny
