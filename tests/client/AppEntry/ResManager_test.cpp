// Packages shared by name: one project per key with counted references,
// released by the last user, reloaded after an outside release freed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/AppEntry/ResManager.h"
#include "support/package/PackageDir.h"

using namespace zelframe;
using namespace zeltest;

namespace {

const char* kResPath = "/res/Varnok/ScreenSize.640x1024/";

class ResManagerTest : public ::testing::Test {
 protected:
  ResManagerTest() {
    sys.setResPath(kResPath);
    PackageWriter w(4, 2);
    TableRec t;
    t.name = "marker";
    t.rows = 1;
    t.columns = {{"v", "int", {Cell{"", 7}}}};
    w.addTable(t);
    EXPECT_TRUE(dir.put(w, std::string(kResPath) + "CommonScene.pakx"));
    EXPECT_TRUE(dir.put(w, "/abs/Other.pakx"));
  }
  ~ResManagerTest() override {
    for (const char* k : {"CommonScene.pakx", "other", "x"}) res()->removeRes(k);
  }
  static ResManager* res() { return ResManager::sharedInstance(); }

  PackageDir dir;
  SystemManager sys;
};

// Two screens holding the same package: the first release keeps it, the
// last one frees it and forgets the key.
TEST_F(ResManagerTest, TwoScreensShareOnePackageUntilTheLastRelease) {
  CProject* first = res()->loadRes("CommonScene.pakx");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isLoaded());
  EXPECT_EQ(first->GetResFile(), std::string(kResPath) + "CommonScene.pakx");
  CProject* second = res()->loadRes("CommonScene.pakx");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->retainCount(), 2);
  EXPECT_EQ(res()->countOf("CommonScene.pakx"), 2);

  res()->releaseRes("CommonScene.pakx");
  EXPECT_TRUE(res()->isExist("CommonScene.pakx"));
  EXPECT_EQ(first->retainCount(), 1);

  // An outside reference keeps the object alive to show the manager gave
  // back exactly one.
  first->retain();
  res()->releaseRes("CommonScene.pakx");
  EXPECT_FALSE(res()->isExist("CommonScene.pakx"));
  EXPECT_EQ(first->retainCount(), 1);
  EXPECT_EQ(first->release(), 0);  // freed here

  // A fresh load after that is a new project.
  CProject* again = res()->loadRes("CommonScene.pakx");
  EXPECT_EQ(again->retainCount(), 1);
  res()->releaseRes("CommonScene.pakx");
  EXPECT_FALSE(res()->isExist("CommonScene.pakx"));
}

TEST_F(ResManagerTest, ReleaseOfAnUnknownKeyChangesNothing) {
  res()->loadRes("CommonScene.pakx");
  res()->releaseRes("never-loaded");
  res()->releaseRes(nullptr);
  EXPECT_FALSE(res()->isExist("never-loaded"));
  EXPECT_EQ(res()->countOf("CommonScene.pakx"), 1);
}

TEST_F(ResManagerTest, AbsolutePathsAreUsedUnchanged) {
  std::string abs = "/abs/Other.pakx";
  CProject* p = res()->loadRes("other", abs.c_str(), true);
  EXPECT_EQ(p->GetResFile(), abs);
  EXPECT_TRUE(p->isLoaded());
  CProject* q = res()->loadRes("x", "Missing.pakx", false);
  // The loader looks for the other format of a missing package too.
  EXPECT_EQ(q->GetResFile().rfind(std::string(kResPath) + "Missing.pak", 0), 0u);
  EXPECT_FALSE(q->isLoaded());  // an unreadable package is still a project
}

// The project freed by a release the manager did not make: the entry stays
// without a project, and the next load of the key reads the package again.
TEST_F(ResManagerTest, AnEntryWhoseProjectWasFreedIsReloaded) {
  CProject* p = res()->loadRes("CommonScene.pakx");
  res()->loadRes("CommonScene.pakx");
  p->release();                           // an extra release elsewhere
  res()->releaseRes("CommonScene.pakx");  // frees it: the count fell below 1
  EXPECT_TRUE(res()->isExist("CommonScene.pakx"));
  EXPECT_EQ(res()->countOf("CommonScene.pakx"), 1);
  res()->releaseRes("CommonScene.pakx");  // no project: unchanged
  EXPECT_EQ(res()->countOf("CommonScene.pakx"), 1);

  CProject* again = res()->loadRes("CommonScene.pakx");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->isLoaded());
  EXPECT_EQ(again->retainCount(), 1);
  EXPECT_EQ(res()->countOf("CommonScene.pakx"), 2);
}

TEST_F(ResManagerTest, AnEmptyKeyIsRefusedWithTheAssertion) {
  std::vector<std::string> reports;
  zcSetAssertHandler([&](const char*, const char* text) { reports.push_back(text); });
  EXPECT_EQ(res()->loadRes(""), nullptr);
  EXPECT_EQ(res()->loadRes(nullptr, "CommonScene.pakx", false), nullptr);
  zcSetAssertHandler(nullptr);
  EXPECT_EQ(reports, (std::vector<std::string>{"resKey && len > 0", "resKey && len > 0"}));
  EXPECT_FALSE(res()->isExist(""));
}

// Keys longer than the 255 characters a fixed buffer would hold stay whole:
// two keys that differ only after that point are two entries.
TEST_F(ResManagerTest, LongKeysAreKeptWhole) {
  std::string a(300, 'k'), b(300, 'k');
  b[280] = 'z';
  CProject* pa = res()->loadRes(a.c_str(), "CommonScene.pakx", false);
  CProject* pb = res()->loadRes(b.c_str(), "CommonScene.pakx", false);
  EXPECT_NE(pa, pb);
  EXPECT_FALSE(res()->isExist(a.substr(0, 255).c_str()));
  res()->releaseRes(a.c_str());
  EXPECT_FALSE(res()->isExist(a.c_str()));
  EXPECT_TRUE(res()->isExist(b.c_str()));
  res()->releaseRes(b.c_str());
}

}  // namespace
