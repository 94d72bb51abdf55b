#include "BVPlatform/Hix/Serializable/WyzSdk.h"

#include "CocoaWYZ/WyzVariantImpl.h"

template class wyz::GrowBuffer<hix::WyzSdkPolicy>;
template class wyz::OutputStream<hix::WyzSdkPolicy>;
template class wyz::InputStream<hix::WyzSdkPolicy>;
template class wyz::Object<hix::WyzSdkPolicy>;
template class wyz::ObjectV2<hix::WyzSdkPolicy>;
template struct wyz::ClassInfo<hix::WyzSdkPolicy>;
template struct wyz::PropertyInfo<hix::WyzSdkPolicy>;
template std::shared_ptr<const wyz::Desc<hix::WyzSdkPolicy>> wyz::analyzeExtStr<hix::WyzSdkPolicy>(
    const std::string&);
template std::shared_ptr<const wyz::Desc<hix::WyzSdkPolicy>> wyz::pairFromExtStr<hix::WyzSdkPolicy>(
    const std::string&);
template bool wyz::parsePropertyName<hix::WyzSdkPolicy>(const std::string&,
                                                        wyz::PropertyInfo<hix::WyzSdkPolicy>&);

namespace hix {

std::string WyzEnumHelper::eto_s(int value) const {
  std::string full = etos(value);
  size_t drop = className().size() > 5 ? className().size() - 5 : 0;
  if (full.empty() || drop > full.size()) return std::string();
  return full.substr(drop);
}

int WyzEnumHelper::_stoe(const std::string& shortName) const {
  std::string cls = className();
  std::string enumName = cls.size() > 6 ? cls.substr(0, cls.size() - 6) : std::string();
  return stoe(enumName + "_" + shortName);
}

bool isWyzEnumStringEqual(const std::string* a, const std::string* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

}  // namespace hix
