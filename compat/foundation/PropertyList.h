// Property lists in the binary (version 1.0) and XML formats, on libplist:
// the conversion between fnd::Value and the lists' own objects, and the
// files the stores keep.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

#include "compat/foundation/Value.h"

typedef void* plist_t;

namespace fnd {

enum class PropertyListFormat { Binary, Xml };

// Binary or XML data of the value; nothing when it holds what a property
// list cannot (a null value, a dictionary key that is not a string, a text
// that is not UTF-8 or holds a NUL).
std::optional<Bytes> dataFromPropertyList(const Value& value,
                                          PropertyListFormat format = PropertyListFormat::Binary);
// The value of binary or XML data (told apart by the data), or nothing
// when it is neither. `format`, when given, learns which it was.
std::optional<Value> propertyListFromData(const Bytes& data, PropertyListFormat* format = nullptr);

// Files: read whole (nothing when missing or not a property list) and
// written atomically with `mode`, by default readable by the owner alone.
std::optional<Value> readPropertyListFile(const std::string& path);
bool writePropertyListFile(const std::string& path, const Value& value,
                           PropertyListFormat format = PropertyListFormat::Binary, mode_t mode = 0600);

// The bridge to libplist's nodes, for the keyed archive. The caller owns
// what it gets (plist_free). Nested deeper than kMaxPropertyListDepth is
// refused both ways.
constexpr int kMaxPropertyListDepth = 64;
plist_t plistFromValue(const Value& value);
std::optional<Value> valueFromPlist(plist_t node);
// The node's binary or XML data; the node stays the caller's.
std::optional<Bytes> dataFromPlist(plist_t node, PropertyListFormat format);
// The node of binary or XML data (null when it is neither); `format`, when
// given, learns which it was.
plist_t plistFromData(const Bytes& data, PropertyListFormat* format = nullptr);

// libplist takes texts as C strings and re-encodes them as UTF-16: a NUL
// or a byte that is no UTF-8 would cut the text short, so such a text is
// refused rather than written.
bool isPropertyListText(const std::string& s);

// Seconds between 1970-01-01 and the lists' reference date, 2001-01-01.
constexpr double kReferenceDate1970 = 978307200.0;

}  // namespace fnd
