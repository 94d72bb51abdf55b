#include "ZEL_Framework/framework/http/CHttpHeadPacker.h"

#include <cstdio>

namespace zelframe {

CHttpHeadPacker::CHttpHeadPacker() : m_method("POST"), m_uri("/"), m_version("HTTP/1.1"), m_changed(true) {
  m_fields["Connection"] = "Keep-Alive";
  m_fields["Content-Length"] = "0";
  m_fields["Content-Type"] = "*/*";
  m_fields["Host"] = "";
}

CHttpHeadPacker::~CHttpHeadPacker() {}

int CHttpHeadPacker::compose(std::string& out) {
  if (!m_changed) {
    out = m_head;
    return 1;
  }
  int r = formatHttpHead(m_head);
  out = m_head;
  m_changed = false;
  return r;
}

void CHttpHeadPacker::setRequestMethod(char const* method) {
  std::string m = method ? method : "";
  if (m != m_method) {
    m_method = m;
    m_changed = true;
  }
}

void CHttpHeadPacker::setRequestURI(std::string const& uri) {
  if (uri != m_uri) {
    m_uri = uri;
    m_changed = true;
  }
}

void CHttpHeadPacker::setField(char const* name, std::string value) {
  if (!name) return;
  m_fields[name] = std::move(value);
  m_changed = true;
}

void CHttpHeadPacker::setContentLength(unsigned int length) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", length);
  setField("Content-Length", text);
}

void CHttpHeadPacker::setRange(unsigned int first, unsigned int last) {
  char text[48];
  if (last == 0)
    std::snprintf(text, sizeof text, "bytes=%u-", first);
  else
    std::snprintf(text, sizeof text, "bytes=%u-%u", first, last);
  setField("Range", text);
}

int CHttpHeadPacker::formatHttpHead(std::string& out) {
  out.clear();
  out += m_method;
  out += ' ';
  out += m_uri;
  out += ' ';
  out += m_version;
  out += "\r\n";
  for (auto const& f : m_fields) {
    out += f.first;
    out += ": ";
    out += f.second;
    out += "\r\n";
  }
  out += "\r\n";
  return 1;
}

void CHttpHeadPacker::clear() {
  m_fields.clear();
  m_changed = false;
}

}  // namespace zelframe
