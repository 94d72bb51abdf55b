// The envelope of the reporting client's uploads and replies: one
// RequestPacket behind a 4-byte big-endian length (counting itself), whose
// byte block holds the attribute map, name -> {type name -> the value
// written as a structure at tag 0}.
#pragma once
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "sources/common/utils/AnaWyzStream.h"
#include "sources/common/utils/RequestPacket.h"

namespace analyticshix {

extern const char* const STATUS_RESULT_CODE;
extern const char* const STATUS_RESULT_DESC;

using AttributeMap = std::map<std::string, std::map<std::string, std::vector<char>>>;

class HixAttribute {
 public:
  template <typename T>
  void put(const std::string& name, const T& value) {
    m_out.reset();
    m_out.write(value, 0);
    const char* bytes = reinterpret_cast<const char*>(m_out.getBuffer());
    m_attributes[name][T::wyzTypeName()].assign(bytes, bytes + m_out.getLength());
  }

  // Throws std::runtime_error when the name or its type is not there; a
  // first type entry holding "?" stands for any type.
  template <typename T>
  void get(const std::string& name, T& value) {
    const std::vector<char>& bytes = find(name, T::wyzTypeName());
    m_in.setBuffer(bytes.data(), bytes.size());
    m_in.read(value, 0, true);
  }
  template <typename T>
  T get(const std::string& name) {
    T value;
    get(name, value);
    return value;
  }

  const AttributeMap& attributes() const { return m_attributes; }
  AttributeMap& attributes() { return m_attributes; }

 protected:
  const std::vector<char>& find(const std::string& name, const std::string& type) const;

  AttributeMap m_attributes;
  analyticsoyb::VnyReader m_in;
  analyticsoyb::VnyWriter m_out;
};

class HixPacket : public analyticsoyb::RequestPacket, public HixAttribute {
 public:
  HixPacket();
  // The whole packet with its length prefix; throws std::runtime_error
  // without a service or function name.
  void encode(std::string& out);
  // Throws std::runtime_error on fewer than 4 bytes and the decoder's
  // exception on bad bytes.
  void decode(const void* data, size_t length);

 private:
  void doEncode(analyticsoyb::VnyWriter& out);
};

}  // namespace analyticshix
