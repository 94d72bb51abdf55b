// Process-wide settings: names of things the platform cannot tell us
// (data folder, font path, interface names, endpoints...). Every setting has
// a default at its point of use; a run can override any of them from a
// "key=value" file, from the host's --set flag, or from the environment as
// ZEL_SET_<key> with dots written as underscores.
#pragma once
#include <string>

namespace zelframe {
namespace Settings {

// The value of `key`, or `def` when nothing set it.
std::string get(const std::string& key, const std::string& def = std::string());
int getInt(const std::string& key, int def);
bool has(const std::string& key);

void set(const std::string& key, const std::string& value);
void unset(const std::string& key);

// "key=value" lines; '#' starts a comment. Returns false when unreadable.
bool loadFile(const std::string& path);
// One "key=value" text, as the host's --set flag passes it.
bool parseAssignment(const std::string& text);

// Drops every value set so far (tests).
void clear();

}  // namespace Settings
}  // namespace zelframe
