// The platform SDK's variant of the serialiser: a failed check raises the
// platform's assertion exception (wyz::AssertionFailure) whose reason is the
// condition; toData and fromData catch it and answer nothing.
#pragma once
#include "CocoaWYZ/WyzObjects.h"

namespace hix {

struct WyzSdkPolicy {
  static const bool kPush = false;
  static std::string name(const char* shortName) { return shortName; }
  [[noreturn]] static void failed(const char*, int, const std::string& condition) {
    throw wyz::AssertionFailure(condition);
  }
  static std::string extProperty(const char* property, const char* ext) {
    return *ext ? std::string(property) + "__x_" + ext : std::string(property);
  }
};

using WyzOutputStream = wyz::OutputStream<WyzSdkPolicy>;
using WyzInputStream = wyz::InputStream<WyzSdkPolicy>;
using WyzObject = wyz::Object<WyzSdkPolicy>;
using WyzObjectV2 = wyz::ObjectV2<WyzSdkPolicy>;
using WyzPropertyInfo = wyz::PropertyInfo<WyzSdkPolicy>;
using WyzDesc = wyz::Desc<WyzSdkPolicy>;
using WyzClassInfo = wyz::ClassInfo<WyzSdkPolicy>;

// WyzEnumHelper: enumerator names of an enumeration whose helper class is
// named after it plus six characters.
class WyzEnumHelper {
 public:
  virtual ~WyzEnumHelper() = default;
  virtual std::string className() const = 0;
  // etos: the full name, "" in the base.
  virtual std::string etos(int) const { return std::string(); }
  // stoe: the value, -2147483648 in the base.
  virtual int stoe(const std::string&) const { return -2147483647 - 1; }
  // eto_s: the short name ("" when etos gives none).
  std::string eto_s(int value) const;
  // _stoe: the value of a short name.
  int _stoe(const std::string& shortName) const;
};
bool isWyzEnumStringEqual(const std::string* a, const std::string* b);

}  // namespace hix

extern template class wyz::GrowBuffer<hix::WyzSdkPolicy>;
extern template class wyz::OutputStream<hix::WyzSdkPolicy>;
extern template class wyz::InputStream<hix::WyzSdkPolicy>;
extern template class wyz::Object<hix::WyzSdkPolicy>;
extern template class wyz::ObjectV2<hix::WyzSdkPolicy>;
extern template struct wyz::ClassInfo<hix::WyzSdkPolicy>;
