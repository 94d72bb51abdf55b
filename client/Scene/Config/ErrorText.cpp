#include "client/Scene/Config/ErrorText.h"

#include <cmath>
#include <cstdio>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/DBSearcher/DBSearcher.h"

namespace zelframe {

namespace {

// The most common fallback of the reply handlers, formatted with the code.
const char kUnknownCodePrefix[] = "服务器返回未知错误码 = ";
// The VIP privilege whose columns are error-info codes of level texts.
const int kVipPrivilegeTip = 1100;
const int kMaxVipLevel = 20;

float GameDBConfigProto::TVIP::*const kVipColumns[kMaxVipLevel + 1] = {
    &GameDBConfigProto::TVIP::fVIP0,  &GameDBConfigProto::TVIP::fVIP1,  &GameDBConfigProto::TVIP::fVIP2,
    &GameDBConfigProto::TVIP::fVIP3,  &GameDBConfigProto::TVIP::fVIP4,  &GameDBConfigProto::TVIP::fVIP5,
    &GameDBConfigProto::TVIP::fVIP6,  &GameDBConfigProto::TVIP::fVIP7,  &GameDBConfigProto::TVIP::fVIP8,
    &GameDBConfigProto::TVIP::fVIP9,  &GameDBConfigProto::TVIP::fVIP10, &GameDBConfigProto::TVIP::fVIP11,
    &GameDBConfigProto::TVIP::fVIP12, &GameDBConfigProto::TVIP::fVIP13, &GameDBConfigProto::TVIP::fVIP14,
    &GameDBConfigProto::TVIP::fVIP15, &GameDBConfigProto::TVIP::fVIP16, &GameDBConfigProto::TVIP::fVIP17,
    &GameDBConfigProto::TVIP::fVIP18, &GameDBConfigProto::TVIP::fVIP19, &GameDBConfigProto::TVIP::fVIP20,
};

}  // namespace

std::string serverErrorText(int code) {
  if (GameDBConfigProto::TErrorInfo* row = DBSearcher::sharedInstance()->searchError(code))
    return row->sErrorDesc;
  return ZAduzev::G_CodeConverter::toGbk(kUnknownCodePrefix + std::to_string(code));
}

std::string serverErrorText(int code, const std::string& fallback) {
  if (GameDBConfigProto::TErrorInfo* row = DBSearcher::sharedInstance()->searchError(code))
    return row->sErrorDesc;
  return fallback;
}

const std::string* vipLevelText(int vipLevel) {
  DBSearcher* db = DBSearcher::sharedInstance();
  GameDBConfigProto::TVIP* tip = db->searchVip(kVipPrivilegeTip);
  if (!tip) return nullptr;
  int code = 0;
  if (vipLevel >= 0 && vipLevel <= kMaxVipLevel) {
    // Truncated toward zero; a column no int can hold names no code.
    float value = tip->*kVipColumns[vipLevel];
    if (!(std::fabs(value) < 2147483520.0f)) return nullptr;
    code = int(value);
  }
  GameDBConfigProto::TErrorInfo* row = db->searchError(code);
  return row ? &row->sErrorDesc : nullptr;
}

}  // namespace zelframe
