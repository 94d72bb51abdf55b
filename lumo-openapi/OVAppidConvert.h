// The app id in either written form: the decimal one of the open platform
// (the connection app id) and the messenger form "Lumo" + eight upper-case
// hexadecimal digits of the Lumo app. Most apps have the same number in
// both; the built-in table lists those that do not.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace lumo {

class COVAppidConvert {
 public:
  struct Pair {
    uint32_t mlumo;       // the messenger value
    uint32_t connection;  // the decimal id
  };
  // The table, ended by a pair of zeros.
  static const Pair* GetAppIdTable();

  // 1 when the text was one of the two forms (both buffers then filled), else 0.
  int InitWithAppId(const char* text);
  static bool IsConnectionAppId(const char* text);
  static bool IsMLumoAppId(const char* text);
  const char* connectionAppId() const { return m_connection; }
  const char* mlumoAppId() const { return m_mlumo; }

 private:
  char m_connection[11] = {0};  // at most ten digits
  char m_mlumo[13] = {0};       // "Lumo" + eight digits
};

class OVAppidConvert {
 public:
  static bool InitWithAppId(const std::string& appId);
  // None while no conversion succeeded.
  static std::optional<std::string> GetConnectionAppId();
  static std::optional<std::string> GetMLumoAppId();
};

}  // namespace lumo
