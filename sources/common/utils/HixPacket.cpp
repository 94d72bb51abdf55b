#include "sources/common/utils/HixPacket.h"

namespace analyticshix {

const char* const STATUS_RESULT_CODE = "STATUS_RESULT_CODE";
const char* const STATUS_RESULT_DESC = "STATUS_RESULT_DESC";

const std::vector<char>& HixAttribute::find(const std::string& name, const std::string& type) const {
  auto entry = m_attributes.find(name);
  if (entry == m_attributes.end())
    throw std::runtime_error("HixAttribute not found key:" + name + ",type:" + type);
  const auto& types = entry->second;
  auto typed = types.find(type);
  if (typed == types.end() && !types.empty() && types.begin()->first.find('?') != std::string::npos)
    typed = types.begin();
  if (typed == types.end()) {
    std::string text = "HixAttribute type match fail,key:" + name + ",type:" + type + ",";
    if (!types.empty()) text += "may be:" + types.begin()->first;
    throw std::runtime_error(text);
  }
  return typed->second;
}

HixPacket::HixPacket() { iVersion = 2; }

void HixPacket::doEncode(analyticsoyb::VnyWriter& out) {
  if (sServiceName.empty()) throw std::runtime_error("ServiceName must not be empty");
  if (sFuncName.empty()) throw std::runtime_error("FuncName must not be empty");
  out.reset();
  out.write(m_attributes, 0);
  const char* bytes = reinterpret_cast<const char*>(out.getBuffer());
  sBuffer.assign(bytes, bytes + out.getLength());
  out.reset();
  writeTo(out);
}

void HixPacket::encode(std::string& out) {
  m_out.reset();
  doEncode(m_out);
  uint32_t total = uint32_t(m_out.getLength() + 4);
  out.clear();
  out.reserve(total);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((total >> shift) & 0xFF));
  out.append(reinterpret_cast<const char*>(m_out.getBuffer()), m_out.getLength());
}

void HixPacket::decode(const void* data, size_t length) {
  if (length < 4) throw std::runtime_error("packet length too short");
  m_in.setBuffer(static_cast<const unsigned char*>(data) + 4, length - 4);
  readFrom(m_in);
  m_in.setBuffer(sBuffer.data(), sBuffer.size());
  m_attributes.clear();
  m_in.read(m_attributes, 0, true);
}

}  // namespace analyticshix
