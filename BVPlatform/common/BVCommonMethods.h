// Small routines the whole platform SDK uses: the query of a URL as a
// dictionary, the switchable SDK log line, text trimming and escape
// decoding, gzip, and the typed dictionary readers through which every
// database row and every web-service reply is read.
#pragma once
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

namespace belvo {

// The user default that switches the SDK log line on (true: written).
extern const char* const kBelvoLogSwitchKey;  // "belvoLogDisenabled"

class BVCommonMethods {
 public:
  // The pairs after the first "?" (or else the first "//") split on "&";
  // pieces without "=" or with an empty key or value are skipped, nothing
  // is percent-decoded. None for an empty text; a separator at the very
  // start gives an empty dictionary.
  static std::optional<fnd::Dictionary> getKeyValueDictinonaryFromUrlString(const std::string& url);
  // "title value", only while the log switch reads true.
  static void belvoLogWith(const std::string& title, const std::string& value);
  static void belvoLogWith(const std::string& title, const fnd::Value& value);
};

// The Info.plist's text under the key (a number as its decimal text);
// none when absent or of another kind.
std::optional<std::string> infoPlistText(const std::string& key);
// The current time in whole seconds since 1970, truncated toward zero.
long long nowSeconds();

// The value's description with every secret it holds (tokens, codes, the
// pf key) replaced by "***", for the log.
std::string maskedDescription(const fnd::Value& value);

namespace kf {

// Without leading and trailing white space and line breaks.
std::string trim(const std::string& text);
// The text's backslash escapes decoded as a quoted old-style property-list
// string ("\u" and "\U" followed by four hex digits give one UTF-16 unit),
// then every literal backslash-r-backslash-n made one line break. None when
// the text does not parse.
std::optional<std::string> decodeUnicode(const std::string& text);
// gzip (level 9) of the text up to its first NUL; none for no bytes.
std::optional<fnd::Bytes> compressGZip(const std::string& text);
// The inflated gzip or zlib stream as UTF-8 text; none for empty data, a
// broken or cut stream, or bytes that are no UTF-8.
std::optional<std::string> decompressGZip(const fnd::Bytes& data);

// The typed readers: a missing or empty key, a missing value and the null
// value answer the default, and so does a value of a kind the reader does
// not take.
fnd::Value dictionaryValueForKey(const fnd::Dictionary& d, const std::string& key, const fnd::Value& def);
fnd::Value arrayValueForKey(const fnd::Dictionary& d, const std::string& key, const fnd::Value& def);
// Operation 1: trimmed, then escape-decoded; 2: unchanged; else trimmed. A
// number gives its description whatever the operation.
std::optional<std::string> stringValueForKey(const fnd::Dictionary& d, const std::string& key,
                                             const std::optional<std::string>& def, int operation);
int intValueForKey(const fnd::Dictionary& d, const std::string& key, int def);
long long longLongValueForKey(const fnd::Dictionary& d, const std::string& key, long long def);
double doubleValueForKey(const fnd::Dictionary& d, const std::string& key, double def);
float floatValueForKey(const fnd::Dictionary& d, const std::string& key, float def);
bool boolValueForKey(const fnd::Dictionary& d, const std::string& key, bool def);

}  // namespace kf
}  // namespace belvo
