// URLs taken apart as the platform's URL object does: scheme, user,
// password, host, port, path, query and fragment of an absolute or
// relative reference. A URL with an authority ("scheme://...") is read by
// libcurl's URL parser, which also decides whether its authority is valid;
// references without one (relative, "mailto:...") are split here.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fnd {

class NSURL {
 public:
  // None when the text is not a URL: empty, or holding a character that a
  // URL never holds as it is (blank, '"', '<', '>', '\', '^', '`', '{',
  // '|', '}', a control, anything beyond ASCII) or a '%' without two
  // hexadecimal digits.
  static std::optional<NSURL> URLWithString(const std::string& text);
  // A file URL of an absolute path (escaped as needed).
  static NSURL fileURLWithPath(const std::string& path);

  const std::string& absoluteString() const { return text_; }
  // Lower case, as the platform compares schemes; "" when the text has none.
  const std::string& scheme() const { return scheme_; }
  // As the URL parser reads it: percent escapes decoded, a numeric IPv4
  // address in dotted form, an IPv6 address without its brackets (a zone
  // after "%25"); "" when there is no authority.
  const std::string& host() const { return host_; }
  // -1 when there is none.
  int port() const { return port_; }
  bool hasPort() const { return port_ >= 0; }
  const std::string& user() const { return user_; }
  const std::string& password() const { return password_; }
  // Percent-decoded; a trailing '/' dropped except for the root.
  std::string path() const;
  // The path as written, escapes kept ("" when there is none).
  const std::string& rawPath() const { return path_; }
  // "/" first for an absolute path, then the decoded pieces between '/'.
  std::vector<std::string> pathComponents() const;
  std::string lastPathComponent() const;
  std::string pathExtension() const;
  // Without the '?' and '#'; escapes kept. hasQuery tells an empty query
  // ("a?") from none.
  const std::string& query() const { return query_; }
  bool hasQuery() const { return hasQuery_; }
  const std::string& fragment() const { return fragment_; }
  bool hasFragment() const { return hasFragment_; }
  // Everything after "scheme:".
  std::string resourceSpecifier() const;
  bool isFileURL() const { return scheme_ == "file"; }

 private:
  // `text` (the URL or a stand-in of it) has a scheme of `colon`
  // characters followed by an authority; the URL parser reads it into `u`.
  static std::optional<NSURL> withAuthority(NSURL u, const std::string& text, size_t colon);

  std::string text_, scheme_, user_, password_, host_, path_, query_, fragment_;
  int port_ = -1;
  bool hasQuery_ = false, hasFragment_ = false;
};

}  // namespace fnd
