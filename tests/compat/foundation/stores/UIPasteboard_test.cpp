#include "compat/foundation/UIPasteboard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/stores/StoreRoots.h"
#include "compat/foundation/NSKeyedArchiver.h"
#include "support/media/MediaFiles.h"

using fnd::Bytes;
using fnd::UIPasteboard;

using Pasteboards = zeltest::StoreRoots;

namespace {

// Runs `work` in a child process; true when it exited with 0.
bool inChild(const std::function<bool()>& work) {
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) _exit(work() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST_F(Pasteboards, WrittenByOneProcessReadByAnother) {
  const std::string name = "orvex.mlumo.api.apiMessage";
  Bytes archive = *fnd::NSKeyedArchiver::archivedDataWithRootObject(fnd::Value("share"));
  ASSERT_TRUE(inChild([&] {
    UIPasteboard* p = UIPasteboard::pasteboardWithName(name, true);
    p->setPersistent(true);
    return p->setDataForPasteboardType(archive, name);
  }));
  UIPasteboard* p = UIPasteboard::pasteboardWithName(name, false);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isPersistent());
  auto data = p->dataForPasteboardType(name);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*data).value.str(), "share");
  EXPECT_FALSE(p->dataForPasteboardType("content"));

  // And back: the child sees what this process writes next.
  ASSERT_TRUE(p->setDataForPasteboardType(Bytes{1, 2}, "content"));
  EXPECT_TRUE(inChild([&] {
    auto d = UIPasteboard::pasteboardWithName(name, false)->dataForPasteboardType("content");
    return d && *d == Bytes{1, 2};
  }));
}

TEST_F(Pasteboards, OpeningWithoutCreatingFindsNothingNew) {
  EXPECT_EQ(UIPasteboard::pasteboardWithName("tavvi_sdk_infomation", false), nullptr);
  EXPECT_EQ(UIPasteboard::pasteboardWithName("", true), nullptr);
  UIPasteboard* p = UIPasteboard::pasteboardWithName("tavvi_register", true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(UIPasteboard::pasteboardWithName("tavvi_register", false), p);
  EXPECT_TRUE(p->items().empty());
  UIPasteboard::removePasteboardWithName("tavvi_register");
  EXPECT_EQ(UIPasteboard::pasteboardWithName("tavvi_register", false), nullptr);
}

TEST_F(Pasteboards, ItemsTypesAndChangeCount) {
  UIPasteboard* g = UIPasteboard::generalPasteboard();
  long start = g->changeCount();
  ASSERT_TRUE(g->setItems({{{"a", Bytes{1}}, {"b", Bytes{2}}}, {{"c", Bytes{3}}}}));
  EXPECT_EQ(g->changeCount(), start + 1);
  EXPECT_EQ(g->pasteboardTypes(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(g->dataForPasteboardType("c"), Bytes{3});
  // One type set replaces every item.
  ASSERT_TRUE(g->setDataForPasteboardType(Bytes{9}, "content"));
  EXPECT_FALSE(g->containsPasteboardType("a"));
  EXPECT_TRUE(g->containsPasteboardType("content"));
  EXPECT_EQ(g->changeCount(), start + 2);
  ASSERT_TRUE(g->setItems({}));
  EXPECT_TRUE(g->pasteboardTypes().empty());
  // Empty data is data all the same.
  ASSERT_TRUE(g->setDataForPasteboardType(Bytes(), "content"));
  EXPECT_EQ(g->dataForPasteboardType("content"), Bytes());
  EXPECT_NE(UIPasteboard::pasteboardWithUniqueName()->name(),
            UIPasteboard::pasteboardWithUniqueName()->name());
}

TEST_F(Pasteboards, NamesStayInsideTheFolderAndFilesAreOwnerOnly) {
  UIPasteboard* p = UIPasteboard::pasteboardWithName("../../etc/x", true);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->setDataForPasteboardType(Bytes{1}, "t"));
  std::string dir = zeltest::testFile("pasteboards");
  EXPECT_EQ(p->path().rfind(dir + "/", 0), 0u);
  EXPECT_EQ(p->path().find('/', dir.size() + 1), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(p->path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(UIPasteboard::pasteboardWithName(".", true)->path(),
            UIPasteboard::pasteboardWithName("%2E", true)->path());
}

TEST_F(Pasteboards, ABrokenFileReadsEmptyAndIsReplacedByTheNextWriter) {
  UIPasteboard* p = UIPasteboard::pasteboardWithName("broken", true);
  ASSERT_TRUE(zeltest::writeBytes(p->path(), Bytes{'x', 'y'}));
  EXPECT_TRUE(p->items().empty());
  EXPECT_FALSE(p->dataForPasteboardType("t"));
  ASSERT_TRUE(p->setDataForPasteboardType(Bytes{5}, "t"));
  EXPECT_EQ(p->dataForPasteboardType("t"), Bytes{5});
}

TEST_F(Pasteboards, TypeLocalWritesAndRemovalsLeaveOtherTypesAlone) {
  UIPasteboard* p = UIPasteboard::generalPasteboard();
  ASSERT_TRUE(p->setItems({{{"public.text", Bytes{'h', 'i'}}}, {{"public.png", Bytes{9}}}}));
  ASSERT_TRUE(p->setDataForTypeKeepingOthers(Bytes{1}, "content"));
  ASSERT_TRUE(p->setDataForTypeKeepingOthers(Bytes{2}, "content"));
  auto items = p->items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].at("public.text"), (Bytes{'h', 'i'}));
  EXPECT_EQ(items[0].at("content"), Bytes{2});
  EXPECT_EQ(items[1].at("public.png"), Bytes{9});

  ASSERT_TRUE(p->removePasteboardType("public.png"));
  ASSERT_TRUE(p->removePasteboardType("content"));
  items = p->items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].size(), 1u);
  EXPECT_TRUE(p->containsPasteboardType("public.text"));

  // An empty pasteboard gets one item for the type.
  ASSERT_TRUE(p->setItems({}));
  ASSERT_TRUE(p->setDataForTypeKeepingOthers(Bytes{3}, "content"));
  EXPECT_EQ(p->dataForPasteboardType("content"), Bytes{3});
}
