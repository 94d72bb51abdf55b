#include "ZEL_Framework/framework/http/CHttpHeadUnPacker.h"

#include <climits>
#include <cstring>

namespace zelframe {

namespace {
const char kHeadEnd[] = "\r\n\r\n";

// Offset of "\r\n\r\n" in data, or -1.
long findHeadEnd(char const* data, size_t length) {
  if (length < 4) return -1;
  for (size_t i = 0; i + 4 <= length; ++i)
    if (std::memcmp(data + i, kHeadEnd, 4) == 0) return static_cast<long>(i);
  return -1;
}
}  // namespace

int zelParseDecimal(char const* text) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long v = 0;
  while (*text >= '0' && *text <= '9') {
    if (v <= static_cast<long long>(INT_MAX) + 1) v = v * 10 + (*text - '0');
    ++text;
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

CHttpHeadUnPacker::CHttpHeadUnPacker(CHttpHeadUnPackerObserver& observer)
    : m_observer(observer), m_parsed(false) {}

CHttpHeadUnPacker::~CHttpHeadUnPacker() {}

void CHttpHeadUnPacker::input(char const* data, int length) {
  if (length < 0 || (!data && length > 0)) return;
  if (m_parsed) {
    m_observer.notifyContentData(data, length);
    return;
  }
  if (!m_pending.empty()) {
    m_pending.append(data, static_cast<size_t>(length));
    long p = findHeadEnd(m_pending.data(), m_pending.size());
    if (p < 0) return;
    m_parsed = true;
    std::string rest = m_pending.substr(static_cast<size_t>(p) + 4);
    parseHttpHeadBuffer(m_pending.data(), static_cast<int>(p) + 4);
    m_pending.clear();
    m_observer.notifyContentData(rest.data(), static_cast<int>(rest.size()));
    return;
  }
  long p = findHeadEnd(data, static_cast<size_t>(length));
  if (p < 0) {
    if (length > 0) m_pending.assign(data, static_cast<size_t>(length));
    return;
  }
  m_parsed = true;
  parseHttpHeadBuffer(data, static_cast<int>(p) + 4);
  m_observer.notifyContentData(data + p + 4, length - static_cast<int>(p) - 4);
}

bool CHttpHeadUnPacker::parseHttpHeadBuffer(char const* head, int length) {
  if (!head || length <= 0) return false;
  std::string text(head, static_cast<size_t>(length));
  size_t lineEnd = text.find("\r\n");
  if (lineEnd == std::string::npos) return false;
  size_t s1 = text.find(' ');
  if (s1 == std::string::npos || s1 > lineEnd) return false;
  size_t s2 = text.find(' ', s1 + 1);
  if (s2 == std::string::npos || s2 > lineEnd) return false;
  m_version = text.substr(0, s1);
  m_statusCode = text.substr(s1 + 1, s2 - s1 - 1);
  m_reason = text.substr(s2 + 1, lineEnd - s2 - 1);

  size_t pos = lineEnd + 2;
  bool anyField = false;
  for (;;) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) return false;
    if (end == pos) return anyField;  // the blank line
    size_t sep = text.find(": ", pos);
    if (sep == std::string::npos || sep > end) return false;
    std::string name = text.substr(pos, sep - pos);
    if (m_fields.find(name) == m_fields.end()) m_fields[name] = text.substr(sep + 2, end - sep - 2);
    anyField = true;
    pos = end + 2;
  }
}

char const* CHttpHeadUnPacker::getField(char const* name) const {
  if (!name) return nullptr;
  auto it = m_fields.find(name);
  return it == m_fields.end() ? nullptr : it->second.c_str();
}

int CHttpHeadUnPacker::getContentLength() const {
  char const* v = getField("Content-Length");
  return v ? zelParseDecimal(v) : 0;
}

void CHttpHeadUnPacker::clear() {
  m_version.clear();
  m_statusCode.clear();
  m_reason.clear();
  m_fields.clear();
  m_pending.clear();
  m_parsed = false;
}

}  // namespace zelframe
