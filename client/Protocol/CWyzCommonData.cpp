#include "client/Protocol/CWyzCommonData.h"

#include "ZEL_Platform/platform/zelDevice.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zelframe {

namespace {

CommonDataFacts& facts() {
  static CommonDataFacts f;
  return f;
}

}  // namespace

void CWyzCommonData::setFacts(const CommonDataFacts& f) { facts() = f; }

CWyzCommonData* CWyzCommonData::getInstance() {
  static CWyzCommonData instance;
  return &instance;
}

CWyzCommonData::CWyzCommonData()
    : iStartParam1(facts().startParam1),
      iGameVersion(facts().gameVersion),
      iGameId(facts().gameId),
      iStartParam2(facts().startParam2),
      iParam5(0),
      iParam6(100),
      iParam7(0),
      iParam8(0),
      iStartParam3(facts().startParam3),
      nParam10(0),
      nParam11(2),
      cParam12(135),
      cParam13(11),
      iParam14(3),
      sParam15(std::to_string(1113500002)),
      sParam16("0"),
      sDeviceName(zelGetDeviceName()),
      sSystemVersion(zelGetSDKVersion()),
      iNetworkType(0),
      sParam23("0"),
      cParam24(0),
      iParam25(0) {
  initStartParam();
}

CWyzCommonData::~CWyzCommonData() = default;

void CWyzCommonData::initStartParam() {
  sScreenSize = std::to_string(getScreenWidth()) + "_" + std::to_string(getScreenHeight());
  iNetworkType = zelGetApnType();
  sApnName = getApnName();
  sNetworkName = getNetWorkName();
}

std::string CWyzCommonData::getNetWorkName() const { return iNetworkType == APN_WIFI ? "WIFI" : "MOBILE"; }

std::string CWyzCommonData::getApnName() const {
  switch (iNetworkType) {
    case APN_CMNET: return "cmnet";
    case APN_CMWAP: return "cmwap";
    case APN_WIFI: return "wifi";
    case APN_UNINET: return "uninet";
    case APN_UNIWAP: return "uniwap";
    case APN_NET: return "net";
    case APN_WAP: return "wap";
    default: return "unknown";
  }
}

}  // namespace zelframe
