#include "sources/crashhandler/capture/CrashReportData.h"

#include <gtest/gtest.h>

namespace {

using vny::CrashReportData;

TEST(CrashReportData, ShortNamesKeepEachNameOnceInFirstOrder) {
  CrashReportData d;
  d.appendStackShortName(std::string("a.so"));
  d.appendStackShortName(std::string("b.so"));
  d.appendStackShortName(std::string("a.so"));
  d.appendStackShortName(std::nullopt);
  EXPECT_EQ(d.crashStackShortNames, (std::vector<std::string>{"a.so", "b.so"}));
  d.appendAllStackShortName(std::string("c"));
  d.appendAllStackShortName(std::string("c"));
  d.appendAllStackShortName(std::nullopt);
  EXPECT_EQ(d.allStackShortNames, std::vector<std::string>{"c"});
}

TEST(CrashReportData, AddressesRunTogetherAndLeaveTheFaultAddress) {
  CrashReportData d;
  d.appendCrashStackAddress(7);
  d.appendCrashStackAddress(44);
  EXPECT_EQ(d.addresses, std::string("744"));
  EXPECT_FALSE(d.address.has_value());
}

TEST(CrashReportData, LogAndStackLines) {
  CrashReportData d;
  d.appendLogString(std::nullopt, true);
  d.appendLogString(std::string("a"), false);
  d.appendLogString(std::string("b"));
  EXPECT_EQ(d.crashlog, std::string("nil\nab\n"));
  d.appendCrashStackLine("0 x");
  d.appendCrashStackLine("1 y");
  EXPECT_EQ(d.errorStack, std::string("0 x\n1 y\n"));
}

TEST(CrashReportData, BinInfosKeepDuplicatesAndAppInfoSetsTheFour) {
  CrashReportData d;
  d.addCrashBinInfo("libc.so.6", "x86_64", "ab", "0x7f00");
  d.addCrashBinInfo("libc.so.6", "x86_64", "ab", "0x7f00");
  ASSERT_EQ(d.crashBinInfos.size(), 2u);
  EXPECT_EQ(d.crashBinInfos[0], d.crashBinInfos[1]);
  EXPECT_EQ(d.crashBinInfos[0].processArch, "x86_64");
  d.setAppInfo("app", "x86_64", "cd", "0x400000");
  EXPECT_EQ(d.processName, std::string("app"));
  EXPECT_EQ(d.processArch, std::string("x86_64"));
  EXPECT_EQ(d.processUUID, std::string("cd"));
  EXPECT_EQ(d.processAddr, std::string("0x400000"));
}

TEST(CrashReportData, ClearEmptiesTextsButKeepsNumbersAndPaths) {
  CrashReportData d;
  d.time = 5;
  d.crashThread = 9;
  d.crashPath = "/a";
  d.backPath = "/b";
  d.type = "SIGSEGV";
  d.handler = "Sig Handler";
  d.exp = vny::CrashException{"E", "R", {1}};
  d.appendLogString(std::string("x"));
  d.appendStackShortName(std::string("n"));
  d.clear();
  EXPECT_FALSE(d.type || d.handler || d.exp || d.crashlog);
  EXPECT_TRUE(d.crashStackShortNames.empty());
  EXPECT_EQ(d.time, 5);
  EXPECT_EQ(d.crashThread, 9);
  EXPECT_EQ(d.crashPath, std::string("/a"));
  EXPECT_EQ(d.backPath, std::string("/b"));
}

TEST(CrashReportData, SharedRecordIsOne) {
  EXPECT_EQ(CrashReportData::expData(), CrashReportData::expData());
}

}  // namespace
