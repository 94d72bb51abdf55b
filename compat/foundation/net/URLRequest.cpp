#include "compat/foundation/net/URLRequest.h"

#include <strings.h>

#include <cctype>

namespace fnd {

namespace {

bool sameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

NSURLRequest::NSURLRequest(std::string url, NSURLRequestCachePolicy cachePolicy, double timeoutInterval)
    : url_(std::move(url)), timeout_(timeoutInterval), cachePolicy_(cachePolicy) {}

void NSURLRequest::setValueForHTTPHeaderField(const std::string& value, const std::string& field) {
  for (auto it = headers_.begin(); it != headers_.end(); ++it) {
    if (!sameName(it->first, field)) continue;
    if (value.empty())
      headers_.erase(it);
    else
      it->second = value;
    return;
  }
  if (!value.empty()) headers_.emplace_back(field, value);
}

void NSURLRequest::addValueForHTTPHeaderField(const std::string& value, const std::string& field) {
  for (auto& h : headers_)
    if (sameName(h.first, field)) {
      h.second += "," + value;
      return;
    }
  headers_.emplace_back(field, value);
}

std::string NSURLRequest::valueForHTTPHeaderField(const std::string& field) const {
  for (auto const& h : headers_)
    if (sameName(h.first, field)) return h.second;
  return std::string();
}

std::string NSHTTPURLResponse::valueForHTTPHeaderField(const std::string& field) const {
  for (auto const& e : headers_)
    if (sameName(e.first.stringValue(), field)) return e.second.stringValue();
  return std::string();
}

void NSHTTPURLResponse::addHeaderField(const std::string& name, const std::string& value) {
  for (auto const& e : headers_)
    if (sameName(e.first.stringValue(), name)) {
      Value key = e.first;
      headers_.setObject(Value(e.second.stringValue() + ", " + value), key);
      return;
    }
  headers_.setObject(Value(value), Value(name));
}

std::string NSHTTPURLResponse::MIMEType() const {
  std::string type = valueForHTTPHeaderField("Content-Type");
  std::string mime = trimmed(type.substr(0, type.find(';')));
  for (char& c : mime) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return mime;
}

std::string NSHTTPURLResponse::textEncodingName() const {
  std::string type = valueForHTTPHeaderField("Content-Type");
  size_t at = 0;
  while ((at = type.find(';', at)) != std::string::npos) {
    std::string param = trimmed(type.substr(++at));
    if (strncasecmp(param.c_str(), "charset=", 8) != 0) continue;
    std::string v = trimmed(
        param.substr(8, param.find(';') == std::string::npos ? std::string::npos : param.find(';') - 8));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return v;
  }
  return std::string();
}

}  // namespace fnd
