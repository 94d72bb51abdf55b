#include "base/util/WyzStream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace oyb {

std::string wyzFormat(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

void BufferWriter::grow() {
  size_t room = (m_len + 32) * 2;
  if (m_buf.capacity() > m_len) room = std::min(room, m_buf.capacity());
  m_buf.resize(room);
}

// The bytes go in after the length, so the vector moves only those and
// the new ones are not zeroed before they are copied.
void BufferWriter::appendPast(const void* data, size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  m_buf.resize(m_len);
  if (m_buf.capacity() - m_len < n) m_buf.reserve((m_len + n) * 2);
  m_buf.insert(m_buf.end(), p, p + n);
  m_len += n;
}

void WyzGamePolicy::fail(WyzError kind, const std::string& text) {
  switch (kind) {
    case WyzError::Mismatch: throw WyzDecodeMismatch(text);
    case WyzError::RequireNotExist: throw WyzDecodeRequireNotExist(text);
    case WyzError::InvalidValue: throw WyzDecodeInvalidValue(text);
    case WyzError::Overflow: break;
  }
  throw WyzDecodeException(text);
}

}  // namespace oyb
