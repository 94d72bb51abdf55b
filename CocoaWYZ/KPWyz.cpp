#include "CocoaWYZ/KPWyz.h"

#include "CocoaWYZ/WyzVariantImpl.h"

template class wyz::GrowBuffer<kp::KPWyzPolicy>;
template class wyz::OutputStream<kp::KPWyzPolicy>;
template class wyz::InputStream<kp::KPWyzPolicy>;
template class wyz::Object<kp::KPWyzPolicy>;
template class wyz::ObjectV2<kp::KPWyzPolicy>;
template struct wyz::ClassInfo<kp::KPWyzPolicy>;
template struct wyz::PropertyInfo<kp::KPWyzPolicy>;
template std::shared_ptr<const wyz::Desc<kp::KPWyzPolicy>> wyz::analyzeExtStr<kp::KPWyzPolicy>(
    const std::string&);
template std::shared_ptr<const wyz::Desc<kp::KPWyzPolicy>> wyz::pairFromExtStr<kp::KPWyzPolicy>(
    const std::string&);
template bool wyz::parsePropertyName<kp::KPWyzPolicy>(const std::string&,
                                                      wyz::PropertyInfo<kp::KPWyzPolicy>&);
