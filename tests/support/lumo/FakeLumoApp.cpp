#include "support/lumo/FakeLumoApp.h"

#include <sys/wait.h>
#include <unistd.h>

#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/UIPasteboard.h"
#include "compat/uikit/UIApplication.h"

namespace zeltest {

namespace {
const char* const kLoginPrefix = "mlumoOpensdkSSoLogin://SSoLogin/";
const char* const kItemType = "sarnappDataType";
}  // namespace

FakeLumoApp::FakeLumoApp(int level) {
  UIApplication* app = UIApplication::sharedApplication();
  before_ = app->installedSchemes();
  std::vector<std::string> schemes = before_;
  schemes.push_back("mlumoOpensdkSSoLogin");
  if (level >= 2) schemes.push_back("mlumoopensdkapiV2");
  if (level >= 3) schemes.push_back("mlumozrc");
  if (level >= 4) schemes.push_back("mlumoopensdkapiV3");
  app->setInstalledSchemes(schemes);
}

FakeLumoApp::~FakeLumoApp() { UIApplication::sharedApplication()->setInstalledSchemes(before_); }

bool FakeLumoApp::answer() {
  UIApplication* app = UIApplication::sharedApplication();
  std::string found;
  for (const std::string& u : app->openedURLs())
    if (u.compare(0, std::string(kLoginPrefix).size(), kLoginPrefix) == 0) found = u;
  if (found.empty()) return false;
  app->clearOpenedURLs();
  url_ = found;
  // <login prefix><callback scheme>/<pasteboard>?generalpastboard=<0|1>
  std::string rest =
      fnd::percentUnescape(found.substr(std::string(kLoginPrefix).size())).value_or(std::string());
  size_t slash = rest.find('/');
  size_t query = rest.find('?');
  if (slash == std::string::npos || query == std::string::npos) return false;
  std::string scheme = rest.substr(0, slash);
  where_ = rest.substr(slash + 1, query - slash - 1);
  general_ = rest.substr(query) == "?generalpastboard=1";

  fnd::UIPasteboard* pb = general_ ? fnd::UIPasteboard::generalPasteboard()
                                   : fnd::UIPasteboard::pasteboardWithName(where_, false);
  std::string type = general_ ? where_ : kItemType;
  request_ = fnd::Value();
  if (pb)
    if (auto data = pb->dataForPasteboardType(type))
      request_ = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*data).value;
  if (pb && !writeNoReply_) {
    auto archived = fnd::NSKeyedArchiver::archivedDataWithRootObject(fnd::Value(reply_));
    if (archived) pb->setDataForPasteboardType(*archived, type);
  }
  if (!general_ && writeNoReply_) fnd::UIPasteboard::removePasteboardWithName(where_);
  callback_ = scheme + "://sarnapp/lumo/0?generalpastboard=" + (general_ ? "1" : "0");
  handled_ = app->handleOpenURL(callback_, "com.lumo.app");
  return true;
}

namespace {

const char* const kSharePrefix = "mlumoapi://share/to_fri?";

}  // namespace

std::optional<fnd::Bytes> readPasteboardInChild(const std::string& board, const std::string& type,
                                                bool general) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(fds[0]);
    fnd::UIPasteboard* p = general ? fnd::UIPasteboard::generalPasteboard()
                                   : fnd::UIPasteboard::pasteboardWithName(board, false);
    auto data = p ? p->dataForPasteboardType(type) : std::nullopt;
    if (!data) _exit(1);
    size_t off = 0;
    while (off < data->size()) {
      ssize_t n = write(fds[1], data->data() + off, data->size() - off);
      if (n <= 0) _exit(2);
      off += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  fnd::Bytes out;
  uint8_t buf[65536];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

void FakeLumoApp::takeShares() {
  UIApplication* app = UIApplication::sharedApplication();
  std::vector<std::string> schemes = app->installedSchemes();
  schemes.push_back("mlumo");
  schemes.push_back("mlumoapi");
  app->setInstalledSchemes(schemes);
}

bool FakeLumoApp::answerShare(const std::string& error) {
  UIApplication* app = UIApplication::sharedApplication();
  std::string found;
  for (const std::string& u : app->openedURLs())
    if (u.compare(0, std::string(kSharePrefix).size(), kSharePrefix) == 0) found = u;
  if (found.empty()) return false;
  app->clearOpenedURLs();
  share_ = Share();
  share_.url = found;
  std::string query = found.substr(std::string(kSharePrefix).size());
  size_t from = 0;
  while (from <= query.size()) {
    size_t amp = query.find('&', from);
    std::string piece = query.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
    size_t eq = piece.find('=');
    if (eq != std::string::npos) {
      std::string key = piece.substr(0, eq), value = piece.substr(eq + 1);
      if (key == "title" || key == "description" || key == "file_data" || key == "url" ||
          key == "thirdAppDisplayName" || key == "previewimageUrl")
        value = fnd::stringOf(fnd::base64Decode(value).value_or(fnd::Bytes()));
      share_.items.setObject(fnd::Value(value), fnd::Value(key));
    }
    if (amp == std::string::npos) break;
    from = amp + 1;
  }
  const std::string prefix = "com.lumo.";
  share_.fromGeneralPasteboard =
      share_.items.objectForKey(fnd::Value("generalpastboard")).stringValue() == "1";
  if (share_.items.objectForKey(fnd::Value("objectlocation")).stringValue() == "pasteboard") {
    std::string board = prefix + "mlumo.api.apiLargeData";
    if (auto data = readPasteboardInChild(board, board, share_.fromGeneralPasteboard))
      share_.largeData = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*data).value;
  }
  ++shares_;
  std::string scheme = share_.items.objectForKey(fnd::Value("callback_name")).stringValue();
  callback_ = scheme + "://response_from_lumo?error=" + error;
  handled_ = app->handleOpenURL(callback_, "com.lumo.app");
  return true;
}

}  // namespace zeltest
