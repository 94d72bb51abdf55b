// The push client's variant of the serialiser: a failed check is logged
// ("exception.name= HixSerializableException", then its reason) and the
// operation goes on without the offending value.
#pragma once
#include "CocoaWYZ/WyzObjects.h"

namespace kp {

struct KPWyzPolicy {
  static const bool kPush = true;
  static std::string name(const char* shortName) { return std::string("KP") + shortName; }
  static void failed(const char* operation, int line, const std::string& condition) {
    wyz::pushLog(operation, line, condition);
  }
  static std::string extProperty(const char* property, const char* ext) {
    return *ext ? std::string(property) + "__b0x9i_" + ext : std::string(property);
  }
};

using KPWyzOutputStream = wyz::OutputStream<KPWyzPolicy>;
using KPWyzInputStream = wyz::InputStream<KPWyzPolicy>;
using KPWyzObject = wyz::Object<KPWyzPolicy>;
using KPWyzObjectV2 = wyz::ObjectV2<KPWyzPolicy>;
using KPWyzPropertyInfo = wyz::PropertyInfo<KPWyzPolicy>;
using KPWyzDesc = wyz::Desc<KPWyzPolicy>;
using KPWyzClassInfo = wyz::ClassInfo<KPWyzPolicy>;

}  // namespace kp

extern template class wyz::GrowBuffer<kp::KPWyzPolicy>;
extern template class wyz::OutputStream<kp::KPWyzPolicy>;
extern template class wyz::InputStream<kp::KPWyzPolicy>;
extern template class wyz::Object<kp::KPWyzPolicy>;
extern template class wyz::ObjectV2<kp::KPWyzPolicy>;
extern template struct wyz::ClassInfo<kp::KPWyzPolicy>;
