#include "ZEL_Framework/framework/http/CHttpURL.h"

#include <cstring>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpHeadUnPacker.h"
#include "ZEL_Framework/framework/net/CNetUtility.h"

namespace zelframe {

namespace {
const int kHttpPort = 80;
const int kHttpsPort = 443;
}  // namespace

bool CHttpURL::parse(char const* text) {
  if (!text) return false;
  std::vector<char> buf(std::strlen(text) + 1);
  CNetUtility::trim(text, buf.data());
  std::string trimmed(buf.data());

  size_t start = 0;
  bool secure = false;
  size_t scheme = trimmed.find("http://");
  size_t secureScheme = trimmed.find("https://");
  if (secureScheme != std::string::npos && (scheme == std::string::npos || secureScheme < scheme)) {
    start = secureScheme + 8;
    secure = true;
  } else if (scheme != std::string::npos) {
    start = scheme + 7;
  }
  size_t slash = trimmed.find('/', start);
  size_t colon = trimmed.find(':', start);
  // A ":" only names a port when it stands before the path; one in the
  // path or query is part of them.
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
    std::string h = trimmed.substr(start, colon - start);
    size_t portEnd = slash == std::string::npos ? trimmed.size() : slash;
    int p = zelParseDecimal(trimmed.substr(colon + 1, portEnd - colon - 1).c_str());
    if (h.empty() || p <= 0 || p > 65535) return false;
    url = trimmed;
    host = h;
    port = p;
    tls = secure;
    path = slash == std::string::npos ? std::string("/") : trimmed.substr(slash);
    return true;
  }
  if (slash == std::string::npos || slash == start) return false;
  url = trimmed;
  host = trimmed.substr(start, slash - start);
  port = secure ? kHttpsPort : kHttpPort;
  tls = secure;
  path = trimmed.substr(slash);
  return true;
}

std::string CHttpURL::hostField() const {
  if (port == (tls ? kHttpsPort : kHttpPort)) return host;
  return host + ":" + std::to_string(port);
}

}  // namespace zelframe
