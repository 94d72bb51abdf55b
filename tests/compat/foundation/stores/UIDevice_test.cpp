#include "compat/foundation/UIDevice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/stores/StoreRoots.h"
#include "ZEL_Platform/platform/zelNativeView.h"

using Device = zeltest::StoreRoots;

TEST_F(Device, FactsComeFromSettingsWithPhoneDefaults) {
  fnd::UIDevice* d = fnd::UIDevice::currentDevice();
  EXPECT_EQ(d->systemName(), "iPhone OS");
  EXPECT_EQ(d->systemVersion(), "7.0");
  EXPECT_FLOAT_EQ(d->systemVersionNumber(), 7.0f);
  EXPECT_EQ(fnd::device::machine(), "iPhone5,2");
  EXPECT_EQ(d->model(), "iPhone");
  EXPECT_FLOAT_EQ(d->batteryLevel(), -1.0f);
  EXPECT_EQ(fnd::device::localeIdentifier(), "zh_CN");

  zelframe::Settings::set("zel.device.system_version", "6.1.3");
  zelframe::Settings::set("zel.device.machine", "iPad3,4");
  zelframe::Settings::set("zel.device.languages", "en, fr");
  EXPECT_EQ(d->systemVersion(), "6.1.3");
  EXPECT_FLOAT_EQ(d->systemVersionNumber(), 6.1f);
  EXPECT_EQ(fnd::device::machine(), "iPad3,4");
  EXPECT_EQ(fnd::device::preferredLanguages(), (std::vector<std::string>{"en", "fr"}));
  for (const char* k : {"zel.device.system_version", "zel.device.machine", "zel.device.languages"}) {
    zelframe::Settings::unset(k);
  }
}

TEST_F(Device, VendorIdentifierIsMadeOnceAndKept) {
  fnd::UIDevice* d = fnd::UIDevice::currentDevice();
  std::string first = d->identifierForVendor();
  ASSERT_EQ(first.size(), 36u);
  EXPECT_EQ(d->identifierForVendor(), first);
  zelframe::Settings::set("zel.device.vendor_id", "SET-BY-SETTING");
  EXPECT_EQ(d->identifierForVendor(), "SET-BY-SETTING");
  zelframe::Settings::unset("zel.device.vendor_id");
  EXPECT_EQ(d->identifierForVendor(), first);
}

TEST(DeviceFacts, MemoryDiskProcessorAndProcessFactsOfThisMachine) {
  auto m = fnd::device::memory();
  EXPECT_GT(m.pageSize, 0u);
  EXPECT_GT(m.physicalBytes, 0u);
  EXPECT_GT(m.freePages, 0u);
  EXPECT_LE(m.freePages * m.pageSize, m.physicalBytes);
  EXPECT_GT(fnd::device::fileSystemSize("/"), 0);
  EXPECT_LE(fnd::device::fileSystemFree("/"), fnd::device::fileSystemSize("/"));
  EXPECT_EQ(fnd::device::fileSystemSize("/no/such/folder"), -1);
  auto t = fnd::device::cpuTicks();
  EXPECT_TRUE(t.ok);
  EXPECT_GT(t.user + t.system + t.idle, 0u);
  EXPECT_EQ(fnd::device::processName(getpid()), "foundation_test");
  EXPECT_EQ(fnd::device::processName(-1), "");
}

TEST(Screen, BoundsAndScaleAreTheHostsView) {
  zelSetGLViewFacts(320, 480, 2);
  EXPECT_DOUBLE_EQ(fnd::UIScreen::mainScreen()->bounds().size.width, 320);
  EXPECT_DOUBLE_EQ(fnd::UIScreen::mainScreen()->bounds().size.height, 480);
  EXPECT_DOUBLE_EQ(fnd::UIScreen::mainScreen()->scale(), 2);
}
