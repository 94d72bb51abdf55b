// The engine's reading of a plain "http://" URL into host, port and path.
#pragma once
#include <string>

namespace zelframe {

struct CHttpURL {
  std::string url;   // as given, every space removed
  std::string host;  // dotted address or name
  int port = 80;
  bool tls = false;  // "https://": TLS, port 443 unless one is given
  std::string path;  // from the first "/" after the host, query included

  // False (and nothing changed) when no path follows the host.
  bool parse(char const* text);
  // The "Host" field: the host, plus ":port" unless the port is the
  // scheme's own (80, or 443 for https).
  std::string hostField() const;
};

}  // namespace zelframe
