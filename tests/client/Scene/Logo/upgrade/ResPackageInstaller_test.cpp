// Installing a resource package: the signed digest first, then a staged
// copy of "res" swapped in whole, the removal list applied to the staged
// copy. Every refusal leaves the installed tree as it was, byte for byte.
#include "client/Scene/Logo/upgrade/ResPackageInstaller.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "base/util/SignedText.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "support/net/NetTestUtil.h"
#include "support/zip/ZipWriter.h"

namespace {

using namespace zelframe;

// Every file and folder below a root, with the files' bytes.
std::map<std::string, std::string> snapshot(const std::string& root, const std::string& rel = "") {
  std::map<std::string, std::string> out;
  for (const std::string& name : zelGetFilesInPath((root + rel).c_str())) {
    std::string r = rel + "/" + name;
    struct stat st;
    if (::lstat((root + r).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      out[r + "/"] = "";
      std::map<std::string, std::string> below = snapshot(root, r);
      out.insert(below.begin(), below.end());
    } else {
      std::vector<uint8_t> bytes;
      zeltest::readFileBytes(root + r, bytes);
      out[r] = std::string(bytes.begin(), bytes.end());
    }
  }
  return out;
}

bool put(const std::string& path, const std::string& text) {
  zelCreateDirectory(path.substr(0, path.rfind('/')).c_str());
  return zeltest::writeFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path() + "/flash";
    ASSERT_TRUE(put(root + "/res/a/keep.txt", "kept"));
    ASSERT_TRUE(put(root + "/res/a/old.txt", "old"));
    ASSERT_TRUE(put(root + "/res/b/gone/x.txt", "x"));
    ASSERT_TRUE(put(root + "/resversion", "record"));
    zip = ResPackageInstaller::downloadFolder(root) + "/PKG.zip";
    zelCreateDirectory(ResPackageInstaller::downloadFolder(root).c_str());
  }
  void TearDown() override {
    Settings::unset(kUpdateMaxEntriesSetting);
    Settings::unset(kUpdateMaxUnpackedSetting);
  }
  std::string write(const zeltest::ZipWriter& w) {
    std::string b = w.bytes();
    EXPECT_TRUE(zeltest::writeFileBytes(zip, std::vector<uint8_t>(b.begin(), b.end())));
    return SignedText::sha256Hex(b.data(), b.size());
  }
  // The tree as the user sees it: without the download folder.
  std::map<std::string, std::string> installed() {
    std::map<std::string, std::string> s = snapshot(root);
    for (auto it = s.begin(); it != s.end();)
      it = it->first.compare(0, 13, "/resdownload/") == 0 ? s.erase(it) : std::next(it);
    return s;
  }

  zeltest::TempDir dir;
  std::string root, zip;
  std::string why;
};

TEST_F(InstallerTest, IncrementalChangesTheTreeAndFullReplacesIt) {
  zeltest::ZipWriter w;
  w.add("res/a/old.txt", "new", true);
  w.add("res/c/", "");
  w.add("res/c/added.txt", "added");
  std::string sha = write(w);
  ASSERT_EQ(ResPackageInstaller::install(root, zip, sha, false, why), ResPackageInstaller::kInstalled) << why;
  std::map<std::string, std::string> inc = installed();
  EXPECT_EQ(inc["/res/a/keep.txt"], "kept");
  EXPECT_EQ(inc["/res/a/old.txt"], "new");
  EXPECT_EQ(inc["/res/c/added.txt"], "added");
  EXPECT_EQ(inc.count("/res/b/gone/x.txt"), 1u);
  EXPECT_EQ(inc["/resversion"], "record");  // the root's own files stay
  EXPECT_FALSE(ResPackageInstaller::interruptedInstall(root));

  ASSERT_EQ(ResPackageInstaller::install(root, zip, sha, true, why), ResPackageInstaller::kInstalled) << why;
  std::map<std::string, std::string> full = installed();
  EXPECT_EQ(full.count("/res/a/keep.txt"), 0u);  // nothing of the old tree is left
  EXPECT_EQ(full.count("/res/b/"), 0u);
  EXPECT_EQ(full["/res/a/old.txt"], "new");
  EXPECT_EQ(full["/resversion"], "record");
}

// The staged tree shares the installed files' storage: writing an entry
// must replace the link, not write through it into the installed file.
TEST_F(InstallerTest, AnEntryOverAnInstalledFileNeverWritesThroughIt) {
  ASSERT_TRUE(put(root + "/res/a/linked.txt", "installed"));
  zeltest::ZipWriter w;
  w.add("res/a/linked.txt", "staged");
  w.add("res/zz/", "");  // fails the package after the first entry was written
  w.add("../escape.txt", "x");
  std::string sha = write(w);
  std::map<std::string, std::string> before = installed();
  EXPECT_EQ(ResPackageInstaller::install(root, zip, sha, false, why), ResPackageInstaller::kUnpackFailed);
  EXPECT_EQ(installed(), before);
}

TEST_F(InstallerTest, RemovalListDeletesOnlyPathsOfTheResourceFolder) {
  ASSERT_TRUE(put(root + "/res/a/trail.txt", "t"));
  ASSERT_TRUE(put(dir.path() + "/outside.txt", "o"));
  zeltest::ZipWriter w;
  // Tabs, several spaces and a last word with no white space after it.
  w.add("remove.txt",
        "res/a/old.txt\t res/b/gone\n../outside.txt /etc/passwd res/../resversion resversion\n"
        "res/a/trail.txt");
  std::string sha = write(w);
  ASSERT_EQ(ResPackageInstaller::install(root, zip, sha, false, why), ResPackageInstaller::kInstalled) << why;
  std::map<std::string, std::string> after = installed();
  EXPECT_EQ(after.count("/res/a/old.txt"), 0u);
  EXPECT_EQ(after.count("/res/b/gone/"), 0u);  // a folder goes whole
  EXPECT_EQ(after.count("/res/a/trail.txt"), 0u);
  EXPECT_EQ(after["/res/a/keep.txt"], "kept");
  EXPECT_EQ(after["/resversion"], "record");
  EXPECT_EQ(after.count("/remove.txt"), 0u);  // the list itself is not installed
  EXPECT_TRUE(zeltest::fileExists(dir.path() + "/outside.txt"));
}

TEST_F(InstallerTest, AListLyingInTheRootIsNotTheVerifiedPackagesAndIsIgnored) {
  ASSERT_TRUE(put(root + "/remove.txt", "res/a/keep.txt"));
  zeltest::ZipWriter w;
  w.add("res/a/new.txt", "n");
  ASSERT_EQ(ResPackageInstaller::install(root, zip, write(w), false, why), ResPackageInstaller::kInstalled);
  EXPECT_TRUE(zeltest::fileExists(root + "/res/a/keep.txt"));
}

TEST_F(InstallerTest, RefusalsLeaveTheInstalledTreeAsItWas) {
  struct Case {
    const char* what;
    std::function<void(zeltest::ZipWriter&)> fill;
    bool tamper;  // the archive differs from the signed digest
    ResPackageInstaller::Result expected;
  };
  const Case cases[] = {
      {"a tampered archive", [](zeltest::ZipWriter& w) { w.add("res/a/old.txt", "evil"); }, true,
       ResPackageInstaller::kHashMismatch},
      {"an entry with ..",
       [](zeltest::ZipWriter& w) {
         w.add("res/a/old.txt", "new");
         w.add("res/../../escape.txt", "x");
       },
       false, ResPackageInstaller::kUnpackFailed},
      {"an absolute entry", [](zeltest::ZipWriter& w) { w.add("/tmp/escape.txt", "x"); }, false,
       ResPackageInstaller::kUnpackFailed},
      {"a link entry", [](zeltest::ZipWriter& w) { w.addLink("res/a/link", "/etc/passwd"); }, false,
       ResPackageInstaller::kUnpackFailed},
      {"an entry outside res", [](zeltest::ZipWriter& w) { w.add("resversion", "forged"); }, false,
       ResPackageInstaller::kUnpackFailed},
      {"not a zip", [](zeltest::ZipWriter&) {}, false, ResPackageInstaller::kUnpackFailed},
      {"a damaged entry", [](zeltest::ZipWriter& w) { w.add("res/a/old.txt", std::string(4000, 'q'), true); },
       false, ResPackageInstaller::kUnpackFailed},
  };
  // A full package too: it no longer clears the tree before unpacking.
  for (bool full : {false, true})
    for (const Case& c : cases) {
      std::map<std::string, std::string> before = installed();
      zeltest::ZipWriter w;
      c.fill(w);
      std::string bytes = w.bytes();
      if (std::string(c.what) == "not a zip") bytes = "PK but nothing more";
      if (std::string(c.what) == "a damaged entry") bytes[bytes.size() / 3] ^= 0x55;
      std::string sha = SignedText::sha256Hex(bytes.data(), bytes.size());
      if (c.tamper) sha = SignedText::sha256Hex("other", 5);
      ASSERT_TRUE(zeltest::writeFileBytes(zip, std::vector<uint8_t>(bytes.begin(), bytes.end())));
      EXPECT_EQ(ResPackageInstaller::install(root, zip, sha, full, why), c.expected) << c.what;
      EXPECT_EQ(installed(), before) << c.what << (full ? " (full)" : "");
      EXPECT_FALSE(ResPackageInstaller::interruptedInstall(root)) << c.what;
      EXPECT_FALSE(zeltest::fileExists(dir.path() + "/escape.txt")) << c.what;
    }
  // No digest at all is never taken for a match.
  zeltest::ZipWriter w;
  w.add("res/a/old.txt", "new");
  write(w);
  EXPECT_EQ(ResPackageInstaller::install(root, zip, "", true, why), ResPackageInstaller::kHashMismatch);
}

TEST_F(InstallerTest, CapsOnEntriesAndUnpackedBytes) {
  zeltest::ZipWriter many;
  for (int i = 0; i < 5; ++i) many.add("res/n" + std::to_string(i), "1");
  zeltest::ZipWriter large;
  large.add("res/big", std::string(3u << 20, 'z'), true);
  std::map<std::string, std::string> before = installed();
  Settings::set(kUpdateMaxEntriesSetting, "4");
  EXPECT_EQ(ResPackageInstaller::install(root, zip, write(many), false, why),
            ResPackageInstaller::kUnpackFailed);
  Settings::set(kUpdateMaxEntriesSetting, "5");
  Settings::set(kUpdateMaxUnpackedSetting, "2");
  EXPECT_EQ(ResPackageInstaller::install(root, zip, write(large), false, why),
            ResPackageInstaller::kUnpackFailed);
  EXPECT_EQ(installed(), before);
  Settings::set(kUpdateMaxUnpackedSetting, "4");
  EXPECT_EQ(ResPackageInstaller::install(root, zip, write(large), false, why),
            ResPackageInstaller::kInstalled)
      << why;
}

}  // namespace
