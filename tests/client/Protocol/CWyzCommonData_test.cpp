#include "client/Protocol/CWyzCommonData.h"

#include <gtest/gtest.h>

#include "ZEL_Platform/platform/zelDevice.h"

namespace zelframe {
namespace {

TEST(CWyzCommonData, NetworkNamesByType) {
  CWyzCommonData* data = CWyzCommonData::getInstance();
  const int saved = data->iNetworkType;
  struct Case {
    int type;
    const char* apn;
    const char* network;
  } cases[] = {
      {APN_CMNET, "cmnet", "MOBILE"},   {APN_CMWAP, "cmwap", "MOBILE"},     {APN_WIFI, "wifi", "WIFI"},
      {APN_UNINET, "uninet", "MOBILE"}, {APN_UNIWAP, "uniwap", "MOBILE"},   {APN_NET, "net", "MOBILE"},
      {APN_WAP, "wap", "MOBILE"},       {APN_UNKNOWN, "unknown", "MOBILE"}, {APN_CTNET, "unknown", "MOBILE"},
  };
  for (const Case& c : cases) {
    data->iNetworkType = c.type;
    EXPECT_EQ(data->getApnName(), c.apn) << c.type;
    EXPECT_EQ(data->getNetWorkName(), c.network) << c.type;
  }
  data->iNetworkType = saved;
}

TEST(CWyzCommonData, OneRecordWhoseRefreshTouchesOnlyTheNetworkFacts) {
  CWyzCommonData* data = CWyzCommonData::getInstance();
  EXPECT_EQ(CWyzCommonData::getInstance(), data);
  EXPECT_EQ(data->iGameVersion, 917);
  EXPECT_EQ(data->iGameId, 1);
  EXPECT_EQ(data->iParam6, 100);
  EXPECT_EQ(data->nParam11, 2);
  EXPECT_EQ(data->cParam12, 135);
  EXPECT_EQ(data->cParam13, 11);
  EXPECT_EQ(data->iParam14, 3);
  EXPECT_EQ(data->sParam15, "1113500002");
  EXPECT_EQ(data->sParam16, "0");
  EXPECT_EQ(data->sParam23, "0");
  data->iParam5 = 77;
  data->sApnName = "stale";
  data->initStartParam();
  EXPECT_EQ(data->iParam5, 77);
  EXPECT_EQ(data->sApnName, data->getApnName());
  EXPECT_EQ(data->sNetworkName, data->getNetWorkName());
  EXPECT_NE(data->sScreenSize.find('_'), std::string::npos);
  data->iParam5 = 0;
}

}  // namespace
}  // namespace zelframe
